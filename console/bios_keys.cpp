/*
 * Turns named keys and typed characters into the BIOS's (character, scan code, shift state) key
 * events. BiosKey looks a PcKey up in a table of eight codes per key and takes the pair for the
 * strongest held modifier. BiosChar gets the scan code from ScanCodeOfChar's US-layout rows, then
 * applies the Alt, Ctrl or Shift rule. The functions keep no state between calls.
 */
#include "console/bios_keys.h"

#include <cctype>
#include <cstring>

#include "console/console.h"
#include "console/scan_codes.h"

namespace console {

namespace {

// One scan code and one character for each of the four modifier states a key can be read in.
struct KeyCodes {
  uint8_t plainScan, plainChar, shiftScan, shiftChar, ctrlScan, ctrlChar,
      altScan, altChar;
};

// A function key's four codes: F1-F10 and each modifier's block of ten
// are consecutive.
constexpr KeyCodes FunctionKey(int n) {
  // `n` runs from 0 to 9, an offset into each modifier's block of ten codes; F11 and F12 are
  // listed apart in the table.
  return {uint8_t(scan::F1 + n), 0, uint8_t(scan::ShiftF1 + n), 0,
          uint8_t(scan::CtrlF1 + n), 0, uint8_t(scan::AltF1 + n), 0};
}

// A cursor-pad key: character 0, Shift gives the plain code.
constexpr KeyCodes PadKey(uint8_t plain, uint8_t ctrl, uint8_t alt) {
  return {plain, 0, plain, 0, ctrl, 0, alt, 0};
}

// Indexed by PcKey.
constexpr KeyCodes KeyTable[] = {
    {0, 0, 0, 0, 0, 0, 0, 0},  // None
    {scan::Esc, 0x1B, scan::Esc, 0x1B, scan::Esc, 0x1B, scan::Esc, 0x00},
    {scan::Backspace, 0x08, scan::Backspace, 0x08, scan::Backspace, 0x7F, scan::Backspace, 0x00},
    {scan::Tab, 0x09, scan::Tab, 0x00, scan::CtrlTab, 0x00, scan::AltTab, 0x00},
    {scan::Enter, 0x0D, scan::Enter, 0x0D, scan::Enter, 0x0A, scan::Enter, 0x0D},
    FunctionKey(0), FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4),
    FunctionKey(5), FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9),
    {scan::F11, 0, scan::ShiftF11, 0, scan::CtrlF11, 0, scan::AltF11, 0},
    {scan::F12, 0, scan::ShiftF12, 0, scan::CtrlF12, 0, scan::AltF12, 0},
    PadKey(scan::Home, scan::CtrlHome, scan::AltHome),
    PadKey(scan::Up, scan::CtrlUp, scan::AltUp),
    PadKey(scan::PgUp, scan::CtrlPgUp, scan::AltPgUp),
    PadKey(scan::Left, scan::CtrlLeft, scan::AltLeft),
    PadKey(scan::Right, scan::CtrlRight, scan::AltRight),
    PadKey(scan::End, scan::CtrlEnd, scan::AltEnd),
    PadKey(scan::Down, scan::CtrlDown, scan::AltDown),
    PadKey(scan::PgDn, scan::CtrlPgDn, scan::AltPgDn),
    PadKey(scan::Ins, scan::CtrlIns, scan::AltIns),
    PadKey(scan::Del, scan::CtrlDel, scan::AltDel),
};

// US layout: the unshifted and shifted characters of each scan code.
constexpr const char* Unshifted[] = {"1234567890-=", "qwertyuiop[]",
                                     "asdfghjkl;'`", "\\zxcvbnm,./"};
// Each string keeps the same positions as its Unshifted row, so both give the same scan code: '!'
// and '1' both map to DigitRowFirst.
constexpr const char* Shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}",
                                   "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
// The first scan code of each row. For example, 'w' at index 1 of row 1 gives QRowFirst + 1.
constexpr uint8_t RowStart[] = {scan::DigitRowFirst, scan::QRowFirst, scan::ARowFirst,
                               scan::ZRowFirst};

}  // namespace

// `key` must be a PcKey value, because it indexes KeyTable directly. ShiftRight, the lock bits and
// ShiftInsert are masked off, so only the left Shift selects the shifted codes. The checks run
// Alt, then Ctrl, then Shift.
KeyEvent BiosKey(PcKey key, uint8_t modifiers) {
  const KeyCodes& k = KeyTable[static_cast<int>(key)];
  uint8_t held = modifiers & (ShiftLeft | ShiftCtrl | ShiftAlt);
  if (held & ShiftAlt) return {k.altChar, k.altScan, held};
  if (held & ShiftCtrl) return {k.ctrlChar, k.ctrlScan, held};
  if (held & ShiftLeft) return {k.shiftChar, k.shiftScan, held};
  return {k.plainChar, k.plainScan, held};
}

// Space is not in any row. Character 0 is refused before strchr, which would match the string's
// terminator and give a bogus index.
uint8_t ScanCodeOfChar(uint8_t c) {
  if (c == ' ') return scan::Space;
  if (c == 0 || c >= 0x80) return 0;
  for (int row = 0; row < 4; ++row) {
    // Characters found in no row, such as control codes, fall through to 0.
    if (const char* p = std::strchr(Unshifted[row], c)) return RowStart[row] + (p - Unshifted[row]);
    if (const char* p = std::strchr(Shifted[row], c)) return RowStart[row] + (p - Shifted[row]);
  }
  return 0;
}

KeyEvent BiosChar(uint8_t c, uint8_t modifiers) {
  uint8_t held = modifiers & (ShiftLeft | ShiftCtrl | ShiftAlt);
  const uint8_t code = ScanCodeOfChar(c);
  // The top row's digits, - and = have their own Alt codes, 78-83.
  const bool digitRow = code >= scan::DigitRowFirst && code <= scan::DigitRowLast;
  // Alt always gives character 0. Only digit-row codes are moved into the Alt block; Alt+a keeps
  // the scan code of 'a'.
  if (held & ShiftAlt) return {0, uint8_t(digitRow ? code + scan::AltDigitOffset : code), held};
  // tolower maps both 'A' and 'c' to their letters, so Ctrl+A gives 1 and Ctrl+c gives 3.
  if ((held & ShiftCtrl) && std::isalpha(c)) return {uint8_t(std::tolower(c) - 'a' + 1), code, held};
  // Ctrl also makes the control codes of [ \ ] and of the keys 2, 6 and -
  // (Ctrl+@, Ctrl+^, Ctrl+_ as a terminal sends them).
  if (held & ShiftCtrl) {
    // `key & 0x1F` gives the control code: '@' gives 0, '[' gives 0x1B and '_' gives 0x1F. Ctrl+2
    // matches through its alias and also gives 0.
    constexpr struct { char key, alias; } Controls[] = {
        {'@', '2'}, {'[', '['}, {'\\', '\\'}, {']', ']'}, {'^', '6'}, {'_', '-'}};
    for (auto [key, alias] : Controls)
      if (c == key || c == alias) return {uint8_t(key & 0x1F), code, held};
  }
  // Only letters add ShiftLeft. Shifted punctuation such as '!' comes back with the modifiers as
  // given.
  if (std::isupper(c)) held |= ShiftLeft;
  return {c, code, held};
}

}  // namespace console
