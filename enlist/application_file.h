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

// The file's name as the screen shows it (code page 437), "TS-KELP.APP".
std::string ApplicationFileName();

// The whole file as the answers and CategorySet make it now.
std::string ApplicationText();

// Why a save failed: the system's error number, or this when something
// other than a file (a FIFO, a device, a link) has the name.
constexpr int NotARegularFile = -1;

// Trims the stored abbreviation ("!!" when empty), then writes the file whole
// or not at all: into a new file beside it, renamed over the name once
// complete. Nothing at the name is opened. Answers 0 when the file is
// written, else why not; a failed save leaves the directory as it was.
int WriteApplicationFile();
// The same into `directory` (the current one when empty): after a save the
// current directory refused, the applicant may name another.
int WriteApplicationFileIn(const std::string& directory);

// "Cannot write TS-KELP.APP: Permission denied", with the directory when
// one was given: "Cannot write /tmp/TS-KELP.APP: ..."
std::string SaveFailureText(int failure, const std::string& directory = {});

// "I have created TS-KELP.APP in the current dir.", or "... in /home/ts."
// (a long directory shortened from the left to fit the thank-you frame).
std::string ConfirmationText(const std::string& directory = {});
