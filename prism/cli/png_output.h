// prism --png OUT.png FILE: the whole art of a file as a picture, drawn by
// the console's pixel presenter as a VGA showed it, without a terminal.
//
// The picture replaces only what is its own: OUT is written when it is
// missing or a regular file that holds a PNG (and no SAUCE record); an art
// file, any other file, a directory, a device, a FIFO or a symbolic link
// is refused and left as it is, and so is the input file itself. The
// picture is drawn beside OUT and put in its place in one step, only while
// OUT is still the file that was looked at. OUT "-" is standard output.
#pragma once

#include <string>

// Writes the art of `fileName` to `pngPath`; empty on success, else
// "NAME: reason" naming what failed (OUT, FILE or "standard output"). A
// write to standard output that fails is said at once (OutputFailed()).
std::string WriteArtPng(const std::string& pngPath, const std::string& fileName);

// Why `pngPath` may not take a picture, empty when it may: it is missing,
// or a regular file holding a PNG without a SAUCE record. `existing` tells
// whether it is there.
std::string PngOutputRefusal(const std::string& pngPath, bool& existing);
