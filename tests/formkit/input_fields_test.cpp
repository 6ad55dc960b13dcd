// The one-line editors: keys, scrolling, masks, case and the cursor, each
// driven through ProcessKey on the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "formkit/input_fields.h"
#include "formkit/keyboard.h"
#include "formkit/screen_writer.h"
#include "formkit/string_helpers.h"
#include "tests/formkit/formkit_test_support.h"

using namespace formkit;
using formkit_test::AttrAt;
using formkit_test::Keys;
using formkit_test::RunToolkit;
using formkit_test::TextAt;

namespace {

// Makes the field current as a form would, then gives it the keys; answers
// the last key's action.
uint8_t Edit(EditField& field, const std::vector<uint16_t>& keys) {
  // Select comes first, as a form would do it, because the editing keys need the field current.
  field.Select(0, 0, 0);
  // Stays ActionNone when `keys` is empty.
  uint8_t action = ActionNone;
  for (uint16_t key : keys) action = field.ProcessKey(key, 0, 0);
  return action;
}

int Bells(console::HeadlessPresenter& p) { return p.bells; }

// One default fill character, the cell an empty part of a window shows.
const std::string Dot(1, char(250));

// A field's window: the text cut or filled with the default fill to width.
std::string Dotted(const std::string& s, int width) {
  // Pads, then cuts to width. For example, ("ab", 4) gives "ab" and two fills, and ("abcdef", 4)
  // gives "abcd".
  return (s + std::string(size_t(width), char(250))).substr(0, size_t(width));
}

// ---- String fields --------------------------------------------------------

TEST(StringField, ScrollsFromThe27thCharacterWithTheCursorJustRightOfTheField) {
  // The same typing runs in overtype and in insert mode, since appending at the end behaves the
  // same in both.
  for (bool insert : {false, true}) {
    console::HeadlessPresenter p;
    RunToolkit(
        [&] {
          StringField field;
          // A 26-cell window at column 18, whose last cell is column 43, over a 50-character
          // limit.
          field.InitStringField(18, 16, 26, 50);
          field.InsertMode = insert;
          std::string typed;
          field.Select(0, 0, 0);
          for (int n = 1; n <= 50; ++n) {
            typed += char('a' + (n - 1) % 26);
            field.ProcessKey(uint8_t(typed.back()), 0, 0);
            ASSERT_EQ(field.Value, typed);
            // After n characters the cursor is at column 18 + n until the window is full. From the
            // 26th on it stays at 44, one past the last cell. For example, n = 25 gives column 43.
            EXPECT_EQ(ReadCursorColumn(), n < 26 ? 18 + n : 44) << n;
            // The window starts scrolling only with the 27th character. At n = 27 the first shown
            // character is the 2nd, as n - 25 gives.
            EXPECT_EQ(field.ScrollFirst, n <= 26 ? 1 : n - 25) << n;
            int first = field.ScrollFirst;
            EXPECT_EQ(TextAt(18, 16, 26),
                      Dotted(typed.substr(size_t(first - 1)), 26));
          }
          EXPECT_EQ(Bells(p), 0);
          field.ProcessKey('z', 0, 0);
          EXPECT_EQ(Bells(p), 1) << "the 51st character beeps, insert " << insert;
          EXPECT_EQ(field.Value, typed);
          EXPECT_EQ(ReadCursorColumn(), 44);
          // With the cursor one past the window, nothing is painted there.
          EXPECT_EQ(TextAt(44, 16, 1), " ") << "nothing is written past the field";
        },
        p);
  }
}

TEST(StringField, EditingKeys) {
  struct Case {
    const char* name;
    std::string value;
    std::vector<uint16_t> keys;
    std::string after;
    // Cursor is a 1-based position in the value, so a 3-character value allows positions 1 to 4.
    int cursor;  // Cursor afterwards
    uint8_t action = ActionNone;
    int bells = 0;
  };
  // The field's limit is 5. Insert mode beeps when the value is full, while overtype still
  // replaces in place.
  const Case cases[] = {
      {"overtype replaces", "abc", {KeyHome, 'x'}, "xbc", 2},
      {"insert inserts", "abc", {KeyIns, KeyHome, 'x'}, "xabc", 2},
      {"Ins twice is overtype again", "abc", {KeyIns, KeyIns, KeyHome, 'x'}, "xbc", 2},
      {"Right stops after the last character", "abc", {KeyHome, KeyRight, KeyRight, KeyRight, KeyRight, KeyRight}, "abc", 4},
      {"End stops there too", "abc", {KeyHome, KeyEnd, KeyEnd, KeyRight}, "abc", 4},
      {"Left stops at the first", "abc", {KeyHome, KeyLeft, KeyLeft}, "abc", 1},
      {"Alt-D empties", "hello", {KeyEnd, KeyAltD}, "", 1},
      {"Backspace at the start does nothing", "abc", {KeyHome, KeyBackspace}, "abc", 1},
      {"Backspace deletes left", "abc", {KeyEnd, KeyBackspace}, "ab", 3},
      {"Del deletes under the cursor", "abc", {KeyHome, KeyDel}, "bc", 1},
      {"Del at the end does nothing", "abc", {KeyEnd, KeyDel}, "abc", 4},
      {"Enter answers 7", "abc", {KeyEnter}, "abc", 1, ActionEnter},
      {"a double click is Enter", "abc", {KeyLeftDouble}, "abc", 1, ActionEnter},
      {"Esc answers 4", "abc", {KeyEsc}, "abc", 1, ActionEscape},
      {"other keys only answer", "abc", {KeyF10, KeyUp, 1}, "abc", 1},
      {"a full field beeps in insert mode", "abcde", {KeyIns, KeyHome, 'x'}, "abcde", 1, ActionNone, 1},
      {"overtype in a full field replaces", "abcde", {KeyHome, 'x'}, "xbcde", 2},
  };
  for (const Case& c : cases) {
    console::HeadlessPresenter p;
    RunToolkit(
        [&] {
          StringField field;
          field.InitStringField(10, 5, 10, 5);
          field.SetValue(c.value);
          EXPECT_EQ(Edit(field, c.keys), c.action) << c.name;
          EXPECT_EQ(field.Value, c.after) << c.name;
          EXPECT_EQ(field.Cursor, c.cursor) << c.name;
          // The screen column follows Cursor: column 10 is position 1.
          EXPECT_EQ(ReadCursorColumn(), 10 + c.cursor - 1) << c.name;
          EXPECT_EQ(ReadCursorRow(), 5) << c.name;
          EXPECT_EQ(Bells(p), c.bells) << c.name;
          EXPECT_EQ(TextAt(10, 5, 10), Dotted(c.after, 10)) << c.name;
        },
        p);
  }
}

TEST(StringField, HomeLeftAndEndScrollTheWindow) {
  RunToolkit([] {
    StringField field;
    // A five-cell window over a ten-character value.
    field.InitStringField(1, 1, 5, 50);
    field.SetValue("abcdefghij");
    field.Select(0, 0, 0);
    // End puts Cursor at 11. The window scrolls to start at the 6th character, and the cursor sits
    // just right of the window, at column 6.
    field.ProcessKey(KeyEnd, 0, 0);
    EXPECT_EQ(field.ScrollFirst, 6);
    EXPECT_EQ(TextAt(1, 1, 5), "fghij");
    EXPECT_EQ(ReadCursorColumn(), 6);
    // Five Lefts reach position 6, the window's first cell, without scrolling.
    for (int k = 0; k < 5; ++k) field.ProcessKey(KeyLeft, 0, 0);
    EXPECT_EQ(field.ScrollFirst, 6);
    EXPECT_EQ(ReadCursorColumn(), 1);
    // The sixth Left goes before the window's first character, so the window scrolls back by one.
    field.ProcessKey(KeyLeft, 0, 0);
    EXPECT_EQ(field.ScrollFirst, 5);
    EXPECT_EQ(TextAt(1, 1, 5), "efghi");
    EXPECT_EQ(ReadCursorColumn(), 1);
    field.ProcessKey(KeyHome, 0, 0);
    EXPECT_EQ(TextAt(1, 1, 5), "abcde");
    EXPECT_EQ(ReadCursorColumn(), 1);
  });
}

TEST(StringField, ColoursOfEachStateAndThePasswordCharacter) {
  RunToolkit([] {
    // After these colours, the edited field shows its characters in 15 and its fill in 14.
    // Deselected, every cell is 8, and disabled, every cell is 6.
    FieldLook.SetFieldColours(8, 14, 9, 6);
    StringField field;
    field.InitStringField(3, 2, 6, 10);
    field.SetValue("abc");
    field.Select(0, 0, 0);
    const uint8_t edited[] = {15, 15, 15, 14, 14, 14};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(AttrAt(3 + k, 2), edited[k]) << k;
    field.Deselect();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(AttrAt(3 + k, 2), 8) << k;
    field.Draw(StateDisabled);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(AttrAt(3 + k, 2), 6) << k;
    // PasswordChar changes only what is painted, one mask character per value character. The
    // stored value keeps the real text.
    field.PasswordChar = '*';
    field.Draw(StateIdle);
    EXPECT_EQ(TextAt(3, 2, 6), "***" + Dot + Dot + Dot);
    EXPECT_EQ(field.Value, "abc");
  });
}

TEST(StringField, CaseModes) {
  struct Case {
    // whileTyping 1 applies the case at each key. With 0, the case is applied only when the field
    // is deselected.
    uint8_t mode, whileTyping;
    std::string typed;
    std::string shownWhileTyping, afterLeaving;
  };
  const Case cases[] = {
      {CaseUpper, 1, "ab", "AB", "AB"},
      {CaseUpper, 0, "ab", "ab", "AB"},
      {CaseLower, 0, "aB", "aB", "ab"},
      {CaseProper, 1, "jo bo", "Jo Bo", "Jo Bo"},
      {CaseUnchanged, 1, "aB", "aB", "aB"},
  };
  for (const Case& c : cases) {
    RunToolkit([&] {
      StringField field;
      field.InitStringField(1, 1, 5, 5);
      field.SetCaseMode(c.mode);
      field.SetCaseWhileTyping(c.whileTyping);
      field.Select(0, 0, 0);
      std::string shown;
      for (char ch : c.typed) {
        field.ProcessKey(uint8_t(ch), 0, 0);
        shown = TextAt(1, 1, int(field.Value.size()));
        // At every key, the stored value equals what is on screen, so the case change is never
        // shown without being stored.
        EXPECT_EQ(field.Value, shown) << c.typed << ": stored as shown";
      }
      EXPECT_EQ(shown, c.shownWhileTyping) << int(c.mode);
      field.Deselect();
      EXPECT_EQ(field.GetValue(), c.afterLeaving) << int(c.mode);
      EXPECT_EQ(TextAt(1, 1, int(c.typed.size())), c.afterLeaving) << int(c.mode);
    });
  }
}

TEST(StringField, OverTypeAndInsertCursorShapes) {
  RunToolkit([] {
    StringField a, b;
    a.InitStringField(1, 1, 5, 5);
    b.InitStringField(1, 2, 5, 5);
    a.Select(0, 0, 0);
    // ReadCursorLines packs the first scan line in the high byte and the last in the low byte: 13
    // to 14 in overtype, 8 to 15 in insert.
    EXPECT_EQ(ReadCursorLines(), 13 << 8 | 14) << "fields start in overtype";
    a.ProcessKey(KeyIns, 0, 0);
    EXPECT_EQ(ReadCursorLines(), 8 << 8 | 15);
    b.Select(0, 0, 0);
    EXPECT_EQ(ReadCursorLines(), 13 << 8 | 14) << "insert mode belongs to one field";
    a.Select(0, 0, 0);
    EXPECT_EQ(ReadCursorLines(), 8 << 8 | 15) << "and stays with it";
  });
}

TEST(StringField, OptionsClearOnFirstKeyAndAdvanceWhenFull) {
  RunToolkit([] {
    StringField field;
    // A three-character limit.
    field.InitStringField(1, 1, 5, 3);
    field.Options |= OptionClearOnFirstKey;
    field.SetValue("abc");
    EXPECT_EQ(Edit(field, {'x', 'y'}), ActionNone);
    // The first key clears the value before taking its character, even when the field is full and
    // 'x' could not otherwise be inserted.
    EXPECT_EQ(field.Value, "xy") << "even a full field is cleared by the first key";
    // Assigning, not OR-ing, so ClearOnFirstKey is off for the rest.
    field.Options = OptionAdvanceWhenFull;
    field.SetValue("");
    EXPECT_EQ(Edit(field, {'a', 'b'}), ActionNone);
    // 'c' fills the three positions, and the key that fills the field answers ActionNext.
    EXPECT_EQ(field.ProcessKey('c', 0, 0), ActionNext);
  });
}

TEST(StringField, AValueNeverPassesTheLimitOrTheTextLength) {
  console::HeadlessPresenter p;
  RunToolkit(
      [&] {
        StringField field;
        field.InitStringField(1, 1, 10, 300);
        // Limits are clamped to 255.
        EXPECT_EQ(field.MaxLength, 255);
        field.Select(0, 0, 0);
        for (int k = 0; k < 256; ++k) field.ProcessKey('x', 0, 0);
        EXPECT_EQ(field.Value.size(), 255u);
        // Cursor stays one past the 255th character, and only the 256th key beeps.
        EXPECT_EQ(field.Cursor, 256);
        EXPECT_EQ(p.bells, 1);
        // SetValue cuts a longer value to the limit too.
        field.SetValue(std::string(300, 'y'));
        EXPECT_EQ(field.Value.size(), 255u);
      },
      p);
}

TEST(StringField, ShorterValueKeepsTheCursorInsideTheField) {
  RunToolkit([] {
    StringField field;
    field.InitStringField(10, 1, 5, 50);
    field.SetValue(std::string(30, 'a'));
    field.Select(0, 0, 0);
    field.ProcessKey(KeyEnd, 0, 0);
    // End puts Cursor at 31. The window shows positions 26 to 30, five cells from 26.
    EXPECT_EQ(field.ScrollFirst, 26);
    field.SetValue("abc");
    field.Select(0, 0, 0);
    // Selecting again clamps the cursor to one past the new three-character value, and the window
    // scrolls back to the start. Column 13 is 10 + 4 - 1.
    EXPECT_EQ(field.Cursor, 4);
    EXPECT_EQ(ReadCursorColumn(), 13);
    EXPECT_EQ(TextAt(10, 1, 5), "abc" + Dot + Dot);
  });
}

// ---- Picture fields -------------------------------------------------------

TEST(PictureField, PhoneMaskSkipsItsLiteralsAndTakesDigitsOnly) {
  console::HeadlessPresenter p;
  RunToolkit(
      [&] {
        PictureField field;
        // The mask is 22 characters with 3 + 15 typing positions, so MaxLength is 18 and the last
        // column X2 is 17 + 22 - 1.
        field.InitPictureField(17, 19, "[###][###############]");
        EXPECT_EQ(field.MaxLength, 18);
        EXPECT_EQ(field.X2, 38);
        field.Select(0, 0, 0);
        EXPECT_EQ(ReadCursorColumn(), 18) << "under the first '#'";
        Edit(field, Keys("12"));
        EXPECT_EQ(ReadCursorColumn(), 20);
        field.ProcessKey('3', 0, 0);
        // The third digit fills the first group, so the cursor jumps over the literals to the
        // second group's first position.
        EXPECT_EQ(ReadCursorColumn(), 23) << "past \"][\"";
        field.ProcessKey('a', 0, 0);
        EXPECT_EQ(p.bells, 1);
        Edit(field, Keys("45"));
        EXPECT_EQ(field.GetValue(), "12345");
        // GetValue has only the typed characters. GetPictureText is the mask with the value filled
        // in and spaces for empty positions, while the screen shows fill there.
        EXPECT_EQ(field.GetPictureText(), "[123][45             ]");
        EXPECT_EQ(TextAt(17, 19, 22), "[123][45" + std::string(13, char(250)) + "]");
        field.ProcessKey(KeyBackspace, 0, 0);
        field.ProcessKey(KeyBackspace, 0, 0);
        // The two Backspaces remove '5' and '4', leaving the cursor at the second group's first
        // position.
        EXPECT_EQ(ReadCursorColumn(), 23);
        field.ProcessKey(KeyLeft, 0, 0);
        EXPECT_EQ(ReadCursorColumn(), 20) << "back over the literals";
        field.ProcessKey(KeyEnd, 0, 0);
        // End goes one past the last character, which with "123" is column 23.
        EXPECT_EQ(ReadCursorColumn(), 23);
        field.ProcessKey(KeyHome, 0, 0);
        EXPECT_EQ(ReadCursorColumn(), 18);
      },
      p);
}

TEST(PictureField, CharactersEachTypingPositionAccepts) {
  struct Case {
    const char* mask;
    std::string allowed;
    std::string typed;
    std::string value;
    int bells;
  };
  // From these cases: '#' takes digits, '-' and '.', but not letters or space. '!' takes only the
  // allowed characters and upper-cases them. '@' takes letters and punctuation but not digits. '*'
  // takes anything. Each rejected key beeps once.
  const Case cases[] = {
      {"###", "", "-.5", "-.5", 0},
      {"###", "", "a 9", "9", 2},
      {"!", "ynYN", "y", "Y", 0},
      {"!", "ynYN", "n", "N", 0},
      {"!", "ynYN", "N", "N", 0},
      {"!", "ynYN", "x", "", 1},
      {"!", "ynYN", "1", "", 1},
      {"!", "ynYN", "yn", "Y", 1},  // one position: the second key beeps
      {"@@@@@", "", "a,Z.1", "a,Z.", 1},
      {"@@@", "", "\x82: ", ": ", 1},  // accented letters are no letters
      {"**", "", "1%", "1%", 0},
  };
  for (const Case& c : cases) {
    console::HeadlessPresenter p;
    RunToolkit(
        [&] {
          PictureField field;
          field.InitPictureField(1, 1, c.mask);
          field.SetAllowedChars(c.allowed);
          Edit(field, Keys(c.typed));
          EXPECT_EQ(field.GetValue(), c.value) << c.mask << " " << c.typed;
          EXPECT_EQ(p.bells, c.bells) << c.mask << " " << c.typed;
        },
        p);
  }
}

TEST(PictureField, ColoursOfTypedCharactersFillAndLiterals) {
  RunToolkit([] {
    FieldLook.SetFieldColours(8, 14, 9, 6);
    PictureField field;
    field.InitPictureField(1, 1, "[##]");
    field.SetValue("1");
    struct Expect {
      int state;
      uint8_t attrs[4];
    };
    // Literals stay 7 in every state. The typed '1' is 14 while edited and 15 otherwise. Fill
    // follows the state: 14 edited, 8 idle, 6 disabled.
    for (const Expect& e : {Expect{StateEdited, {7, 14, 14, 7}}, Expect{StateIdle, {7, 15, 8, 7}},
                            Expect{StateDisabled, {7, 15, 6, 7}}}) {
      field.Draw(e.state);
      EXPECT_EQ(TextAt(1, 1, 4), "[1" + Dot + "]");
      for (int k = 0; k < 4; ++k) EXPECT_EQ(AttrAt(1 + k, 1), e.attrs[k]) << e.state << " " << k;
    }
  });
}

TEST(PictureField, CaseModeAppliesWhenTheFieldIsLeft) {
  RunToolkit([] {
    PictureField field;
    field.InitPictureField(1, 1, "@@@");
    field.SetCaseMode(CaseUpper);
    Edit(field, Keys("ab"));
    // Upper case is not applied while typing in this field.
    EXPECT_EQ(TextAt(1, 1, 2), "ab");
    field.Deselect();
    EXPECT_EQ(field.GetValue(), "AB");
    EXPECT_EQ(TextAt(1, 1, 2), "AB");
  });
}

TEST(PictureField, AValueLongerThanThePositions) {
  for (bool insert : {true, false}) {
    console::HeadlessPresenter p;
    RunToolkit(
        [&] {
          PictureField field;
          field.InitPictureField(17, 19, "[###][###############]");
          // A 22-character value in 18 positions. The display pours the value into the positions
          // in order, literals included, while GetValue keeps all 22 characters.
          field.SetValue("[555][1234567        ]");
          field.Draw(StateIdle);
          EXPECT_EQ(TextAt(17, 19, 22), "[[55][5][1234567     ]");
          EXPECT_EQ(field.GetValue(), "[555][1234567        ]");
          EXPECT_EQ(field.GetPictureText(), "[[55][5][1234567     ]");
          field.InsertMode = insert;
          // Insert mode beeps because the value already exceeds the positions. Overtype replaces
          // the first character, and the cursor moves to the second position, column 19.
          Edit(field, {KeyHome, '9'});
          if (insert) {
            EXPECT_EQ(p.bells, 1);
            EXPECT_EQ(field.GetValue(), "[555][1234567        ]");
          } else {
            EXPECT_EQ(p.bells, 0);
            EXPECT_EQ(field.GetValue(), "9555][1234567        ]");
            EXPECT_EQ(ReadCursorColumn(), 19);
          }
        },
        p);
  }
}

TEST(PictureField, AltDEmptiesAndPutsTheCursorOnTheFirstPosition) {
  RunToolkit([] {
    PictureField field;
    field.InitPictureField(5, 3, "[###]");
    field.SetValue("123");
    Edit(field, {KeyEnd, KeyAltD});
    EXPECT_EQ(field.GetValue(), "");
    // Alt-D puts the cursor on the first typing position, one past the opening literal at column
    // 5.
    EXPECT_EQ(ReadCursorColumn(), 6);
    EXPECT_EQ(TextAt(5, 3, 5), "[" + Dot + Dot + Dot + "]");
  });
}

}  // namespace
