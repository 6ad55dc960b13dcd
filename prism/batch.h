// prism without the screen: the record of many files at once, as JSON
// lines, or changed from the command line.
#pragma once

#include <string>
#include <vector>

#include "sauce/sauce_record.h"

// True when the command line asks for a batch option (--json, --set,
// --strip, --fix-filesize, with --recursive and --dry-run).
bool IsBatchCommandLine(int argc, char** argv);

// Runs the batch command line and returns the exit code: 0 when every file
// succeeded, 1 when any failed, 2 for a usage error. Each failure prints
// "prism: PATH: reason" on standard error and the run goes on.
int RunBatch(int argc, char** argv);

// ---- What RunBatch reads before it touches a file ------------------------

enum class BatchAction { None, Json, Set, Strip, FixFileSize };

struct FieldValue {
  std::string field, value;
};

struct BatchOptions {
  BatchAction action = BatchAction::None;
  bool recursive = false, dryRun = false;
  std::vector<FieldValue> sets;
  std::vector<std::string> paths;
};

// Reads the command line into `options`, every --set value checked on a
// blank record: -1 when it can run, else 2 after the usage message on
// standard error.
int ReadBatchOptions(int argc, char** argv, BatchOptions& options);

// Applies --set options in order to `record` and `block`: text as its code
// page 437 bytes padded with blanks (tinfos with NULs), numbers within
// their field, dates as CCYYMMDD or blank, comment lines replacing the old
// ones when any is set. False with "--set FIELD=VALUE: reason" in `why` at
// the first value that does not fit or an unknown field.
bool ApplyBatchSets(const std::vector<FieldValue>& sets, SauceRecordData& record, CommentBlockData& block,
               std::string& why);
