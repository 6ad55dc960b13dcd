// The toolkit's only way onto the text screen: the display description, the
// screen with its writer (window and clipping), boxes, scroll bars and the
// text cursor. Coordinates are 1-based (column, row).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace formkit {

enum AdapterKind : uint8_t {
  NoDisplay = 0, Mda = 1, Cga = 2, McgaMono = 3, McgaColour = 4,
  EgaMono = 5, EgaColour = 6, VgaMono = 7, VgaColour = 8
};

struct DisplayInfo {
  uint8_t Columns;
  uint8_t Rows;
  uint16_t VideoSegment;
  uint8_t Kind;
  uint8_t ForceMono;

  void Init();  // asks the video services
};
extern DisplayInfo Display;

bool IsColourDisplay();

class ScreenWriter {
 public:
  uint8_t Columns = 80;
  uint8_t Rows = 25;  // cells outside Columns x Rows are never written
  uint8_t* Buffer = nullptr;
  uint8_t WinX1 = 1, WinY1 = 1, WinX2 = 80, WinY2 = 25;
  uint8_t WindowActive = 0;

  void Init(uint8_t* buffer, int columns, int rows = 25);

  virtual void WriteAt(int col, int row, uint8_t attr, std::string_view text);
  virtual void WritePlain(int col, int row, std::string_view text);
  virtual void WriteText(std::string_view text);
  virtual void WriteLine(std::string_view text);
  virtual void MoveHardwareCursor(int col, int row);
  virtual int HardwareCursorCol();
  virtual int HardwareCursorRow();
  virtual void SetWindow(int x1, int y1, int x2, int y2);
  virtual void ResetWindow();
  virtual void FillAttr(int col, int row, uint8_t attr, int count);
  virtual void CopyFromBuffer(const uint8_t* source, uint8_t* target, int count);
  virtual void CopyToBuffer(const uint8_t* source, uint8_t* target, int count);
  virtual void ClearWindow(uint8_t attr, char ch);
  virtual ~ScreenWriter() = default;  // Done
};

struct ScrollBarChars {
  uint8_t Up, Down, Left, Right, Elevator, Background;
  void Init();  // 24 25 27 26 8 176
};
extern ScrollBarChars ScrollChars;

// Frame styles: 0 spaces, 1 single, 2 double, 3 double sides, 4 double
// lines, 5 single top-left with double bottom-right, 6 bar box, 7-255 the
// style code as every character.
constexpr uint8_t BarBoxStyle = 6;
// "<+>" horizontal place, "^|_" line of a box title.
constexpr std::string_view TitleCodes = "<+>^|_";

struct Screen {
  uint8_t Width = 0, Height = 0;
  uint8_t* Buffer = nullptr;
  uint8_t CursorCol = 1, CursorRow = 1;
  uint8_t CursorTop = 0, CursorBottom = 0;
  ScreenWriter* Writer = nullptr;
  char HighlightMark = '~';
  uint8_t IsRealScreen = 0;
  uint8_t Visible = 0;

  // 0,0 binds the visible page; any other size makes an off-screen buffer.
  void InitScreen(int width, int height, uint8_t attr);
  void Done();  // frees an off-screen buffer

  void WriteAt(int col, int row, uint8_t attr, std::string_view text);  // attr 0: plain
  void WritePlain(int col, int row, std::string_view text);
  void WriteHighlighted(int col, int row, uint8_t attrHigh, uint8_t attrNormal,
                        std::string_view text);
  void WriteCentred(int left, int right, int row, uint8_t attr, std::string_view text);
  void WriteRight(int right, int row, uint8_t attr, std::string_view text);
  void WriteDown(int col, int row, uint8_t attr, std::string_view text);
  void FillAttr(int x1, int y1, int x2, int y2, uint8_t attr);
  void FillBox(int x1, int y1, int x2, int y2, uint8_t attr, char ch);
  void ClearScreen(uint8_t attr, char ch);
  void DrawBox(int x1, int y1, int x2, int y2, int leftReserve, int rightReserve,
               uint8_t frameAttr, uint8_t titleAttr, uint8_t fillAttr, uint8_t style,
               bool fill, std::string_view title);
  void DrawFrame(int x1, int y1, int x2, int y2, uint8_t attr, uint8_t style);
  void DrawScrollBar(int col, int topRow, int bottomRow, uint8_t attr, int32_t position,
                     int32_t total);

  void MoveTo(int col, int row);
  void SetCursorShape(uint8_t top, uint8_t bottom);
  void CursorInsert();
  void CursorNormal();
  void CursorHide();
  int CharHeight() const;

  bool IsColourDisplay() const;
  uint8_t Columns() const;
  uint8_t Rows() const;
  uint8_t Kind() const;

 private:
  ScreenWriter ownWriter_;
  std::unique_ptr<uint8_t[]> ownBuffer_;
};
extern Screen MainScreen;

// "formkit error: " and the message of `code` on standard output; exit 1.
[[noreturn]] void ScreenFatal(int code);

}  // namespace formkit
