#include "tests/support/vterm_oracle.h"

#include <vterm.h>

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>

#include "console/cp437.h"
#include "console/terminal/glyph_standins.h"

namespace testing_support {

// Being a friend of VtermOracle, this struct writes its private cursor and counter fields through
// the user pointer; each handler returns 1 so libvterm treats the event as handled.
struct VtermOracleCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* o = static_cast<VtermOracle*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: o->cursorVisible_ = value->boolean; break;
      case VTERM_PROP_CURSORBLINK: o->cursorBlink_ = value->boolean; break;
      case VTERM_PROP_CURSORSHAPE: o->cursorShape_ = value->number; break;
      default: break;
    }
    return 1;
  }
  static int Control(unsigned char, void* user) {
    ++static_cast<VtermOracle*>(user)->unrecognised_;
    return 1;
  }
  static int Csi(const char*, const long[], int, const char*, char, void* user) {
    ++static_cast<VtermOracle*>(user)->unrecognised_;
    return 1;
  }
  static int Escape(const char*, size_t, void* user) {
    ++static_cast<VtermOracle*>(user)->unrecognised_;
    return 1;
  }
  static int String(const char*, size_t, void* user) {
    ++static_cast<VtermOracle*>(user)->unrecognised_;
    return 1;
  }
};

namespace {

// Only the terminal-property slot is set; every other screen event slot stays null.
const VTermScreenCallbacks ScreenCallbacks = {
    nullptr, nullptr, nullptr, &VtermOracleCallbacks::SetTermProp,
    nullptr, nullptr, nullptr, nullptr};

// Both string-sequence slots share the String handler, so either kind adds to the same
// unrecognised count; the text and resize slots stay null.
const VTermParserCallbacks Fallbacks = {
    nullptr,
    &VtermOracleCallbacks::Control,
    &VtermOracleCallbacks::Escape,
    &VtermOracleCallbacks::Csi,
    &VtermOracleCallbacks::String,
    &VtermOracleCallbacks::String,
    nullptr};

// The default flag and the index are read before conversion, because converting in place turns the
// colour into plain RGB; a colour that was not indexed keeps index -1.
OracleColor Resolve(const VTermScreen* screen, VTermColor color, bool background) {
  OracleColor c;
  c.isDefault = background ? VTERM_COLOR_IS_DEFAULT_BG(&color) : VTERM_COLOR_IS_DEFAULT_FG(&color);
  if (VTERM_COLOR_IS_INDEXED(&color)) c.index = color.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &color);
  c.red = color.rgb.red;
  c.green = color.rgb.green;
  c.blue = color.rgb.blue;
  return c;
}

std::string Hex(char32_t c) {
  std::ostringstream s;
  s << "U+" << std::hex << std::uppercase << uint32_t(c);
  return s.str();
}

std::string Describe(const OracleColor& c) {
  std::ostringstream s;
  if (c.isDefault) s << "default ";
  if (c.index >= 0) s << "index " << c.index << " ";
  s << "rgb(" << int(c.red) << "," << int(c.green) << "," << int(c.blue) << ")";
  return s.str();
}

// The fixed ANSI colour of each VGA attribute colour.
constexpr std::array<int, 16> AnsiOfAttributeColor = {
    0,   // black
    4,   // blue
    2,   // green
    6,   // cyan
    1,   // red
    5,   // magenta
    3,   // brown: ANSI yellow
    7,   // light grey
    8,   // dark grey
    12,  // light blue
    10,  // light green
    14,  // light cyan
    9,   // light red
    13,  // light magenta
    11,  // yellow
    15,  // white
};

// Squared distance is enough for finding the nearest palette entry, since only comparisons are
// made.
int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

// Empty when `got` is how `mode` shows the 6-bit DAC colour `dac` (or black
// for the surroundings, when `dac` is null).
std::string CheckColor(const OracleColor& got, console::ColorMode mode, const DacColor* dac,
                       int attributeColor) {
  // Scales a 6-bit DAC level to 8 bits, e.g. 63 gives 255 and 32 gives lround(129.52) = 130.
  auto scale = [](uint8_t v) { return int(std::lround(v * 255.0 / 63.0)); };
  int r = dac ? scale(dac->red) : 0, g = dac ? scale(dac->green) : 0, b = dac ? scale(dac->blue) : 0;
  std::ostringstream want;
  switch (mode) {
    case console::ColorMode::TrueColor:
      // True colour passes only as an explicit RGB, neither the default colour nor an indexed one,
      // even if their RGB would match.
      if (!got.isDefault && got.index < 0 && got.red == r && got.green == g && got.blue == b) return {};
      want << "rgb(" << r << "," << g << "," << b << ")";
      break;
    case console::ColorMode::Palette256: {
      // The smallest distance over the cube and grey ramp; any index at that same distance passes,
      // so ties between neighbours are all accepted.
      int best = std::numeric_limits<int>::max();
      for (int i = 16; i < 256; ++i) {
        uint8_t xr, xg, xb;
        Xterm256Rgb(i, xr, xg, xb);
        best = std::min(best, Distance(r, g, b, xr, xg, xb));
      }
      if (!got.isDefault && got.index >= 16) {
        uint8_t xr, xg, xb;
        Xterm256Rgb(got.index, xr, xg, xb);
        if (Distance(r, g, b, xr, xg, xb) == best) return {};
      }
      want << "an index 16-255 nearest to rgb(" << r << "," << g << "," << b << ")";
      break;
    }
    case console::ColorMode::Ansi16: {
      // The surroundings expect ANSI 0; a DAC colour expects the fixed ANSI colour of its
      // attribute number, e.g. attribute 6 (brown) wants index 3.
      int index = dac ? AnsiOfAttributeColor[attributeColor] : 0;
      if (!got.isDefault && got.index == index) return {};
      want << "ANSI index " << index;
      break;
    }
  }
  return "want " + want.str() + ", got " + Describe(got);
}

}  // namespace

// The oracle's address is handed to libvterm as callback user data, which is why copying is
// deleted; vterm_new takes rows before columns.
VtermOracle::VtermOracle(int columns, int rows) : columns_(columns), rows_(rows) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &ScreenCallbacks, this);
  vterm_screen_set_unrecognised_fallbacks(screen_, &Fallbacks, this);
  vterm_screen_reset(screen_, 1);
}

VtermOracle::~VtermOracle() { vterm_free(vt_); }

void VtermOracle::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  // Flushing damage makes the screen cells reflect every byte fed before Cell reads them.
  vterm_screen_flush_damage(screen_);
  TrackPrivateModes(bytes);
}

// CSI ? Pm h / l / s / r, as xterm keeps them (libvterm ignores the modes it
// does not know, 1036 among them, and has no XTSAVE / XTRESTORE).
void VtermOracle::TrackPrivateModes(std::string_view bytes) {
  // A sequence cut off at the end of the previous Feed is joined to the new bytes before scanning.
  modeTail_ += bytes;
  std::string_view all = modeTail_;
  for (size_t at = all.find("\x1b[?"); at != std::string_view::npos; at = all.find("\x1b[?", at + 1)) {
    size_t end = at + 3;
    while (end < all.size() && (std::isdigit(uint8_t(all[end])) || all[end] == ';')) ++end;
    // The sequence runs to the end of the input, so it is kept from its ESC for the next Feed;
    // sequences before it have already been applied.
    if (end == all.size()) {
      modeTail_ = std::string(all.substr(at));
      return;
    }
    // Any byte other than a digit or ';' ends the parameters; only h, l, s and r change the maps.
    char final = all[end];
    std::istringstream numbers(std::string(all.substr(at + 3, end - at - 3)));
    std::string number;
    while (std::getline(numbers, number, ';')) {
      // Empty parameters, as in "1;;25h", are skipped.
      if (number.empty()) continue;
      int mode = std::stoi(number);
      if (final == 'h' || final == 'l') privateModes_[mode] = final == 'h';
      // XTSAVE stores only modes already set by h or l, and XTRESTORE brings back only modes that
      // were saved; both do nothing while xtsave is false.
      if (xtsave && final == 's' && privateModes_.count(mode)) savedModes_[mode] = privateModes_[mode];
      if (xtsave && final == 'r' && savedModes_.count(mode)) privateModes_[mode] = savedModes_[mode];
    }
  }
  // Reached only when no sequence is left unfinished, so nothing carries over.
  modeTail_.clear();
}

std::optional<bool> VtermOracle::PrivateMode(int mode) const {
  auto it = privateModes_.find(mode);
  if (it == privateModes_.end()) return std::nullopt;
  return it->second;
}

std::string VtermOracle::TakeReplies() {
  // Sized by the bytes libvterm holds, then trimmed to what vterm_output_read actually returned.
  std::string replies(vterm_output_get_buffer_current(vt_), '\0');
  replies.resize(vterm_output_read(vt_, replies.data(), replies.size()));
  return replies;
}

void VtermOracle::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // Keeping columns_ and rows_ in step makes RowText and ShowsFrame cover the new size.
  vterm_set_size(vt_, rows, columns);
}

OracleCell VtermOracle::Cell(int row, int column) const {
  // libvterm fills chars only up to the first 0.
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  OracleCell c;
  c.character = cell.chars[0] == 0 ? U' ' : char32_t(cell.chars[0]);
  // A second code point in the cell also sets wide, so a combined character fails the check in
  // ShowsFrame.
  c.wide = cell.width != 1 || cell.chars[1] != 0;
  c.fg = Resolve(screen_, cell.fg, false);
  c.bg = Resolve(screen_, cell.bg, true);
  c.blink = cell.attrs.blink;
  return c;
}

std::string VtermOracle::RowText(int row) const {
  std::string s;
  // Only the first code point of each cell is written.
  for (int column = 0; column < columns_; ++column) console::AppendUtf8(s, Cell(row, column).character);
  return s;
}

int VtermOracle::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermOracle::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

// Indices 232-255 form a grey ramp: 255 gives 8 + 10 * 23 = 238. Lower indices split index - 16
// into base-6 digits, e.g. 196: 180 / 36 = 5, 180 / 6 % 6 = 0, 180 % 6 = 0, giving (255, 0, 0).
void Xterm256Rgb(int index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  if (index >= 232) {
    red = green = blue = uint8_t(8 + 10 * (index - 232));
    return;
  }
  static constexpr uint8_t Levels[6] = {0, 95, 135, 175, 215, 255};
  int i = index - 16;
  red = Levels[i / 36];
  green = Levels[i / 6 % 6];
  blue = Levels[i % 6];
}

::testing::AssertionResult ShowsFrame(const VtermOracle& term, const console::TextFrame& frame,
                                      const console::FontRam& font, console::ColorMode mode,
                                      int originColumn, int originRow) {
  // Worked out again only for a font with other contents: tests reuse
  // generation numbers for different fonts.
  static console::FontRam lastFont;
  static console::GlyphStandIns::Table table;
  // The flag makes the first call build the table even if the font equals the default-constructed
  // lastFont.
  static bool haveTable = false;
  if (!haveTable || lastFont.glyphs != font.glyphs || lastFont.standIns != font.standIns) {
    console::GlyphStandIns standIns;
    table = standIns.For(font);
    lastFont = font;
    haveTable = true;
  }
  std::ostringstream errors;
  int count = 0;
  // Every difference is counted, but only the first eight are described.
  auto fail = [&](int row, int column, const std::string& what) {
    if (++count <= 8) errors << "\n  terminal row " << row << " column " << column << ": " << what;
  };
  for (int row = 0; row < term.Rows(); ++row) {
    for (int column = 0; column < term.Columns(); ++column) {
      OracleCell got = term.Cell(row, column);
      // Terminal cells are shifted by the origin; cells outside the ScreenColumns by ScreenRows
      // area must be blank with a black background.
      int r = row - originRow, c = column - originColumn;
      if (r < 0 || r >= console::ScreenRows || c < 0 || c >= console::ScreenColumns) {
        if (got.character != U' ') fail(row, column, "outside the screen shows " + Hex(got.character));
        if (std::string e = CheckColor(got.bg, mode, nullptr, 0); !e.empty())
          fail(row, column, "outside the screen, background: " + e);
        continue;
      }
      console::TextCell cell = frame.cells[r][c];
      console::StandIn standIn =
          table[size_t(console::GlyphIndexOf(frame.characterMapSelect, cell.character, cell.attribute))];
      char32_t want = standIn.character;
      // A control in the table must never reach the terminal: the code's own
      // character stands in.
      if (want < 0x20 || (want >= 0x7F && want < 0xA0)) want = console::Cp437ToUnicode[cell.character];
      if (got.character != want || got.wide)
        fail(row, column, "character " + Hex(got.character) + (got.wide ? " (wide)" : "") +
                              ", want " + Hex(want));
      int fg = cell.attribute & 15;
      // With blink enabled, bit 7 is blink and the background uses 3 bits; otherwise 4. For
      // attribute 0x9E the foreground is 14, and the background is 1 with blink enabled (and the
      // cell blinks) or 9 without.
      int bg = frame.blinkEnabled ? (cell.attribute >> 4) & 7 : cell.attribute >> 4;
      if (standIn.inverse) std::swap(fg, bg);
      if (std::string e = CheckColor(got.fg, mode, &frame.colors[fg], fg); !e.empty())
        fail(row, column, "foreground: " + e);
      if (std::string e = CheckColor(got.bg, mode, &frame.colors[bg], bg); !e.empty())
        fail(row, column, "background: " + e);
      bool blink = frame.blinkEnabled && (cell.attribute & 0x80);
      if (got.blink != blink) fail(row, column, blink ? "does not blink" : "blinks");
    }
  }
  // The position is compared only when both sides show the cursor; a visibility mismatch is one
  // difference on its own.
  if (term.CursorVisible() != frame.cursorVisible) {
    ++count;
    errors << "\n  cursor " << (term.CursorVisible() ? "shown" : "hidden");
  } else if (frame.cursorVisible && (term.CursorRow() != originRow + frame.cursorRow ||
                                     term.CursorColumn() != originColumn + frame.cursorColumn)) {
    ++count;
    errors << "\n  cursor at row " << term.CursorRow() << " column " << term.CursorColumn()
           << ", want " << originRow + frame.cursorRow << ", " << originColumn + frame.cursorColumn;
  }
  // Any unrecognised sequence adds one difference, whatever the number of them.
  if (term.Unrecognised() != 0) {
    ++count;
    errors << "\n  " << term.Unrecognised() << " sequences libvterm did not recognise";
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " differences:" << errors.str();
}

}  // namespace testing_support
