// prism's entry: start-up, the loop of the file list and the edit form,
// and the end.
#pragma once

#include <string>

// The file chosen in the list; empty when the user left it with Esc.
extern std::string SelectedFile;
// True for the first call of the list only: the directory is read once at
// start and afterwards only when the user changes directory in the list.
extern bool RescanRequested;

// The whole program, with the INI file beside the program.
void PrismMain();
// The same with the INI file at `iniPath`.
void PrismMain(const std::string& iniPath);
