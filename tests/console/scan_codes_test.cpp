// The named scan codes against the keyboard layout the console types with:
// a letter's name and the key that types it are one key.
#include <gtest/gtest.h>

#include "console/bios_keys.h"
#include "console/console.h"
#include "console/scan_codes.h"

using namespace console;

TEST(ScanCodes, EachLetterNameIsTheKeyThatTypesIt) {
  const uint8_t letters[26] = {scan::A, scan::B, scan::C, scan::D, scan::E, scan::F, scan::G,
                               scan::H, scan::I, scan::J, scan::K, scan::L, scan::M, scan::N,
                               scan::O, scan::P, scan::Q, scan::R, scan::S, scan::T, scan::U,
                               scan::V, scan::W, scan::X, scan::Y, scan::Z};
  for (int k = 0; k < 26; ++k) {
    SCOPED_TRACE(char('a' + k));
    EXPECT_EQ(ScanCodeOfChar(uint8_t('a' + k)), letters[k]);
    EXPECT_EQ(ScanCodeOfChar(uint8_t('A' + k)), letters[k]);
    EXPECT_EQ(BiosChar(uint8_t('a' + k), ShiftAlt), (KeyEvent{0, letters[k], ShiftAlt}));
  }
  // The rows' ends: "1" and "=", the space bar.
  EXPECT_EQ(ScanCodeOfChar('1'), scan::DigitRowFirst);
  EXPECT_EQ(ScanCodeOfChar('='), scan::DigitRowLast);
  EXPECT_EQ(ScanCodeOfChar(' '), scan::Space);
}
