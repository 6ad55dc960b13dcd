/*
 * Provides the toolkit's shared character classes, mouse wrapper and keyboard reader as globals.
 * CharacterSet keeps 256-bit membership sets and case functions filled by Init. MouseDriver wraps
 * the console mouse calls, turning pixels into 1-based cells and answering "no mouse" values when
 * none is present. KeyboardInput::GetKey polls the mouse for clicks, or for pointer movement in
 * movement mode, and otherwise reads a key, turning either into one 16-bit code stored for
 * LastKey, LastCol and LastRow. Mouse.Init has to run before Keyboard.Init, which copies its
 * presence and button count, and CharSet.Init before any case conversion, since it sets the
 * function pointers.
 */
#include "formkit/keyboard.h"

#include "console/console.h"

namespace formkit {

CharacterSet CharSet;
MouseDriver Mouse;
KeyboardInput Keyboard;
uint32_t LastClickTime;

// ---- Character classes ---------------------------------------------------

namespace {

void AddRange(uint64_t (&set)[4], unsigned first, unsigned last) {
  // Character c is bit c % 64 of word c / 64: 'A' (65) is bit 1 of word 1.
  for (unsigned c = first; c <= last; ++c) set[c / 64] |= uint64_t(1) << (c % 64);
}

bool InSet(const uint64_t (&set)[4], unsigned ch) {
  // Codes of 256 and above are rejected before indexing, so they belong to no set.
  return ch < 256 && (set[ch / 64] >> (ch % 64) & 1u);
}

uint8_t UpCase(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? uint8_t(ch - 32) : ch; }
uint8_t LowCase(uint8_t ch) { return ch >= 'A' && ch <= 'Z' ? uint8_t(ch + 32) : ch; }

}  // namespace

void CharacterSet::Init() {
  *this = CharacterSet{};
  AddRange(UpperLetters, 'A', 'Z');
  AddRange(LowerLetters, 'a', 'z');
  for (unsigned c : {' ', ',', '.', ':', ';'}) AddRange(Separators, c, c);
  UpCaseProc = UpCase;
  LowCaseProc = LowCase;
}

bool CharacterSet::IsLower(unsigned ch) const { return InSet(LowerLetters, ch); }

bool CharacterSet::IsLetter(unsigned ch) const {
  return InSet(UpperLetters, ch) || InSet(LowerLetters, ch);
}

bool CharacterSet::IsSeparator(unsigned ch) const { return InSet(Separators, ch); }

uint8_t CharacterSet::UpperOf(uint8_t ch) const { return UpCaseProc(ch); }
uint8_t CharacterSet::LowerOf(uint8_t ch) const { return LowCaseProc(ch); }

// ---- Mouse ---------------------------------------------------------------

namespace {

// The driver counts in pixels, 8 to a cell.
int CellOf(int pixel) { return pixel / 8 + 1; }

}  // namespace

void MouseDriver::Init() {
  MouseReset_ reset = MouseReset();
  Present = reset.present ? 1 : 0;
  Buttons = Present ? uint8_t(reset.buttons) : 0;
  Visible = 0;
}

void MouseDriver::ShowPointer() {
  // Visible tracks the pointer, so repeated show or hide calls reach the driver only once.
  if (!Present || Visible) return;
  MouseShow();
  Visible = 1;
}

void MouseDriver::HidePointer() {
  if (!Present || !Visible) return;
  MouseHide();
  Visible = 0;
}

bool MouseDriver::PointerVisible() const { return Present && Visible; }

bool MouseDriver::PointerIn(int x1, int y1, int x2, int y2) const {
  // A hidden pointer is in no rectangle.
  if (!PointerVisible()) return false;
  int col, row;
  PointerPos(col, row);
  return col >= x1 && col <= x2 && row >= y1 && row <= y2;
}

void MouseDriver::PointerPos(int& col, int& row) const {
  bool left, right, middle;
  ButtonState(left, right, middle, col, row);
}

void MouseDriver::ButtonState(bool& left, bool& right, bool& middle, int& col,
                              int& row) const {
  left = right = middle = false;
  // Without a mouse the buttons read as up and the position as 1,1.
  col = row = 1;
  if (!Present) return;
  MouseState state = MouseStatus();
  left = state.buttons & 1;
  right = state.buttons & 2;
  middle = state.buttons & 4;
  col = CellOf(state.x);
  row = CellOf(state.y);
}

namespace {

int Counted(bool present, MouseCount count, int& col, int& row) {
  if (!present) {
    col = row = 1;
    return 0;
  }
  col = CellOf(count.x);
  row = CellOf(count.y);
  return count.count;
}

}  // namespace

int MouseDriver::ReleaseCount(int button, int& col, int& row) const {
  // The driver is asked only when a mouse is present.
  return Counted(Present, Present ? MouseReleases(button) : MouseCount{}, col, row);
}

int MouseDriver::PressCount(int button, int& col, int& row) const {
  return Counted(Present, Present ? MousePresses(button) : MouseCount{}, col, row);
}

void MouseDriver::MovePointer(int col, int row) {
  // Inverse of CellOf: column 40 becomes pixel 319, which CellOf maps back to 40.
  if (Present) MouseMoveTo(col * 8 - 1, row * 8 - 1);
}

// ---- Keyboard ------------------------------------------------------------

namespace {

constexpr int ClickWaitMs = 100, SlowClickWaitMs = 350;
constexpr double TicksPerSecond = 18.2;

void NoIdle() {}
void NoFilter(uint16_t&) {}

// The code of the buttons that `left`, `right`, `middle` name together;
// 0 when none does.
uint16_t ButtonCode(bool left, bool right, bool middle) {
  static constexpr uint16_t codes[8] = {0,
                                        KeyLeftClick,
                                        KeyRightClick,
                                        KeyLeftRightClick,
                                        KeyMiddleClick,
                                        KeyLeftMiddleClick,
                                        KeyRightMiddleClick,
                                        KeyAllButtonsClick};
  // The button flags form the index: left with middle is 1 | 4 = 5, the left-and-middle click.
  return codes[(left ? 1 : 0) | (right ? 2 : 0) | (middle ? 4 : 0)];
}

// Reads and drops every press and release counted so far.
void DropCounts() {
  int col, row;
  for (int b = 0; b < 3; ++b) {
    // Each query resets its count, so clicks already handled are not reported again.
    Mouse.PressCount(b, col, row);
    Mouse.ReleaseCount(b, col, row);
  }
}

// A click (a middle one unless left or right is down): waits for a second
// one when the last click is long past, and tells single, combined and
// double clicks apart by the releases counted.
uint16_t ClickCode(bool left, bool right) {
  KeyboardInput& kb = Keyboard;
  int wait = kb.SlowDoubleClick ? SlowClickWaitMs : ClickWaitMs;
  uint32_t now = TickCount();
  // Ticks come at 18.2 per second; the unsigned subtraction still gives the right difference if
  // the tick counter wraps. 20 ticks is about 1099 ms.
  double elapsedMs = double(now - LastClickTime) / TicksPerSecond * 1000.0;
  uint16_t code = 0;
  // Only a click that comes more than wait + 200 ms after the last one waits for a possible second
  // click; a quicker one pauses 20 ms and is reported as a single click.
  if (elapsedMs > wait + 200) {
    PauseMs(unsigned(wait));
    int col, row;
    int l = Mouse.ReleaseCount(0, col, row);
    int r = Mouse.ReleaseCount(1, col, row);
    int m = Mouse.Buttons > 2 ? Mouse.ReleaseCount(2, col, row) : 0;
    code = ButtonCode(l > 0, r > 0, m > 0);
    // Two left releases during the wait make a double click, ahead of any combination found above.
    if (l >= 2)
      code = KeyLeftDouble;
    else if (r > 1)
      code = KeyRightDouble;
    else if (m > 1)
      code = KeyMiddleDouble;
  } else {
    PauseMs(20);
  }
  LastClickTime = TickCount();
  // When no release was seen, the button still held decides: left first, then right, else middle.
  if (code == 0) code = left ? KeyLeftClick : right ? KeyRightClick : KeyMiddleClick;
  return code;
}

// Movement mode: the pointer's distance from the centre as a key.
uint16_t MovementCode(int col, int row) {
  const KeyboardInput& kb = Keyboard;
  // The pointer is measured from the centre (40, 13); vertical distance wins over horizontal. With
  // VSensitivity 1, row 15 is down, row 14 is nothing.
  if (row - 13 > kb.VSensitivity) return KeyMouseDown;
  if (13 - row > kb.VSensitivity) return KeyMouseUp;
  if (col - 40 > kb.HSensitivity) return KeyMouseRight;
  if (40 - col > kb.HSensitivity) return KeyMouseLeft;
  return 0;
}

uint16_t ReadKey() {
  uint8_t ch = ReadKeyCode();
  // A zero code announces an extended key, whose scan code is read next.
  if (ch != 0) return ch;
  uint16_t code = ExtendedKeyCode(ReadKeyCode());
  if (code >= KeyHome && code <= KeyDel) {
    uint8_t shift = ShiftState();
    // Alt is tested before Shift and Ctrl: Shift+Home becomes 327 + 100 = 427.
    if (shift & ShiftAlt)
      code += AltPadOffset;
    else if (shift & (ShiftLeft | ShiftRight))
      code += ShiftPadOffset;
    else if (shift & ShiftCtrl)
      code += CtrlPadOffset;
  }
  return code;
}

}  // namespace

void KeyboardInput::Init() {
  // Clicks are reported by default whenever a mouse is present.
  MouseMode = Mouse.Present ? 2 : 0;
  LastKey = 0;
  LastCol = LastRow = 1;
  KeyClick = 0;
  HSensitivity = VSensitivity = 1;
  SlowDoubleClick = 0;
  IdleProc = NoIdle;
  FilterProc = NoFilter;
  MouseButtons = Mouse.Buttons;
  // A second before start, so that the first click waits for a double click.
  LastClickTime = TickCount() - uint32_t(TicksPerSecond);
}

void KeyboardInput::GetKey() {
  // In movement mode the pointer is recentred before each read, so movement is measured from the
  // centre.
  if (MouseMode == 1) Mouse.MovePointer(40, 13);
  uint16_t code = 0;
  int col = 1, row = 1;
  // The default idle procedure counts as none, so it neither runs nor makes the loop poll.
  bool idle = IdleProc != nullptr && IdleProc != NoIdle;
  for (;;) {
    if (idle) IdleProc();
    if (MouseMode != 0) {
      bool left, right, middle;
      Mouse.ButtonState(left, right, middle, col, row);
      // A click that went down and up since the last look counts as well,
      // so a quick one is not lost between two reports.
      int pressCol, pressRow;
      if (!left && Mouse.PressCount(0, pressCol, pressRow) > 0) left = true;
      if (!right && Mouse.PressCount(1, pressCol, pressRow) > 0) right = true;
      if (!middle && Mouse.PressCount(2, pressCol, pressRow) > 0) middle = true;
      // A click produces its code now; pointer movement is looked at only when no click was found.
      if (left || right || middle) code = ClickCode(left, right);
      DropCounts();
      if (code == 0 && MouseMode == 1) code = MovementCode(col, row);
    }
    // A waiting key ends the loop but is read only after it, and only if the mouse gave no code.
    if (code != 0 || KeyWaiting()) break;
    if (MouseMode == 0 && !idle) break;  // the key read waits
    if (idle)
      PauseMs(10);  // an idle procedure wants to run now and then
    else
      WaitForInputEvent();
  }
  if (code == 0) code = ReadKey();
  // The filter may change the code before it becomes LastKey.
  if (FilterProc) FilterProc(code);
  LastKey = code;
  // The mouse position is recorded for keys as well; without mouse polling it stays 1,1.
  LastCol = uint8_t(col);
  LastRow = uint8_t(row);
  if (KeyClick) {
    Tone(50);
    PauseMs(5);
    Silence();
  }
}

void GetKey() { Keyboard.GetKey(); }
uint16_t LastKey() { return Keyboard.LastKey; }
uint8_t LastCol() { return Keyboard.LastCol; }
uint8_t LastRow() { return Keyboard.LastRow; }
bool KeyWaiting() { return ::KeyWaiting(); }

void Beep() {
  Tone(2000);
  PauseMs(100);
  Silence();
}

void StartBeep() { Silence(); }

}  // namespace formkit
