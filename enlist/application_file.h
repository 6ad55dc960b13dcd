// The application file: every answer collected so far written as one plain
// text file, "<abbreviation>-KELP.APP" in the current directory, ready to be
// archived and uploaded.
#pragma once

#include <string>
#include <string_view>

// The abbreviation as the file name carries it: trailing spaces removed, "!!"
// when nothing is left, and "\", "/" and ":" as "_", so that the name never
// leaves the current directory.
std::string FileAbbreviation(std::string_view abbreviation);

// Trims the stored abbreviation ("!!" when empty), then creates or replaces
// the file and writes it. A failing create, write or close ends the program
// through RunTimeErrorStop with the system's error number.
void WriteApplicationFile();

// "I have created <abbreviation>-Kelp.APP in the current dir."
std::string ConfirmationText();
