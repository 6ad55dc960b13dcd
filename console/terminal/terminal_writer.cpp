#include "console/terminal/terminal_writer.h"

#include <cstdio>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace console {

namespace {

constexpr uint32_t NoColor = 0xFFFFFFFFu;
constexpr char32_t UnknownCharacter = 0xFFFFFFFFu;  // never wanted: forces a write

// An update bigger than this is wrapped in synchronized output; a small one
// is not worth the 16 bytes and reaches the terminal in one piece anyway.
constexpr size_t SmallUpdate = 64;
// Rewriting more unchanged cells than this never beats a cursor move plus
// the longest SGR.
constexpr int LongestGap = 48;

void AppendNumber(std::string& out, int n) {
  char buffer[12];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  (void)ec;
  out.append(buffer, end);
}

// CSI n <final>, n omitted when it is 1.
void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}

uint8_t Scale(uint8_t dac) { return uint8_t(((dac & 63) * 255 + 31) / 63); }

// VGA colour order (blue 1, red 4, brown 6) in ANSI order.
constexpr int AnsiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int SquaredDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int NearestCubeLevel(int v) {
  if (v < 48) return 0;
  if (v < 115) return 1;
  return (v - 35) / 40;
}

// The nearest of xterm's colour cube (16-231) and grey ramp (232-255); the
// 16 system colours vary with the terminal's theme and are left out.
int Nearest256(int r, int g, int b) {
  int cr = NearestCubeLevel(r), cg = NearestCubeLevel(g), cb = NearestCubeLevel(b);
  int best = 16 + 36 * cr + 6 * cg + cb;
  int bestDistance =
      SquaredDistance(r, g, b, CubeLevels[cr], CubeLevels[cg], CubeLevels[cb]);
  int grey = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  for (int i = std::max(0, grey - 1); i <= std::min(23, grey + 1); ++i) {
    int level = 8 + 10 * i;
    int d = SquaredDistance(r, g, b, level, level, level);
    if (d < bestDistance) best = 232 + i, bestDistance = d;
  }
  return best;
}

// Characters a terminal could take for a control: C0, DEL, C1, and what is
// no character at all.
bool Printable(char32_t c) {
  return c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) &&
         c < 0x110000;
}

}  // namespace

TerminalWriter::TerminalWriter(ColorMode mode) : mode_(mode) {}

void TerminalWriter::Resize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  originColumn_ = std::max(0, (columns - ScreenColumns) / 2);
  originRow_ = std::max(0, (rows - ScreenRows) / 2);
  Invalidate();
}

void TerminalWriter::Invalidate() {
  valid_ = false;
  noticeShown_ = false;
}

uint32_t TerminalWriter::Black() const {
  switch (mode_) {
    case ColorMode::TrueColor: return 0;
    case ColorMode::Palette256: return 16;
    case ColorMode::Ansi16: return 0;
  }
  return 0;
}

void TerminalWriter::BuildDesired(const TextFrame& frame, const FontRam& font) {
  const auto& table = standIns_.For(font);
  std::array<uint32_t, 16> colors;
  for (int i = 0; i < 16; ++i) {
    const DacColor& c = frame.colors[i];
    uint8_t r = Scale(c.red), g = Scale(c.green), b = Scale(c.blue);
    switch (mode_) {
      case ColorMode::TrueColor: colors[i] = uint32_t(r) << 16 | uint32_t(g) << 8 | b; break;
      case ColorMode::Palette256: colors[i] = uint32_t(Nearest256(r, g, b)); break;
      case ColorMode::Ansi16: colors[i] = uint32_t(AnsiOfVga[i & 7] + (i & 8)); break;
    }
  }
  std::array<char32_t, GlyphStandIns::Table{}.size()> characters;
  for (size_t glyph = 0; glyph < characters.size(); ++glyph) {
    char32_t c = table[glyph].character;
    characters[glyph] = Printable(c) ? c : Cp437ToUnicode[glyph % FontRam::GlyphsPerMap];
  }
  int backgroundMask = frame.blinkEnabled ? 7 : 15;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      TextCell cell = frame.cells[row][column];
      Shown& s = desired_[row][column];
      const int glyph = GlyphIndexOf(frame.characterMapSelect, cell.character, cell.attribute);
      s.character = characters[size_t(glyph)];
      s.fg = colors[cell.attribute & 15];
      s.bg = colors[(cell.attribute >> 4) & backgroundMask];
      s.blink = frame.blinkEnabled && (cell.attribute & 0x80);
      if (table[size_t(glyph)].inverse) std::swap(s.fg, s.bg);
    }
  }
}

void TerminalWriter::AppendColor(std::string& out, bool background, uint32_t color) const {
  switch (mode_) {
    case ColorMode::TrueColor:
      out += background ? "48;2;" : "38;2;";
      AppendNumber(out, int(color >> 16));
      out += ';';
      AppendNumber(out, int(color >> 8 & 255));
      out += ';';
      AppendNumber(out, int(color & 255));
      break;
    case ColorMode::Palette256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, int(color));
      break;
    case ColorMode::Ansi16:
      if (color < 8)
        AppendNumber(out, (background ? 40 : 30) + int(color));
      else
        AppendNumber(out, (background ? 100 : 90) + int(color) - 8);
      break;
  }
}

void TerminalWriter::AppendSgr(std::string& out, Pen& pen, const Shown& cell) const {
  if (cell.fg == pen.fg && cell.bg == pen.bg && cell.blink == pen.blink) return;
  out += "\x1b[";
  bool first = true;
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  if (cell.fg != pen.fg) {
    separate();
    AppendColor(out, false, cell.fg);
  }
  if (cell.bg != pen.bg) {
    separate();
    AppendColor(out, true, cell.bg);
  }
  if (cell.blink != pen.blink) {
    separate();
    out += cell.blink ? "5" : "25";
  }
  out += 'm';
  pen = {cell.fg, cell.bg, cell.blink};
}

void TerminalWriter::WriteCell(std::string& out, Pen& pen, const Shown& cell) const {
  AppendSgr(out, pen, cell);
  AppendUtf8(out, cell.character);
}

// The shortest way from `from` to (row, column), all 0-based terminal
// positions. After the last column was written the terminal holds a pending
// wrap that relative moves treat differently from terminal to terminal, so
// from there only absolute column moves are used.
void TerminalWriter::AppendMove(std::string& out, const Position& from, int row,
                                int column) const {
  if (from.known && !from.pendingWrap && from.row == row && from.column == column) return;
  std::string absolute = "\x1b[";
  if (row != 0 || column != 0) AppendNumber(absolute, row + 1);
  if (column != 0) {
    absolute += ';';
    AppendNumber(absolute, column + 1);
  }
  absolute += 'H';
  if (!from.known) {
    out += absolute;
    return;
  }

  auto shorter = [](std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  std::string toColumn;  // CHA
  AppendCsi(toColumn, column + 1, 'G');
  std::string fromLeft = "\r";
  if (column > 0) AppendCsi(fromLeft, column, 'C');

  std::string horizontal;
  if (from.pendingWrap) {
    horizontal = toColumn;
    shorter(horizontal, fromLeft);
  } else if (column != from.column) {
    // Absolute moves first: on a tie they win, being immune to a terminal
    // that disagrees about a character's width.
    horizontal = fromLeft;
    shorter(horizontal, toColumn);
    int n = column - from.column;
    std::string relative;
    AppendCsi(relative, n > 0 ? n : -n, n > 0 ? 'C' : 'D');
    shorter(horizontal, std::move(relative));
    if (n < 0 && n > -4) shorter(horizontal, std::string(size_t(-n), '\b'));
  }

  std::string vertical;
  if (row != from.row) {
    AppendCsi(vertical, row < from.row ? from.row - row : row - from.row,
              row < from.row ? 'A' : 'B');
    std::string toRow;  // VPA
    AppendCsi(toRow, row + 1, 'd');
    shorter(vertical, std::move(toRow));
  }

  if (horizontal.size() + vertical.size() < absolute.size())
    out += horizontal + vertical;
  else
    out += absolute;
}

void TerminalWriter::MoveTo(std::string& out, int row, int column) {
  AppendMove(out, cursor_, row, column);
  cursor_ = {row, column, true, false};
}

void TerminalWriter::Advance() {
  if (cursor_.column == columns_ - 1)
    cursor_.pendingWrap = true;
  else
    ++cursor_.column;
}

std::string TerminalWriter::Notice() {
  std::string text = "Please make the terminal at least 80x24 (now " +
                     std::to_string(columns_) + "x" + std::to_string(rows_) + ")";
  std::string out;
  if (synchronizedOutput) out += "\x1b[?2026h";
  out += "\x1b[0m\x1b[2J\x1b[?25l";
  if (columns_ > 0 && rows_ > 0) {
    // Word-wrapped to the terminal's width.
    std::vector<std::string> lines;
    std::string_view rest = text;
    size_t width = size_t(columns_);
    while (!rest.empty()) {
      size_t cut = rest.size();
      if (cut > width) {
        cut = rest.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
      }
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    int top = std::max(0, (rows_ - int(lines.size())) / 2);
    for (int i = 0; i < int(lines.size()) && top + i < rows_; ++i) {
      int left = (columns_ - int(lines[i].size())) / 2;
      AppendMove(out, Position{}, top + i, left);
      out += lines[i];
    }
  }
  if (synchronizedOutput) out += "\x1b[?2026l";
  pen_ = {NoColor, NoColor, false};
  cursor_ = {};
  cursorVisible_ = Tri::No;
  return out;
}

// Brings one row from what it shows to what it should: runs of changed
// cells, joined across short gaps when rewriting the gap is cheaper than
// jumping it.
void TerminalWriter::DrawRow(std::string& out, int row) {
  const auto& want = desired_[row];
  auto& have = shown_[row];
  int terminalRow = originRow_ + row;
  if (terminalRow < 0 || terminalRow >= rows_) return;  // a 24-row terminal leaves one out
  int x = 0;
  for (;;) {
    while (x < ScreenColumns && want[x] == have[x]) ++x;
    if (x == ScreenColumns) return;
    int until = x + 1;  // cells before this are written even when unchanged
    for (;;) {
      MoveTo(out, terminalRow, originColumn_ + x);
      if (int erase = ErasableRun(row, x, until); erase > 0) {
        AppendSgr(out, pen_, want[x]);
        AppendCsi(out, erase, 'X');
        for (int end = x + erase; x < end; ++x) have[x] = want[x];
      } else {
        WriteCell(out, pen_, want[x]);
        have[x] = want[x];
        Advance();
        ++x;
      }
      if (x == ScreenColumns) return;
      if (x < until || want[x] != have[x]) continue;
      int next = x;
      while (next < ScreenColumns && want[next] == have[next]) ++next;
      if (next == ScreenColumns || next - x > LongestGap) break;
      scratchA_.clear();
      AppendMove(scratchA_, cursor_, terminalRow, originColumn_ + x);
      Pen pen = pen_;
      for (int i = x; i < next; ++i) WriteCell(scratchA_, pen, want[i]);
      AppendSgr(scratchA_, pen, want[next]);
      scratchB_.clear();
      AppendMove(scratchB_, cursor_, terminalRow, originColumn_ + next);
      pen = pen_;
      AppendSgr(scratchB_, pen, want[next]);
      if (scratchA_.size() > scratchB_.size()) break;
      until = next;
    }
  }
}

// How many blanks from `x` to clear with one ECH (erasing in the pen's
// colours) instead of writing them, or 0 when writing is as cheap. The
// cursor stays put, which costs a move afterwards.
int TerminalWriter::ErasableRun(int row, int x, int until) const {
  const auto& want = desired_[row];
  const auto& have = shown_[row];
  const Shown& blank = want[x];
  if (blank.character != U' ') return 0;
  int last = x;
  for (int i = x + 1; i < ScreenColumns && want[i] == blank; ++i)
    if (i < until || want[i] != have[i]) last = i;
  int count = last - x + 1;
  if (count < 4) return 0;
  std::string cost;
  AppendCsi(cost, count, 'X');
  if (x + count < ScreenColumns)
    AppendMove(cost, Position{cursor_.row, cursor_.column, true, false}, cursor_.row,
               cursor_.column + count);
  return int(cost.size()) < count ? count : 0;
}

int CursorStyle(int top, int bottom) {
  // Only a cursor on the bottom lines of the cell reads as an underline.
  bool underline = top <= bottom && top >= CellHeight * 3 / 4 - 1 && bottom - top < 4;
  return underline ? 3 : 1;  // blinking underline, blinking block
}

bool TerminalWriter::TooSmall() const { return columns_ < ScreenColumns || rows_ < ScreenRows - 1; }

std::string TerminalWriter::Update(const TextFrame& frame, const FontRam& font) {
  if (TooSmall()) {
    if (noticeShown_) return {};
    noticeShown_ = true;
    valid_ = false;
    return Notice();
  }
  if (rows_ == ScreenRows - 1) {
    // 24 rows show rows 1-24 of the screen, or 2-25 while the cursor is on
    // row 25, where a program reads a line of input.
    bool lower = lowerRowsWhenShort || (frame.cursorVisible && frame.cursorRow == ScreenRows - 1);
    int origin = lower ? -1 : 0;
    if (origin != originRow_) {
      originRow_ = origin;
      valid_ = false;
    }
  }
  BuildDesired(frame, font);

  std::string out;
  bool full = !valid_;
  if (full) {
    out.reserve(32768);
    out += "\x1b[0;";
    AppendColor(out, true, Black());
    out += "m\x1b[2J";
    pen_ = {NoColor, Black(), false};
    for (auto& row : shown_) row.fill(Shown{UnknownCharacter, NoColor, NoColor, false});
    cursor_ = {};
    cursorVisible_ = Tri::Unknown;
    cursorShape_ = -1;
    cursorColor_ = 0xFFFFFFFFu;
    valid_ = true;
  }
  // Hidden before drawing, so it does not run along with the text.
  if (!frame.cursorVisible && cursorVisible_ != Tri::No) {
    out += "\x1b[?25l";
    cursorVisible_ = Tri::No;
  }

  for (int row = 0; row < ScreenRows; ++row) DrawRow(out, row);

  if (frame.cursorVisible) {
    MoveTo(out, originRow_ + std::clamp(frame.cursorRow, 0, ScreenRows - 1),
           originColumn_ + std::clamp(frame.cursorColumn, 0, ScreenColumns - 1));
    // The terminal's own cursor style stands for the mode's cursor; a shape
    // the program set is shown as the nearest the terminal has.
    int shape = frame.cursorStyled ? CursorStyle(frame.cursorTop, frame.cursorBottom) : 0;
    if (shape != cursorShape_ && (shape != 0 || styleSent_)) {
      out += "\x1b[";
      AppendNumber(out, shape);
      out += " q";
      styleSent_ = true;
    }
    cursorShape_ = shape;
    // A VGA draws its cursor in the foreground colour of the cell under
    // it; a program's own cursor shapes get that colour too, so that they
    // show in a terminal whose cursor colour is that of the background.
    if (frame.cursorStyled) {
      const TextCell& under = frame.cells[std::clamp(frame.cursorRow, 0, ScreenRows - 1)]
                                         [std::clamp(frame.cursorColumn, 0, ScreenColumns - 1)];
      const DacColor& c = frame.colors[under.attribute & 0x0F];
      uint32_t rgb = uint32_t(Scale(c.red)) << 16 | uint32_t(Scale(c.green)) << 8 | Scale(c.blue);
      // xterm draws a block cursor of its own default background colour as
      // the cell's background: white in a default xterm (black on white),
      // so the insert block vanished on white text. Default backgrounds are
      // white or black nearly everywhere; those two go one step off.
      if (rgb == 0xFFFFFFu) rgb = 0xFEFEFEu;
      if (rgb == 0x000000u) rgb = 0x010101u;
      if (rgb != cursorColor_) {
        char setColour[32];
        std::snprintf(setColour, sizeof setColour, "\x1b]12;#%06X\x1b\\", unsigned(rgb));
        out += setColour;
        cursorColor_ = rgb;
        colorSent_ = true;
      }
    }
    if (cursorVisible_ != Tri::Yes) {
      out += "\x1b[?25h";
      cursorVisible_ = Tri::Yes;
    }
  }

  if (synchronizedOutput && !out.empty() && (full || out.size() > SmallUpdate)) {
    out.insert(0, "\x1b[?2026h");
    out += "\x1b[?2026l";
  }
  return out;
}

}  // namespace console
