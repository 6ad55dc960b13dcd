// What a file is: the registry of formats, the extension rules, and how a
// file with or without a record is described for reading.
#include "art/formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/xbin_reader.h"
#include "tests/support/cases.h"

using namespace art;
using testing_support::ForEachCase;

namespace {

// Tests how a file's format is named. It covers the registry rows found by SAUCE type, signature
// and extension, the extension and list-matching rules, and DescribeFile, which turns an optional
// SAUCE record, the leading bytes and the file name into the ArtDescription that ReadArt is given.
// Bytes and Record build the inputs: Record sets only DataType, FileType and FileSize and leaves
// every other field at its default. The last tests follow a description to the canvas, and check
// that the XBIN header reader, the size reader, ReadArt and DescribeWithoutRecord all refuse the
// same bad signature.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

ArtDescription Record(uint8_t dataType, uint8_t fileType, std::optional<uint32_t> fileSize = {}) {
  ArtDescription d;
  d.dataType = dataType;
  d.fileType = fileType;
  d.fileSize = fileSize;
  return d;
}

}  // namespace

// Only the name after the last slash counts. Its extension is the text after its last dot, so a
// trailing dot gives an empty extension and a leading dot, as in ".bin", gives the rest.
TEST(Formats, TheExtensionIsTheTextAfterTheLastDot) {
  struct Case {
    std::string name, extension;
  };
  ForEachCase(std::vector<Case>{
                  {"x.cp437.ans", "ans"},
                  {"x.v2.ans", "ans"},
                  {"x.a", "a"},
                  {"CITY.ANS", "ANS"},
                  {"NOEXT", ""},
                  {"TRAIL.", ""},
                  {".bin", "bin"},
                  {"art.d/README", ""},  // a dot in a directory's name is not the file's
                  {"a.b/FRAME.v2.BIN", "BIN"},
              },
              [](const Case& c) { EXPECT_EQ(ExtensionOf(c.name), c.extension); });
}

// A list is a run of entries, each begun by a dot. An entry matches only when it equals the whole
// extension, ignoring case, so a prefix, a single letter or a longer extension fails. An empty
// extension, or a list with no dot, lists nothing. A blank or a comma ends an entry without
// joining it to the next.
TEST(Formats, ListedExtensionsCompareWholeWithoutRegardToCase) {
  struct Case {
    std::string name, list, extension;
    bool listed;
  };
  ForEachCase(std::vector<Case>{
                  {"upper case", ".ANS.ans", "ANS", true},
                  {"lower case", ".ANS.ans", "ans", true},
                  {"mixed case", ".ANS", "aNs", true},
                  {"a beginning is not the extension", ".ANS.ans", "AN", false},
                  {"one letter", ".XB.xb", "X", false},
                  {"x.a is not an ARC archive", ".ARC.arc", "a", false},
                  {"longer than listed", ".JPG", "JPGX", false},
                  {"separated by blanks", ".JPG .JPEG", "jpeg", true},
                  {"separated by commas", ".MID,.MIDI", "MIDI", true},
                  {"the last of the list", ".HTM.htm.HTML.html", "html", true},
                  {"no extension", ".ANS", "", false},
                  {"an empty list", "", "ANS", false},
                  {"no dots in the list", "ANS", "ANS", false},
              },
              [](const Case& c) { EXPECT_EQ(ListsExtension(c.list, c.extension), c.listed); });
}

// Each row is found by its own type, signature and extensions, and by no
// other row's: a new row that overlaps an old one fails here.
TEST(Formats, EveryRowIsFoundByWhatItSays) {
  for (const Format& f : Formats()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_EQ(FormatOfType(f.dataType, f.fileType), &f);
    // Sixteen filler bytes follow the signature, so the lookup sees more than the bare signature.
    // ContentsAreArt must be true exactly when the row has a reader.
    if (!f.signature.empty()) {
      std::vector<uint8_t> start(f.signature.begin(), f.signature.end());
      start.resize(start.size() + 16, 'x');
      EXPECT_EQ(FormatOfSignature(start), &f);
      EXPECT_EQ(ContentsAreArt(start), f.read != nullptr);
    }
    // Walks the list from dot to dot: for ".htm.html" the first pass takes "htm", up to the next
    // dot, and the second takes "html", where find gives npos and substr keeps the rest. Each
    // entry must lead back to this row and be written in lower case.
    for (size_t dot = f.extensions.find('.'); dot != std::string_view::npos; dot = f.extensions.find('.', dot + 1)) {
      const std::string_view extension = f.extensions.substr(dot + 1, f.extensions.find('.', dot + 1) - dot - 1);
      EXPECT_EQ(FormatOfExtension(extension), &f) << extension;
      for (char c : extension) EXPECT_FALSE(c >= 'A' && c <= 'Z') << "lower case: " << extension;
    }
  }
}

// A row without a read function is still found but has no viewer. Data type 5 finds binary text
// whatever FileType says, and an undefined type finds nothing.
TEST(Formats, TypesFindTheirReaders) {
  struct Case {
    std::string name;
    uint8_t dataType, fileType;
    std::string_view format;  // empty: none
    bool viewer;
  };
  ForEachCase(std::vector<Case>{
                  {"plain text", 1, 0, "Plain text", true},
                  {"ANSI", 1, 1, "ANSI", true},
                  {"ANSiMation", 1, 2, "ANSiMation", true},
                  {"RIPscrip", 1, 3, "RIPscrip", false},
                  {"binary text of any width", 5, 40, "Binary text", true},
                  {"binary text without a width", 5, 0, "Binary text", true},
                  {"XBIN", 6, 0, "XBIN", true},
                  {"JPEG", 2, 11, "JPEG", false},
                  {"undefined", 0, 0, "", false},
                  {"a data type SAUCE does not define", 200, 1, "", false},
              },
              [](const Case& c) {
                const Format* f = FormatOfType(c.dataType, c.fileType);
                EXPECT_EQ(f ? f->name : std::string_view(), c.format);
                EXPECT_EQ(f && f->read, c.viewer);
              });
}

// Only a picture, archive or program signature makes contents not art. Empty contents and a
// partial signature such as "GI" still count as art.
TEST(Formats, ContentsAreArtUnlessAPictureArchiveOrProgramSignatureSaysOtherwise) {
  struct Case {
    std::string name, bytes;
    bool art;
  };
  ForEachCase(std::vector<Case>{
                  {"ANSI", "\x1B[0;1;33mHello", true},
                  {"XBIN", std::string("XBIN\x1A\x50\x00\x19\x00\x10\x00", 11), true},
                  {"empty", "", true},
                  {"text that begins like a signature", "GI", true},
                  {"GIF", "GIF89a", false},
                  {"PNG", "\x89PNG\r\n\x1A\n....", false},
                  {"JPEG", "\xFF\xD8\xFF\xE1", false},
                  {"ZIP", std::string("PK\x03\x04\x14\x00", 6), false},
                  {"DOS program", "MZ\x90", false},
                  {"TundraDraw", "\x18TUNDRA24", false},
              },
              [](const Case& c) { EXPECT_EQ(ContentsAreArt(Bytes(c.bytes)), c.art); });
}

// A record of a type prism draws is read as it says; DataType 0, a text
// type without a viewer or an undefined type over art contents is read as a
// file without a record is; a record of a picture, sound, archive or
// program keeps saying so.
TEST(DescribeFile, RecordsThatSayNothingOfArtGiveWayToTheContents) {
  const std::string ansi = "\x1B[1;31mART";
  // The XBIN header gives a width of 2, a height of 1 and a font height of 16, followed by four
  // bytes of cell data.
  const std::string xbin = std::string("XBIN\x1A\x02\x00\x01\x00\x10\x00", 11) + "AABB";
  struct Case {
    std::string name;
    std::optional<ArtDescription> record;
    std::string bytes, file;
    uint8_t dataType, fileType;
  };
  ForEachCase(std::vector<Case>{
                  {"no record", {}, ansi, "A.ANS", 1, 1},
                  {"no record, .bin", {}, "AB", "A.BIN", 5, 80},
                  {"no record, two dots", {}, "AB", "A.V2.BIN", 5, 80},
                  {"no record, XBIN by its signature", {}, xbin, "A.ANS", 6, 0},
                  {"no record, XBIN! is not an XBIN", {}, "XBIN!\x02\x00\x01\x00\x10\x00", "A.XB", 1, 1},
                  {"ANSI record", Record(1, 1), ansi, "A.BIN", 1, 1},
                  {"plain text record", Record(1, 0), ansi, "A.ANS", 1, 0},
                  {"binary text record", Record(5, 40), "AB", "A.BIN", 5, 40},
                  {"DataType 0 over ANSI", Record(0, 0), ansi, "A.ANS", 1, 1},
                  {"DataType 0 over binary text", Record(0, 0), "AB", "A.BIN", 5, 80},
                  {"DataType 0 over an XBIN", Record(0, 0), xbin, "A.XB", 6, 0},
                  {"RIPscrip record over text", Record(1, 3), ansi, "A.RIP", 1, 1},
                  {"an undefined data type", Record(200, 7), ansi, "A.ANS", 1, 1},
                  {"DataType 0 over a GIF", Record(0, 0), "GIF89a", "A.GIF", 0, 0},
                  {"DataType 0 over a ZIP", Record(0, 0), "PK\x03\x04", "A.ANS", 0, 0},
                  {"a picture record", Record(2, 0), ansi, "A.GIF", 2, 0},
                  {"a sound record", Record(4, 0), ansi, "A.MOD", 4, 0},
                  {"an archive record", Record(7, 0), ansi, "A.ZIP", 7, 0},
                  {"a program record", Record(8, 0), ansi, "A.EXE", 8, 0},
              },
              [](const Case& c) {
                // A missing record is passed as null, so the description comes from the signature
                // and then the extension. Both .BIN names give 5/80, and an XBIN signature wins
                // over a .ANS name.
                const ArtDescription d = DescribeFile(c.record ? &*c.record : nullptr, Bytes(c.bytes), c.file);
                EXPECT_EQ(d.dataType, c.dataType);
                EXPECT_EQ(d.fileType, c.fileType);
              });
}

// The DataType 0 record is passed over for the format, yet its FileSize of 3 still limits the art
// to "ABC", so column 2 holds 'C' and column 3 stays blank. Its tinfo1 of 40 and its flags are not
// taken, so the canvas has the default width of 80 and ice colours stay off.
TEST(DescribeFile, ARecordPassedOverStillEndsTheArtAndLendsNoFlags) {
  ArtDescription record = Record(0, 0, 3);
  record.tinfo1 = 40;
  record.flags = FlagIceColors | LetterSpacing9;
  const std::vector<uint8_t> bytes = Bytes("ABCDEF");
  const ArtDescription d = DescribeFile(&record, bytes, "OLD.ANS");
  EXPECT_EQ(d.fileSize, 3u);
  EXPECT_EQ(d.tinfo1, 0);
  EXPECT_EQ(d.flags, 0);
  Canvas canvas;
  ASSERT_EQ(ReadArt(bytes, d, canvas), ReadResult::Ok);
  EXPECT_EQ(canvas.width, 80);
  EXPECT_EQ(canvas.Character(2, 0), 'C');
  EXPECT_EQ(canvas.Character(3, 0), ' ');
  EXPECT_FALSE(canvas.iceColors);
}

// "XBIN" followed by Ctrl-Z: one header reader for the viewer and for a
// first record's sizes, so both take the same files.
TEST(Xbin, TheSignatureIsXbinAndCtrlZ) {
  // Both headers begin "XBIN". In good the fifth byte is Ctrl-Z (0x1A) and in bang it is '!', and
  // both then give the same width, 0x00A0 = 160.
  const std::string good = std::string("XBIN\x1A\xA0\x00\x32\x00\x10\x00", 11);
  const std::string bang = std::string("XBIN!\xA0\x00\x32\x00\x10\x00", 11);
  ASSERT_TRUE(ReadXbinHeader(Bytes(good)));
  EXPECT_EQ(ReadXbinHeader(Bytes(good))->width, 160);
  EXPECT_FALSE(ReadXbinHeader(Bytes(bang)));

  // Every consumer must refuse bang. The size reader leaves width and height at 0, ReadArt under
  // an XBIN record reports Damaged, and without a record the file is read as text, data type 1,
  // despite its .XB name.
  ContentSizes sizes;
  XbinSizes(Bytes(bang), sizes);
  EXPECT_EQ(sizes.tinfo1 | sizes.tinfo2, 0);
  Canvas canvas;
  EXPECT_EQ(ReadArt(Bytes(bang + "A\x07"), Record(6, 0), canvas), ReadResult::Damaged);
  EXPECT_EQ(DescribeWithoutRecord(Bytes(bang), "X.XB").dataType, 1);
}
