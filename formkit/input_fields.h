// Form items and the one-line editors: free-text fields that scroll sideways
// and masked fields that skip their literals. Fields belong to the caller; a
// form only links to them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

// Action codes answered by Select, ProcessKey, EditAlone and the hooks;
// 9-17 are the caller's own and end a form with that code.
constexpr uint8_t ActionNone = 0, ActionNext = 1, ActionPrevious = 2,
                  ActionFinish = 3, ActionEscape = 4, ActionRedraw = 5,
                  ActionMessage = 6, ActionEnter = 7, ActionHelp = 8,
                  ActionUserFirst = 9, ActionUserLast = 17;

// Display states of Draw, DrawValue and DrawLabel.
constexpr int StateEdited = 0, StateIdle = 1, StateDisabled = 2;

// EditField::Options flags.
constexpr uint8_t OptionClearOnFirstKey = 0x08, OptionAdvanceWhenFull = 0x10;

// EditField::EntryRule values.
constexpr uint8_t EntryFirstChar = 0, EntryAfterLast = 1, EntryKeep = 2;

// Item-to-item message of action 6.
struct ItemMessage {
  uint16_t Words[4] = {0, 0, 0, 0};
};

class FormItem {
 public:
  uint8_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  uint16_t HotKey = 0;
  int16_t ItemId = 0;
  uint8_t Enabled = 1;

  virtual bool HitTest(int col, int row);
  virtual bool Selectable();
  virtual void PrepareMessage(ItemMessage& message);
  virtual void ReceiveMessage(ItemMessage& message, ItemMessage& reply);
  virtual void ReceiveReply(ItemMessage& message);
  virtual bool MatchesKey(uint16_t key);
  virtual void DrawLabel(int state);
  virtual void Draw(int state);
  virtual uint8_t Select(uint16_t key, int col, int row);
  virtual uint8_t ProcessKey(uint16_t key, int col, int row);
  virtual bool Deselect();
  virtual ~FormItem() = default;  // Done

  void SetEnabled(bool flag) { Enabled = flag ? 1 : 0; }
};

class EditField : public FormItem {
 public:
  uint8_t InsertMode = 0;
  uint8_t Options = 1;
  uint8_t FirstKeyPending = 0;
  uint8_t PasswordChar = ' ';
  uint8_t FillChar = 250;
  int VisibleWidth = 0;
  int MaxLength = 0;
  std::string Value;
  uint8_t EntryRule = EntryKeep;
  int Cursor = 1;  // 1..length+1; an int, since a full value reaches 256
  uint8_t CaseMode = 3;
  uint8_t CaseWhileTyping = 0;

  void Draw(int state) override;
  uint8_t Select(uint16_t key, int col, int row) override;
  uint8_t ProcessKey(uint16_t key, int col, int row) override;
  bool Deselect() override;

  virtual void ShowInsertCursor(bool insert);
  virtual bool CharAllowed(uint8_t& ch);
  virtual void Clear();
  virtual void CursorEnd();
  virtual void CursorHome();
  virtual void CursorLeft();
  virtual void CursorRight();
  virtual void DeleteAtCursor();
  virtual void Backspace();
  virtual void PlaceCursor() = 0;
  virtual uint8_t EnterAction();
  virtual void DrawValue(int state) = 0;
  virtual void ResetCursor() = 0;
  virtual void AddChar(uint8_t ch);
  virtual uint8_t EditAlone();

  void SetFillChar(uint8_t ch) { FillChar = ch; }
  void SetCaseMode(uint8_t mode) { CaseMode = mode; }
  void SetCaseWhileTyping(bool flag) { CaseWhileTyping = flag ? 1 : 0; }
  // Stores text as it is, even when longer than MaxLength; draws nothing.
  void SetValue(std::string_view text);
  std::string GetValue() const { return Value; }

 protected:
  void InitEditField(int col, int row, int width, int visibleWidth, int maxLength);
};

class StringField : public EditField {
 public:
  int ScrollFirst = 1;

  void InitStringField(int col, int row, int visibleWidth, int maxLength);

  void CursorEnd() override;
  void CursorHome() override;
  void CursorLeft() override;
  void CursorRight() override;
  void PlaceCursor() override;
  void DrawValue(int state) override;
  void ResetCursor() override;
  void Clear() override;
};

class PictureField : public EditField {
 public:
  std::string Mask;  // one character per screen column, at most 80
  int CursorColumn = 0;
  std::string AllowedChars;     // at most 40
  std::string DisallowedChars;  // at most 40

  void InitPictureField(int col, int row, std::string_view mask);
  void SetAllowedChars(std::string_view text);
  // The mask with the value's characters in its typing positions.
  std::string GetPictureText() const;

  bool CharAllowed(uint8_t& ch) override;
  void CursorEnd() override;
  void CursorHome() override;
  void CursorLeft() override;
  void CursorRight() override;
  void PlaceCursor() override;
  void DrawValue(int state) override;
  void ResetCursor() override;
  void Clear() override;
};

// Field colours and defaults, chosen once at start for a colour or a mono
// display.
struct FieldLookRecord {
  uint8_t LabelColours[4];  // idle normal, idle high, edited normal, edited high
  uint8_t FieldColours[4];  // idle, edited, spare, disabled
  uint8_t MessageAttr;
  uint8_t FillChar;
  uint8_t CaseDefault;
  uint8_t CaseWhileTypingDefault;
  uint8_t EntryRuleDefault;
  uint8_t InsertDefault;
  uint8_t OptionsDefault;

  void Init(bool colour);
  void SetFieldColours(uint8_t idle, uint8_t edited, uint8_t spare, uint8_t disabled);
  void SetLabelColours(uint8_t idleNormal, uint8_t idleHigh, uint8_t editedNormal,
                       uint8_t editedHigh);
  uint8_t FieldColour(int k) const;  // k = 1..4
  // The field colour of a display state (0 edited, 1 idle, 2 disabled).
  uint8_t StateColour(int state) const;
};
extern FieldLookRecord FieldLook;

}  // namespace formkit
