// Reading prism's INI file: the error reports on standard output, the
// settings the handlers store, the lookups and the default file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "console/headless_presenter.h"
#include "prism/core/ini_config.h"
#include "prism/screen/ini_report.h"
#include "tests/support/cases.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

using console::HeadlessPresenter;
using testing_support::ForEachCase;
using testing_support::RunHeadless;

namespace {

// The directory is made once, on the first call, and shared by every test here; WriteIni
// overwrites the same prism.INI in it each time.
const std::string& TempDirectory() {
  static testing_support::TempDir dir("ini_config_test");
  return dir.path;
}

std::string WriteIni(const std::string& text) {
  std::string path = TempDirectory() + "/prism.INI";
  testing_support::WriteFile(path, text);
  return path;
}

using testing_support::ReadFile;

// Starts as the program does: tables reserved and released at the end;
// `check` looks at the settings while they are still there.
struct Load {
  HeadlessPresenter presenter;
  int exitCode;
  // RunHeadless returns the run's exit code. Releasing the tables is set up as an exit handler so
  // they are freed however the run ends, an error included. `check` runs inside the run, after
  // loading, while the tables are still filled.
  Load(const std::string& path, const std::function<void()>& check = [] {}) {
    exitCode = RunHeadless(
        [&] {
          ASSERT_TRUE(ReserveIniTables());
          AddExitHandler(ReleaseIniTables);
          LoadIniFile(path);
          check();
        },
        presenter);
  }
};

// Every setting as text, to compare whole loads.
std::string SettingsText() {
  std::ostringstream out;
  // The sort order and group come first, then one line per entry of every table. With nothing
  // loaded the whole text is just "0|\n".
  out << int(FileSortOrder) << "|" << GroupName << "\n";
  for (auto& e : DataTypeTable) out << e.Code << "," << e.Name << "\n";
  for (auto& e : FileTypeTable)
    out << e.DataType << "," << e.FileType << "," << e.Name << "," << e.Extensions << "\n";
  for (auto& e : AuthorPrefixTable) out << e.Prefix << "," << e.Author << "\n";
  for (auto& e : FlagNamesTable)
    out << e.DataType << "," << e.FileType << ":" << e.Names[0] << "," << e.Names[1] << ","
        << e.Names[2] << "," << e.Names[3] << "\n";
  for (auto& e : InfoNamesTable)
    out << e.DataType << "," << e.FileType << ":" << e.Labels[0] << "," << e.Labels[1] << ","
        << e.Labels[2] << "," << e.Labels[3] << "\n";
  return out.str();
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  // Every line, the last one included, ends in CR LF, as the reports expect.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A FILETYPE and a FLAGS entry for each of `count` file types.
std::string ManyFlags(int count) {
  std::string types = "DATATYPE = 1, Character\r\n", flags;
  for (int i = 0; i < count; ++i) {
    types += "FILETYPE = Character, " + std::to_string(i) + ", T" + std::to_string(i) + "\r\n";
    flags += "FLAGS = T" + std::to_string(i) + ", Bit0\r\n";
  }
  return types + flags;
}

std::string Report(int line, const std::string& message, const std::string& arrowLine) {
  // The report opens with CR LF straight after "Reading <path>...", and the offending line follows
  // an arrow.
  return "\r\n  Error in INI File on line " + std::to_string(line) + "\r\n  " + message +
         "\r\n->" + arrowLine + "\r\n\r\n";
}

TEST(IniConfig, EveryErrorIsReportedAndEndsWithExitCode1) {
  const std::string types = Lines({"DATATYPE = 1, Character", "FILETYPE = Character, 1, ANSi, .ANS"});
  std::string autoInfos = "AUTOINFO = {\r\n";
  for (int i = 0; i < 101; ++i) autoInfos += "x\r\n";
  // 268 characters in all. The report echoes only the first 255.
  const std::string longLine = "GROUP = " + std::string(260, 'x');
  struct Case {
    std::string text, report;
  } cases[] = {
      // The parser's own errors.
      {Lines({"FILESORT = NE", "COLOR = red"}), Report(2, "Unknown keyword (COLOR)", "COLOR = red")},
      {Lines({"; settings", "   GROUP Kelp"}),
       Report(2, "Invalid keyword or invalid characters in line", "GROUP Kelp")},
      {Lines({"FILESORT = {"}), Report(1, "Subscript on non-array (FILESORT)", "FILESORT = {")},
      {Lines({"GROUP = A", "group = B"}), Report(2, "Too many GROUP entries", "group = B")},
      {Lines({"FILESORT = NE", "FILESORT = EN"}),
       Report(2, "Too many FILESORT entries", "FILESORT = EN")},
      {ManyFlags(51), Report(103, "Too many FLAGS entries", "FLAGS = T50, Bit0")},
      {autoInfos, Report(102, "Too many AUTOINFO entries", "x")},
      {Lines({"DATATYPE = {", "1, Character"}),
       Report(2, "Missing closing } on DATATYPE", "1, Character")},
      {Lines({longLine}), Report(1, "Line is too long", longLine.substr(0, 255))},
      // Invalid values.
      {Lines({"FILESORT = ne"}), Report(1, "Invalid parameter(s)", "FILESORT = ne")},
      {Lines({"GROUP =   "}), Report(1, "Invalid parameter(s)", "GROUP =   ")},
      {Lines({"DATATYPE = 1001, Big"}), Report(1, "Invalid parameter(s)", "DATATYPE = 1001, Big")},
      {Lines({"DATATYPE = -1, Neg"}), Report(1, "Invalid parameter(s)", "DATATYPE = -1, Neg")},
      {Lines({"DATATYPE = 1"}), Report(1, "Invalid parameter(s)", "DATATYPE = 1")},
      {Lines({"DATATYPE = 1, Two Words"}), Report(1, "Invalid parameter(s)", "DATATYPE = 1, Two Words")},
      {Lines({"DATATYPE = 1, TwentyOneCharactersXYZ"}),
       Report(1, "Invalid parameter(s)", "DATATYPE = 1, TwentyOneCharactersXYZ")},
      {types + Lines({"FILETYPE = Character, 1001, Big"}),
       Report(3, "Invalid parameter(s)", "FILETYPE = Character, 1001, Big")},
      {types + Lines({"FILETYPE = Character, x, Bad"}),
       Report(3, "Invalid parameter(s)", "FILETYPE = Character, x, Bad")},
      {Lines({"AUTHORPREFIX = A.B, Somebody"}),
       Report(1, "Invalid parameter(s)", "AUTHORPREFIX = A.B, Somebody")},
      {Lines({"AUTHORPREFIX = NINECHARS, Somebody"}),
       Report(1, "Invalid parameter(s)", "AUTHORPREFIX = NINECHARS, Somebody")},
      {Lines({"AUTHORPREFIX = AB"}), Report(1, "Invalid parameter(s)", "AUTHORPREFIX = AB")},
      {Lines({"AUTHORPREFIX = AB, An Author Of 21 Chars"}),
       Report(1, "Invalid parameter(s)", "AUTHORPREFIX = AB, An Author Of 21 Chars")},
      {types + Lines({"FLAGS = ANSi, , Bit1"}), Report(3, "Invalid parameter(s)", "FLAGS = ANSi, , Bit1")},
      {types + Lines({"FLAGS = ANSi, Bit0, ElevenChars"}),
       Report(3, "Invalid parameter(s)", "FLAGS = ANSi, Bit0, ElevenChars")},
      {types + Lines({"INFOS = ANSi, Width, Seventeen letters"}),
       Report(3, "Invalid parameter(s)", "INFOS = ANSi, Width, Seventeen letters")},
      // Clashes and names used before they are defined.
      {Lines({"DATATYPE = 1, Character", "DATATYPE = {", "  $1, Text", "}"}),
       Report(3, "1 is already defined as DATATYPE", "  $1, Text")},
      {Lines({"DATATYPE = 1, Character", "DATATYPE = 2, CHARACTER"}),
       Report(2, "CHARACTER is already defined as DATATYPE", "DATATYPE = 2, CHARACTER")},
      {Lines({"FILETYPE = Character, 1, ANSi", "DATATYPE = 1, Character"}),
       Report(1, "DataType: \"Character\" is not yet defined", "FILETYPE = Character, 1, ANSi")},
      {types + Lines({"FILETYPE = CHARACTER, $1, Other"}),
       Report(3, "Character,1 is already defined as FILETYPE", "FILETYPE = CHARACTER, $1, Other")},
      {types + Lines({"DATATYPE = 2, Bitmap", "FILETYPE = Bitmap, 1, ansi"}),
       Report(4, "ansi is already defined as FILETYPE", "FILETYPE = Bitmap, 1, ansi")},
      {types + Lines({"FLAGS = XB, Bit0"}),
       Report(3, "FileType: \"XB\" is not yet defined", "FLAGS = XB, Bit0")},
      {types + Lines({"FLAGS = ANSi, Bit0", "FLAGS = ansi, Other"}),
       Report(4, "ansi is already defined as FLAGS", "FLAGS = ansi, Other")},
      {types + Lines({"INFOS = ANSi, Width", "INFOS = ANSi, Other"}),
       Report(4, "ANSi is already defined as INFOS", "INFOS = ANSi, Other")},
      // Control characters show as their glyphs (here in UTF-8: BS, BEL,
      // ESC), so the terminal neither beeps nor moves over the report.
      {Lines({"GROUP\b\a Kelp\x1B[2J"}),
       Report(1, "Invalid keyword or invalid characters in line",
              "GROUP\u25D8\u2022 Kelp\u2190[2J")},
      {Lines({"CO\aLOR\b = red"}),
       Report(1, "Unknown keyword (CO\u2022LOR\u25D8)", "CO\u2022LOR\u25D8 = red")},
      {Lines({"AUTHORPREFIX = AB, Artist One", "AUTHORPREFIX = abc, Other"}),
       Report(2, "Previously defined prefix \"AB,Artist One\" makes this prefix useless",
              "AUTHORPREFIX = abc, Other")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string path = WriteIni(c.text);
    // A failing check shows that the load carried on after an error, because the run should stop
    // before `check` is called.
    Load load(path, [] { ADD_FAILURE() << "the load went on after an error"; });
    EXPECT_EQ(load.presenter.normalScreen, "Reading " + path + "..." + c.report);
    EXPECT_EQ(load.exitCode, 1);
  }
}

TEST(IniConfig, FileThatCannotBeOpenedOrRead) {
  // The report names the path it looked for and why it found nothing.
  const std::string fifo = TempDirectory() + "/fifo.INI";
  // A pipe, a directory and a device all exist but are refused as not regular files. A missing
  // path gives the system's error text instead.
  mkfifo(fifo.c_str(), 0644);
  struct Case {
    std::string path, reason;
  };
  ForEachCase(std::vector<Case>{{TempDirectory() + "/missing.INI", "No such file or directory"},
                                {TempDirectory(), "not a regular file"},
                                {fifo, "not a regular file"},
                                {"/dev/zero", "not a regular file"}},
              [](const Case& c) {
                Load load(c.path);
                EXPECT_EQ(load.presenter.normalScreen,
                          "Reading " + c.path + "...\r\n  Error in INI File on line 0\r\n"
                          "  Can't open INI File\r\n->\r\n  " + c.path + ": " + c.reason +
                          "\r\n\r\n");
                EXPECT_EQ(load.exitCode, 1);
              });
}

TEST(IniConfig, TheFileStandsBesideTheProgramNamedAfterIt) {
  struct Case {
    std::string program, ini;
  };
  // Only an upper-case ".EXE" in the last path component is replaced by ".INI", and anything after
  // it is dropped. Otherwise ".INI" is appended, and an empty program path gives an empty result.
  ForEachCase(std::vector<Case>{
                  {"/usr/local/bin/prism", "/usr/local/bin/prism.INI"},
                  {"D:\\TOOLS\\PRISM.EXE", "D:\\TOOLS\\PRISM.INI"},
                  {"/opt/PRISM.EXE", "/opt/PRISM.INI"},
                  {"/opt/PRISM.EXE.old", "/opt/PRISM.INI"},      // the first ".EXE" of the name
                  {"/opt/GAMES.EXE/prism", "/opt/GAMES.EXE/prism.INI"},  // not a directory's
                  {"/opt/prism.exe", "/opt/prism.exe.INI"},      // upper case only
                  {"prism", "prism.INI"},
                  {"", ""},  // no program path: never ".INI" out of the art directory
              },
              [](const Case& c) { EXPECT_EQ(IniPathFor(c.program), c.ini); });
}

TEST(IniConfig, EntriesAreStoredAndFound) {
  const std::string extensions = ".A01.A02.A03.A04.A05.A06.A07.A08.A09.A10.A11.A12.A13";
  // The lines test trimming, limits and mixed notation together. "END" sets order 6, the group is
  // trimmed and cut to 20 characters, "$10" and "+1" are read as 16 and 1, and data and file types
  // are matched by name without regard to case.
  std::string path = WriteIni(Lines({
      "; handmade",
      "FILESORT =  END ",
      "GROUP =   Kelp Industries Graphics Group   ",
      "DATATYPE = {",
      "  0, None",
      "  $10, Hex",
      "  +1, Character",
      "  2, TwentyCharactersLong",
      "}",
      "FILETYPE = Character, 1, ANSi, .ANS.ans, .DIZ",
      "FILETYPE = hex, $2, HexType",
      "FILETYPE = None, 0, Long, " + extensions,
      "AUTHORPREFIX = {",
      "  AB, Artist One",
      "  A, Second Artist",
      "}",
      "FLAGS = ansi, iCE colour",
      "INFOS = ANSi, Width, , Height, X, Y",
      "AUTOINFO = anything, at all",
  }));
  Load load(path, [&] {
    // The ".A01"... list is 52 characters and is kept to 50. After the third comma a FILETYPE
    // keeps the rest of its line, so ".ANS.ans, .DIZ" stays whole. The fourth INFOS label likewise
    // takes "X, Y", and the empty second label stays empty.
    EXPECT_EQ(SettingsText(),
              "6|Kelp Industries Grap\n"
              "0,None\n16,Hex\n1,Character\n2,TwentyCharactersLong\n"
              "1,1,ANSi,.ANS.ans, .DIZ\n16,2,HexType,\n0,0,Long," + extensions.substr(0, 50) + "\n"
              "AB,Artist One\nA,Second Artist\n"
              "1,1:iCE colour,,,\n"
              "1,1:Width,,Height,X, Y\n");

    // Every Find function returns a table index, not a code, and returns -1 when nothing matches.
    // Code 16 is the second data type, so it gives index 1.
    EXPECT_EQ(FindDataTypeByCode(16), 1);
    EXPECT_EQ(FindDataTypeByCode(3), -1);
    EXPECT_EQ(FindDataTypeByName("CHARACTER"), 2);
    // The search name is cut to 20 characters before a whole-name comparison that ignores case,
    // which is why "Twenty" alone finds nothing.
    EXPECT_EQ(FindDataTypeByName("twentycharacterslongXYZ"), 3);  // cut to 20
    EXPECT_EQ(FindDataTypeByName("Twenty"), -1);
    EXPECT_EQ(FindFileType(16, 2), 1);
    // FindFileType takes the data-type code first. Swapping the two codes finds nothing.
    EXPECT_EQ(FindFileType(2, 16), -1);
    EXPECT_EQ(FindFileTypeByName("hextype"), 1);
    EXPECT_EQ(FindFileTypeByName("Hex"), -1);
    // A prefix matches the start of the name regardless of case, and the earliest table entry
    // wins. "Axe" matches only "A", index 1.
    EXPECT_EQ(FindAuthorPrefix("abcdef"), 0);  // both match; the first counts
    EXPECT_EQ(FindAuthorPrefix("Axe"), 1);
    EXPECT_EQ(FindAuthorPrefix("B"), -1);
    EXPECT_EQ(FindFlagNames(1, 1), 0);
    EXPECT_EQ(FindFlagNames(16, 2), -1);
    EXPECT_EQ(FindInfoNames(1, 1), 0);
    EXPECT_EQ(FindInfoNames(0, 0), -1);
  });
  EXPECT_EQ(load.presenter.normalScreen, "Reading " + path + "...\r\n");
  EXPECT_EQ(load.exitCode, 0);
}

TEST(IniConfig, EmptyFileGivesTheDefaults) {
  // The first load fills every table. The empty file must then leave all of them back at their
  // defaults, not keep the earlier entries.
  Load first(WriteIni("FILESORT = NE\r\nGROUP = G\r\nDATATYPE = 1, X\r\n"));
  std::string path = WriteIni("");
  Load load(path, [] { EXPECT_EQ(SettingsText(), "0|\n"); });
  EXPECT_EQ(load.presenter.normalScreen, "Reading " + path + "...\r\n");
  EXPECT_EQ(load.exitCode, 0);
}

TEST(IniConfig, SortOrders) {
  const std::pair<const char*, int> valid[] = {{"NE", 1},   {" EN ", 2}, {"DNE", 3},
                                               {"DEN", 4},  {"NED", 5},  {"END", 6}};
  // SetFileSort returns 0 on success and trims blanks, so " EN " is accepted. The loop ends on
  // "END", leaving order 6.
  for (auto [value, order] : valid) {
    EXPECT_EQ(SetFileSort(value), 0) << value;
    EXPECT_EQ(FileSortOrder, order) << value;
  }
  // Lower case, partial, padded-with-text, empty and overlong values are all refused with
  // IniInvalidValue, and the order stays 6.
  for (const char* value : {"ne", "DN", "NE X", "", "NEE"}) {
    EXPECT_EQ(SetFileSort(value), IniInvalidValue) << value;
    EXPECT_EQ(FileSortOrder, 6) << value;  // unchanged
  }
}

TEST(IniConfig, ParseNumber) {
  // Leading blanks are skipped but trailing ones are not. An optional sign may precede a "$" hex
  // value, and overflow past 2147483647 fails. Every failure gives -1, the same value "-1" itself
  // gives, so a caller cannot tell the two apart.
  const std::pair<const char*, int32_t> cases[] = {
      {"0", 0},     {"1000", 1000}, {"  42", 42},       {"+7", 7},      {"-0", 0},
      {"-1", -1},   {"$10", 16},    {"$ff", 255},       {"+$A", 10},    {"-$10", -1},
      {"", -1},     {"  ", -1},     {"$", -1},          {"-", -1},      {"12a", -1},
      {"1 ", -1},   {"$G", -1},     {"2147483647", 2147483647},         {"2147483648", -1},
      {"0x10", -1},
  };
  for (auto [text, number] : cases) EXPECT_EQ(ParseNumber(text), number) << '"' << text << '"';
}

TEST(IniConfig, TablesAreReservedOnlyWhenMemoryHoldsThem) {
  HeadlessPresenter presenter;
  RunHeadless(
      [] {
        // Memory is limited to room for 100 data types. That table gets reserved, but the 250 file
        // types do not fit, so the call reports failure with the first table already held.
        console::TheMachine.largestFreeBlock = 100 * sizeof(DataTypeEntry);
        EXPECT_FALSE(ReserveIniTables());  // the file types do not fit
        EXPECT_GE(DataTypeTable.capacity(), 100u);
        EXPECT_LT(FileTypeTable.capacity(), 250u);
        console::TheMachine.largestFreeBlock = 1 << 20;
        EXPECT_TRUE(ReserveIniTables());
        EXPECT_GE(FileTypeTable.capacity(), 250u);
        ReleaseIniTables();
        EXPECT_EQ(FileTypeTable.capacity(), 0u);
      },
      presenter);
}

TEST(IniConfig, PathIsBesideTheProgram) {
  // The path is the running executable's real path with ".INI" appended. No ".EXE" appears in the
  // test binary's name for it to replace.
  EXPECT_EQ(IniFilePath(), std::filesystem::read_symlink("/proc/self/exe").string() + ".INI");
}

const std::string DefaultIni = TEST_SOURCE_DIR "/prism/prism.INI";

TEST(IniConfig, DefaultFileLoadsTheSauceTypes) {
  Load load(DefaultIni, [] {
    EXPECT_EQ(FileSortOrder, 3);  // DNE
    EXPECT_EQ(GroupName, "");
    EXPECT_TRUE(AuthorPrefixTable.empty());
    EXPECT_EQ(DataTypeTable.size(), 9u);
    for (int code = 0; code <= 8; ++code) {
      ASSERT_NE(FindDataTypeByCode(code), -1) << code;
      // Each of the data-type codes 0 to 8 has a file type 0, except code 5, whose check uses file
      // type 40.
      EXPECT_NE(FindFileType(code, code == 5 ? 40 : 0), -1) << code;
    }
    EXPECT_EQ(DataTypeTable[FindDataTypeByCode(5)].Name, "BIN");

    int ansi = FindFileType(1, 1);
    ASSERT_NE(ansi, -1);
    EXPECT_EQ(FileTypeTable[ansi].Name, "ANSi");
    EXPECT_NE(FileTypeTable[ansi].Extensions.find(".ANS"), std::string::npos);
    EXPECT_NE(FileTypeTable[ansi].Extensions.find(".ans"), std::string::npos);
    EXPECT_NE(FindFileType(4, 24), -1);  // IT, the last audio type
    EXPECT_NE(FindFileType(7, 9), -1);   // SQZ
    EXPECT_NE(FindFileType(5, 80), -1);  // 160 columns

    int flags = FindFlagNames(1, 1);
    ASSERT_NE(flags, -1);
    EXPECT_EQ(FlagNamesTable[flags].Names,
              (std::array<std::string, 4>{"iCE colour", "8px font", "9px font", "Legacy AR"}));
    EXPECT_NE(FindFlagNames(5, 40), -1);
    EXPECT_EQ(FindFlagNames(2, 0), -1);

    int gif = FindInfoNames(2, 0);
    ASSERT_NE(gif, -1);
    EXPECT_EQ(InfoNamesTable[gif].Labels,
              (std::array<std::string, 4>{"Pixel width", "Pixel height", "Pixel depth", ""}));
    EXPECT_EQ(InfoNamesTable[FindInfoNames(1, 1)].Labels[0], "Character width");
    EXPECT_NE(FindInfoNames(4, 16), -1);  // SMP8: sample rate
  });
  EXPECT_EQ(load.presenter.normalScreen, "Reading " + DefaultIni + "...\r\n");
  EXPECT_EQ(load.exitCode, 0);
}

TEST(IniConfig, LineEndsGiveTheSameTables) {
  std::string lf;
  // Dropping every CR leaves a copy with LF endings. It is then rebuilt with CR-only and CR LF
  // endings, and all three must load into the same settings.
  for (char c : ReadFile(DefaultIni))
    if (c != '\r') lf += c;
  std::string expected;
  Load reference(WriteIni(lf), [&] { expected = SettingsText(); });
  ASSERT_EQ(reference.exitCode, 0);
  // The size check makes sure the reference load really filled the tables, so two empty results
  // cannot compare equal.
  ASSERT_GT(expected.size(), 1000u);
  for (std::string end : {"\r", "\r\n"}) {
    std::string text;
    for (char c : lf) text += c == '\n' ? end : std::string(1, c);
    Load load(WriteIni(text), [&] { EXPECT_EQ(SettingsText(), expected); });
    EXPECT_EQ(load.exitCode, 0) << load.presenter.normalScreen;
  }
}

}  // namespace
