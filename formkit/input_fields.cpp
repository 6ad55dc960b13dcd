/*
 * Implements the form items and the two one-line editors that a form drives through virtual calls.
 * Select draws the field and sets the cursor, each ProcessKey edits Value and returns an action
 * code, and Deselect redraws it idle. EditField holds the editing rules on a 1-based Cursor and
 * leaves drawing, cursor placement and entry position to StringField, which scrolls a window over
 * a longer value, and PictureField, which maps typing positions onto mask columns. Every field
 * copies its defaults from the shared FieldLook when initialised.
 */
#include "formkit/input_fields.h"

#include <algorithm>

#include "formkit/keyboard.h"
#include "formkit/screen_writer.h"
#include "formkit/string_helpers.h"

namespace formkit {

// Globals start zeroed, so a field initialised before FieldLook.Init gets zero for every default
// it copies from here.
FieldLookRecord FieldLook;

namespace {

// Typed characters of an edited field stand out in this attribute.
constexpr uint8_t TypedAttr = 15;
// Literals of a picture field.
constexpr uint8_t LiteralAttr = 7;

// Codes 32-255 count as typed characters; Enter (13), Backspace (8), Esc (27) and every code from
// 256 up, extended and mouse keys alike, do not.
bool IsCharacterKey(uint16_t key) { return key >= 32 && key <= 255; }

}  // namespace

// ---- FormItem --------------------------------------------------------------

bool FormItem::HitTest(int col, int row) {
  // A disabled item is never hit, whatever its rectangle.
  return Enabled && col >= X1 && col <= X2 && row >= Y1 && row <= Y2;
}

bool FormItem::Selectable() { return true; }
void FormItem::PrepareMessage(ItemMessage&) {}
void FormItem::ReceiveMessage(ItemMessage&, ItemMessage&) {}
void FormItem::ReceiveReply(ItemMessage&) {}
// HotKey 0 means none, so no key code 0 a hook makes up selects the item.
bool FormItem::MatchesKey(uint16_t key) { return HotKey != 0 && key == HotKey; }
void FormItem::DrawLabel(int) {}
void FormItem::Draw(int) {}
uint8_t FormItem::Select(uint16_t, int, int) { return ActionNone; }
uint8_t FormItem::ProcessKey(uint16_t, int, int) { return ActionNone; }
bool FormItem::Deselect() { return true; }

// ---- EditField -------------------------------------------------------------

void EditField::InitEditField(int col, int row, int width, int visibleWidth, int maxLength) {
  // Screen coordinates are bytes, so the right edge is clamped: col 250 with width 10 gives 259,
  // stored as 255.
  X1 = uint8_t(col);
  Y1 = Y2 = uint8_t(row);
  X2 = uint8_t(std::clamp(col + width - 1, 0, 255));
  HotKey = 0;
  ItemId = 0;
  Enabled = 1;
  InsertMode = FieldLook.InsertDefault;
  Options = FieldLook.OptionsDefault;
  FirstKeyPending = 0;
  PasswordChar = ' ';
  FillChar = FieldLook.FillChar;
  VisibleWidth = std::max(visibleWidth, 0);
  // A value holds at most 255 characters, whatever the caller asks for.
  MaxLength = std::clamp(maxLength, 0, int(MaxText));
  Value.clear();
  EntryRule = FieldLook.EntryRuleDefault;
  // Cursor is 1-based and may stand one past the last character, where typing appends.
  Cursor = 1;
  CaseMode = FieldLook.CaseDefault;
  CaseWhileTyping = FieldLook.CaseWhileTypingDefault;
}

void EditField::Draw(int state) {
  ResetCursor();
  DrawValue(state);
}

uint8_t EditField::Select(uint16_t, int, int) {
  Draw(StateEdited);
  DrawLabel(StateEdited);
  FirstKeyPending = 1;
  ShowInsertCursor(InsertMode);
  ResetCursor();
  PlaceCursor();
  return ActionNone;
}

bool EditField::Deselect() {
  DrawValue(StateIdle);
  DrawLabel(StateIdle);
  return true;
}

uint8_t EditField::ProcessKey(uint16_t key, int, int) {
  switch (key) {
    case KeyBackspace: Backspace(); break;
    case KeyAltD: Clear(); break;
    case KeyDel: DeleteAtCursor(); break;
    case KeyHome: CursorHome(); break;
    case KeyEnd: CursorEnd(); break;
    case KeyLeft: CursorLeft(); break;
    case KeyRight: CursorRight(); break;
    case KeyIns:
      // Toggles insert and overwrite and shows the matching cursor shape at once.
      InsertMode = InsertMode ? 0 : 1;
      ShowInsertCursor(InsertMode);
      break;
    default:
      // Character codes reach AddChar; any other unhandled key changes nothing here but may still
      // produce an action below.
      if (IsCharacterKey(key)) AddChar(uint8_t(key));
  }
  // The action is chosen after the edit, so a character that fills the field is stored before the
  // field asks to move on.
  uint8_t action = ActionNone;
  if (key == KeyEnter || key == KeyLeftDouble) {
    action = EnterAction();
  } else if (key == KeyEsc) {
    action = ActionEscape;
  } else if ((Options & OptionAdvanceWhenFull) && int(Value.size()) >= MaxLength &&
             IsCharacterKey(key) && Cursor > MaxLength) {
    action = ActionNext;
  }
  // Any key, even a cursor move, uses up the first-key chance, so clear-on-first-key only applies
  // to the key right after Select.
  FirstKeyPending = 0;
  PlaceCursor();
  return action;
}

void EditField::ShowInsertCursor(bool insert) {
  if (insert)
    MainScreen.CursorInsert();
  else
    MainScreen.CursorNormal();
}

bool EditField::CharAllowed(uint8_t&) { return true; }

void EditField::Clear() {
  Value.clear();
  Cursor = 1;
  ResetCursor();
  Draw(StateEdited);
}

// The plain cursor moves; the field types add scrolling or mask columns.
void EditField::CursorEnd() {
  if (Cursor <= int(Value.size())) Cursor = int(Value.size()) + 1;
}
void EditField::CursorHome() { Cursor = 1; }
void EditField::CursorLeft() {
  if (Cursor > 1) --Cursor;
}
void EditField::CursorRight() {
  if (Cursor <= int(Value.size())) ++Cursor;
}

void EditField::DeleteAtCursor() {
  // A cursor past the end deletes nothing, but the value is still redrawn.
  if (Cursor >= 1 && Cursor <= int(Value.size())) Value.erase(size_t(Cursor - 1), 1);
  DrawValue(StateEdited);
}

void EditField::Backspace() {
  // At the first position there is nothing to the left to remove.
  if (Cursor <= 1) return;
  // Moving left through the virtual CursorLeft lets a scrolling field scroll back before the
  // character now under the cursor is deleted.
  CursorLeft();
  DeleteAtCursor();
}

uint8_t EditField::EnterAction() { return ActionEnter; }

void EditField::AddChar(uint8_t ch) {
  const int length = int(Value.size());
  const bool clearFirst = FirstKeyPending && (Options & OptionClearOnFirstKey);
  // Insert mode refuses once the value holds MaxLength characters; overwrite mode refuses only
  // past the last allowed position, so it can still replace characters of a full value.
  const bool full = (InsertMode && length >= MaxLength) || Cursor > MaxLength;
  // When the first key clears the field, fullness no longer matters, since the value will be
  // empty.
  if (full && !clearFirst) {
    Beep();
    return;
  }
  // Checked before clearing so a refused first key keeps the old value; the check may also rewrite
  // ch, as a picture field uppercases it.
  if (!CharAllowed(ch)) {
    Beep();
    return;
  }
  if (clearFirst) Clear();
  // Overwrite mode removes the character under the cursor so the insert below replaces it.
  if (!InsertMode && Cursor <= int(Value.size())) Value.erase(size_t(Cursor - 1), 1);
  // After Clear the cursor is 1, so the first character goes at the start; min keeps the index
  // inside the string.
  Value.insert(size_t(std::min(Cursor - 1, int(Value.size()))), 1, char(ch));
  CursorRight();
  DrawValue(StateEdited);
}

void EditField::SetValue(std::string_view text) {
  // The value is cut only to the absolute maximum, not to MaxLength.
  Value.assign(text.substr(0, MaxText));
  // A cursor past the new end is pulled back to just after it: Cursor 10 with a 4-character value
  // becomes 5.
  if (int(Value.size()) + 1 < Cursor) Cursor = int(Value.size()) + 1;
  ResetCursor();
}

uint8_t EditField::EditAlone() {
  for (;;) {
    Select(0, 0, 0);
    Draw(StateEdited);
    DrawLabel(StateEdited);
    uint8_t action;
    do {
      GetKey();
      // Esc ends editing at once, without ProcessKey or Deselect.
      if (LastKey() == KeyEsc) return ActionEscape;
      action = ProcessKey(LastKey(), LastCol(), LastRow());
    } while (action != ActionFinish && action != ActionEscape && action != ActionEnter);
    // A Deselect that returns false refuses to let the field go, and editing starts over with a
    // fresh Select.
    if (action == ActionEscape || Deselect()) return action;
  }
}

// ---- StringField -----------------------------------------------------------

void StringField::InitStringField(int col, int row, int visibleWidth, int maxLength) {
  // The field occupies exactly its visible width on screen; a longer value scrolls inside it.
  InitEditField(col, row, visibleWidth, visibleWidth, maxLength);
  // ScrollFirst is the value index, 1-based, shown in the field's first column; the moves below
  // keep Cursor - ScrollFirst between 0 and VisibleWidth.
  ScrollFirst = 1;
}

void StringField::CursorHome() {
  Cursor = 1;
  if (ScrollFirst != 1) {
    ScrollFirst = 1;
    DrawValue(StateEdited);
  }
}

void StringField::CursorEnd() {
  if (Cursor > int(Value.size())) return;
  Cursor = int(Value.size()) + 1;
  // With width 10 and 25 characters, Cursor becomes 26 and ScrollFirst 16, showing characters
  // 16-25 with the cursor just after them.
  if (Cursor - ScrollFirst > VisibleWidth) {
    ScrollFirst = Cursor - VisibleWidth;
    DrawValue(StateEdited);
  }
}

void StringField::CursorLeft() {
  if (Cursor <= 1) return;
  // The cursor is at the left edge of the window, so the window scrolls one character with it.
  if (Cursor == ScrollFirst) {
    --ScrollFirst;
    --Cursor;
    DrawValue(StateEdited);
  } else {
    --Cursor;
  }
}

void StringField::CursorRight() {
  if (Cursor > int(Value.size())) return;
  // The cursor is one past the window's right edge, so the window scrolls to keep the next
  // position reachable.
  if (Cursor - ScrollFirst == VisibleWidth) {
    ++ScrollFirst;
    ++Cursor;
    DrawValue(StateEdited);
  } else {
    ++Cursor;
  }
}

void StringField::PlaceCursor() { MainScreen.MoveTo(X1 + Cursor - ScrollFirst, Y1); }

void StringField::DrawValue(int state) {
  // Case conversion changes the stored value; during editing it happens only when CaseWhileTyping
  // is set.
  if (state != StateEdited || CaseWhileTyping) Value = ApplyCase(CaseMode, Value);
  const int length = int(Value.size());
  const std::string shown =
      PasswordChar != ' ' ? std::string(size_t(length), char(PasswordChar)) : Value;
  const std::string window = WindowText(shown, ScrollFirst, VisibleWidth, char(FillChar));
  MainScreen.WriteAt(X1, Y1, FieldLook.StateColour(state), window);
  if (state == StateEdited) {
    // Counts the value's characters inside the window: length 25 with ScrollFirst 16 and width 10
    // gives 10; length 3 from ScrollFirst 1 gives 3. Only these are repainted in the typed colour,
    // so fill characters keep the field colour.
    const int typed = std::clamp(length - ScrollFirst + 1, 0, VisibleWidth);
    if (typed > 0) MainScreen.WriteAt(X1, Y1, TypedAttr, window.substr(0, size_t(typed)));
  }
}

void StringField::ResetCursor() {
  const int length = int(Value.size());
  // EntryKeep leaves both Cursor and ScrollFirst as they were.
  if (EntryRule == EntryFirstChar) {
    Cursor = 1;
    ScrollFirst = 1;
  } else if (EntryRule == EntryAfterLast) {
    Cursor = length + 1;
    if (Cursor - ScrollFirst > VisibleWidth) ScrollFirst = Cursor - VisibleWidth;
  }
  // A value made shorter by SetValue must not leave the window past the
  // cursor, or the cursor would land left of the field.
  if (ScrollFirst > Cursor) ScrollFirst = std::max(1, Cursor - VisibleWidth);
}

void StringField::Clear() {
  // Scrolling is reset before the base Clear, whose ResetCursor and Draw rely on it.
  ScrollFirst = 1;
  EditField::Clear();
}

// ---- PictureField ----------------------------------------------------------

namespace {

constexpr size_t MaxMask = 80, MaxCharList = 40;

// Screen column of typing position n, or one column past the mask.
int ColumnOf(const PictureField& field, int n) {
  int seen = 0;
  for (size_t i = 0; i < field.Mask.size(); ++i) {
    // Typing positions are counted left to right; with mask ##-## position 3 is mask index 3, so
    // column X1 + 3.
    if (IsTypingPosition(field.Mask[i]) && ++seen == n) return field.X1 + int(i);
  }
  // A cursor past the last typing position lands one column past the mask, where CharAllowed
  // refuses any character.
  return field.X1 + int(field.Mask.size());
}

}  // namespace

void PictureField::InitPictureField(int col, int row, std::string_view mask) {
  Mask.assign(mask.substr(0, MaxMask));
  const int positions = int(std::count_if(Mask.begin(), Mask.end(), IsTypingPosition));
  // The screen width is the whole mask, while both the visible width and the maximum length are
  // the number of typing positions, so each position holds one character.
  InitEditField(col, row, int(Mask.size()), positions, positions);
  AllowedChars.clear();
  DisallowedChars.clear();
  // Cursor is 1 after InitEditField, so the screen cursor starts on the first typing position.
  CursorColumn = ColumnOf(*this, Cursor);
}

void PictureField::SetAllowedChars(std::string_view text) {
  AllowedChars.assign(text.substr(0, MaxCharList));
}

std::string PictureField::GetPictureText() const { return MergeMask(Value, Mask, ' '); }

bool PictureField::CharAllowed(uint8_t& ch) {
  // A non-empty allowed list admits only its characters; an empty one admits all.
  if (!AllowedChars.empty() && AllowedChars.find(char(ch)) == std::string::npos) return false;
  if (!DisallowedChars.empty() && DisallowedChars.find(char(ch)) != std::string::npos)
    return false;
  // The mask character under the screen cursor decides the class of character accepted.
  const int at = CursorColumn - X1;
  if (at < 0 || at >= int(Mask.size())) return false;
  switch (Mask[size_t(at)]) {
    case '#':
      // Digit positions take digits, a minus sign and the number format's decimal character.
      return ch == '-' || (ch >= '0' && ch <= '9') || ch == uint8_t(NumberFormat.DecimalChar);
    case '@':
      return CharSet.IsLetter(ch) || CharSet.IsSeparator(ch);
    case '!':
      // Any character is taken here, uppercased in place so AddChar stores the uppercased form.
      ch = CharSet.UpperOf(ch);
      return true;
    case '*':
      return true;
    // Literal mask characters take nothing.
    default:
      return false;
  }
}

void PictureField::CursorEnd() {
  EditField::CursorEnd();
  CursorColumn = ColumnOf(*this, Cursor);
}
void PictureField::CursorHome() {
  EditField::CursorHome();
  CursorColumn = ColumnOf(*this, Cursor);
}
void PictureField::CursorLeft() {
  EditField::CursorLeft();
  CursorColumn = ColumnOf(*this, Cursor);
}
void PictureField::CursorRight() {
  EditField::CursorRight();
  CursorColumn = ColumnOf(*this, Cursor);
}

void PictureField::PlaceCursor() { MainScreen.MoveTo(CursorColumn, Y1); }

void PictureField::DrawValue(int state) {
  // Case conversion here happens only outside editing; CaseWhileTyping is not consulted.
  if (state != StateEdited) Value = ApplyCase(CaseMode, Value);
  const uint8_t fieldAttr = FieldLook.StateColour(state);
  const uint8_t typedAttr = state == StateEdited ? fieldAttr : TypedAttr;
  // Value characters fill the typing positions in order; positions beyond the value show FillChar.
  size_t n = 0;  // typing positions so far
  for (size_t i = 0; i < Mask.size(); ++i) {
    const int column = X1 + int(i);
    if (!IsTypingPosition(Mask[i])) {
      MainScreen.WriteAt(column, Y1, LiteralAttr, std::string(1, Mask[i]));
    } else if (n < Value.size()) {
      MainScreen.WriteAt(column, Y1, typedAttr, std::string(1, Value[n++]));
    } else {
      ++n;
      MainScreen.WriteAt(column, Y1, fieldAttr, std::string(1, char(FillChar)));
    }
  }
}

void PictureField::ResetCursor() {
  if (EntryRule == EntryFirstChar)
    Cursor = 1;
  else if (EntryRule == EntryAfterLast)
    Cursor = int(Value.size()) + 1;
  CursorColumn = ColumnOf(*this, Cursor);
}

void PictureField::Clear() { EditField::Clear(); }

// ---- FieldLook -------------------------------------------------------------

void FieldLookRecord::Init(bool colour) {
  // Picks one of two fixed palettes; both set every label and field slot.
  if (colour) {
    SetLabelColours(78, 76, 79, 76);
    SetFieldColours(48, 31, 23, 71);
  } else {
    SetLabelColours(7, 15, 15, 15);
    SetFieldColours(7, 15, 15, 15);
  }
  MessageAttr = 0;
  FillChar = 250;
  CaseDefault = CaseUnchanged;
  CaseWhileTypingDefault = 0;
  EntryRuleDefault = EntryKeep;
  InsertDefault = 0;
  OptionsDefault = 1;
}

void FieldLookRecord::SetFieldColours(uint8_t idle, uint8_t edited, uint8_t spare,
                                      uint8_t disabled) {
  FieldColours[0] = idle;
  FieldColours[1] = edited;
  FieldColours[2] = spare;
  FieldColours[3] = disabled;
}

void FieldLookRecord::SetLabelColours(uint8_t idleNormal, uint8_t idleHigh,
                                      uint8_t editedNormal, uint8_t editedHigh) {
  LabelColours[0] = idleNormal;
  LabelColours[1] = idleHigh;
  LabelColours[2] = editedNormal;
  LabelColours[3] = editedHigh;
}

// k is clamped, so 0 reads the first slot and 9 the last.
uint8_t FieldLookRecord::FieldColour(int k) const { return FieldColours[std::clamp(k, 1, 4) - 1]; }

uint8_t FieldLookRecord::StateColour(int state) const {
  switch (state) {
    // States map onto slots 1, 2 and 4; slot 3 is never chosen here, and any unknown state gets
    // the idle colour.
    case StateEdited: return FieldColour(2);
    case StateDisabled: return FieldColour(4);
    default: return FieldColour(1);
  }
}

}  // namespace formkit
