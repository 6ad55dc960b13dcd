// prism --png OUT.png FILE: the whole art of a file as a picture, drawn by
// the console's pixel presenter as a VGA showed it, without a terminal.
#pragma once

#include <string>

// Writes the art of `fileName` to `pngPath`; empty on success, else
// "NAME: reason" naming the file that failed.
std::string WriteArtPng(const std::string& pngPath, const std::string& fileName);
