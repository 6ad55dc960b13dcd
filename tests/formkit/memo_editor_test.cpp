// The memo: word wrap, paragraphs, the editing and movement keys, drawing and
// the scroll bar, and what ends up in the caller's array; on the headless
// console, through ProcessKey and once through a real form.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "formkit/form_manager.h"
#include "formkit/input_fields.h"
#include "formkit/keyboard.h"
#include "formkit/memo_editor.h"
#include "formkit/screen_writer.h"
#include "tests/formkit/formkit_test_support.h"
#include "tests/support/cases.h"

using namespace formkit;
using formkit_test::AttrAt;
using formkit_test::CharAt;
using formkit_test::Keys;
using formkit_test::operator+;
using formkit_test::RunToolkit;
using formkit_test::TextAt;
using testing_support::ForEachCase;

namespace {

// enlist's essay: 15 length-prefixed records of 78 characters under a memo
// at (2, 8), 78 columns by 15 rows.
constexpr int Width = 78, Count = 15;
constexpr int Left = 2, Top = 8;

// The caller's array that the memo edits: count records of length+1 bytes, each a length byte
// followed by up to length characters. The default 15 records of 79 bytes make 1185 bytes.
struct Essay {
  std::vector<uint8_t> bytes;
  int count, length;

  // Every byte starts as 0xEE, so characters past a record's length are filler rather than zeros.
  // Each record is then written, with lines past the list left empty.
  explicit Essay(const std::vector<std::string>& lines = {}, int count = Count,
                 int length = Width)
      : bytes(size_t(count) * size_t(length + 1), 0xEE), count(count), length(length) {
    for (int n = 1; n <= count; ++n)
      Put(n, size_t(n - 1) < lines.size() ? lines[size_t(n - 1)] : "");
  }
  // Records count from 1; with length 78, record 2 starts at byte 79.
  uint8_t* Record(int n) { return bytes.data() + size_t(n - 1) * size_t(length + 1); }
  // Callers keep text within the record's length, since the copy takes the string's size as given.
  void Put(int n, const std::string& text) {
    Record(n)[0] = uint8_t(text.size());
    std::memcpy(Record(n) + 1, text.data(), text.size());
  }
  // Reads only as many characters as the length byte gives, so the filler after them never shows.
  std::string Line(int n) { return std::string(reinterpret_cast<char*>(Record(n) + 1), Record(n)[0]); }
  std::vector<std::string> All() {
    std::vector<std::string> all;
    for (int n = 1; n <= count; ++n) all.push_back(Line(n));
    return all;
  }
};

// The lines given, then empty ones up to the essay's count.
std::vector<std::string> Padded(std::vector<std::string> lines, int count = Count) {
  // resize pads with empty strings up to count, or cuts a longer list.
  lines.resize(size_t(count));
  return lines;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// The memo edits the attached bytes in place, which is why tests read results straight from the
// essay.
void InitEssayMemo(MemoField& memo, Essay& essay, int rows = Count) {
  memo.InitMemoField(Left, Top, Width, rows, "");
  memo.AttachLines(essay.bytes.data(), essay.count, essay.length);
}

// Runs `check` on a fresh toolkit with an essay memo over `lines`.
void WithEssayMemo(const std::vector<std::string>& lines,
                   const std::function<void(MemoField&, Essay&)>& check) {
  // The essay is built inside the run, so each check starts from its own array.
  RunToolkit([&] {
    Essay essay(lines);
    MemoField memo;
    InitEssayMemo(memo, essay);
    check(memo, essay);
  });
}

// Moves the cursor to (line, col) with the movement keys.
void MoveTo(MemoField& memo, int line, int col) {
  memo.ProcessKey(KeyCtrlPgUp, 0, 0);
  for (int n = 1; n < line; ++n) memo.ProcessKey(KeyDown, 0, 0);
  memo.ProcessKey(KeyHome, 0, 0);
  for (int c = 1; c < col; ++c) memo.ProcessKey(KeyRight, 0, 0);
  ASSERT_EQ(memo.CurrentLineNumber(), line);
  ASSERT_EQ(memo.CursorCol, col);
}

// Fifteen "abcd " make 75 characters, and "ef " brings the line to 78, ending in a space.
const std::string Full = Repeat("abcd ", 15) + "ef ";  // 78 characters

// The speaker's beeps so far.
int Bells() { return static_cast<console::HeadlessPresenter&>(console::CurrentPresenter()).bells; }
const std::string A70 = std::string(70, 'a');

// ---- Editing ---------------------------------------------------------------

TEST(MemoField, EditingKeys) {
  // One editing scenario: starting text and cursor, mode and keys, then the text and cursor
  // expected afterwards.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int line, col;  // where the keys start
    bool insert;
    std::vector<uint16_t> keys;
    std::vector<std::string> expected;  // then empty lines
    int cursorLine, cursorCol;
    bool refused = false;  // with a beep, everything as it was
  };
  const Case cases[] = {
      {"typing past column 78 moves the last word and the cursor to line 2",
       {}, 1, 1, false, Keys(Repeat("abcd ", 15) + "efghij"),
       {Repeat("abcd ", 15), "efghij"}, 2, 7},
      {"the same in insert mode", {}, 1, 1, true, Keys(Repeat("abcd ", 15) + "efghij"),
       {Repeat("abcd ", 15), "efghij"}, 2, 7},
      {"a word longer than the line breaks at column 78",
       {}, 1, 1, false, Keys(std::string(80, 'x')),
       {std::string(78, 'x'), "xx"}, 2, 3},
      {"a space typed at the end of a full line takes the last word down",
       {Repeat("abcd ", 15) + "efg"}, 1, 79, true, Keys(" "),
       {Repeat("abcd ", 15), "efg "}, 2, 5},
      {"an insertion into a full line pushes down the paragraph",
       {Full, "gh ij", "", "kl"}, 1, 1, true, Keys("X"),
       {"X" + Repeat("abcd ", 15), "ef gh ij", "", "kl"}, 1, 2},
      {"overtype replaces the character under the cursor",
       {"abcd"}, 1, 2, false, Keys("XY"), {"aXYd"}, 1, 4},
      {"Ins switches to inserting", {"abcd"}, 1, 2, false, std::vector<uint16_t>{KeyIns} + Keys("XY"),
       {"aXYbcd"}, 1, 4},
      {"deleting pulls the words of the paragraph up and stops at the empty line",
       {A70 + " bbbbbb ", "cc dd", "", "ee ff"}, 1, 1, false,
       {KeyDel, KeyDel, KeyDel, KeyDel, KeyDel, KeyDel},
       {std::string(64, 'a') + " bbbbbb cc dd", "", "ee ff"}, 1, 1},
      {"a word that does not fit stays below",
       {A70 + " bbbbbb ", "cc dd"}, 1, 1, false, {KeyDel, KeyDel, KeyDel, KeyDel},
       {std::string(66, 'a') + " bbbbbb cc ", "dd"}, 1, 1},
      {"deleting in the first word pulls it up and the cursor with it",
       {A70 + " ", "bbbbbbbb cc"}, 2, 3, false, {KeyDel, KeyDel},
       {A70 + " bbbbbb ", "cc"}, 1, 74},
      {"Backspace deletes left of the cursor", {"abcd"}, 1, 3, false, {KeyBackspace}, {"acd"}, 1, 2},
      {"a space splitting the first word lets its front join the line above",
       {A70 + " ", "bbbbbbbbbb cc"}, 2, 4, true, Keys(" "),
       {A70 + " bbb ", "bbbbbbb cc"}, 2, 1},
      {"Enter makes a paragraph break and joins the rest to the next line",
       {"aaaa bbbb ", "cccc"}, 1, 6, false, {KeyEnter},
       {"aaaa ", "", "bbbb cccc"}, 3, 1},
      {"Enter in a paragraph's last line keeps the next paragraph apart",
       {"Hello world", "", "Second para"}, 1, 7, false, {KeyEnter},
       {"Hello ", "", "world", "", "Second para"}, 3, 1},
      {"Enter at the end of a paragraph leaves two empty lines",
       {"Hello", "", "next"}, 1, 6, false, {KeyEnter}, {"Hello", "", "", "next"}, 3, 1},
      {"Enter that would push line 15 off is refused",
       {"one", "two", "", "", "", "", "", "", "", "", "", "", "", "14", "15"}, 2, 1, false,
       {KeyEnter}, {"one", "two", "", "", "", "", "", "", "", "", "", "", "", "14", "15"}, 2, 1,
       true},
      {"Enter may drop an empty line 15",
       {"one", "two", "", "", "", "", "", "", "", "", "", "", "", "14", ""}, 2, 1, false,
       {KeyEnter}, {"one", "", "", "two", "", "", "", "", "", "", "", "", "", "", "14"}, 4, 1},
      // The paragraph break kept before the next paragraph takes a second line.
      {"Enter on a full essay keeps line 14",
       {"Hello world", "", "a", "", "b", "", "c", "", "d", "", "e", "", "f", "fourteen", ""}, 1, 7,
       false, {KeyEnter},
       {"Hello world", "", "a", "", "b", "", "c", "", "d", "", "e", "", "f", "fourteen", ""}, 1, 7,
       true},
      {"Enter on line 14 is refused", {"a", "", "", "", "", "", "", "", "", "", "", "", "", "ab", "x"},
       14, 2, false, {KeyEnter},
       {"a", "", "", "", "", "", "", "", "", "", "", "", "", "ab", "x"}, 14, 2, true},
      {"Enter on line 15 is refused", {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "xy"},
       15, 2, false, {KeyEnter}, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "xy"}, 15, 2,
       true},
      {"a character that would push the last word off the end is refused",
       std::vector<std::string>(15, Full), 1, 1, true, Keys("X"),
       std::vector<std::string>(15, Full), 1, 1, true},
      {"a line 15 of spaces is written text too",
       {"one", "two", "", "", "", "", "", "", "", "", "", "", "", "14", "   "}, 2, 1, false,
       {KeyEnter}, {"one", "two", "", "", "", "", "", "", "", "", "", "", "", "14", "   "}, 2, 1,
       true},
      {"Del on an empty line joins: the cursor goes to the end of the line above",
       {"abc ", "", "def"}, 2, 1, false, {KeyDel}, {"abc def"}, 1, 5},
      {"Backspace at a paragraph's start joins it to the one above",
       {"abc ", "", "def"}, 3, 1, false, {KeyBackspace}, {"abc def"}, 1, 5},
      {"typing stops at the end of the last line",
       {"", "", "", "", "", "", "", "", "", "", "", "", "", "", std::string(77, 'z')}, 15, 78, false,
       Keys("123"), {"", "", "", "", "", "", "", "", "", "", "", "", "", "", std::string(77, 'z') + "1"},
       15, 79, true},
  };
  ForEachCase(cases, [](const Case& c) {
    WithEssayMemo(c.lines, [&](MemoField& memo, Essay& essay) {
      // Select makes the memo current before any key. Insert mode is set only after the moves.
      memo.Select(0, 0, 0);
      MoveTo(memo, c.line, c.col);
      memo.InsertMode = c.insert;
      // Counting bells just before the keys keeps earlier beeps out of the refusal check.
      const int bells = Bells();
      for (uint16_t key : c.keys) memo.ProcessKey(key, 0, 0);
      EXPECT_EQ(Bells() > bells, c.refused);
      EXPECT_EQ(memo.CurrentLineNumber(), c.cursorLine);
      EXPECT_EQ(memo.CursorCol, c.cursorCol);
      EXPECT_EQ(ReadCursorColumn(), Left + c.cursorCol - 1);
      EXPECT_EQ(ReadCursorRow(), Top + c.cursorLine - 1);
      memo.Deselect();
      // Padded brings the expected list to 15 lines to match essay.All.
      EXPECT_EQ(essay.All(), Padded(c.expected));
    });
  });
}

// ReflowAll fills the short lines of each paragraph and must change nothing when run a second
// time.
TEST(MemoField, ReflowAll) {
  struct Case {
    const char* name;
    std::vector<std::string> lines, expected;
  };
  const Case cases[] = {
      {"wrapped text is left as it is",
       {Full, "gh ij", "", A70 + " bbbbbb ", "cc dd", "", std::string(78, 'x'), "xx"},
       {Full, "gh ij", "", A70 + " bbbbbb ", "cc dd", "", std::string(78, 'x'), "xx"}},
      {"short lines of a paragraph are filled, empty lines stay",
       {"aa ", "bb ", "cc", "", "dd ", "ee"}, {"aa bb cc", "", "dd ee"}},
  };
  ForEachCase(cases, [](const Case& c) {
    WithEssayMemo(c.lines, [&](MemoField& memo, Essay& essay) {
      memo.ReflowAll();
      EXPECT_EQ(essay.All(), Padded(c.expected));
      memo.ReflowAll();
      EXPECT_EQ(essay.All(), Padded(c.expected)) << "a second reflow changes nothing";
    });
  });
}

// The array is never read or written outside its records, whatever its
// length bytes say.
TEST(MemoField, StaysInsideTheCallersArray) {
  // Three records of length 10 take 33 bytes. They are copied in front of 16 guard bytes of 0x5A,
  // with record 2's length byte damaged to 200 before the copy.
  RunToolkit([] {
    Essay essay({"abc", "def"}, 3, 10);
    std::vector<uint8_t> guarded(essay.bytes.size() + 16, 0x5A);
    essay.Record(2)[0] = 200;  // damaged: more than the record holds
    std::memcpy(guarded.data(), essay.bytes.data(), essay.bytes.size());
    MemoField memo;
    memo.InitMemoField(1, 1, 12, 3, "");
    memo.AttachLines(guarded.data(), 3, 10);
    // The damaged length is clamped to the record's 10 characters when read.
    EXPECT_EQ(memo.GetLine(2).size(), 10u);
    EXPECT_EQ(memo.GetLine(0), "");
    EXPECT_EQ(memo.GetLine(4), "");
    memo.SetLine(4, "zzz");
    memo.SetLine(3, std::string(30, 'q'));
    // The 30-character line is cut to the record's 10.
    EXPECT_EQ(memo.GetLine(3), std::string(10, 'q'));
    memo.Select(0, 0, 0);
    // Typing 100 characters, then inserting and deleting a line, pushes text through every record.
    for (char ch : Repeat("word ", 20)) memo.ProcessKey(uint8_t(ch), 0, 0);
    memo.InsertLine(3);
    memo.DeleteLine(1);
    memo.Deselect();
    // The guard bytes must be untouched, and the length bytes at offsets 0, 11 and 22 must each be
    // at most 10.
    for (size_t i = essay.bytes.size(); i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0x5A) << i;
    for (int n = 1; n <= 3; ++n) EXPECT_LE(guarded[size_t(n - 1) * 11], 10);

    // Lengths of 0 and 256 are rejected, since 256 cannot fit in a length byte. A memo left
    // unattached takes keys but stores nothing.
    MemoField none;
    none.InitMemoField(1, 1, 12, 3, "");
    none.AttachLines(guarded.data(), 3, 0);
    EXPECT_FALSE(none.Attached);
    none.AttachLines(guarded.data(), 3, 256);
    EXPECT_FALSE(none.Attached);
    none.Select(0, 0, 0);
    none.ProcessKey('a', 0, 0);
    EXPECT_EQ(none.GetLine(1), "");
  });
}

// ---- Drawing and scrolling ------------------------------------------------

TEST(MemoField, FifteenLinesInFifteenRowsShowDotsInTheRightMostColumn) {
  // With as many lines as rows there is no bar, but the right-most column still shows dots. Only
  // 77 columns take text, so a 78-character line shows 77.
  WithEssayMemo({"Hello there", std::string(78, 'x')}, [](MemoField& memo, Essay&) {
    FieldLook.SetFieldColours(8, 15, 8, 8);
    memo.Select(0, 0, 0);
    // "Hello there" is 11 characters, and the other 67 columns are dot fill.
    EXPECT_EQ(TextAt(Left, Top, 78), "Hello there" + std::string(67, '.'));
    // While the memo is current, text uses attribute 15 and the fill uses attribute 8.
    EXPECT_EQ(AttrAt(Left, Top), 15);
    EXPECT_EQ(AttrAt(Left + 11, Top), 8);
    EXPECT_EQ(TextAt(Left, Top + 1, 78), std::string(77, 'x') + ".");
    for (int row = Top; row < Top + Count; ++row) {
      EXPECT_EQ(CharAt(Left + 77, row), '.') << row;
      EXPECT_EQ(AttrAt(Left + 77, row), 8) << row;
    }
    EXPECT_EQ(TextAt(Left + 78, Top, 1), " ") << "nothing right of the box";
    memo.ProcessKey(KeyLeftClick, Left + 76, Top + 1);
    EXPECT_EQ(memo.CurrentLineNumber(), 2) << "the last column left of the dots takes a click";
    EXPECT_EQ(memo.CursorCol, 77);
    // A click on the dots column leaves the cursor where it was.
    memo.ProcessKey(KeyLeftClick, Left + 77, Top);
    EXPECT_EQ(memo.CurrentLineNumber(), 2) << "the dots column without a bar takes none";
    EXPECT_EQ(memo.CursorCol, 77);
    memo.ProcessKey(KeyDown, 0, 0);
    memo.Deselect();
    EXPECT_EQ(AttrAt(Left, Top), 8) << "idle colour after leaving";
  });
}

// Forty lines in ten rows get a scroll bar in the right-most column: an arrow on the top and
// bottom rows, and eight track cells between them holding the elevator.
TEST(MemoField, MoreLinesThanRowsScrollWithTheBar) {
  const uint8_t up = 24, down = 25, elevator = 8, track = 176;
  RunToolkit([&] {
    std::vector<std::string> lines;
    for (int n = 1; n <= 40; ++n) lines.push_back("line " + std::to_string(n));
    Essay essay(lines, 40);
    MemoField memo;
    InitEssayMemo(memo, essay, 10);  // rows 8-17
    // With Left 2 and Top 8, the bar is column 79 and the bottom row is 17.
    const int bar = Left + Width - 1, bottom = Top + 9;
    // The first 8 characters of the top row show which line is on top, padded by dot fill.
    auto topShown = [&] { return TextAt(Left, Top, 8); };
    memo.Select(0, 0, 0);
    EXPECT_EQ(uint8_t(CharAt(bar, Top)), up);
    EXPECT_EQ(uint8_t(CharAt(bar, bottom)), down);
    EXPECT_EQ(uint8_t(CharAt(bar, Top + 1)), elevator);
    EXPECT_EQ(uint8_t(CharAt(bar, Top + 2)), track);

    struct Step {
      std::vector<uint16_t> keys;
      int col, row;  // a click, when col is not 0
      std::string top;
      int line;
    };
    const Step steps[] = {
        {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 0, 0,
         "line 1..", 10},
        {{KeyDown}, 0, 0, "line 2..", 11},
        {{KeyPgDn}, 0, 0, "line 12.", 12},
        {{KeyPgUp}, 0, 0, "line 2..", 2},
        {{KeyCtrlPgDn}, 0, 0, "line 31.", 40},
        {{KeyDown}, 0, 0, "line 31.", 40},
        {{KeyCtrlPgUp}, 0, 0, "line 1..", 1},
        {{KeyUp}, 0, 0, "line 1..", 1},
        {{}, bar, bottom, "line 1..", 2},   // down arrow
        {{}, bar, Top + 8, "line 31.", 40},  // above the down arrow: last page
        {{}, bar, Top, "line 31.", 39},      // up arrow
        {{}, bar, Top + 1, "line 1..", 1},   // below the up arrow: first page
        {{}, bar, Top + 4, "line 20.", 20},  // the proportional place: 4 x 40 div 8
        {{}, Left + 3, Top + 2, "line 20.", 22},
    };
    for (const Step& s : steps) {
      for (uint16_t key : s.keys) memo.ProcessKey(key, 0, 0);
      if (s.col) memo.ProcessKey(KeyLeftClick, s.col, s.row);
      EXPECT_EQ(topShown(), s.top) << s.line;
      EXPECT_EQ(memo.CurrentLineNumber(), s.line);
      // After every step the screen cursor row must follow CursorRow.
      EXPECT_EQ(ReadCursorRow(), Top + memo.CursorRow - 1);
    }
    EXPECT_EQ(memo.CursorCol, 4) << "the click's column";
    memo.ProcessKey(KeyCtrlPgDn, 0, 0);
    // At the last line, the elevator sits in the last track cell, just above the down arrow.
    EXPECT_EQ(uint8_t(CharAt(bar, bottom - 1)), elevator);
    memo.Deselect();
    EXPECT_EQ(CharAt(bar, Top), '.') << "no bar while the memo is not current";
  });
}

// ---- Alone and in a form -----------------------------------------------------

// Every key leaves the caller's array up to date, so that leaving with Esc,
// which does not deselect the memo, loses nothing.
TEST(MemoField, EditAloneEndsOnTheExitKeyOrEsc) {
  using console::Char;
  using console::Key;
  using console::PcKey;
  // EditAlone runs until F10 or Esc and returns ActionNext or ActionEscape respectively.
  struct Case {
    const char* name;
    PcKey last;
    uint8_t action;
  };
  ForEachCase({Case{"F10", PcKey::F10, ActionNext}, Case{"Esc", PcKey::Esc, ActionEscape}},
              [](const Case& c) {
                console::HeadlessPresenter p;
                p.script = formkit_test::Spaced({Char('n'), Char('e'), Char('w'), Key(c.last)});
                Essay essay({"old"});
                uint8_t action = 0;
                RunToolkit(
                    [&] {
                      MemoField memo;
                      InitEssayMemo(memo, essay);
                      action = memo.EditAlone();
                    },
                    p);
                EXPECT_EQ(action, c.action);
                EXPECT_EQ(essay.Line(1), "new");
              });
}

// Tab at the start moves from the string field into the memo, since the field stays empty in the
// Esc case.
TEST(MemoField, RunsInAForm) {
  using console::Char;
  using console::Key;
  using console::PcKey;
  struct Case {
    const char* name;
    std::vector<console::ScriptedInput> inputs;
    uint8_t result;
    std::string fieldValue;
    std::vector<std::string> essay;
  };
  // In the memo, End goes after "first", then " two", Enter for a paragraph break, and x. That
  // gives "first two", an empty line and "x".
  const std::vector<console::ScriptedInput> typing = {
      Key(PcKey::Tab), Key(PcKey::End), Char(' '), Char('t'), Char('w'), Char('o'),
      Key(PcKey::Enter), Char('x')};
  const Case cases[] = {
      {"Tab leaves the memo, F10 ends the form",
       typing + std::vector{Key(PcKey::Up), Key(PcKey::Tab), Char('N'), Key(PcKey::F10)}, ActionFinish, "N",
       {"first two", "", "x"}},
      {"Esc in the memo keeps what was typed", typing + std::vector{Key(PcKey::Esc)}, ActionEscape, "",
       {"first two", "", "x"}},
      {"a first click enters the memo, a second one places the cursor", {}, ActionFinish, "",
       {"fiXst"}},
  };
  ForEachCase(cases, [&](const Case& c) {
    console::HeadlessPresenter p;
    std::vector<console::ScriptedInput> inputs = c.inputs;
    // The click case builds its script here. Two single left clicks on column 3 of the memo's top
    // row, the first to enter the memo and the second to place the cursor. Then X overtypes the
    // 'r' of "first".
    if (inputs.empty()) {
      for (int click = 0; click < 2; ++click)
        for (const console::ScriptedInput& in : formkit_test::LeftClick(Left + 2, Top))
          inputs.push_back(in);
      inputs.push_back(Char('X'));
      inputs.push_back(Key(PcKey::F10));
    }
    p.script = formkit_test::Spaced(inputs);
    // Clicks a second apart, so that two are never one double click.
    for (size_t i = 0; i < p.script.size(); ++i) p.script[i].atNs *= 1000;
    uint8_t result = 0;
    Essay essay({"first"});
    std::string name;
    RunToolkit(
        [&] {
          StringField field;
          field.InitStringField(2, 3, 20, 20);
          MemoField memo;
          InitEssayMemo(memo, essay);
          memo.ReflowAll();
          NavKeysItem nav;
          nav.InitNavKeys();
          Form form;
          form.AddItem(&nav);
          form.AddItem(&field);
          form.AddItem(&memo);
          // RunForm returns the action that ended the form, and the field is read only after that.
          result = form.RunForm();
          name = field.GetValue();
        },
        p);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(name, c.fieldValue);
    EXPECT_EQ(essay.All(), Padded(c.essay));
    // Every scripted input must have been consumed when the form ended.
    EXPECT_TRUE(p.script.empty()) << "input left over";
  });
}

}  // namespace
