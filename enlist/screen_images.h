// The sixteen finished 80x25 screens that travel inside the program, and the
// logo's tail that the intro's pan shows beside the logo. Each is
// a ScreenImage: three little-endian header words (width 80, height 25,
// 4000 cell bytes) and then the 2000 cells, character and attribute.
#pragma once

#include <array>
#include <cstdint>

constexpr int ScreenImageBytes = 4006;
constexpr int ScreenImageHeader = 6;
constexpr int ScreenImageCount = 17;

using ScreenImage = std::array<uint8_t, ScreenImageBytes>;

enum ScreenImageIndex {
  MenuScreen = 0,
  LogoScreen = 1,
  MenuBackdrop = 2,
  GeneralInfoScreen = 3,
  AnsiScreen = 4,
  RipScreen = 5,
  VgaScreen = 6,
  LoaderCoderScreen = 7,
  UtilityCoderScreen = 8,
  BbsModScreen = 9,
  CourierScreen = 10,
  EssayScreen = 11,
  ThanksScreen = 12,
  CreditsScreen = 13,
  TelecomScreen = 14,
  MusicianScreen = 15,
  LogoTail = 16,  // the scene right of the logo, seen while the intro pans
};

// The read-only table, indexed by ScreenImageIndex.
extern const std::array<ScreenImage, ScreenImageCount> ScreenImages;

// The 4000 cell bytes of an image.
inline const uint8_t* ImageCells(const ScreenImage& image) {
  return image.data() + ScreenImageHeader;
}
