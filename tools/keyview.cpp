// keyview: shows what the keyboard and the mouse deliver — for every key the
// BIOS pair (character, scan code), the shift flags and the bytes the
// terminal sent; for every mouse press or release its cell. For users whose
// keys do not arrive, and for the end-to-end tests of the key decoder.
// Ctrl+C ends it (as Ctrl+Break: exit code 255). `keyview --log FILE`
// also appends each key and click to FILE as one line, after a line
// "ready" once the screen is up (for the terminal matrix tests).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_presenter.h"

namespace {

constexpr int FirstLogRow = 6, LastLogRow = 22;
std::deque<std::string> logLines;
std::FILE* logFile = nullptr;

void LogToFile(const std::string& line) {
  if (!logFile) return;
  std::fprintf(logFile, "%s\n", line.c_str());
  std::fflush(logFile);
}

void PutAt(int column, int row, uint8_t attr, const std::string& text) {
  uint8_t* cell = VideoPages() + (row - 1) * 160 + (column - 1) * 2;
  for (size_t i = 0; i < text.size() && column + int(i) <= 80; ++i) {
    cell[i * 2] = uint8_t(text[i]);
    cell[i * 2 + 1] = attr;
  }
}

void ClearRow(int row, uint8_t attr) { PutAt(1, row, attr, std::string(80, ' ')); }

std::string Hex(const std::string& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  return s;
}

std::string FlagNames(uint8_t f) {
  static const char* names[8] = {"RShift", "LShift", "Ctrl", "Alt", "Scroll", "Num", "Caps", "Insert"};
  std::string s;
  for (int bit = 7; bit >= 0; --bit)
    if (f & (1 << bit)) s += std::string(names[bit]) + " ";
  return s;
}

void DrawFrame() {
  ClearRow(1, 0x1F);
  PutAt(3, 1, 0x1F, "keyview - what the keyboard and the mouse deliver");
  PutAt(3, 3, 0x07, "Press keys or click. Ctrl+C ends.");
  PutAt(3, 5, 0x0B, "char scan  flags  family     bytes from the terminal  shift flags");
  PutAt(3, 23, 0x08, std::string(76, char(0xC4)));
}

void ShowStatus() {
  ClearRow(24, 0x07);
  char line[96];
  uint8_t f = ShiftState();
  std::snprintf(line, sizeof line, "flags %02X  Insert %s", f, (f & ShiftInsert) ? "ON " : "off");
  PutAt(3, 24, 0x0E, line);
}

void Log(const std::string& line) {
  logLines.push_back(line);
  if (int(logLines.size()) > LastLogRow - FirstLogRow + 1) logLines.pop_front();
  for (int row = FirstLogRow; row <= LastLogRow; ++row) {
    ClearRow(row, 0x07);
    size_t i = size_t(row - FirstLogRow);
    if (i < logLines.size()) PutAt(3, row, i + 1 == logLines.size() ? 0x0F : 0x07, logLines[i]);
  }
}

void ShowLast(const char* text) {
  ClearRow(4, 0x07);
  PutAt(3, 4, 0x0E, text);
}

void ShowMouse(const char* what, const MouseCount& c) {
  char line[96];
  std::snprintf(line, sizeof line, "mouse %s at column %d, row %d (x %d, y %d)  %s", what,
                c.x / 8 + 1, c.y / 8 + 1, c.x, c.y, Hex(LastInputBytes()).c_str());
  Log(line);
  std::snprintf(line, sizeof line, "Last mouse: %s at column %d, row %d", what, c.x / 8 + 1, c.y / 8 + 1);
  ShowLast(line);
  LogToFile(line);
}

void KeyView() {
  SetTextMode();
  SetCursorLines(0x20, 0);
  DrawFrame();
  MouseReset();
  ShowStatus();
  PauseMs(1);  // drawn, and the terminal's input raw
  LogToFile("ready");
  for (;;) {
    WaitForInputEvent();
    for (int button = 0; button < 3; ++button) {
      MouseCount press = MousePresses(button);
      if (press.count) ShowMouse(button == 0 ? "left press" : button == 1 ? "right press" : "middle press", press);
      MouseCount release = MouseReleases(button);
      if (release.count) ShowMouse("release", release);
    }
    if (!KeyWaiting()) continue;
    uint16_t pair = ReadBiosKey();
    uint8_t character = uint8_t(pair), scan = uint8_t(pair >> 8);
    char line[128];
    std::string sent = LastKeyBytes();
    const char* family = console::KeyFamily(sent);
    std::snprintf(line, sizeof line, " %02X   %02X    %02X   %-10s %-24s %s", character, scan,
                  ShiftState(), family, Hex(sent).c_str(),
                  FlagNames(ShiftState()).c_str());
    Log(line);
    std::snprintf(line, sizeof line, "Last key: char %02X scan %02X flags %02X  %s", character,
                  scan, ShiftState(), family);
    ShowLast(line);
    LogToFile(line);
    ShowStatus();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--log") == 0) {
    logFile = std::fopen(argv[2], "a");
    if (!logFile) {
      std::fprintf(stderr, "keyview: cannot open %s: %s\n", argv[2], std::strerror(errno));
      return 1;
    }
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: keyview [--log FILE]\n");
    return 2;
  }
  return console::RunInTerminal(KeyView, "keyview");
}
