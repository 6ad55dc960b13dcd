// The single-line field editor on the headless console.
#include "prism/screen/edit_line.h"

#include <gtest/gtest.h>

#include <string>

#include "console/headless_presenter.h"
#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::AttrAt;
using testing_support::TextAt;

namespace {

// The sets of the edit form.
const CharSet Printable = CharSet::Range(32, 127);
const CharSet Digits = CharSet::Range('0', '9');
// Keys that end editing in the form; EditLine returns whichever of them ended it.
const CharSet FormEnds = {EditKeyTab, EditKeyEnter, EditKeyCtrlO, EditKeyEsc,
                          EditKeyF2,  EditKeyF10,   EditKeyUp,    EditKeyDown};

constexpr int FieldColumn = 26, FieldRow = 5;
constexpr uint8_t FieldAttr = 0x70;

// The inputs of one EditLine call. The defaults give a 10-cell field with auto-exit that accepts
// printable ASCII, ends on the form's keys and starts with Insert off.
struct Field {
  std::string text;
  int width = 10;
  bool autoExit = true;
  CharSet accept = Printable;
  CharSet end = FormEnds;
  bool insertOn = false;
};

struct Outcome {
  int key = -1;  // -1: the editor was still waiting for keys
  std::string text;
  // Read by ReadCursorLines after EditLine returns, to check that the shape from before the edit
  // is back.
  uint16_t shapeAfter = 0;
  std::string screen;  // the field's cells
  int bells = 0;
};

// The first lambda is the program run headless, and the second prepares the machine before it
// starts. All keys are typed, then Finish runs the program to its end before the screen and bells
// are read.
Outcome Edit(const Field& f, std::initializer_list<ScriptedInput> keys) {
  Outcome o;
  HeadlessRun run(
      [&] {
        SetUpScreenWriter();
        HideCursor();
        std::string text = f.text;
        o.key = EditLine(text, f.width, FieldColumn, FieldRow, FieldAttr, f.autoExit, f.accept,
                         f.end);
        o.text = text;
        o.shapeAfter = ReadCursorLines();
      },
      [&](Machine& m) {
        // Setting the BIOS Insert toggle before the program starts makes EditLine begin in insert
        // mode.
        if (f.insertOn) m.keyboard.toggles |= ShiftInsert;
      });
  run.Type(keys);
  run.Finish();
  o.screen = TextAt(FieldColumn, FieldRow, f.width);
  o.bells = run.presenter.bells;
  return o;
}

ScriptedInput CtrlY() { return Char('y', ShiftCtrl); }

// The cursor shape while the program waits.
uint16_t ShapeNow() { return uint16_t(TheMachine.cursor.top << 8 | TheMachine.cursor.bottom); }

// With auto-exit on, filling the last cell leaves at once with key 0, and no ending key is needed.
TEST(EditLine, TwoDigitsFillTheFieldAndLeaveWithZero) {
  Outcome o = Edit({.text = "", .width = 2}, {Char('1'), Char('2')});
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.text, "12");
  // The first key replaces what the field held.
  o = Edit({.text = "05", .width = 2, .accept = Digits}, {Char('1'), Char('2')});
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.text, "12");
}

TEST(EditLine, OneDigitAndTabReturnsNineAndKeepsTheDigit) {
  Outcome o = Edit({.text = "05", .width = 2, .accept = Digits}, {Char('1'), Key(PcKey::Tab)});
  EXPECT_EQ(o.key, 9);
  EXPECT_EQ(o.text, "1");
  EXPECT_EQ(o.screen, "1 ");
}

// In "AB" of width 2, End goes behind the last cell. Right twice goes from 0 to 1 and then past
// the end. Either way a full auto-exit field leaves with 0.
TEST(EditLine, RightOrEndPastAFullFieldLeavesWithZero) {
  Outcome o = Edit({.text = "AB", .width = 2}, {Key(PcKey::End)});
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.text, "AB");
  o = Edit({.text = "AB", .width = 2}, {Key(PcKey::Right), Key(PcKey::Right)});
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.text, "AB");
  // Not full: End stops behind the text and the field stays open.
  o = Edit({.text = "A", .width = 2}, {Key(PcKey::End), Key(PcKey::Right), Key(PcKey::Enter)});
  EXPECT_EQ(o.key, 13);
  EXPECT_EQ(o.text, "A");
  // Without auto-exit End in a full field just moves there.
  o = Edit({.text = "AB", .width = 2, .autoExit = false}, {Key(PcKey::End), Key(PcKey::Enter)});
  EXPECT_EQ(o.key, 13);
}

TEST(EditLine, FirstPrintableKeyReplacesTheText) {
  Outcome o = Edit({.text = "Hello"}, {Char('J'), Key(PcKey::Enter)});
  EXPECT_EQ(o.key, 13);
  EXPECT_EQ(o.text, "J");
  EXPECT_EQ(o.screen, "J         ");
  // Also with Insert on.
  o = Edit({.text = "Hello", .insertOn = true}, {Char('J'), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "J");
}

// After a movement key the text is edited in place: Right then a overwrites the e at 1, and End
// then ! appends. With Insert on, End and Left put the cursor at 4 and X goes in before the o.
TEST(EditLine, RightOrEndFirstThenTypingEditsTheText) {
  Outcome o = Edit({.text = "Hello"}, {Key(PcKey::Right), Char('a'), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "Hallo");
  EXPECT_EQ(o.screen, "Hallo     ");
  o = Edit({.text = "Hello"}, {Key(PcKey::End), Char('!'), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "Hello!");
  o = Edit({.text = "Hello"}, {Key(PcKey::Home), Char('J'), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "Jello");
  o = Edit({.text = "Hello", .insertOn = true},
           {Key(PcKey::End), Key(PcKey::Left), Char('X'), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "HellXo");
}

// Inserting X at 1 in the full "Hello" would make six characters, so the last one, o, is dropped.
TEST(EditLine, InsertOnDropsTheLastCharacterOfAFullField) {
  Outcome o = Edit({.text = "Hello", .width = 5, .insertOn = true},
                   {Key(PcKey::Right), Char('X'), Key(PcKey::Enter)});
  EXPECT_EQ(o.key, 13);
  EXPECT_EQ(o.text, "HXell");
  EXPECT_EQ(o.screen, "HXell");
  // The last position of a full field fills it: auto-exit with 0.
  o = Edit({.text = "Hello", .width = 5, .insertOn = true},
           {Key(PcKey::Home), Key(PcKey::Right), Key(PcKey::Right), Key(PcKey::Right),
            Key(PcKey::Right), Char('X')});
  // Home and four Rights reach 4, the last cell. X goes in before the o, the o is dropped, and the
  // cursor leaving the field ends it with 0.
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.text, "HellX");
}

TEST(EditLine, InsertOffOverwrites) {
  Outcome o = Edit({.text = "Hello", .width = 5},
                   {Key(PcKey::Right), Char('X'), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "HXllo");
  o = Edit({.text = "AB", .width = 2}, {Key(PcKey::Right), Char('X')});
  EXPECT_EQ(o.key, 0);
  EXPECT_EQ(o.text, "AX");
}

TEST(EditLine, InsTogglesTheBiosFlagAndTheCursorShape) {
  std::string text = "Hello";
  int key = -1;
  uint16_t after = 0;
  HeadlessRun run([&] {
    SetUpScreenWriter();
    SetCursorLines(0x20, 0);
    key = EditLine(text, 5, FieldColumn, FieldRow, FieldAttr, false, Printable, FormEnds);
    after = ReadCursorLines();
  });
  // RunUntilWaiting stops while EditLine waits for a key, so the shape and screen can be checked
  // mid-edit.
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(ShapeNow(), 0x0607);
  run.Type(Key(PcKey::Ins));
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_TRUE(TheMachine.keyboard.toggles & ShiftInsert);
  EXPECT_EQ(ShapeNow(), 0x0307);
  run.Type({Key(PcKey::Right), Char('X')});
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(FieldColumn, FieldRow, 5), "HXell");
  EXPECT_EQ(ShapeNow(), 0x0307);
  run.Type(Key(PcKey::Ins));
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_FALSE(TheMachine.keyboard.toggles & ShiftInsert);
  EXPECT_EQ(ShapeNow(), 0x0607);
  // With Insert off again, Y at 2 overwrites the first l, so HXell becomes HXYll, and Esc ends
  // with 27.
  run.Type({Char('Y'), Key(PcKey::Esc)});
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(key, 27);
  EXPECT_EQ(text, "HXYll");
  EXPECT_EQ(after, 0x2000);  // the shape from before is back
}

// Ctrl+Y blanks every cell in the field attribute and moves the cursor to the field's first
// column, so later typing starts from an empty text.
TEST(EditLine, CtrlYEmptiesTheFieldAndPutsTheCursorAtItsStart) {
  std::string text = "Hello world";
  int key = -1;
  HeadlessRun run([&] {
    SetUpScreenWriter();
    key = EditLine(text, 20, FieldColumn, FieldRow, FieldAttr, true, Printable, FormEnds);
  });
  run.Type({Key(PcKey::End), CtrlY()});
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(FieldColumn, FieldRow, 20), std::string(20, ' '));
  EXPECT_EQ(AttrAt(FieldColumn, FieldRow), FieldAttr);
  EXPECT_EQ(TheMachine.cursor.column, FieldColumn);
  run.Type({Char('x'), Key(PcKey::Enter)});
  run.Finish();
  EXPECT_EQ(key, 13);
  EXPECT_EQ(text, "x");
}

// In "one two  three" words start at 0, 4 and 9. Ctrl+Left goes to the start of the current or
// previous word and stops at 0. Ctrl+Right goes to the next start or to the text's end at 14.
TEST(EditLine, CtrlLeftAndCtrlRightMoveByWords) {
  std::string text = "one two  three";
  HeadlessRun run([&] {
    SetUpScreenWriter();
    EditLine(text, 20, FieldColumn, FieldRow, FieldAttr, true, Printable, FormEnds);
  });
  // Types one key, lets EditLine wait again, and returns the cursor's offset within the field.
  auto positionAfter = [&](ScriptedInput in) {
    run.Type(in);
    EXPECT_TRUE(run.RunUntilWaiting());
    return TheMachine.cursor.column - FieldColumn;
  };
  ScriptedInput ctrlLeft = Key(PcKey::Left, ShiftCtrl), ctrlRight = Key(PcKey::Right, ShiftCtrl);
  EXPECT_EQ(positionAfter(Key(PcKey::End)), 14);
  EXPECT_EQ(positionAfter(ctrlLeft), 9);   // "three"
  EXPECT_EQ(positionAfter(ctrlLeft), 4);   // "two"
  EXPECT_EQ(positionAfter(ctrlLeft), 0);   // "one"
  EXPECT_EQ(positionAfter(ctrlLeft), 0);
  EXPECT_EQ(positionAfter(ctrlRight), 4);
  EXPECT_EQ(positionAfter(ctrlRight), 9);
  EXPECT_EQ(positionAfter(ctrlRight), 14);  // the end of the text
  EXPECT_EQ(positionAfter(ctrlRight), 14);
  EXPECT_EQ(positionAfter(Key(PcKey::Left)), 13);
  EXPECT_EQ(positionAfter(ctrlLeft), 9);
  EXPECT_EQ(positionAfter(Key(PcKey::Home)), 0);
  EXPECT_EQ(positionAfter(Key(PcKey::Right)), 1);
  EXPECT_EQ(positionAfter(ctrlLeft), 0);
  run.Type(Key(PcKey::Enter));
  run.Finish();
  EXPECT_EQ(text, "one two  three");
}

// End and Backspace drop the o; Home and Del drop the H, leaving ell drawn padded to the width.
TEST(EditLine, BackspaceAndDel) {
  Outcome o = Edit({.text = "Hello"},
                   {Key(PcKey::End), Key(PcKey::Backspace), Key(PcKey::Home), Key(PcKey::Del),
                    Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "ell");
  EXPECT_EQ(o.screen, "ell       ");
  // Backspace at the start and Del at the end change nothing.
  o = Edit({.text = "Hi"}, {Key(PcKey::Backspace), Key(PcKey::End), Key(PcKey::Del),
                            Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "Hi");
  // Backspace in the middle moves the cursor back with the text.
  o = Edit({.text = "abcd"}, {Key(PcKey::Right), Key(PcKey::Right), Key(PcKey::Backspace),
                              Char('X'), Key(PcKey::Enter)});
  // Right twice puts the cursor at 2, and Backspace removes b and moves it to 1. X with Insert off
  // then overwrites the c.
  EXPECT_EQ(o.text, "aXd");
}

TEST(EditLine, ARefusedCharacterBeepsAndChangesNothing) {
  // Not in the accepted set, as the very first key too.
  Outcome o = Edit({.text = "12", .width = 5, .accept = Digits},
                   {Char('a'), Key(PcKey::Right), Char('b'), Key(PcKey::Enter)});
  // Both a and b are refused: the first key a neither replaces the text nor goes in, so the result
  // is two bells.
  EXPECT_EQ(o.bells, 2);
  EXPECT_EQ(o.text, "12");
  EXPECT_EQ(o.screen, "12   ");
  // Typed into a full field with the cursor at its end.
  o = Edit({.text = "12", .width = 2, .autoExit = false, .accept = Digits},
           {Key(PcKey::End), Char('3'), Key(PcKey::Enter)});
  // Without auto-exit, End goes behind the full field and 3 there is refused with a bell; Enter
  // still returns 13.
  EXPECT_EQ(o.bells, 1);
  EXPECT_EQ(o.text, "12");
  EXPECT_EQ(o.key, 13);
  // Extended keys that are neither editing nor ending keys, and control
  // characters, do nothing, silently.
  o = Edit({.text = "12", .width = 5, .accept = Digits},
           {Key(PcKey::F5), Key(PcKey::PgDn), Char('a', ShiftCtrl), Key(PcKey::Enter)});
  EXPECT_EQ(o.bells, 0);
  EXPECT_EQ(o.text, "12");
}

// Every character of code page 437 is text, also where its code is an
// extended key's (╝ F2, ─ F10, ≤ Ctrl+Left, ╦ Left); a character the code
// page lacks arrives as the key with scan code 0 and only beeps.
TEST(EditLine, CodePage437CharactersAreTextAndAnUntypableOneBeeps) {
  // Seven bytes above 127 are accepted as text by TextCharacters; the 10-cell field shows them
  // followed by three blanks.
  Outcome o = Edit({.text = "", .accept = TextCharacters},
                   {Char(0x82), Char(0x9C), Char(0xBC), Char(0xC4), Char(0xF3), Char(0xCB),
                    Char(0xFF), Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "\x82\x9C\xBC\xC4\xF3\xCB\xFF");
  EXPECT_EQ(o.screen, "\x82\x9C\xBC\xC4\xF3\xCB\xFF   ");
  EXPECT_EQ(o.key, EditKeyEnter);
  EXPECT_EQ(o.bells, 0);
  // As the first key it keeps the old text, which any other would replace.
  o = Edit({.text = "Caf", .accept = TextCharacters},
           {Key(PcKey::None), Key(PcKey::End), Key(PcKey::None), Char(0x82), Key(PcKey::Enter)});
  // Both scan-code-0 keys beep. The first does not replace Caf, and after End the 0x82 is
  // appended.
  EXPECT_EQ(o.bells, 2);
  EXPECT_EQ(o.text, "Caf\x82");
  // The edit form's own sets keep their limits above 127.
  o = Edit({.text = "", .accept = Digits}, {Char(0x82), Char('7'), Key(PcKey::Enter)});
  EXPECT_EQ(o.bells, 1);
  EXPECT_EQ(o.text, "7");
}

// Trailing spaces go on exit: "a b" plus two spaces becomes "a b", and three spaces become empty
// even when Tab ends the edit.
TEST(EditLine, TrailingSpacesAreRemovedAndTheShapeRestored) {
  Outcome o = Edit({.text = ""}, {Char('a'), Char(' '), Char('b'), Char(' '), Char(' '),
                                  Key(PcKey::Enter)});
  EXPECT_EQ(o.text, "a b");
  EXPECT_EQ(o.shapeAfter, 0x2000);
  o = Edit({.text = "   "}, {Key(PcKey::Tab)});
  EXPECT_EQ(o.text, "");
  EXPECT_EQ(o.key, 9);
}

// The y typed is upper-cased and returned as Y, an ending key, although the accepted set also
// holds it, and the text stays empty. CharSet{27} adds Esc to the ends.
TEST(EditLine, EndingKeysAreUpperCasedAndWinOverAccepted) {
  Field yesNo{.text = "", .width = 1, .autoExit = false, .end = CharSet("YN") + CharSet{27}};
  Outcome o = Edit(yesNo, {Char('y')});
  EXPECT_EQ(o.key, 'Y');
  EXPECT_EQ(o.text, "");
  o = Edit({.text = "ab"}, {Key(PcKey::F10)});
  EXPECT_EQ(o.key, EditKeyF10);
  EXPECT_EQ(o.text, "ab");
  o = Edit({.text = "ab"}, {Key(PcKey::F2)});
  EXPECT_EQ(o.key, EditKeyF2);
  o = Edit({.text = "ab"}, {Key(PcKey::Up)});
  EXPECT_EQ(o.key, EditKeyUp);
  o = Edit({.text = "ab"}, {Char('o', ShiftCtrl)});
  EXPECT_EQ(o.key, EditKeyCtrlO);
}

TEST(EditLine, TheFieldIsDrawnBlankThenTheTextAndTheCursorIsNormal) {
  HeadlessRun run([] {
    SetUpScreenWriter();
    // A # is put in a cell inside the field's span, at 160 bytes per row of 80 two-byte cells; the
    // expected text shows it blanked.
    VideoPages()[(FieldRow - 1) * 160 + (FieldColumn + 6) * 2] = '#';
    std::string text = "Hi";
    EditLine(text, 8, FieldColumn, FieldRow, FieldAttr, true, Printable, FormEnds);
  });
  ASSERT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(FieldColumn - 1, FieldRow, 10), " Hi       ");
  for (int c = 0; c < 8; ++c) EXPECT_EQ(AttrAt(FieldColumn + c, FieldRow), FieldAttr);
  // The cell just past the 8-cell field keeps attribute 7, so only width cells take the field
  // attribute.
  EXPECT_EQ(AttrAt(FieldColumn + 8, FieldRow), 7);
  EXPECT_EQ(TheMachine.cursor.column, FieldColumn);
  EXPECT_EQ(TheMachine.cursor.row, FieldRow);
  EXPECT_EQ(TheMachine.cursor.top, 6);
  EXPECT_EQ(TheMachine.cursor.bottom, 7);
  run.Finish();
}

// + is union, - difference and * intersection. Codes outside 0 to 255, like -1, 256 and 300, are
// never members, so {9, 13, 188, 300} counts 3.
TEST(CharSet, BuildsFromTextsRangesAndCodes) {
  CharSet digits = CharSet::Range('0', '9');
  EXPECT_EQ(digits.Count(), 10);
  EXPECT_TRUE(digits['0']);
  EXPECT_TRUE(digits.Contains('9'));
  EXPECT_FALSE(digits['a']);
  EXPECT_FALSE(digits.Contains(-1));
  EXPECT_FALSE(digits.Contains(256));
  CharSet signs = "+-";
  EXPECT_EQ((digits + signs).Count(), 12);
  EXPECT_EQ((digits - CharSet("0")).Count(), 9);
  EXPECT_EQ((digits * CharSet("5x")).Count(), 1);
  CharSet ends = {9, 13, 188, 300};
  EXPECT_EQ(ends.Count(), 3);
  EXPECT_TRUE(ends[188]);
  EXPECT_TRUE(CharSet().Empty());
  // A range whose first bound is above its second is empty. One reaching past both ends is clipped
  // to all 256 codes.
  EXPECT_TRUE(CharSet::Range(5, 4).Empty());
  EXPECT_EQ(CharSet::Range(-5, 300).Count(), 256);
  CharSet s;
  s.Add('a', 'c').Add('x').Remove('b');
  EXPECT_EQ(s, CharSet("acx"));
  // The explicit length 2 keeps the NUL byte in the view, so 0 and 255 both count.
  EXPECT_EQ(CharSet(std::string_view("\0\xFF", 2)).Count(), 2);
}

}  // namespace
