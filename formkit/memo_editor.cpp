#include "formkit/memo_editor.h"

#include <algorithm>
#include <cstring>

#include "formkit/screen_writer.h"

namespace formkit {

namespace {

constexpr uint8_t DotsAttr = 8;

}  // namespace

void MemoField::InitMemoField(int col, int row, int width, int height, std::string_view title) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  X1 = uint8_t(col);
  Y1 = uint8_t(row);
  X2 = uint8_t(col + width - 1);
  Y2 = uint8_t(row + height - 1);
  MemoTitle = std::string(title.substr(0, 80));
  InX1 = col;
  InX2 = col + width - 1;
  InY1 = MemoTitle.empty() ? row : row + 1;
  InY2 = std::max(row + height - 1, InY1);  // at least one text row
  VisibleRows = InY2 - InY1 + 1;
  TopLine = 1;
  LineCount = Capacity = 0;
  Attached = 0;
  ScrollNeeded = 0;
  CursorCol = CursorRow = 1;
  CurrentLine.clear();
  InsertMode = FieldLook.InsertDefault;
  WrapWidth = LineLength = 0;
  ExitKey = KeyF10;
  Editable = 1;
  Lines = nullptr;
  Enabled = 1;
}

void MemoField::AttachLines(uint8_t* lines, int32_t lineCount, int lineLength) {
  // The records' length byte holds at most 255, and a width of 0 leaves
  // nothing a wrap could make progress with.
  if (lines == nullptr || lineCount < 1 || lineLength < 1 || lineLength > 255) {
    Lines = nullptr;
    Attached = 0;
    LineCount = Capacity = 0;
    return;
  }
  Lines = lines;
  LineCount = Capacity = lineCount;
  LineLength = WrapWidth = lineLength;
  Attached = 1;
  TopLine = CursorRow = CursorCol = 1;
  CurrentLine = GetLine(1);
}

// ---- The caller's array ------------------------------------------------

std::string MemoField::GetLine(int n) {
  if (!Attached || n < 1 || n > LineCount) return {};
  const uint8_t* record = Lines + size_t(n - 1) * size_t(LineLength + 1);
  // A length byte beyond the record (a damaged or foreign array) is read as
  // a full line, never past the record.
  int length = std::min<int>(record[0], LineLength);
  return std::string(reinterpret_cast<const char*>(record + 1), size_t(length));
}

void MemoField::SetLine(int n, std::string_view text) {
  if (!Attached || n < 1 || n > LineCount) return;
  if (text.size() > size_t(WrapWidth)) refused_ = true;
  uint8_t* record = Lines + size_t(n - 1) * size_t(LineLength + 1);
  size_t length = std::min(text.size(), size_t(WrapWidth));
  record[0] = uint8_t(length);
  std::memcpy(record + 1, text.data(), length);
}

void MemoField::DeleteLine(int n) {
  if (!Attached || n < 1 || n > LineCount) return;
  size_t size = size_t(LineLength + 1);
  uint8_t* record = Lines + size_t(n - 1) * size;
  std::memmove(record, record + size, size_t(LineCount - n) * size);
  Lines[size_t(LineCount - 1) * size] = 0;
}

void MemoField::InsertLine(int n) {
  if (!Attached || n < 1 || n > LineCount) return;
  if (!GetLine(LineCount).empty()) refused_ = true;
  size_t size = size_t(LineLength + 1);
  uint8_t* record = Lines + size_t(n - 1) * size;
  std::memmove(record + size, record, size_t(LineCount - n) * size);
  record[0] = 0;
}

// ---- Drawing ---------------------------------------------------------------

void MemoField::DrawRow(int r, int state) {
  int line = TopLine + r - 1;
  std::string text = line == CurrentLineNumber() ? CurrentLine : GetLine(line);
  // Dots fill the text area; a line is never drawn past it.
  int width = InX2 - InX1 + 1;
  if (int(text.size()) > width) text.resize(size_t(width));
  int row = InY1 + r - 1;
  MainScreen.WriteAt(InX1, row, FieldLook.StateColour(state), text);
  MainScreen.WriteAt(InX1 + int(text.size()), row, DotsAttr,
                     std::string(size_t(width) - text.size(), '.'));
}

void MemoField::DrawBar(int state) {
  if (ScrollNeeded)
    MainScreen.DrawScrollBar(InX2, InY1, InY2, FieldLook.StateColour(state),
                             CurrentLineNumber(), LineCount);
  else
    MainScreen.WriteDown(InX2, InY1, DotsAttr, std::string(size_t(VisibleRows), '.'));
}

void MemoField::Draw(int state) {
  if (!Attached) return;
  if (!MemoTitle.empty()) {
    uint8_t attr = state == StateEdited  ? FieldLook.LabelColours[2]
                   : state == StateIdle ? FieldLook.LabelColours[0]
                                        : FieldLook.FieldColours[3];
    MainScreen.WriteAt(X1, Y1, attr, MemoTitle);
  }
  for (int r = 1; r <= VisibleRows; ++r) DrawRow(r, state);
  DrawBar(state);
}

void MemoField::PlaceCursor() {
  MainScreen.MoveTo(InX1 + CursorCol - 1, InY1 + CursorRow - 1);
}

void MemoField::RedrawRows() {
  for (int r = 1; r <= VisibleRows; ++r) DrawRow(r, StateEdited);
  CursorCol = std::min(CursorCol, int(CurrentLine.size()) + 1);
  PlaceCursor();
}

void MemoField::ShowInsertCursor(bool insert) {
  if (insert)
    MainScreen.CursorInsert();
  else
    MainScreen.CursorNormal();
}

// ---- Form item -------------------------------------------------------------

uint8_t MemoField::Select(uint16_t, int, int) {
  if (!Attached) return ActionNone;
  ScrollNeeded = VisibleRows < LineCount;
  Draw(StateEdited);
  ShowInsertCursor(InsertMode);
  PlaceCursor();
  return ActionNone;
}

bool MemoField::Deselect() {
  if (!Attached) return true;
  ScrollNeeded = 0;
  SetLine(CurrentLineNumber(), CurrentLine);
  Draw(StateIdle);
  return true;
}

uint8_t MemoField::EditAlone() {
  for (;;) {
    Select(0, 0, 0);
    DrawLabel(StateEdited);
    uint8_t action;
    do {
      GetKey();
      if (LastKey() == KeyEsc) return ActionEscape;
      action = ProcessKey(LastKey(), LastCol(), LastRow());
    } while (action == ActionNone || action == ActionRedraw || action == ActionMessage ||
             action == ActionHelp || action > ActionUserLast);
    if (action == ActionEscape || Deselect()) return action;
  }
}

uint8_t MemoField::ProcessKey(uint16_t key, int col, int row) {
  if (Attached) {
    switch (key) {
      case KeyHome: CursorCol = 1; break;
      case KeyEnd: CursorCol = int(CurrentLine.size()) + 1; break;
      case KeyLeft: CursorLeft(); break;
      case KeyRight: CursorRight(); break;
      case KeyUp: LineUp(); break;
      case KeyDown: LineDown(); break;
      case KeyPgUp: PageUp(); break;
      case KeyPgDn: PageDown(); break;
      case KeyCtrlPgUp: FirstPage(); break;
      case KeyCtrlPgDn: LastPage(); break;
      case KeyLeftClick: Click(col, row); break;
      default:
        if (!Editable) break;
        if (key >= 32 && key <= 255)
          Kept(&MemoField::TypeChar, uint8_t(key));
        else if (key == KeyBackspace)
          Backspace();
        else if (key == KeyDel)
          DeleteAtCursor();
        else if (key == KeyEnter)
          Kept(&MemoField::BreakParagraph);
        else if (key == KeyIns)
          ToggleInsert();
    }
    // The caller's array holds every edit at once: a form left with Esc
    // does not deselect the memo, and the line under the cursor must not
    // be lost then.
    SetLine(CurrentLineNumber(), CurrentLine);
    ScrollNeeded = VisibleRows < LineCount;
    DrawBar(StateEdited);
    PlaceCursor();
  }
  return key == ExitKey ? ActionNext : ActionNone;
}

// ---- Moving the cursor -----------------------------------------------------

// Stores the line being left, makes `line` current with `topLine` on the
// first row, and redraws the rows when they scrolled.
void MemoField::GoTo(int line, int topLine) {
  SetLine(CurrentLineNumber(), CurrentLine);
  bool scrolled = topLine != TopLine;
  TopLine = topLine;
  CursorRow = line - topLine + 1;
  CurrentLine = GetLine(line);
  CursorCol = std::clamp(CursorCol, 1, int(CurrentLine.size()) + 1);
  if (scrolled) RedrawRows();
}

// Scrolls as little as it takes to bring `line` into the text area.
void MemoField::ShowLine(int line) {
  if (line < TopLine)
    TopLine = line;
  else if (line > TopLine + VisibleRows - 1)
    TopLine = line - VisibleRows + 1;
  CursorRow = line - TopLine + 1;
}

void MemoField::CursorLeft() {
  if (CursorCol > 1) {
    --CursorCol;
  } else if (CurrentLineNumber() > 1) {
    LineUp();
    CursorCol = int(CurrentLine.size()) + 1;
  }
}

void MemoField::CursorRight() {
  if (CursorCol <= int(CurrentLine.size())) {
    ++CursorCol;
  } else if (CurrentLineNumber() < LineCount) {
    LineDown();
    CursorCol = 1;
  }
}

void MemoField::LineUp() {
  int line = CurrentLineNumber();
  if (line <= 1) return;
  GoTo(line - 1, CursorRow == 1 ? TopLine - 1 : TopLine);
}

void MemoField::LineDown() {
  int line = CurrentLineNumber();
  if (line >= LineCount) return;
  GoTo(line + 1, CursorRow == VisibleRows ? TopLine + 1 : TopLine);
}

void MemoField::PageUp() {
  if (TopLine > 1) {
    int top = std::max(1, TopLine - VisibleRows);
    GoTo(top + CursorRow - 1, top);
  } else if (CursorRow != 1) {
    GoTo(TopLine, TopLine);
  }
}

void MemoField::PageDown() {
  int bottom = TopLine + VisibleRows - 1;
  if (bottom < LineCount)
    GoTo(TopLine + VisibleRows, TopLine + VisibleRows);
  else if (CurrentLineNumber() != LineCount)
    GoTo(std::min(bottom, LineCount), TopLine);
}

void MemoField::FirstPage() {
  GoTo(1, 1);
  CursorCol = 1;
}

void MemoField::LastPage() {
  if (TopLine + VisibleRows - 1 >= LineCount)
    PageDown();
  else
    GoTo(LineCount, LineCount - VisibleRows + 1);
}

void MemoField::Click(int col, int row) {
  if (row < InY1 || row > InY2 || col < InX1 || col > InX2) return;
  if (col == InX2) {
    // The right-most column is the scroll bar, or the dots that cover it.
    if (ScrollNeeded) BarClick(row);
    return;
  }
  // Rows under the last line put the cursor on the last line.
  int line = std::min(TopLine + row - InY1, LineCount);
  CursorCol = col - InX1 + 1;
  GoTo(line, TopLine);
}

void MemoField::BarClick(int row) {
  if (row == InY1) {
    LineUp();
  } else if (row == InY2) {
    LineDown();
  } else if (row == InY1 + 1) {
    FirstPage();
  } else if (row == InY2 - 1) {
    LastPage();
  } else {
    // Between the arrows and their neighbours: the proportional place.
    int track = std::max(1, InY2 - InY1 - 1);
    int line = std::clamp(int(int64_t(row - InY1) * LineCount / track), 1, LineCount);
    CursorCol = 1;
    if (LineCount > VisibleRows)
      GoTo(line, line);
    else
      GoTo(line, TopLine);
  }
}

// ---- Editing ---------------------------------------------------------------

void MemoField::Kept(void (MemoField::*edit)(uint8_t), uint8_t ch) {
  const std::string lines(reinterpret_cast<const char*>(Lines),
                          size_t(LineCount) * size_t(LineLength + 1));
  const int topLine = TopLine, cursorCol = CursorCol, cursorRow = CursorRow;
  const std::string currentLine = CurrentLine;
  refused_ = false;
  (this->*edit)(ch);
  if (!refused_) return;
  refused_ = false;
  std::memcpy(Lines, lines.data(), lines.size());
  TopLine = topLine;
  CursorCol = cursorCol;
  CursorRow = cursorRow;
  CurrentLine = currentLine;
  RedrawRows();
  Beep();
}

void MemoField::Refuse() { refused_ = true; }

void MemoField::TypeChar(uint8_t ch) {
  int line = CurrentLineNumber();
  if (line == Capacity && CursorCol > WrapWidth) return Refuse();
  size_t at = size_t(CursorCol - 1);
  if (InsertMode)
    CurrentLine.insert(at, 1, char(ch));
  else if (at >= CurrentLine.size())
    CurrentLine += char(ch);
  else
    CurrentLine[at] = char(ch);
  // A space that splits the line's first word may let its front join the
  // line above.
  bool firstSpace = ch == ' ' && CurrentLine.find(' ') == at;
  ++CursorCol;
  if (firstSpace && line > 1)
    Rewrap(line - 1);
  else if (int(CurrentLine.size()) <= WrapWidth)
    DrawRow(CursorRow, StateEdited);
  else
    Rewrap(InsertMode ? line : line - 1);
}

void MemoField::DeleteAtCursor() {
  int line = CurrentLineNumber();
  if (!CurrentLine.empty()) {
    if (CursorCol <= int(CurrentLine.size())) CurrentLine.erase(size_t(CursorCol - 1), 1);
    SetLine(line, CurrentLine);
    Rewrap(line - 1);
    return;
  }
  // An empty line ends a paragraph: removing it joins the next paragraph to
  // the one above.
  DeleteLine(line);
  CurrentLine = GetLine(line);
  RedrawRows();
  if (line > 1) {
    CursorLeft();
    Rewrap(CurrentLineNumber());
  }
}

void MemoField::Backspace() {
  if (CurrentLineNumber() == 1 && CursorCol == 1) return;
  CursorLeft();
  DeleteAtCursor();
}

void MemoField::BreakParagraph(uint8_t) {
  int line = CurrentLineNumber();
  // Two lines at least follow the break: the empty one and the text's.
  if (line >= Capacity - 1) return Refuse();
  std::string tail = CurrentLine.substr(size_t(CursorCol - 1));
  CurrentLine.resize(size_t(CursorCol - 1));
  SetLine(line, CurrentLine);
  bool paragraphEnds = GetLine(line + 1).empty();
  InsertLine(line + 1);
  // The cut-off end of a paragraph's last line becomes a paragraph of its
  // own; it keeps an empty line before the next paragraph so that the two
  // are not joined.
  if (paragraphEnds && !tail.empty() && line + 3 <= Capacity && !GetLine(line + 3).empty())
    InsertLine(line + 3);
  ShowLine(line + 2);
  CurrentLine = tail + GetLine(line + 2);
  CursorCol = 1;
  Rewrap(line + 2);
}

void MemoField::ToggleInsert() {
  InsertMode = !InsertMode;
  if (!InsertMode && !CurrentLine.empty() && CursorCol > int(CurrentLine.size())) CursorLeft();
  ShowInsertCursor(InsertMode);
}

// ---- Word wrap -------------------------------------------------------------
//
// A wrap walks down from a line, carrying the line being finished (a) and the
// one after it (b) as texts; each line is stored once it is finished, so a
// stored line never exceeds WrapWidth. The cursor is carried as a line and a
// column that follow the character they stand on.

MemoField::WrapState MemoField::BeginWrap() {
  WrapState w{CurrentLineNumber(), 0};
  // The current line may hold one character too many after typing; it stays
  // in CurrentLine until the walk has made it fit.
  if (int(CurrentLine.size()) <= WrapWidth)
    SetLine(w.cursorLine, CurrentLine);
  else
    w.pendingLine = w.cursorLine;
  return w;
}

std::string MemoField::FetchLine(int n, const WrapState& w) {
  return n == w.pendingLine ? CurrentLine : GetLine(n);
}

void MemoField::StoreLine(int n, std::string_view text, WrapState& w) {
  SetLine(n, text);
  if (n == w.pendingLine) w.pendingLine = 0;
}

void MemoField::RemoveLine(int n, WrapState& w) {
  DeleteLine(n);
  if (w.pendingLine == n)
    w.pendingLine = 0;
  else if (w.pendingLine > n)
    --w.pendingLine;
  if (w.cursorLine > n) --w.cursorLine;
}

void MemoField::AddLine(int n, WrapState& w) {
  InsertLine(n);
  if (w.pendingLine >= n) w.pendingLine = w.pendingLine < LineCount ? w.pendingLine + 1 : 0;
  if (w.cursorLine >= n) w.cursorLine = std::min(w.cursorLine + 1, LineCount);
}

// Moves `count` characters from the front of b to the end of a (line n).
void MemoField::MoveFront(std::string& a, std::string& b, int count, int n, WrapState& w) {
  int aLength = int(a.size());
  a.append(b, 0, size_t(count));
  b.erase(0, size_t(count));
  if (w.cursorLine != n + 1) return;
  if (CursorCol > count) {
    CursorCol -= count;
  } else {
    w.cursorLine = n;
    CursorCol += aLength;
  }
}

void MemoField::PushTail(std::string& a, std::string& b, int n, WrapState& w) {
  int p = 0;
  for (int i = std::min(int(a.size()) - 1, WrapWidth); i >= 1; --i) {
    if (a[size_t(i - 1)] == ' ') {
      p = i;
      break;
    }
  }
  if (p == 0) p = WrapWidth;  // one word longer than the line breaks at the width
  // The empty line that ends the paragraph stays after the pushed text.
  if (b.empty()) AddLine(n + 1, w);
  std::string tail = a.substr(size_t(p));
  a.resize(size_t(p));
  b.insert(0, tail);
  if (w.cursorLine == n + 1) {
    CursorCol += int(tail.size());
  } else if (w.cursorLine == n && CursorCol > p + 1) {
    w.cursorLine = n + 1;
    CursorCol -= p;
  }
}

void MemoField::PullUp(std::string& a, std::string& b, int n, WrapState& w) {
  for (;;) {
    int spaces = 0;
    while (spaces < int(b.size()) && b[size_t(spaces)] == ' ' &&
           int(a.size()) + spaces < WrapWidth)
      ++spaces;
    if (spaces > 0) MoveFront(a, b, spaces, n, w);
    if (!b.empty()) {
      size_t space = b.find(' ');
      int word = space == std::string::npos ? int(b.size()) : int(space) + 1;
      if (word > WrapWidth - int(a.size())) break;
      MoveFront(a, b, word, n, w);
    }
    if (b.empty()) {
      if (w.cursorLine == n + 1) {
        w.cursorLine = n;
        CursorCol = int(a.size()) + 1;
      }
      RemoveLine(n + 1, w);
      b = FetchLine(n + 1, w);
      // The empty line that ends the paragraph is never pulled up.
      if (b.empty()) break;
    }
  }
}

// One line of the walk: a (line n) is made to fit or filled from b, then
// stored. Answers whether b still belongs to the paragraph.
bool MemoField::WrapStep(int n, std::string& a, std::string& b, WrapState& w) {
  if (int(a.size()) > WrapWidth)
    PushTail(a, b, n, w);
  else if (!a.empty() && !b.empty())
    PullUp(a, b, n, w);
  StoreLine(n, a, w);
  return !b.empty();
}

void MemoField::Walk(int a, bool wholeText, WrapState& w) {
  std::string line = FetchLine(a, w);
  for (int n = a;; ++n) {
    if (n >= Capacity) {
      // Nothing follows the last line: what does not fit is cut.
      StoreLine(n, line, w);
      return;
    }
    std::string next = FetchLine(n + 1, w);
    if (!WrapStep(n, line, next, w) && !wholeText) return;
    line = std::move(next);
  }
}

void MemoField::EndWrap(WrapState& w, bool redraw) {
  if (w.pendingLine != 0) StoreLine(w.pendingLine, CurrentLine, w);
  int line = std::clamp(w.cursorLine, 1, LineCount);
  ShowLine(line);
  CurrentLine = GetLine(line);
  CursorCol = std::clamp(CursorCol, 1, int(CurrentLine.size()) + 1);
  if (redraw) RedrawRows();
}

void MemoField::Rewrap(int a) {
  if (!Attached) return;
  a = std::max(a, 1);
  if (a > Capacity) return;
  WrapState w = BeginWrap();
  Walk(a, false, w);
  EndWrap(w, true);
}

void MemoField::ReflowAll() {
  if (!Attached) return;
  WrapState w = BeginWrap();
  Walk(1, true, w);
  EndWrap(w, false);
}

}  // namespace formkit
