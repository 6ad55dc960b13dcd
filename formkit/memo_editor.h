// The memo: a form item that edits the caller's array of fixed-length lines
// in place, wraps words as they are typed and keeps an empty line as the end
// of a paragraph. enlist's essay is one memo of 15 lines of 78 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formkit/input_fields.h"
#include "formkit/keyboard.h"

namespace formkit {

class MemoField : public FormItem {
 public:
  std::string MemoTitle;  // at most 80; shown on the box's first row
  int InX1 = 0, InY1 = 0, InX2 = 0, InY2 = 0;  // text area
  int VisibleRows = 0;
  int TopLine = 1;  // line shown on the first text row
  int LineCount = 0;
  int Capacity = 0;
  uint8_t Attached = 0;  // nothing is drawn or edited before lines are attached
  uint8_t ScrollNeeded = 0;
  int CursorCol = 1;  // 1..length+1 of the current line
  int CursorRow = 1;  // text row; the current line is TopLine + CursorRow - 1
  std::string CurrentLine;  // working copy of the line under the cursor
  uint8_t InsertMode = 0;
  int WrapWidth = 0;
  uint16_t ExitKey = KeyF10;  // ProcessKey answers 1 for it
  uint8_t Editable = 1;
  uint8_t* Lines = nullptr;  // LineCount records of LineLength + 1 bytes
  int LineLength = 0;

  void InitMemoField(int col, int row, int width, int height, std::string_view title);
  // The caller's array: lineCount length-prefixed records of lineLength + 1
  // bytes. A count below 1 or a length outside 1..255 attaches nothing.
  void AttachLines(uint8_t* lines, int32_t lineCount, int lineLength);

  // Hit test, Selectable, hot key and (no) label are FormItem's.
  void Draw(int state) override;
  uint8_t Select(uint16_t key, int col, int row) override;
  uint8_t ProcessKey(uint16_t key, int col, int row) override;
  bool Deselect() override;

  virtual uint8_t EditAlone();
  virtual void ReflowAll();
  virtual std::string GetLine(int n);
  virtual void SetLine(int n, std::string_view text);
  virtual void DeleteLine(int n);
  virtual void InsertLine(int n);
  virtual void ShowInsertCursor(bool insert);

  void DrawRow(int r, int state);
  void DrawBar(int state);
  void PlaceCursor();
  void RedrawRows();
  // Re-wraps the paragraph from line a down.
  void Rewrap(int a);

  int CurrentLineNumber() const { return TopLine + CursorRow - 1; }

 private:
  // Where the walk of a wrap stands: the cursor's line, which follows the
  // text as it moves (with CursorCol), and the over-long current line that is
  // not stored yet (0 when there is none).
  struct WrapState {
    int cursorLine;
    int pendingLine;
  };
  bool refused_ = false;  // the edit would drop written text, or cannot act
  WrapState BeginWrap();
  std::string FetchLine(int n, const WrapState& w);
  void StoreLine(int n, std::string_view text, WrapState& w);
  void RemoveLine(int n, WrapState& w);
  void AddLine(int n, WrapState& w);
  void MoveFront(std::string& a, std::string& b, int count, int n, WrapState& w);
  void PushTail(std::string& a, std::string& b, int n, WrapState& w);
  void PullUp(std::string& a, std::string& b, int n, WrapState& w);
  bool WrapStep(int n, std::string& a, std::string& b, WrapState& w);
  void Walk(int a, bool wholeText, WrapState& w);
  void EndWrap(WrapState& w, bool redraw);

  void GoTo(int line, int topLine);
  void ShowLine(int line);
  void CursorLeft();
  void CursorRight();
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void FirstPage();
  void LastPage();
  void Click(int col, int row);
  void BarClick(int row);
  // Runs an edit that may push text past the last line; when it would drop
  // written text, everything is put back as it was and the key is refused
  // with a beep.
  void Kept(void (MemoField::*edit)(uint8_t), uint8_t ch = 0);
  void Refuse();
  void TypeChar(uint8_t ch);
  void DeleteAtCursor();
  void Backspace();
  void BreakParagraph(uint8_t = 0);
  void ToggleInsert();
};

}  // namespace formkit
