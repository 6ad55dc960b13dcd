#include "prism/screen/edit_line.h"

#include <algorithm>

#include "console/console.h"
#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "prism/core/text_ops.h"

CharSet::CharSet(std::string_view characters) {
  for (char c : characters) bits_.set(uint8_t(c));
}

CharSet::CharSet(std::initializer_list<int> codes) {
  for (int code : codes) Add(code);
}

CharSet CharSet::Range(int first, int last) { return CharSet().Add(first, last); }

CharSet& CharSet::Add(int code) {
  if (code >= 0 && code < 256) bits_.set(size_t(code));
  return *this;
}

CharSet& CharSet::Add(int first, int last) {
  for (int code = std::max(first, 0); code <= std::min(last, 255); ++code) bits_.set(size_t(code));
  return *this;
}

CharSet& CharSet::Remove(int code) {
  if (code >= 0 && code < 256) bits_.reset(size_t(code));
  return *this;
}

namespace {

// One run of EditLine: the field, the text and the cursor position (0 to
// the text's length; the cursor stands at column + position).
struct FieldEditor {
  std::string& text;
  int width, column, row;
  uint8_t attribute;
  int position = 0;
  bool first = true;

  void Blank() { PutString(RepeatChar(' ', width), row, column, attribute); }
  void Write() { PutString(text, row, column, attribute); }
  int Length() const { return int(text.size()); }

  // Character n of the text, counted from 1; beyond the text the field
  // holds spaces.
  char At(int n) const { return n >= 1 && n <= Length() ? text[size_t(n) - 1] : ' '; }
  // The cursor stands at the start of a word: the character under it is not
  // a space and the one left of it is.
  bool AtWordStart() const { return At(position + 1) != ' ' && At(position) == ' '; }

  void ShowCursorForInsertToggle() {
    if (GetShiftState().insert)
      ShowInsertCursor();
    else
      ShowNormalCursor();
  }

  void Enter(uint8_t character) {
    if (first) {
      // The first key of this edit replaces the old text.
      Blank();
      text.erase(size_t(position));
    }
    ++position;
    if (GetShiftState().insert) {
      ShowInsertCursor();
      if (Length() >= width) text.pop_back();
      text.insert(size_t(position) - 1, 1, char(character));
    } else {
      ShowNormalCursor();
      if (position > Length())
        text.push_back(char(character));
      else
        text[size_t(position) - 1] = char(character);
    }
    Write();
  }
};

}  // namespace

uint8_t EditLine(std::string& text, int width, int column, int row, uint8_t attribute,
                 bool autoExit, const CharSet& acceptSet, const CharSet& endSet) {
  width = std::clamp(width, 0, MaxTextLength);
  if (int(text.size()) > width) text.resize(size_t(width));

  const uint16_t savedShape = ReadCursorShape();
  FieldEditor f{text, width, column, row, attribute};
  f.ShowCursorForInsertToggle();
  f.Blank();
  f.Write();

  uint8_t key = 0;
  bool ended = false;
  for (;;) {
    MoveCursor(column + f.position, row);
    const EditKeyPress press = ReadEditKeyPress();
    key = press.code;
    // A typed character from 128 up is a character of code page 437 even
    // where an extended key has the same code: "╝" is not F2.
    const bool typedHigh = press.typed && key >= 128;
    if (!typedHigh && endSet.Contains(UpperKey(key))) {
      ended = true;
    } else if (press.typed && key >= 32) {
      if (f.position < width && acceptSet.Contains(key))
        f.Enter(key);
      else
        FieldBeep();
    } else {
      switch (key) {
        case EditKeyLeft:
          if (f.position > 0) --f.position;
          break;
        case EditKeyRight:
          if (f.position < f.Length()) ++f.position;
          break;
        case EditKeyCtrlLeft:
          if (f.position > 1) --f.position;
          while (f.position > 0 && !f.AtWordStart()) --f.position;
          break;
        case EditKeyCtrlRight:
          if (f.position < f.Length()) ++f.position;
          while (f.position < f.Length() && !f.AtWordStart()) ++f.position;
          break;
        case EditKeyHome:
          f.position = 0;
          break;
        case EditKeyEnd:
          f.position = f.Length();
          break;
        case EditKeyIns:
          f.ShowCursorForInsertToggle();
          break;
        case EditKeyDel:
          if (f.position < f.Length()) {
            text.erase(size_t(f.position), 1);
            f.Blank();
            f.Write();
          }
          break;
        case EditKeyBackspace:
          if (f.position > 0) {
            text.erase(size_t(f.position) - 1, 1);
            f.Blank();
            f.Write();
            --f.position;
          }
          break;
        case EditKeyCtrlY:
          f.Blank();
          text.clear();
          f.position = 0;
          break;
        case EditKeyUntypable:
          FieldBeep();
          break;
        default:
          break;
      }
    }
    f.first = false;
    if (ended || (autoExit && f.position == width)) break;
  }

  uint8_t result = UpperKey(key);
  if (autoExit && f.position == width) result = 0;
  text = StripTrailing(text, ' ');
  SetCursorShape(savedShape);
  return result;
}
