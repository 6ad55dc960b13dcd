// prism without the screen: the record of many files at once, as JSON
// lines, or changed from the command line.
#pragma once

// True when the command line asks for a batch option (--json, --set,
// --strip, --fix-filesize, with --recursive and --dry-run).
bool IsBatchCommandLine(int argc, char** argv);

// Runs the batch command line and returns the exit code: 0 when every file
// succeeded, 1 when any failed, 2 for a usage error. Each failure prints
// "prism: PATH: reason" on standard error and the run goes on.
int RunBatch(int argc, char** argv);
