// prism without the screen: records changed from the command line, many
// files at once.
#pragma once

#include <string>
#include <vector>

#include "prism/cli/command_line.h"
#include "sauce/sauce_record.h"

// Runs a batch mode of `line` (--json, --set, --strip, --fix-filesize) and
// returns the exit code: 0 when every file succeeded, 1 when any failed.
// Each failure prints "prism: PATH: reason" on standard error and the run
// goes on.
int RunBatch(const CommandLine& line);

// What a writing option does with a member of an archive
// (PACK.ZIP:member), which it cannot change: reports it as read-only, a
// failure as for a read-only file. The walk hands members here once it
// looks into archives.
bool RefuseArchiveMember(const std::string& memberPath);

// Applies --set and --fill options in order to `record` and `block`: text as its code
// page 437 bytes padded with blanks (tinfos with NULs), numbers within
// their field, dates as CCYYMMDD or blank, comment lines replacing the old
// ones when any is set. A --fill sets its field only when it is blank as
// the record then stands (texts and the date all blanks or NULs, numbers
// 0); --fill comment= lines go only to a block without a line that is not
// blank, and not beside --set comment=. False with "--set FIELD=VALUE:
// reason" (or "--fill ...") in `why` at the first value that does not fit
// or an unknown field, whether or not it would have been taken.
bool ApplyBatchSets(const std::vector<FieldValue>& sets, sauce::Record& record, sauce::CommentBlock& block,
                    std::string& why);
// The same on a blank record: whether the values can be set at all.
bool CheckBatchSets(const std::vector<FieldValue>& sets, std::string& why);

// The names --set takes, from the record's table of fields: "title,
// author, group, date, datatype, filetype, tinfo1-tinfo4, flags, tinfos,
// comment".
std::string SetFieldNames();
// The same with what each takes, for the usage: "title, author, group
// (code page 437 text), date (CCYYMMDD), ...".
std::string SetFieldList();
