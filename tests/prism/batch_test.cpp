// prism's batch command line, run as a user runs it: the program itself,
// its JSON read back by a real parser, the files compared byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "art/art_reader.h"
#include "prism/cli/batch.h"
#include "prism/core/art_file.h"
#include "tests/prism/batch_run.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace testing_support::sauce_fixtures;
using batch_testing::Outcome;
using batch_testing::Prism;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {

// Parses each newline-ended line of `text` as its own JSON document. A line that fails to parse is
// recorded as a test failure and left out, so callers that check the count catch it too. Text
// ending in "\n" yields no empty last line, since getline stops at the end of input.
std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_NO_THROW(lines.push_back(json::parse(line))) << line;
  }
  return lines;
}

// The art's 100 bytes, the 0x1A end-of-file mark, a two-line comment block and a record whose
// FileSize (100) and comment count (2) both agree with the file, so it reports no problems and
// --strip has exactly 262 bytes to cut.
const std::string WithComments = Art(100) + "\x1A" + Block(2) +
                                 Record{.title = "Harbour", .author = "Wanderlee", .group = "Kelp",
                                        .date = "19960704", .fileSize = 100, .dataType = 1, .fileType = 1,
                                        .tinfo1 = 80, .tinfo2 = 25, .comments = 2, .flags = 1,
                                        .filler = "IBM VGA"}
                                     .Bytes();

TEST(BatchJson, OneLinePerFileThatAParserReadsBack) {
  TempDir dir;
  const std::string& d = dir.path;
  WriteFile(d + "/A-COMMENTS.ANS", WithComments);
  WriteFile(d + "/B-PLAIN.TXT", Art(300));
  WriteFile(d + "/C-BADSIZE.ANS", Art(50) + "\x1A" + Record{.fileSize = 7}.Bytes());
  // The record is the whole file, NUL-padded with FileSize 0; the JSON below reports its unset
  // text fields as "" rather than as NULs.
  WriteFile(d + "/D-NULS.ANS", Record{.title = "Nul", .pad = '\0', .fileSize = 0}.Bytes());  // at the very start
  // 127 bytes, one short of a record, so no record is found and "sauce" comes out null.
  WriteFile(d + "/E-SHORT.BIN", Record{}.Bytes().substr(0, 127));
  WriteFile(d + "/F-caf\xE9.ans", "x");  // Latin-1, not UTF-8
  fs::create_directory(d + "/G-SUB");
  WriteFile(d + "/G-SUB/INNER.ANS", "inner");
  mkfifo((d + "/H-FIFO").c_str(), 0644);
  // A link to a regular file: passed over when the directory is walked, but followed when named,
  // as the last run below shows.
  fs::create_symlink(d + "/B-PLAIN.TXT", d + "/I-LINK");

  // The directory is named as ".", so every path in the output starts with "./".
  const Outcome flat = Prism(d, {"--json", "."});
  EXPECT_EQ(flat.code, 0) << flat.err;
  EXPECT_EQ(flat.err, "");
  const std::vector<json> lines = JsonLines(flat.out);
  std::vector<std::string> paths;
  for (const json& line : lines) paths.push_back(line["path"]);
  // Name order; the directory, the FIFO and the link are passed over.
  EXPECT_EQ(paths, (std::vector<std::string>{"./A-COMMENTS.ANS", "./B-PLAIN.TXT", "./C-BADSIZE.ANS",
                                              "./D-NULS.ANS", "./E-SHORT.BIN", "./F-caf\uFFFD.ans"}));
  // The count is asserted only after the paths are compared, so a wrong list still shows its
  // names, while the indexing below never goes past the end.
  ASSERT_EQ(lines.size(), 6u);

  const json& a = lines[0];
  EXPECT_EQ(a["size"], WithComments.size());
  EXPECT_EQ(a["sauce"]["title"], "Harbour");
  EXPECT_EQ(a["sauce"]["author"], "Wanderlee");
  EXPECT_EQ(a["sauce"]["group"], "Kelp");
  EXPECT_EQ(a["sauce"]["date"], "19960704");
  EXPECT_EQ(a["sauce"]["version"], "00");
  EXPECT_EQ(a["sauce"]["filesize"], 100);
  EXPECT_EQ(a["sauce"]["datatype"], 1);
  EXPECT_EQ(a["sauce"]["tinfo1"], 80);
  EXPECT_EQ(a["sauce"]["tinfo2"], 25);
  EXPECT_EQ(a["sauce"]["flags"], 1);
  // The record's filler, here the font name, is reported under "tinfos".
  EXPECT_EQ(a["sauce"]["tinfos"], "IBM VGA");
  EXPECT_EQ(a["sauce"]["comments"], (json{"comment line 1", "comment line 2"}));
  EXPECT_EQ(a["problems"], json::array());

  EXPECT_TRUE(lines[1]["sauce"].is_null());
  EXPECT_EQ(lines[1]["size"], 300);
  // A FileSize of 7 against 50 bytes of art is reported by the field's name alone.
  EXPECT_EQ(lines[2]["problems"], json{"filesize"});
  EXPECT_EQ(lines[3]["sauce"]["title"], "Nul");
  EXPECT_EQ(lines[3]["sauce"]["author"], "");
  EXPECT_EQ(lines[3]["problems"], json::array());
  EXPECT_TRUE(lines[4]["sauce"].is_null());
  // The name is kept without loss beside its readable form.
  EXPECT_EQ(lines[5]["path_bytes"].get<std::vector<int>>(),
            (std::vector<int>{'.', '/', 'F', '-', 'c', 'a', 'f', 0xE9, '.', 'a', 'n', 's'}));

  const Outcome deep = Prism(d, {"--json", "--recursive", "."});
  EXPECT_NE(deep.out.find("\"path\":\"./G-SUB/INNER.ANS\""), std::string::npos);
  // Seven lines: the six top-level files plus G-SUB/INNER.ANS, with the FIFO and the link still
  // passed over.
  EXPECT_EQ(JsonLines(deep.out).size(), 7u);

  // Named: a link is followed, a FIFO is refused without being opened.
  const Outcome named = Prism(d, {"--json", "I-LINK", "H-FIFO", "NONE"});
  // The refused FIFO and the missing name make the exit code 1, yet the link's line is still
  // printed: failures go to standard error per file while the other files go on.
  EXPECT_EQ(named.code, 1);
  EXPECT_EQ(JsonLines(named.out).size(), 1u);
  EXPECT_EQ(named.err, "prism: H-FIFO: not a regular file\nprism: NONE: No such file or directory\n");
}

// The fields that Debian's ansilove prints for the samples, as it prints them.
TEST(BatchJson, AgreesWithAnsilove) {
  // Skips rather than fails where ansilove is absent; `command -v` exits non-zero when the name is
  // not found.
  if (system("command -v ansilove >/dev/null 2>&1") != 0) GTEST_SKIP() << "ansilove is not installed";
  const std::string samples = std::string(TEST_SOURCE_DIR) + "/samples";
  const Outcome run = Prism(samples, {"--json", "."});
  int compared = 0;
  for (const json& line : JsonLines(run.out)) {
    if (line["sauce"].is_null()) continue;
    const std::string path = samples + "/" + line["path"].get<std::string>();
    // The path is quoted for the shell in single quotes, and standard error is discarded, so only
    // ansilove's "Key: value" lines are read.
    FILE* pipe = popen(("ansilove -s '" + path + "' 2>/dev/null").c_str(), "r");
    std::map<std::string, std::string> theirs;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
      std::string text = buffer;
      const size_t colon = text.find(": ");
      if (colon == std::string::npos) continue;
      std::string value = text.substr(colon + 2);
      // Trims trailing spaces and newlines. For a value made only of those, find_last_not_of gives
      // npos, and npos + 1 wraps to 0, so the whole value is erased.
      value.erase(value.find_last_not_of(" \n") + 1);
      theirs[text.substr(0, colon)] = value;
    }
    pclose(pipe);
    SCOPED_TRACE(path);
    const json& s = line["sauce"];
    EXPECT_EQ(theirs["Title"], s["title"]);
    EXPECT_EQ(theirs["Author"], s["author"]);
    EXPECT_EQ(theirs["Group"], s["group"]);
    EXPECT_EQ(theirs["Date"], s["date"]);
    EXPECT_EQ(theirs["Datatype"], std::to_string(s["datatype"].get<int>()));
    EXPECT_EQ(theirs["Filetype"], std::to_string(s["filetype"].get<int>()));
    EXPECT_EQ(theirs["Tinfos"], s["tinfos"]);
    // Flags is compared only when it is printed; its first two characters are dropped and the rest
    // is read in base 2, so digits 101 give 5.
    if (theirs.count("Flags")) {
      EXPECT_EQ(std::stoi(theirs["Flags"].substr(2), nullptr, 2), s["flags"]);
    }
    for (const std::string n : {"1", "2", "3", "4"}) {
      // It leaves out the values that are 0.
      if (theirs.count("Tinfo" + n)) {
        EXPECT_EQ(theirs["Tinfo" + n], std::to_string(s["tinfo" + n].get<int>()));
      }
    }
    ++compared;
  }
  // Without this floor, a run whose JSON was empty or whose samples all lacked a record would pass
  // without comparing anything.
  EXPECT_GE(compared, 5);
}

TEST(BatchSet, ChangesOnlyTheFieldsSet) {
  TempDir dir;
  WriteFile(dir.path + "/ART.ANS", WithComments);
  // Both spellings of the option, "--set X" and "--set=X", are taken in one run, and two fields
  // change together.
  const Outcome run = Prism(dir.path, {"--set", "title=Café Müller", "--set=tinfo2=50", "ART.ANS"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "ART.ANS: record written\n  title: \"Harbour\" -> \"Café Müller\"\n  tinfo2: 25 -> 50\n");
  std::string expected = WithComments;
  // The record is the file's last 128 bytes. In the SAUCE layout the title starts 7 bytes in,
  // after the 5-byte ID and the 2-byte version, and runs 35 bytes; TInfo2 sits at 98 as a
  // little-endian 16-bit number. Only those two ranges may differ from the input.
  const size_t record = expected.size() - 128;
  // The UTF-8 argument is stored in code page 437, é and ü as one byte each, and padded to the
  // field's 35 bytes.
  expected.replace(record + 7, 35, Field("Caf\x82 M\x81ller", 35));
  expected.replace(record + 98, 2, Little(50, 2));  // TInfo2
  EXPECT_EQ(ReadFile(dir.path + "/ART.ANS"), expected);

  // Comments replaced, one line each.
  EXPECT_EQ(Prism(dir.path, {"--set", "comment=one", "--set", "comment=two", "--set", "comment=three", "ART.ANS"}).code, 0);
  // Repeating comment= replaces the two old comments with three, one per occurrence, in the order
  // given; reading the file back through --json also checks that the result reports no problems.
  const json line = JsonLines(Prism(dir.path, {"--json", "ART.ANS"}).out).at(0);
  EXPECT_EQ(line["sauce"]["comments"], (json{"one", "two", "three"}));
  EXPECT_EQ(line["sauce"]["title"], "Café Müller");
  EXPECT_EQ(line["problems"], json::array());
}

// The names the usage and the refusal list are the ones --set takes, drawn
// from the record's table of fields: every one listed is taken, with the
// values the usage says.
TEST(BatchSet, NamesTheFieldsItTakes) {
  // Both texts are compared as exact strings, so adding, renaming or reordering a settable field
  // means updating both expectations.
  EXPECT_EQ(SetFieldNames(), "title, author, group, date, datatype, filetype, tinfo1-tinfo4, flags, tinfos, comment");
  EXPECT_EQ(SetFieldList(),
            "title, author, group (code page 437 text), date (CCYYMMDD), datatype, filetype, flags (0-255), "
            "tinfo1-tinfo4 (0-65535), tinfos (font name), comment (one line each time, replacing the comments)");
  // Each value sits at the top of its field's range (255 for the one-byte fields, 65535 for
  // tinfo1) or is a valid date. Each set is checked alone, so one rejection cannot hide another.
  const std::vector<FieldValue> sets = {
      {"title", "T"},      {"author", "A"},     {"group", "G"},    {"date", "19960704"}, {"datatype", "255"},
      {"filetype", "255"}, {"tinfo1", "65535"}, {"tinfo2", "1"},   {"tinfo3", "1"},      {"tinfo4", "1"},
      {"flags", "255"},    {"tinfos", "IBM VGA"}, {"comment", "c"}};
  for (const FieldValue& set : sets) {
    std::string why;
    EXPECT_TRUE(CheckBatchSets({set}, why)) << set.field << ": " << why;
  }
  std::string why;
  // These record fields are refused as --set targets even with a well-formed value; `why` is
  // reused because only the result is checked.
  for (const char* notSettable : {"id", "version", "filesize", "comments"})
    EXPECT_FALSE(CheckBatchSets({{notSettable, "1"}}, why)) << notSettable;
}

TEST(BatchSet, GivesAFileWithoutARecordItsFirstOne) {
  TempDir dir;
  const std::string art = Art(500);
  WriteFile(dir.path + "/NEW.ANS", art);
  const Outcome run = Prism(dir.path, {"--set", "title=New", "NEW.ANS"});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string after = ReadFile(dir.path + "/NEW.ANS");
  // 500 bytes of art, then one 0x1A byte, then a 128-byte record with no comment block: 629 bytes
  // in all.
  ASSERT_EQ(after.size(), 500u + 1 + 128);
  EXPECT_EQ(after.substr(0, 500), art);
  EXPECT_EQ(after[500], '\x1A');
  const json s = JsonLines(Prism(dir.path, {"--json", "NEW.ANS"}).out).at(0)["sauce"];
  EXPECT_EQ(s["filesize"], 500);
  EXPECT_EQ(s["title"], "New");
  EXPECT_EQ(s["tinfo1"], 80);  // autodetection's size for an ANSI file
  // The date is filled in rather than left blank and has eight characters; its value is not
  // checked, since it is not fixed.
  EXPECT_EQ(s["date"].get<std::string>().size(), 8u);
}

TEST(BatchStripAndFix, CutAndMendExactly) {
  TempDir dir;
  const std::string art = Art(100);
  WriteFile(dir.path + "/A.ANS", WithComments);
  WriteFile(dir.path + "/B.ANS", art + "\x1A" + Record{.fileSize = 3}.Bytes());
  WriteFile(dir.path + "/C.ANS", art);

  // C.ANS has no record, so the dry run prints a line only for A. The 262 bytes are the 0x1A byte,
  // a comment block of a 5-byte ID and two 64-byte lines (133), and the 128-byte record.
  Outcome strip = Prism(dir.path, {"--strip", "--dry-run", "A.ANS", "C.ANS"});
  EXPECT_EQ(strip.code, 0);
  EXPECT_EQ(strip.out, "A.ANS: would remove 262 bytes of SAUCE data\n");
  EXPECT_EQ(ReadFile(dir.path + "/A.ANS"), WithComments);
  // B's failure does not stop the run: A and C are still handled, and that single failure is
  // enough for exit code 1.
  strip = Prism(dir.path, {"--strip", "A.ANS", "B.ANS", "C.ANS"});
  EXPECT_EQ(strip.code, 1);  // B's FileSize is wrong: left alone
  EXPECT_EQ(strip.err, "prism: B.ANS: FileSize does not match the file (--fix-filesize mends it)\n");
  EXPECT_EQ(ReadFile(dir.path + "/A.ANS"), art);
  EXPECT_EQ(ReadFile(dir.path + "/C.ANS"), art);

  // The dry run names the field with its old and new values, 3 -> 100 (the art's length), and
  // leaves B byte for byte as it was.
  Outcome fix = Prism(dir.path, {"--fix-filesize", "--dry-run", "B.ANS"});
  EXPECT_EQ(fix.out, "B.ANS: would repair FileSize\n  filesize: 3 -> 100\n");
  EXPECT_EQ(ReadFile(dir.path + "/B.ANS"), art + "\x1A" + Record{.fileSize = 3}.Bytes());
  fix = Prism(dir.path, {"--fix-filesize", "B.ANS"});
  EXPECT_EQ(fix.code, 0);
  EXPECT_EQ(ReadFile(dir.path + "/B.ANS"), art + "\x1A" + Record{.fileSize = 100}.Bytes());
  // Once FileSize matches the file, the same --strip that refused B removes its record.
  EXPECT_EQ(Prism(dir.path, {"--strip", "B.ANS"}).code, 0);
  EXPECT_EQ(ReadFile(dir.path + "/B.ANS"), art);
}

TEST(BatchFailures, NameThePathAndTheReasonAndChangeNothing) {
  TempDir dir;
  WriteFile(dir.path + "/ART.ANS", WithComments);
  WriteFile(dir.path + "/LOCKED.ANS", WithComments);
  chmod((dir.path + "/LOCKED.ANS").c_str(), 0444);
  fs::create_directory(dir.path + "/DIR");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int code;
    std::string err;
  };
  // Per-file failures exit 1 and faulty arguments exit 2. Each expected message is compared as a
  // prefix of standard error, so the ones without a trailing newline ("unknown field", "choose one
  // of") fix only the start of a longer message.
  const Case cases[] = {
      {"missing file", {"--strip", "NONE.ANS"}, 1, "prism: NONE.ANS: No such file or directory\n"},
      {"directory as FILE", {"--set", "title=x", "DIR"}, 1,
       "prism: DIR: Is a directory (--recursive changes the files in it)\n"},
      {"read-only file", {"--set", "title=x", "LOCKED.ANS"}, 1, "prism: LOCKED.ANS: read-only\n"},
      {"read-only, strip", {"--strip", "LOCKED.ANS"}, 1, "prism: LOCKED.ANS: read-only\n"},
      {"value too long", {"--set", "author=" + std::string(21, 'a'), "ART.ANS"}, 2,
       "prism: --set author=" + std::string(21, 'a') + ": longer than 20 characters\n"},
      {"not in code page 437", {"--set", "title=€", "ART.ANS"}, 2,
       "prism: --set title=€: \"€\" (U+20AC) is not in code page 437\n"},
      {"number too large", {"--set", "tinfo1=65536", "ART.ANS"}, 2,
       "prism: --set tinfo1=65536: not a number from 0 to 65535\n"},
      {"unknown field", {"--set", "colour=red", "ART.ANS"}, 2, "prism: --set colour=red: unknown field"},
      {"short date", {"--set", "date=12", "ART.ANS"}, 2, "prism: --set date=12: not a date as CCYYMMDD\n"},
      {"month 13", {"--set", "date=20261314", "ART.ANS"}, 2,
       "prism: --set date=20261314: not a date as CCYYMMDD\n"},
      {"two actions", {"--strip", "--json", "ART.ANS"}, 2, "prism: choose one of"},
      {"no file", {"--strip"}, 2, "prism: name at least one file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Prism(dir.path, c.arguments);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    // Both files are compared byte for byte after every case, so no failing run may have written
    // to them, even partly.
    EXPECT_EQ(ReadFile(dir.path + "/ART.ANS"), WithComments);
    EXPECT_EQ(ReadFile(dir.path + "/LOCKED.ANS"), WithComments);
  }
  // A dry run of a change that would work changes nothing either.
  const Outcome dry = Prism(dir.path, {"--set", "title=Dry", "--dry-run", "ART.ANS"});
  EXPECT_EQ(dry.code, 0);
  // A dry run says "would write the record" where a writing run says "record written", and lists
  // the same fields.
  EXPECT_EQ(dry.out, "ART.ANS: would write the record\n  title: \"Harbour\" -> \"Dry\"\n");
  EXPECT_EQ(ReadFile(dir.path + "/ART.ANS"), WithComments);
}

}  // namespace

namespace {

// Runs `command` through the shell; its exit code and standard output.
std::pair<int, std::string> Shell(const std::string& command) {
  // The pipe is read with fread until it returns 0. pclose gives the wait status, which becomes
  // the exit code, or -1 when the shell did not exit normally.
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

// The README's example over a copy of the samples: files without a record
// are left alone, as --strip leaves them, and the run succeeds.
TEST(BatchFixFileSize, NothingToMendIsNoFailure) {
  TempDir dir("batch_fix");
  // The samples are copied so the repair writes only inside the test's own directory.
  fs::copy(std::string(TEST_SOURCE_DIR) + "/samples", dir.path + "/pack", fs::copy_options::recursive);
  // `-exec ... {} +` hands many files to each prism run, and 2>&1 joins error messages into `out`,
  // so a refusal of a file without a record would show there and in the exit code.
  const auto [code, out] =
      Shell("find '" + dir.path + "/pack' -type f -exec '" PRISM_PATH "' --fix-filesize {} + 2>&1");
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("BADSIZE.ANS: FileSize repaired\n  filesize: "), std::string::npos) << out;
  // A file without a record gives no output on either stream and exit code 0.
  const Outcome none = Prism(dir.path, {"--fix-filesize", "pack/PLAIN.ANS"});
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.out + none.err, "");
}

// --dry-run says each field that would change, old and new; the writing
// run says the same, and writes nothing when nothing would change.
TEST(BatchDryRun, SaysEachFieldThatWouldChange) {
  TempDir dir("batch_dry");
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string fields;  // after the file's line; empty: no change
  };
  // The --fill case passes over a field that is already set: group is already "Kelp", so only
  // tinfo3, which is 0, changes.
  const std::vector<Case> cases = {
      {"two fields", {"--set", "title=Dawn", "--set", "tinfo1=160"},
       "  title: \"Harbour\" -> \"Dawn\"\n  tinfo1: 80 -> 160\n"},
      {"comments replaced", {"--set", "comment=only"},
       "  comments: 2 -> 1\n  comment 1: \"comment line 1\" -> \"only\"\n  comment 2: \"comment line 2\" -> (none)\n"},
      {"date blanked", {"--set", "date="}, "  date: \"19960704\" -> \"\"\n"},
      {"font name", {"--set", "tinfos=Topaz"}, "  tinfos: \"IBM VGA\" -> \"Topaz\"\n"},
      {"fill a set field and a blank one", {"--fill", "group=Other", "--fill", "tinfo3=9"}, "  tinfo3: 0 -> 9\n"},
      {"the same value", {"--set", "title=Harbour"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is rewritten at the start of each case because the previous case's writing run may
    // have changed it.
    WriteFile(dir.path + "/A.ANS", WithComments);
    std::vector<std::string> dry = c.arguments;
    dry.insert(dry.end(), {"--dry-run", "A.ANS"});
    const Outcome would = Prism(dir.path, dry);
    EXPECT_EQ(would.code, 0) << would.err;
    // An empty `fields` means no change: both runs then print nothing, and the file still equals
    // WithComments after the writing run; otherwise it must differ.
    EXPECT_EQ(would.out, c.fields.empty() ? "" : "A.ANS: would write the record\n" + c.fields);
    EXPECT_EQ(ReadFile(dir.path + "/A.ANS"), WithComments);
    std::vector<std::string> real = c.arguments;
    real.push_back("A.ANS");
    const Outcome wrote = Prism(dir.path, real);
    EXPECT_EQ(wrote.out, c.fields.empty() ? "" : "A.ANS: record written\n" + c.fields);
    EXPECT_EQ(ReadFile(dir.path + "/A.ANS") == WithComments, c.fields.empty());
  }

  // A first record: the whole of it, as autodetection gives it.
  WriteFile(dir.path + "/NEW.ANS", Art(500));
  const Outcome first = Prism(dir.path, {"--set", "title=New", "--dry-run", "NEW.ANS"});
  // rfind(prefix, 0) == 0 checks that the output starts with the header and the title line; the
  // other field lines are searched for anywhere after it.
  EXPECT_EQ(first.out.rfind("NEW.ANS: would add a record\n  title: \"New\"\n", 0), 0u) << first.out;
  for (const char* line : {"\n  author: \"\"\n", "\n  filesize: 500\n", "\n  tinfo1: 80\n", "\n  tinfo2: 25\n",
                           "\n  comments: 0\n", "\n  tinfos: \"\"\n"})
    EXPECT_NE(first.out.find(line), std::string::npos) << line;
  // Fifteen newlines: the header line plus one line for each field listed for the new record, so a
  // field added to or dropped from the listing shows here.
  EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 15);
  EXPECT_EQ(ReadFile(dir.path + "/NEW.ANS"), Art(500));
}

// --fill gives a pack's files what they lack and keeps what they have.
TEST(BatchFill, SetsOnlyBlankFields) {
  TempDir dir("batch_fill");
  WriteFile(dir.path + "/SIGNED.ANS", WithComments);
  // A record with only a title: group, date and comments are blank, so --fill should set them.
  const std::string unsigned_ = Art(80) + "\x1A" + Record{.title = "Untitled", .fileSize = 80}.Bytes();
  WriteFile(dir.path + "/BLANK.ANS", unsigned_);
  WriteFile(dir.path + "/NONE.ANS", Art(60));
  const Outcome run = Prism(dir.path, {"--fill", "group=Lantern", "--fill", "date=19991231", "--fill",
                                       "comment=from the pack", "--set", "tinfo4=4", "SIGNED.ANS", "BLANK.ANS",
                                       "NONE.ANS"});
  EXPECT_EQ(run.code, 0) << run.err;
  // The JSON lines come in name order, BLANK, NONE, SIGNED, which fixes the indexes below.
  const std::vector<json> lines = JsonLines(Prism(dir.path, {"--json", "."}).out);
  ASSERT_EQ(lines.size(), 3u);
  const json& blank = lines[0]["sauce"];
  const json& none = lines[1]["sauce"];
  const json& signed_ = lines[2]["sauce"];
  EXPECT_EQ(signed_["group"], "Kelp");
  EXPECT_EQ(signed_["date"], "19960704");
  EXPECT_EQ(signed_["comments"], (json{"comment line 1", "comment line 2"}));
  // --set works beside --fill in the same run and overwrites a value that is already there.
  EXPECT_EQ(signed_["tinfo4"], 4);
  EXPECT_EQ(blank["group"], "Lantern");
  EXPECT_EQ(blank["date"], "19991231");
  EXPECT_EQ(blank["title"], "Untitled");
  EXPECT_EQ(blank["comments"], json{"from the pack"});
  EXPECT_EQ(none["group"], "Lantern");  // the INI names no group
  EXPECT_NE(none["date"], "19991231");  // autodetection took the file's date
  // Filling BLANK's record leaves the 80 art bytes before it untouched.
  EXPECT_EQ(ReadFile(dir.path + "/BLANK.ANS").substr(0, 80), Art(80));
  // Values are checked whether or not they would be taken.
  EXPECT_EQ(Prism(dir.path, {"--fill", "group=" + std::string(21, 'x'), "SIGNED.ANS"}).code, 2);
}

// The writing options walk as --json walks: name order, links and FIFOs
// inside the tree passed over (a loop is never followed), each file once.
TEST(BatchRecursive, WritingOptionsWalkTheTreeAsJsonDoes) {
  TempDir dir("batch_recursive");
  const std::string d = dir.path;
  fs::create_directories(d + "/tree/sub/deeper");
  WriteFile(d + "/tree/b.ans", WithComments);
  WriteFile(d + "/tree/a.ans", Art(40));
  WriteFile(d + "/tree/sub/c.ans", WithComments);
  WriteFile(d + "/tree/sub/deeper/d.ans", Art(30) + "\x1A" + Record{.fileSize = 3}.Bytes());
  // "..", seen from sub, points back at tree: a loop the walk must not follow. link.ans and the
  // FIFO are passed over in the same way.
  fs::create_symlink("..", d + "/tree/sub/loop");
  fs::create_symlink("b.ans", d + "/tree/link.ans");
  mkfifo((d + "/tree/fifo").c_str(), 0644);

  std::vector<std::string> order;
  for (const json& line : JsonLines(Prism(d, {"--json", "--recursive", "tree"}).out)) order.push_back(line["path"]);
  // Name order, with sub's files after a.ans and b.ans because "sub" sorts after both.
  ASSERT_EQ(order, (std::vector<std::string>{"tree/a.ans", "tree/b.ans", "tree/sub/c.ans", "tree/sub/deeper/d.ans"}));

  const Outcome set = Prism(d, {"--set", "title=Walked", "--recursive", "tree"});
  EXPECT_EQ(set.code, 1);  // d.ans's FileSize is wrong
  EXPECT_EQ(set.err, "prism: tree/sub/deeper/d.ans: FileSize does not match the file (--fix-filesize mends it)\n");
  std::vector<std::string> said;
  // Each output line that does not start with a space names a file, and the text up to its first
  // ':' is the path. The loop ends because the output ends in '\n', where the last find gives size
  // - 1 and the next position is the size.
  for (size_t at = 0; at < set.out.size(); at = set.out.find('\n', at) + 1)
    if (set.out[at] != ' ') said.push_back(set.out.substr(at, set.out.find(':', at) - at));
  // d.ans is absent: the failing file prints nothing on standard output, only its message on
  // standard error.
  EXPECT_EQ(said, (std::vector<std::string>{"tree/a.ans", "tree/b.ans", "tree/sub/c.ans"}));
  EXPECT_EQ(set.out.find("tree/b.ans: record written\n  title: \"Harbour\" -> \"Walked\"\n") != std::string::npos,
            true);
  struct stat fifo;
  ASSERT_EQ(lstat((d + "/tree/fifo").c_str(), &fifo), 0);
  // The writing walk leaves the FIFO a FIFO and the link a link, not replaced by regular files.
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
  EXPECT_TRUE(fs::is_symlink(d + "/tree/link.ans"));

  // With a trailing slash on the root, the paths still come out as "tree/sub/...", with no doubled
  // slash.
  const Outcome fix = Prism(d, {"--fix-filesize", "--recursive", "tree/"});
  EXPECT_EQ(fix.code, 0) << fix.err;
  EXPECT_EQ(fix.out, "tree/sub/deeper/d.ans: FileSize repaired\n  filesize: 3 -> 30\n");
  const Outcome strip = Prism(d, {"--strip", "--recursive", "tree"});
  EXPECT_EQ(strip.code, 0) << strip.err;
  EXPECT_EQ(ReadFile(d + "/tree/a.ans"), Art(40));
  // c.ans held WithComments, so stripping it leaves its 100 art bytes; a.ans had no record and
  // stays as written.
  EXPECT_EQ(ReadFile(d + "/tree/sub/c.ans"), Art(100));
  EXPECT_EQ(ReadFile(d + "/tree/sub/deeper/d.ans"), Art(30));
}

// --art: what the viewer's reader makes of each file, and a SHA-256 of the
// bytes before the SAUCE data that coreutils' sha256sum agrees with.
TEST(BatchJsonArt, MeasuresTheArtAndHashesItsBytes) {
  TempDir dir("batch_art");
  const std::string d = dir.path;
  // The ANSI sets blink with a blue background (SGR 5 and 44), one 24-bit foreground (38;2;1;2;3)
  // and "ESC[0;7 D", which the expected fonts show as font 7 asked for in slot 0.
  const std::string ansi = "\x1B[0;5;44mblink\r\n\x1B[38;2;1;2;3m\x1B[0;7 Drgb\r\nthird\r\n";
  WriteFile(d + "/A.ANS", ansi + "\x1A" + Block(1) +
                              Record{.fileSize = uint32_t(ansi.size()), .dataType = 1, .fileType = 1, .comments = 1}
                                  .Bytes());
  // Two character/attribute pairs, four bytes in all.
  WriteFile(d + "/B.BIN", std::string("A\x1F" "B\x2F", 4));
  std::string xbin = "XBIN\x1A";
  // After the 5-byte XBin ID: width 3 and height 2 as little-endian 16-bit numbers, font height 16
  // and flags 0; then 3 × 2 = 6 character/attribute pairs.
  xbin += {char(3), 0, char(2), 0, char(16), 0};
  xbin += "a\x07" "b\x07" "c\x07" "d\x07" "e\x07" "f\x07";
  WriteFile(d + "/C.XB", xbin);
  // The length 16 is given because the bytes hold NULs, which would cut a C string short; the
  // header gives a 16 by 16 logical screen.
  WriteFile(d + "/D.GIF", std::string("GIF89a\x10\x00\x10\x00\x00 rest", 16));

  const Outcome plain = Prism(d, {"--json", "."});
  // Without --art the JSON carries no "art" key at all.
  EXPECT_EQ(plain.out.find("\"art\""), std::string::npos);
  const Outcome run = Prism(d, {"--json", "--art", "."});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::vector<json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 4u);
  // The bytes hashed for each file: for A only the ANSI before the 0x1A; B, C and D have no
  // record, so their whole length.
  const std::vector<size_t> artBytes = {ansi.size(), 4, xbin.size(), 16};
  for (size_t i = 0; i < lines.size(); ++i) {
    const json& art = lines[i]["art"];
    const std::string path = d + "/" + lines[i]["path"].get<std::string>();
    SCOPED_TRACE(path);
    EXPECT_EQ(art["bytes"], artBytes[i]);
    // head -c takes exactly those bytes, and the first 64 characters of sha256sum's output are the
    // hex digest.
    const auto [code, sum] = Shell("head -c " + std::to_string(artBytes[i]) + " '" + path + "' | sha256sum");
    EXPECT_EQ(art["sha256"], sum.substr(0, 64));
    // The GIF has no text grid, so its columns are null and the reader comparison is skipped.
    if (i == 3) {
      EXPECT_EQ(art["format"], "GIF");
      EXPECT_TRUE(art["columns"].is_null());
      continue;
    }
    // Each text file is loaded with the viewer's own reader, and the JSON must match the canvas
    // that reader builds.
    art::Canvas canvas;
    ASSERT_EQ(LoadArtFile(path, canvas), "");
    EXPECT_EQ(art["columns"], canvas.width);
    EXPECT_EQ(art["rows"], canvas.height);
    EXPECT_EQ(art["ice"], art::DrawsBit7(canvas));
    EXPECT_EQ(art["rgb_colors"], canvas.rgbColorsAsked.size());
    EXPECT_EQ(art["fonts"].size(), canvas.fontsAsked.size());
  }
  EXPECT_EQ(lines[0]["art"]["format"], "ANSI");
  EXPECT_EQ(lines[0]["art"]["ice"], true);
  EXPECT_EQ(lines[0]["art"]["rows"], 3);
  EXPECT_EQ(lines[0]["art"]["rgb_colors"], 1);
  EXPECT_EQ(lines[0]["art"]["fonts"], (json::parse(R"([{"slot":0,"font":7}])")));
  EXPECT_EQ(lines[1]["art"]["format"], "Binary text");
  EXPECT_EQ(lines[1]["art"]["ice"], false);
  EXPECT_EQ(lines[2]["art"]["format"], "XBIN");
  EXPECT_EQ(lines[2]["art"]["columns"], 3);
}
