#include "formkit/screen_writer.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "formkit/keyboard.h"
#include "formkit/string_helpers.h"

namespace formkit {

DisplayInfo Display;
ScrollBarChars ScrollChars;
Screen MainScreen;

// ---- Display -------------------------------------------------------------

namespace {

// Active display codes of the display-combination query, as adapter kinds.
uint8_t KindOfDisplayCode(uint8_t code) {
  switch (code) {
    case 0: return NoDisplay;
    case 1: return Mda;
    case 4: return EgaColour;
    case 5: return EgaMono;
    case 7: return VgaMono;
    case 8: return VgaColour;
    case 10:
    case 12: return McgaColour;
    case 11: return McgaMono;
    default: return Cga;
  }
}

// The console is a VGA with a colour monitor when it offers the
// display-combination query at all; without it there is no EGA either, and
// the colour text mode it starts in makes it a CGA.
uint8_t DetectAdapter() {
  constexpr uint8_t VgaColourCode = 8;
  if (HasVga()) return KindOfDisplayCode(VgaColourCode);
  return ReadVideoMode() == 7 ? Mda : Cga;
}

}  // namespace

void DisplayInfo::Init() {
  Columns = 80;
  Rows = 25;  // the console's window always ends at row 25
  VideoSegment = ReadVideoMode() == 7 ? 0xB000 : 0xB800;
  Kind = DetectAdapter();
  ForceMono = 0;
}

bool IsColourDisplay() {
  if (Display.ForceMono) return false;
  switch (Display.Kind) {
    case Mda:
    case McgaMono:
    case EgaMono:
    case VgaMono: return false;
    default: return ReadVideoMode() != 2;
  }
}

// ---- ScreenWriter --------------------------------------------------------

void ScreenWriter::Init(uint8_t* buffer, int columns, int rows) {
  Buffer = buffer;
  Columns = uint8_t(columns);
  Rows = uint8_t(rows);
}

namespace {

// Where `count` cells from (col, row) lie when written through `writer`: the
// window makes them relative and clips them. False when nothing is written.
bool Place(const ScreenWriter& w, int& col, int& row, int& count) {
  if (w.WindowActive) {
    int keep = w.WinX2 - w.WinX1 - col + 2;
    col += w.WinX1 - 1;
    row += w.WinY1 - 1;
    if (row > w.WinY2) return false;
    count = std::min(count, keep);
  }
  return count > 0;
}

// The byte offset of a cell, or -1 outside the buffer.
int Offset(const ScreenWriter& w, int col, int row) {
  int cell = (row - 1) * w.Columns + (col - 1);
  return cell >= 0 && cell < w.Columns * w.Rows ? cell * 2 : -1;
}

// Hides a shown pointer that lies on `count` cells from (col, row) until
// the write is done.
class PointerOut {
 public:
  PointerOut(int col, int row, int count)
      : hidden_(Mouse.PointerIn(col, row, col + count, row)) {
    if (hidden_) Mouse.HidePointer();
  }
  PointerOut() : hidden_(Mouse.PointerVisible()) {
    if (hidden_) Mouse.HidePointer();
  }
  ~PointerOut() {
    if (hidden_) Mouse.ShowPointer();
  }
  PointerOut(const PointerOut&) = delete;
  PointerOut& operator=(const PointerOut&) = delete;

 private:
  bool hidden_;
};

// Characters into cells; the attribute too when `withAttr`.
void PutText(ScreenWriter& w, int col, int row, std::string_view text, bool withAttr,
             uint8_t attr) {
  int count = int(text.size());
  if (!Place(w, col, row, count)) return;
  PointerOut pointer(col, row, count);
  // The cells run on from line to line; only those inside the buffer are
  // written. Forms redraw whole rows at every key: one bounds check a row.
  const int first = (row - 1) * w.Columns + (col - 1);
  const int from = std::max(0, -first);
  const int to = std::min(count, w.Columns * w.Rows - first);
  if (from >= to) return;
  uint8_t* cell = w.Buffer + 2 * (first + from);
  for (int i = from; i < to; ++i, cell += 2) {
    cell[0] = uint8_t(text[size_t(i)]);
    if (withAttr) cell[1] = attr;
  }
}

}  // namespace

void ScreenWriter::WriteAt(int col, int row, uint8_t attr, std::string_view text) {
  PutText(*this, col, row, text, true, attr);
}

void ScreenWriter::WritePlain(int col, int row, std::string_view text) {
  PutText(*this, col, row, text, false, 0);
}

void ScreenWriter::WriteText(std::string_view text) { ConsoleWrite(text); }

void ScreenWriter::WriteLine(std::string_view text) { ConsoleWriteLine(text); }

void ScreenWriter::MoveHardwareCursor(int col, int row) { MoveCursor(col, row); }

int ScreenWriter::HardwareCursorCol() { return ReadCursorColumn(); }

int ScreenWriter::HardwareCursorRow() { return ReadCursorRow(); }

// The console has no output window of its own; its text always scrolls the
// whole screen, which is all the toolkit's console output needs.
void ScreenWriter::SetWindow(int x1, int y1, int x2, int y2) {
  WinX1 = uint8_t(x1);
  WinY1 = uint8_t(y1);
  WinX2 = uint8_t(x2);
  WinY2 = uint8_t(y2);
  WindowActive = 1;
}

void ScreenWriter::ResetWindow() {
  WinX1 = WinY1 = 1;
  WinX2 = Display.Columns;
  WinY2 = Display.Rows;
  WindowActive = 0;
}

void ScreenWriter::FillAttr(int col, int row, uint8_t attr, int count) {
  if (!Place(*this, col, row, count)) return;
  PointerOut pointer;
  for (int i = 0; i < count; ++i) {
    int at = Offset(*this, col + i, row);
    if (at >= 0) Buffer[at + 1] = attr;
  }
}

void ScreenWriter::CopyFromBuffer(const uint8_t* source, uint8_t* target, int count) {
  if (count > 0) std::memmove(target, source, size_t(count) * 2);
}

void ScreenWriter::CopyToBuffer(const uint8_t* source, uint8_t* target, int count) {
  CopyFromBuffer(source, target, count);
}

void ScreenWriter::ClearWindow(uint8_t attr, char ch) {
  PointerOut pointer;
  for (int row = WinY1; row <= WinY2; ++row)
    for (int col = WinX1; col <= WinX2; ++col) {
      int at = Offset(*this, col, row);
      if (at < 0) continue;
      Buffer[at] = uint8_t(ch);
      Buffer[at + 1] = attr;
    }
}

// ---- Screen --------------------------------------------------------------

void ScrollBarChars::Init() {
  Up = 24;
  Down = 25;
  Left = 27;
  Right = 26;
  Elevator = 8;
  Background = 176;
}

void Screen::InitScreen(int width, int height, uint8_t attr) {
  Done();
  Writer = &ownWriter_;
  HighlightMark = '~';
  if (width == 0 && height == 0) {
    // The visible page; the console runs under no multitasker, so there is
    // no shadow buffer to write to instead.
    Width = Display.Columns;
    Height = Display.Rows;
    IsRealScreen = 1;
    Visible = 1;
    Buffer = VideoPages();
    Writer->Init(Buffer, Width, Height);
    CursorCol = uint8_t(Writer->HardwareCursorCol());
    CursorRow = uint8_t(Writer->HardwareCursorRow());
    uint16_t lines = ReadCursorLines();
    CursorTop = uint8_t(lines >> 8 & 0x0F);
    CursorBottom = uint8_t(lines & 0x0F);
    Writer->ResetWindow();
    return;
  }
  size_t bytes = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 2;
  if (LargestFreeBlock() < bytes) ScreenFatal(1);
  ownBuffer_ = std::make_unique<uint8_t[]>(bytes);
  Width = uint8_t(width);
  Height = uint8_t(height);
  IsRealScreen = 0;
  Visible = 0;
  Buffer = ownBuffer_.get();
  Writer->Init(Buffer, width, height);
  Writer->SetWindow(1, 1, width, height);
  ClearScreen(attr, ' ');
  MoveTo(1, 1);
  CursorNormal();
}

void Screen::Done() {
  ownBuffer_.reset();
  if (!IsRealScreen) Buffer = nullptr;
}

void Screen::WriteAt(int col, int row, uint8_t attr, std::string_view text) {
  if (attr == 0)
    Writer->WritePlain(col, row, text);
  else
    Writer->WriteAt(col, row, attr, text);
}

void Screen::WritePlain(int col, int row, std::string_view text) {
  Writer->WritePlain(col, row, text);
}

void Screen::WriteHighlighted(int col, int row, uint8_t attrHigh, uint8_t attrNormal,
                              std::string_view text) {
  uint8_t attr = attrNormal;
  for (;;) {
    size_t mark = text.find(HighlightMark);
    std::string_view piece = text.substr(0, mark);
    WriteAt(col, row, attr, piece);
    if (mark == std::string_view::npos) return;
    col += int(piece.size());
    text.remove_prefix(mark + 1);
    attr = attr == attrNormal ? attrHigh : attrNormal;
  }
}

void Screen::WriteCentred(int left, int right, int row, uint8_t attr, std::string_view text) {
  int span = right - left + 1;
  int length = int(text.size());
  WriteAt(length < span ? left + (span - length) / 2 : left, row, attr, text);
}

void Screen::WriteRight(int right, int row, uint8_t attr, std::string_view text) {
  int start = right - int(text.size()) + 1;
  WriteAt(start > 0 ? start : 1, row, attr, text);
}

void Screen::WriteDown(int col, int row, uint8_t attr, std::string_view text) {
  int count = std::min(int(text.size()), Display.Rows - row + 1);
  for (int i = 0; i < count; ++i) WriteAt(col, row + i, attr, text.substr(size_t(i), 1));
}

void Screen::FillAttr(int x1, int y1, int x2, int y2, uint8_t attr) {
  for (int row = y1; row <= y2; ++row) Writer->FillAttr(x1, row, attr, x2 - x1 + 1);
}

void Screen::FillBox(int x1, int y1, int x2, int y2, uint8_t attr, char ch) {
  FillAttr(x1, y1, x2, y2, attr);
  std::string line = Replicate(x2 - x1 + 1, ch);
  for (int row = y1; row <= y2; ++row) WritePlain(x1, row, line);
}

void Screen::ClearScreen(uint8_t attr, char ch) { FillBox(1, 1, Width, Height, attr, ch); }

namespace {

// The ten frame characters of a style: corners, lines and junctions in the
// order top-left, top, top-right, left, right T, bottom-right, bottom-left,
// left T, right, bottom.
std::string FrameChars(uint8_t style) {
  static constexpr uint8_t styles[6][10] = {
      {32, 32, 32, 32, 32, 32, 32, 32, 32, 32},
      {218, 196, 191, 179, 180, 217, 192, 195, 179, 196},
      {201, 205, 187, 186, 185, 188, 200, 204, 186, 205},
      {214, 196, 183, 186, 182, 189, 211, 199, 186, 196},
      {213, 205, 184, 179, 181, 190, 212, 198, 179, 205},
      {218, 196, 183, 179, 181, 188, 212, 198, 186, 205}};
  if (style > 5) return std::string(10, char(style));
  return std::string(reinterpret_cast<const char*>(styles[style]), 10);
}

bool OneOf(std::string_view codes, char c) { return codes.find(c) != std::string_view::npos; }

}  // namespace

void Screen::DrawBox(int x1, int y1, int x2, int y2, int leftReserve, int rightReserve,
                     uint8_t frameAttr, uint8_t titleAttr, uint8_t fillAttr, uint8_t style,
                     bool fill, std::string_view title) {
  int inner = x2 - x1 - 1;
  if (style == BarBoxStyle) {
    FillBox(x1, y1, x2, y2, fillAttr, ' ');
    WriteAt(x1, y1, frameAttr, Replicate(inner + 2, char(223)));
    WriteAt(x1, y1 + 2, frameAttr, Replicate(inner + 2, '_'));
    WriteCentred(x1, x2, y1 + 1, titleAttr, title);
    return;
  }
  const std::string c = FrameChars(style);
  auto ch = [&](int n) { return c[size_t(n - 1)]; };
  WriteAt(x1, y1, frameAttr, ch(1) + Replicate(inner, ch(2)) + ch(3));
  for (int row = y1 + 1; row < y2; ++row) {
    WriteAt(x1, row, frameAttr, std::string(1, ch(4)));
    WriteAt(x2, row, frameAttr, std::string(1, ch(9)));
  }
  if (fill) FillBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fillAttr, ' ');
  WriteAt(x1, y2, frameAttr, ch(7) + Replicate(inner, ch(10)) + ch(6));

  // The title's codes: where on its line, then which line.
  std::string text(title);
  if (text.empty()) return;
  const std::string_view places = TitleCodes.substr(0, 3), lines = TitleCodes.substr(3);
  if (text.size() >= 2 && OneOf(places, text[1]) && OneOf(lines, text[0]))
    std::swap(text[0], text[1]);
  char place = text[0];
  if (OneOf(places, place)) text.erase(0, 1);
  char line = text.empty() ? ' ' : text[0];
  if (OneOf(lines, line)) text.erase(0, 1);
  enum { Top, Separated, Bottom } where = Top;
  if (line == '|' && y2 - y1 > 1)
    where = Separated;
  else if (line == '_')
    where = Bottom;

  int room = where == Separated ? inner : inner - 2;
  if (where == Top) room -= leftReserve + rightReserve;
  text = room > 0 ? text.substr(0, size_t(room)) : std::string();
  if (text.empty()) return;

  int left = x1 + 1, right = x2 - 1, centreLeft = x1, centreRight = x2, row = y2;
  if (where == Top) {
    left = centreLeft = x1 + 1 + leftReserve;
    right = centreRight = x2 - rightReserve - 1;
    row = y1;
  } else if (where == Separated) {
    WriteAt(x1, y1 + 2, frameAttr, ch(8) + Replicate(inner, ch(2)) + ch(5));
    row = y1 + 1;
  }
  if (place == '<')
    WriteAt(left, row, titleAttr, text);
  else if (place == '>')
    WriteRight(right, row, titleAttr, text);
  else
    WriteCentred(centreLeft, centreRight, row, titleAttr, text);
}

void Screen::DrawFrame(int x1, int y1, int x2, int y2, uint8_t attr, uint8_t style) {
  DrawBox(x1, y1, x2, y2, 0, 0, attr, attr, attr, style, false, "");
}

void Screen::DrawScrollBar(int col, int topRow, int bottomRow, uint8_t attr, int32_t position,
                           int32_t total) {
  WriteAt(col, topRow, attr, std::string(1, char(ScrollChars.Up)));
  for (int row = topRow + 1; row < bottomRow; ++row)
    WriteAt(col, row, attr, std::string(1, char(ScrollChars.Background)));
  WriteAt(col, bottomRow, attr, std::string(1, char(ScrollChars.Down)));
  int rows = bottomRow - topRow - 1;
  if (position < 1 || position > total || rows <= 0) return;
  int64_t t = int64_t(position) * rows / total;
  if (position == total) t = rows - 1;
  if (t < 0 || position == 1) t = 0;
  WriteAt(col, topRow + 1 + int(t), attr, std::string(1, char(ScrollChars.Elevator)));
}

void Screen::MoveTo(int col, int row) {
  if (Visible) {
    Writer->MoveHardwareCursor(col, row);
  } else {
    CursorCol = uint8_t(col);
    CursorRow = uint8_t(row);
  }
}

void Screen::SetCursorShape(uint8_t top, uint8_t bottom) {
  if (Visible) {
    if (top == 0 && bottom == 0)
      SetCursorLines(0x20, 0);  // CX = 2000h hides it
    else
      SetCursorLines(top, bottom);
  }
  CursorTop = top;
  CursorBottom = bottom;
}

void Screen::CursorInsert() {
  int h = CharHeight();
  SetCursorShape(uint8_t(h / 2), uint8_t(h - 1));
}

void Screen::CursorNormal() {
  int h = CharHeight();
  SetCursorShape(uint8_t(h - 3), uint8_t(h - 2));
}

void Screen::CursorHide() { SetCursorShape(0, 0); }

int Screen::CharHeight() const {
  if (Display.Kind == Mda) return 14;
  if (!Visible) return 8;
  if (Display.Kind == Cga || Display.Kind == EgaColour) return 8;
  return ReadCharacterHeight();
}

bool Screen::IsColourDisplay() const { return formkit::IsColourDisplay(); }
uint8_t Screen::Columns() const { return Display.Columns; }
uint8_t Screen::Rows() const { return Display.Rows; }
uint8_t Screen::Kind() const { return Display.Kind; }

// ---- Fatal errors --------------------------------------------------------

void ScreenFatal(int code) {
  const char* message = "Unknown Error";
  switch (code) {
    case 1: message = "Not enough memory to initialize screen"; break;
    case 2: message = "Cannot write to inactive screen"; break;
    case 3: message = "Not enough memory for screen move/copy"; break;
  }
  // Back to plain text first: console output after a mode set on an
  // untouched display is what reaches the normal screen once the program
  // has ended, so the report stays readable in the shell.
  SetTextMode();
  ConsoleWriteLine(std::string("formkit error: ") + message);
  // A program that cannot go on must not report success.
  EndProgram(1);
}

}  // namespace formkit
