// The files the command line works on: each path named, and the regular
// files found in a directory named (its subdirectories too when asked), in
// one order for every mode that walks.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

struct FileWalk {
  bool recursive = false;
  // A regular file, open for reading (`fd`, closed after the call) with
  // its status; false when the caller failed on it.
  std::function<bool(int fd, const std::string& path, const struct stat& status)> file;
  // A path that could not be read; the walk goes on.
  std::function<void(const std::string& path, const std::string& reason)> failure;
  // Asked before each path and file; true ends the walk (standard output
  // failed: nothing more can be reported). Null: never.
  std::function<bool()> stop;
};

// Walks `paths` in order. A named path is followed wherever it leads; inside
// a directory, entries come in name order (by bytes), links, devices, pipes
// and sockets are passed over, and a file or directory is opened only when
// it is still what the listing said (no link swapped in is ever followed).
// Only one directory is held open at a time, so depth costs memory for the
// names along the way and nothing else. False when any path failed.
bool WalkFiles(const std::vector<std::string>& paths, const FileWalk& walk);
