// The toolkit's keyboard, mouse, beep and character classes: every key and
// click that reaches a form arrives here as one 16-bit key code.
#pragma once

#include <cstdint>

#include "console/scan_codes.h"

namespace formkit {

// Key codes: characters are their code page 437 code (1-255); extended keys
// are 256 + scan code; the cursor pad (327-339) is shifted by the modifiers.
constexpr uint16_t ExtendedKeyCode(uint8_t scanCode) { return uint16_t(256 + scanCode); }

constexpr uint16_t KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEsc = 27;
// 271, 288, 324
constexpr uint16_t KeyShiftTab = ExtendedKeyCode(console::scan::Tab),
                   KeyAltD = ExtendedKeyCode(console::scan::D),
                   KeyF10 = ExtendedKeyCode(console::scan::F10);
// 327, 328, 329, 331, 333, 335, 336, 337, 338, 339
constexpr uint16_t KeyHome = ExtendedKeyCode(console::scan::Home),
                   KeyUp = ExtendedKeyCode(console::scan::Up),
                   KeyPgUp = ExtendedKeyCode(console::scan::PgUp),
                   KeyLeft = ExtendedKeyCode(console::scan::Left),
                   KeyRight = ExtendedKeyCode(console::scan::Right),
                   KeyEnd = ExtendedKeyCode(console::scan::End),
                   KeyDown = ExtendedKeyCode(console::scan::Down),
                   KeyPgDn = ExtendedKeyCode(console::scan::PgDn),
                   KeyIns = ExtendedKeyCode(console::scan::Ins),
                   KeyDel = ExtendedKeyCode(console::scan::Del);
// 371, 372, 374, 388
constexpr uint16_t KeyCtrlLeft = ExtendedKeyCode(console::scan::CtrlLeft),
                   KeyCtrlRight = ExtendedKeyCode(console::scan::CtrlRight),
                   KeyCtrlPgDn = ExtendedKeyCode(console::scan::CtrlPgDn),
                   KeyCtrlPgUp = ExtendedKeyCode(console::scan::CtrlPgUp);
// Added to 327-339 when a modifier is held (tested in this order).
constexpr uint16_t AltPadOffset = 80, ShiftPadOffset = 100, CtrlPadOffset = 120;
// Mouse events.
constexpr uint16_t KeyLeftClick = 513, KeyRightClick = 514, KeyMiddleClick = 515,
                   KeyLeftRightClick = 516, KeyLeftMiddleClick = 517,
                   KeyRightMiddleClick = 518, KeyAllButtonsClick = 519,
                   KeyLeftDouble = 523, KeyRightDouble = 524, KeyMiddleDouble = 525;
constexpr uint16_t KeyMouseDown = 584, KeyMouseUp = 592, KeyMouseRight = 589,
                   KeyMouseLeft = 587;

// Character classes. Only the 7-bit letters count: accented letters are
// neither letters nor changed by the case conversions.
struct CharacterSet {
  // 256-bit sets.
  uint64_t UpperLetters[4];
  uint64_t LowerLetters[4];
  uint64_t Separators[4];  // space , . : ;
  uint8_t (*UpCaseProc)(uint8_t ch);
  uint8_t (*LowCaseProc)(uint8_t ch);

  void Init();
  bool IsLower(unsigned ch) const;
  bool IsLetter(unsigned ch) const;
  bool IsSeparator(unsigned ch) const;
  uint8_t UpperOf(uint8_t ch) const;
  uint8_t LowerOf(uint8_t ch) const;
};
extern CharacterSet CharSet;

// The mouse driver as the toolkit sees it: cells, 1-based.
struct MouseDriver {
  uint8_t Present;
  uint8_t Buttons;
  uint8_t Visible;  // pointer currently shown

  void Init();  // resets the driver; the pointer starts hidden
  void ShowPointer();
  void HidePointer();
  bool PointerVisible() const;
  bool PointerIn(int x1, int y1, int x2, int y2) const;
  void PointerPos(int& col, int& row) const;
  // Button flags and position; all 0 and 1,1 without a mouse.
  void ButtonState(bool& left, bool& right, bool& middle, int& col, int& row) const;
  // Presses or releases of `button` (0 left, 1 right, 2 middle) since the
  // last such query, and where the last one happened.
  int ReleaseCount(int button, int& col, int& row) const;
  int PressCount(int button, int& col, int& row) const;
  void MovePointer(int col, int row);
};
extern MouseDriver Mouse;

struct KeyboardInput {
  uint8_t MouseMode;  // 0 none, 1 movement as keys, 2 pointer with clicks
  uint16_t LastKey;
  uint8_t LastCol, LastRow;
  uint8_t KeyClick;
  uint8_t HSensitivity, VSensitivity;
  uint8_t SlowDoubleClick;
  void (*IdleProc)();
  void (*FilterProc)(uint16_t& code);
  uint8_t MouseButtons;

  void Init();  // after Mouse
  void GetKey();
};
extern KeyboardInput Keyboard;
// Tick count of the last click, shared by all keyboards.
extern uint32_t LastClickTime;

// Waits for the next key or click and records it in Keyboard.
void GetKey();
uint16_t LastKey();
uint8_t LastCol();
uint8_t LastRow();
bool KeyWaiting();

// A refused keystroke: 2000 Hz for 100 ms.
void Beep();
void StartBeep();

}  // namespace formkit
