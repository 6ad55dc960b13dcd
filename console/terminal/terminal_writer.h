// Turns frames of the 80x25 text screen into terminal bytes: only what
// changed since the last frame, as few bytes as the terminal allows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/terminal/glyph_standins.h"
#include "console/machine.h"
#include "console/scan_out.h"

namespace console {

enum class ColorMode { Ansi16, Palette256, TrueColor };

// The DECSCUSR style for a cursor from `top` to `bottom` of the 16-line
// cell: an underline when it covers only the bottom lines, else a block.
int CursorStyle(int top, int bottom);

class TerminalWriter {
 public:
  explicit TerminalWriter(ColorMode mode);

  // The terminal's size. The screen is drawn centred, the surroundings
  // black; 80x24 shows 24 of the 25 rows; a smaller terminal shows a notice
  // instead.
  void Resize(int columns, int rows);
  bool TooSmall() const;
  // Forget what the terminal shows: the next Update clears and draws all.
  void Invalidate();
  // The bytes that bring the terminal from the last frame to `frame`; empty
  // when nothing changed.
  std::string Update(const TextFrame& frame, const FontRam& font);

  // The terminal cell (0-based) of the screen's top-left corner; the row is
  // -1 while a 24-row terminal shows rows 2-25.
  int OriginColumn() const { return originColumn_; }
  int OriginRow() const { return originRow_; }
  // True once a cursor style (DECSCUSR) was sent: the terminal's own style
  // is to be put back at the end.
  bool CursorStyleSent() const { return styleSent_; }
  // True once a cursor colour (OSC 12) was sent: the terminal's own is to be
  // put back at the end.
  bool CursorColorSent() const { return colorSent_; }
  ColorMode Mode() const { return mode_; }
  // Colours decided once the terminal answered; redraws all.
  void SetMode(ColorMode mode) {
    mode_ = mode;
    valid_ = false;
  }

  bool synchronizedOutput = true;  // wrap large updates in private mode 2026
  bool lowerRowsWhenShort = false;  // 24 rows show rows 2-25 whatever the cursor

 private:
  // A cell as the terminal shows it. Colours are in the mode's terms: RGB,
  // a 256-colour index or an ANSI index.
  struct Shown {
    char32_t character;
    uint32_t fg, bg;
    bool blink;
    bool operator==(const Shown&) const = default;
  };
  struct Pen {
    uint32_t fg, bg;  // NoColor: the terminal's default
    bool blink;
  };
  struct Position {
    int row = 0, column = 0;
    bool known = false;
    bool pendingWrap = false;  // just wrote the terminal's last column
  };
  enum class Tri : uint8_t { Unknown, No, Yes };

  void BuildDesired(const TextFrame& frame, const FontRam& font);
  void DrawRow(std::string& out, int row);
  int ErasableRun(int row, int x, int until) const;
  std::string Notice();
  void WriteCell(std::string& out, Pen& pen, const Shown& cell) const;
  void AppendSgr(std::string& out, Pen& pen, const Shown& cell) const;
  void AppendColor(std::string& out, bool background, uint32_t color) const;
  void AppendMove(std::string& out, const Position& from, int row, int column) const;
  void MoveTo(std::string& out, int row, int column);
  void Advance();
  uint32_t Black() const;

  ColorMode mode_;
  int columns_ = ScreenColumns, rows_ = ScreenRows;
  int originColumn_ = 0, originRow_ = 0;
  bool valid_ = false;        // shown_ and the states below are what the terminal has
  bool noticeShown_ = false;  // the small-terminal notice is up
  GlyphStandIns standIns_;

  std::array<std::array<Shown, ScreenColumns>, ScreenRows> shown_{};
  std::array<std::array<Shown, ScreenColumns>, ScreenRows> desired_{};
  Pen pen_{};
  Position cursor_;
  Tri cursorVisible_ = Tri::Unknown;
  int cursorShape_ = -1;  // DECSCUSR value shown, 0: the terminal's own, -1: unknown
  bool styleSent_ = false;
  uint32_t cursorColor_ = 0xFFFFFFFFu;  // RGB of the cursor colour sent, or none
  bool colorSent_ = false;
  std::string scratchA_, scratchB_;
};

}  // namespace console
