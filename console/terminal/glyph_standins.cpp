#include "console/terminal/glyph_standins.h"

#include <bit>
#include <cstring>
#include <vector>

#include "console/cp437.h"
#include "console/default_font.h"

namespace console {

namespace {

// A glyph as 128 bits: lines 0-7 in `top`, 8-15 in `bottom`, one byte a line.
struct Bits {
  uint64_t top = 0, bottom = 0;
  bool operator==(const Bits&) const = default;
};

Bits BitsOf(const uint8_t* glyph) {
  Bits b;
  for (int line = 0; line < 8; ++line) {
    b.top |= uint64_t(glyph[line]) << (line * 8);
    b.bottom |= uint64_t(glyph[line + 8]) << (line * 8);
  }
  return b;
}

int Distance(const Bits& a, const Bits& b) {
  return std::popcount(a.top ^ b.top) + std::popcount(a.bottom ^ b.bottom);
}

struct Candidate {
  Bits bits;
  StandIn standIn;
  bool block;  // block elements win ties against letters
};

// Builds a glyph from a predicate over (line, column).
template <class Filled>
Bits Shape(Filled filled) {
  uint8_t glyph[16] = {};
  for (int line = 0; line < 16; ++line)
    for (int col = 0; col < 8; ++col)
      if (filled(line, col)) glyph[line] |= uint8_t(0x80 >> col);
  return BitsOf(glyph);
}

std::vector<Candidate> BuildCandidates() {
  std::vector<Candidate> blocks;
  auto add = [&](char32_t c, Bits b) { blocks.push_back({b, {c, false}, true}); };
  add(U'█', Shape([](int, int) { return true; }));
  add(U'▀', Shape([](int line, int) { return line < 8; }));
  for (int k = 1; k <= 7; ++k) {
    add(char32_t(U'▁' + k - 1), Shape([k](int line, int) { return line >= 16 - 2 * k; }));
    add(char32_t(U'▉' + 7 - k), Shape([k](int, int col) { return col < k; }));
  }
  add(U'▐', Shape([](int, int col) { return col >= 4; }));
  // Shades in every phase of their dither: a program's own shade pattern
  // may start one line or column later than the standard one.
  for (int i = 0; i < 3; ++i)
    for (int down = 0; down < 4; ++down)
      for (int right = 0; right < 4; ++right)
        add(char32_t(U'░' + i), Shape([i, down, right](int line, int col) {
              uint8_t row = DefaultFont[176 + i][(line + 16 - down) % 16];
              return (row >> (7 - (col + 8 - right) % 8)) & 1;
            }));
  // Quadrants by which of upper left, upper right, lower left, lower right
  // they fill.
  struct Quadrant {
    char32_t c;
    bool ul, ur, ll, lr;
  };
  static constexpr Quadrant quadrants[] = {
      {U'▖', 0, 0, 1, 0}, {U'▗', 0, 0, 0, 1}, {U'▘', 1, 0, 0, 0},
      {U'▝', 0, 1, 0, 0}, {U'▙', 1, 0, 1, 1}, {U'▚', 1, 0, 0, 1},
      {U'▛', 1, 1, 1, 0}, {U'▜', 1, 1, 0, 1}, {U'▞', 0, 1, 1, 0},
      {U'▟', 0, 1, 1, 1}};
  for (const Quadrant& q : quadrants)
    add(q.c, Shape([&q](int line, int col) {
          bool upper = line < 8, left = col < 4;
          return upper ? (left ? q.ul : q.ur) : (left ? q.ll : q.lr);
        }));

  std::vector<Candidate> all = blocks;
  for (int code = 0; code < 256; ++code)
    all.push_back({BitsOf(DefaultFont[code]), {Cp437ToUnicode[code], false}, false});
  for (Candidate c : blocks) {
    c.bits = {~c.bits.top, ~c.bits.bottom};
    c.standIn.inverse = true;
    all.push_back(c);
  }
  return all;
}

}  // namespace

StandIn ClosestStandIn(const std::array<uint8_t, 16>& glyph) {
  static const std::vector<Candidate> candidates = BuildCandidates();
  Bits bits = BitsOf(glyph.data());
  if (bits == Bits{}) return {U' ', false};
  if (bits == Bits{~0ull, ~0ull}) return {U'█', false};
  // Distance first, then plain before inverted, then blocks before letters;
  // the earliest candidate wins what is left.
  const Candidate* best = nullptr;
  int bestScore = 0;
  for (const Candidate& c : candidates) {
    int score = Distance(bits, c.bits) * 4 + c.standIn.inverse * 2 + !c.block;
    if (!best || score < bestScore) {
      best = &c;
      bestScore = score;
    }
  }
  return best->standIn;
}

const GlyphStandIns::Table& GlyphStandIns::For(const FontRam& font) {
  if (valid_ && generation_ == font.generation) return table_;
  for (size_t c = 0; c < table_.size(); ++c) {
    const size_t code = c % FontRam::GlyphsPerMap;
    if (std::memcmp(font.glyphs[c].data(), DefaultFont[code], 16) == 0)
      table_[c] = {Cp437ToUnicode[code], false};
    else if (font.standIns[c])
      table_[c] = {font.standIns[c], false};
    else
      table_[c] = ClosestStandIn(font.glyphs[c]);
  }
  generation_ = font.generation;
  valid_ = true;
  return table_;
}

}  // namespace console
