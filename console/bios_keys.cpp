#include "console/bios_keys.h"

#include <cctype>
#include <cstring>

#include "console/console.h"

namespace console {

namespace {

struct KeyCodes {
  uint8_t plainScan, plainChar, shiftScan, shiftChar, ctrlScan, ctrlChar,
      altScan, altChar;
};

// Indexed by PcKey.
constexpr KeyCodes KeyTable[] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // None
    {0x01, 0x1B, 0x01, 0x1B, 0x01, 0x1B, 0x01, 0x00},          // Esc
    {0x0E, 0x08, 0x0E, 0x08, 0x0E, 0x7F, 0x0E, 0x00},          // Backspace
    {0x0F, 0x09, 0x0F, 0x00, 0x94, 0x00, 0xA5, 0x00},          // Tab
    {0x1C, 0x0D, 0x1C, 0x0D, 0x1C, 0x0A, 0x1C, 0x0D},          // Enter
    {0x3B, 0, 0x54, 0, 0x5E, 0, 0x68, 0}, {0x3C, 0, 0x55, 0, 0x5F, 0, 0x69, 0},
    {0x3D, 0, 0x56, 0, 0x60, 0, 0x6A, 0}, {0x3E, 0, 0x57, 0, 0x61, 0, 0x6B, 0},
    {0x3F, 0, 0x58, 0, 0x62, 0, 0x6C, 0}, {0x40, 0, 0x59, 0, 0x63, 0, 0x6D, 0},
    {0x41, 0, 0x5A, 0, 0x64, 0, 0x6E, 0}, {0x42, 0, 0x5B, 0, 0x65, 0, 0x6F, 0},
    {0x43, 0, 0x5C, 0, 0x66, 0, 0x70, 0}, {0x44, 0, 0x5D, 0, 0x67, 0, 0x71, 0},
    {0x85, 0, 0x87, 0, 0x89, 0, 0x8B, 0}, {0x86, 0, 0x88, 0, 0x8A, 0, 0x8C, 0},
    {0x47, 0, 0x47, 0, 0x77, 0, 0x97, 0},  // Home
    {0x48, 0, 0x48, 0, 0x8D, 0, 0x98, 0},  // Up
    {0x49, 0, 0x49, 0, 0x84, 0, 0x99, 0},  // PgUp
    {0x4B, 0, 0x4B, 0, 0x73, 0, 0x9B, 0},  // Left
    {0x4D, 0, 0x4D, 0, 0x74, 0, 0x9D, 0},  // Right
    {0x4F, 0, 0x4F, 0, 0x75, 0, 0x9F, 0},  // End
    {0x50, 0, 0x50, 0, 0x91, 0, 0xA0, 0},  // Down
    {0x51, 0, 0x51, 0, 0x76, 0, 0xA1, 0},  // PgDn
    {0x52, 0, 0x52, 0, 0x92, 0, 0xA2, 0},  // Ins
    {0x53, 0, 0x53, 0, 0x93, 0, 0xA3, 0},  // Del
};

// US layout: the unshifted and shifted characters of each scan code.
constexpr const char* Unshifted[] = {"1234567890-=", "qwertyuiop[]",
                                     "asdfghjkl;'`", "\\zxcvbnm,./"};
constexpr const char* Shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}",
                                   "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
constexpr uint8_t RowStart[] = {0x02, 0x10, 0x1E, 0x2B};

}  // namespace

KeyEvent BiosKey(PcKey key, uint8_t modifiers) {
  const KeyCodes& k = KeyTable[static_cast<int>(key)];
  uint8_t held = modifiers & (ShiftLeft | ShiftCtrl | ShiftAlt);
  if (held & ShiftAlt) return {k.altChar, k.altScan, held};
  if (held & ShiftCtrl) return {k.ctrlChar, k.ctrlScan, held};
  if (held & ShiftLeft) return {k.shiftChar, k.shiftScan, held};
  return {k.plainChar, k.plainScan, held};
}

uint8_t ScanCodeOfChar(uint8_t c) {
  if (c == ' ') return 0x39;
  if (c == 0 || c >= 0x80) return 0;
  for (int row = 0; row < 4; ++row) {
    if (const char* p = std::strchr(Unshifted[row], c)) return RowStart[row] + (p - Unshifted[row]);
    if (const char* p = std::strchr(Shifted[row], c)) return RowStart[row] + (p - Shifted[row]);
  }
  return 0;
}

KeyEvent BiosChar(uint8_t c, uint8_t modifiers) {
  uint8_t held = modifiers & (ShiftLeft | ShiftCtrl | ShiftAlt);
  uint8_t scan = ScanCodeOfChar(c);
  // The top row's digits, - and = have their own Alt codes, 78-83.
  if (held & ShiftAlt) return {0, uint8_t(scan >= 0x02 && scan <= 0x0D ? scan + 0x76 : scan), held};
  if ((held & ShiftCtrl) && std::isalpha(c)) return {uint8_t(std::tolower(c) - 'a' + 1), scan, held};
  // Ctrl also makes the control codes of [ \ ] and of the keys 2, 6 and -
  // (Ctrl+@, Ctrl+^, Ctrl+_ as a terminal sends them).
  if (held & ShiftCtrl) {
    constexpr struct { char key, alias; } Controls[] = {
        {'@', '2'}, {'[', '['}, {'\\', '\\'}, {']', ']'}, {'^', '6'}, {'_', '-'}};
    for (auto [key, alias] : Controls)
      if (c == key || c == alias) return {uint8_t(key & 0x1F), scan, held};
  }
  if (std::isupper(c)) held |= ShiftLeft;
  return {c, scan, held};
}

}  // namespace console
