// The console: a PC with a VGA in 80x25 colour text mode, a BIOS keyboard, a
// mouse driver, a timer and a speaker, as both programs see it. Programs talk
// only to these operations; a presenter (terminal, headless, pixels) shows the
// model and feeds it input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// ---- Text display -------------------------------------------------------

constexpr int VideoMemorySize = 32768;  // eight 4000-byte pages fit
constexpr int PageBytes = 4000;

// Text video memory; page 0 (bytes 0-3999) is the screen buffer.
uint8_t* VideoPages();

// Colour text mode 3: blank page 0, standard glyphs, 9-dot cells, 80-cell
// rows, no split, no panning, blink, default palette, cursor at (1, 1).
void SetTextMode();

// Attribute of console text output.
extern uint8_t CurrentAttr;

// Teletype output at the cursor in CurrentAttr: this is standard output.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view text = {});

void MoveCursor(int column, int row);
int ReadCursorColumn();
int ReadCursorRow();

// Cursor shape as first and last pixel line of the cell; top bit 5 (0x20)
// hides the cursor.
void SetCursorLines(uint8_t top, uint8_t bottom);
uint16_t ReadCursorLines();  // top << 8 | bottom

bool HasVga();
uint8_t ReadVideoMode();       // 3 in colour text mode
uint8_t ReadCharacterHeight();  // 16

// Register access. Ports: 0x3C0/0x3C1 attribute controller, 0x3C4/0x3C5
// sequencer, 0x3C7/0x3C8/0x3C9 DAC, 0x3D4/0x3D5 CRT controller, 0x3DA input
// status (reading it also resets the attribute controller's index/data
// toggle). console/vga_registers.h names the ports, registers and bits.
void OutPort(uint16_t port, uint8_t value);
uint8_t InPort(uint16_t port);

// Polling port 0x3DA until (status & mask) == value, as one operation that
// sleeps instead of spinning. Bit 3 vertical retrace, bit 0 blanking.
void WaitInputStatus(uint8_t mask, uint8_t value);
constexpr uint8_t StatusRetrace = 0x08;
constexpr uint8_t StatusBlanking = 0x01;

// Index/data register pairs: each selects the register `index`, then
// writes or reads it; the register stays selected.
void WriteCrtc(uint8_t index, uint8_t value);
uint8_t ReadCrtc(uint8_t index);
void WriteSequencer(uint8_t index, uint8_t value);
uint8_t ReadSequencer(uint8_t index);
// The attribute controller has one port for index and data: these read the
// input status first to reset its toggle, and select the index with the
// display kept on (bit 5). Afterwards the toggle expects an index again.
void WriteAttributeRegister(uint8_t index, uint8_t value);
uint8_t ReadAttributeRegister(uint8_t index);

// Replaces the glyphs of `count` codes from `firstCode` in character map
// `map` (0 or 1; sequencer register 3 selects the maps shown); 16 bytes a
// glyph, top line first, bit 7 leftmost.
void LoadGlyphs(int firstCode, int count, const uint8_t* bitmaps, int map = 0);

// Tells a terminal which Unicode character stands for a redefined glyph of
// map `map`. A code without a stand-in is shown by the character closest to
// its bitmap.
void SetGlyphStandIns(int firstCode, int count, const char32_t* standIns, int map = 0);

// A terminal of exactly 24 rows shows 24 of the 25: rows 1-24, or 2-25
// while the cursor is visible on row 25. A program whose row 1 is only
// decoration and whose row 25 must be read asks for rows 2-25 throughout.
void ShowLowerRowsWhenShort(bool on);
bool LowerRowsWhenShort();

struct DacColor {
  uint8_t red, green, blue;  // 0-63
  bool operator==(const DacColor&) const = default;
};
DacColor GetDacColor(int index);
void SetDacColor(int index, uint8_t red, uint8_t green, uint8_t blue);

// ---- Keyboard, timer, sound, mouse, program end -------------------------

// Waits for a key; returns its character, or 0 for an extended key whose
// scan code the next call returns at once.
uint8_t ReadKeyCode();
bool KeyWaiting();
// The whole pair as the BIOS keyboard service gives it: scan code << 8 |
// character, without the split into two reads.
uint16_t ReadBiosKey();
uint8_t ShiftState();

constexpr uint8_t ShiftRight = 0x01, ShiftLeft = 0x02, ShiftCtrl = 0x04,
                  ShiftAlt = 0x08, ShiftScrollLock = 0x10,
                  ShiftNumLock = 0x20, ShiftCapsLock = 0x40,
                  ShiftInsert = 0x80;

uint32_t TickCount();  // 18.2 a second
void PauseMs(unsigned milliseconds);
void Tone(unsigned hertz);
void Silence();

// Mouse service; positions in pixels, 8 per text cell.
struct MouseReset_ {
  bool present;
  int buttons;
};
MouseReset_ MouseReset();
void MouseShow();
void MouseHide();
struct MouseState {
  int x, y;
  uint8_t buttons;  // bit 0 left, 1 right, 2 middle
};
MouseState MouseStatus();
struct MouseCount {
  int count;  // since the last query for this button
  int x, y;   // at the last such event
  uint8_t buttons;
};
MouseCount MousePresses(int button);
MouseCount MouseReleases(int button);
void MouseMoveTo(int x, int y);

uint32_t LargestFreeBlock();

// Waits, without using the processor, until a key is waiting or the mouse
// reported something. For tools that watch both.
void WaitForInputEvent();
// The bytes the terminal sent for the most recent input (empty elsewhere).
std::string LastInputBytes();
// The bytes the terminal sent for the key read last, however many came
// after it.
std::string LastKeyBytes();

using ExitHandler = void (*)();
void AddExitHandler(ExitHandler handler);

// Runs the exit handlers, newest first, and ends the program with `code`.
[[noreturn]] void EndProgram(int code);

// As EndProgram(n), then "Runtime error NNN at <location>." on the process's
// standard output.
// The location is the caller's source position.
[[noreturn]] void RunTimeErrorStop(int n, const char* file = __builtin_FILE(),
                                   int line = __builtin_LINE());
