// A terminal for tests: exact bytes go into libvterm, cells come back out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/machine.h"
#include "console/scan_out.h"
#include "console/terminal/terminal_writer.h"

struct VTerm;
struct VTermScreen;

namespace testing_support {

struct OracleColor {
  bool isDefault = false;  // the terminal's default colour, never set
  int index = -1;          // the palette index when set by index, else -1
  uint8_t red = 0, green = 0, blue = 0;  // as libvterm resolves it
};

struct OracleCell {
  char32_t character = U' ';  // an erased cell reads as a space
  OracleColor fg, bg;
  bool blink = false;
  bool wide = false;  // takes two columns, or continues one that does
};

class VtermOracle {
 public:
  VtermOracle(int columns, int rows);
  ~VtermOracle();
  VtermOracle(const VtermOracle&) = delete;
  VtermOracle& operator=(const VtermOracle&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  OracleCell Cell(int row, int column) const;  // 0-based
  std::string RowText(int row) const;          // UTF-8, trailing blanks kept

  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool CursorBlinks() const { return cursorBlink_; }
  bool CursorUnderline() const { return cursorShape_ == 2; }  // else block or bar
  int CursorShape() const { return cursorShape_; }  // libvterm's: 1 block, 2 underline, 3 bar
  // Escape sequences libvterm did not recognise.
  int Unrecognised() const { return unrecognised_; }

  // A private mode as the bytes fed set it (h / l), saved (XTSAVE) and
  // brought back (XTRESTORE), or nullopt before any of that. Modes libvterm
  // ignores, such as 1036, count too. With `xtsave` false the terminal
  // ignores XTSAVE and XTRESTORE, as many do.
  std::optional<bool> PrivateMode(int mode) const;
  bool xtsave = true;
  // What the terminal answered (replies to queries) since the last call.
  std::string TakeReplies();

 private:
  friend struct VtermOracleCallbacks;

  VTerm* vt_;
  VTermScreen* screen_;
  int columns_, rows_;
  bool cursorVisible_ = true;
  bool cursorBlink_ = false;
  int cursorShape_ = 1;
  int unrecognised_ = 0;
  void TrackPrivateModes(std::string_view bytes);
  std::string modeTail_;  // an unfinished sequence at the end of the last Feed
  std::map<int, bool> privateModes_, savedModes_;
};

// RGB of an xterm 256-colour index 16-255.
void Xterm256Rgb(int index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Checks what `term` shows against what `frame` and `font` say, cell for
// cell: characters through the glyph stand-ins, colours as `mode` shows
// them, blink, the black surroundings of the centred screen and the cursor.
::testing::AssertionResult ShowsFrame(const VtermOracle& term, const console::TextFrame& frame,
                                      const console::FontRam& font, console::ColorMode mode,
                                      int originColumn, int originRow);

}  // namespace testing_support
