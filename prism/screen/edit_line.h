// The single-line field editor of every field of the edit form, and the
// character sets it takes.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// A set of character or key codes 0-255.
//
//   CharSet Digits = CharSet::Range('0', '9');
//   CharSet Printable = CharSet::Range(32, 127);
//   CharSet Ends = {9, 13, 27, EditKeyF10};
//   CharSet Signs = "+-";
//   CharSet Both = Digits + Signs;
class CharSet {
 public:
  CharSet() = default;
  // Each byte of the text.
  CharSet(std::string_view characters);
  CharSet(const char* characters) : CharSet(std::string_view(characters)) {}
  CharSet(std::initializer_list<int> codes);

  // The codes from `first` to `last`, both included (none when last < first).
  static CharSet Range(int first, int last);

  CharSet& Add(int code);
  CharSet& Add(int first, int last);
  CharSet& Remove(int code);

  // False for codes outside 0-255.
  bool Contains(int code) const { return code >= 0 && code < 256 && bits_[size_t(code)]; }
  bool operator[](int code) const { return Contains(code); }
  int Count() const { return int(bits_.count()); }
  bool Empty() const { return bits_.none(); }

  CharSet& operator+=(const CharSet& other) {
    bits_ |= other.bits_;
    return *this;
  }
  CharSet& operator-=(const CharSet& other) {
    bits_ &= ~other.bits_;
    return *this;
  }
  friend CharSet operator+(CharSet a, const CharSet& b) { return a += b; }  // union
  friend CharSet operator-(CharSet a, const CharSet& b) { return a -= b; }  // difference
  friend CharSet operator*(CharSet a, const CharSet& b) {                  // intersection
    a.bits_ &= b.bits_;
    return a;
  }
  bool operator==(const CharSet&) const = default;

 private:
  std::bitset<256> bits_;
};

// The characters a text field takes: every one of code page 437 from the
// blank up.
inline const CharSet TextCharacters = CharSet::Range(32, 255);

// Edits `text` in place (at most `width` characters, at most 255) in the
// field of `width` cells at (row, column) with `attribute`. Keys come from
// ReadEditKeyPress: typed characters in `acceptSet` are typed in, others
// beep, as does a character code page 437 lacks; a key whose upper-cased
// code is in `endSet` ends the editing (a typed character from 128 up never
// does: those codes are characters, not extended keys). Returns that key
// upper-cased, or 0 when `autoExit` is on and the cursor reached the end of
// the field (the field was filled). Trailing spaces are removed from the text and the cursor
// shape is restored. A text longer than the width is cut to it first.
uint8_t EditLine(std::string& text, int width, int column, int row, uint8_t attribute,
                 bool autoExit, const CharSet& acceptSet, const CharSet& endSet);
