// Small text operations shared by the fields and enlist. Texts are code page
// 437 bytes, at most 255 of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

constexpr size_t MaxText = 255;

struct NumberFormatRecord {
  char DecimalChar;  // accepted in '#' positions of picture fields
  void Init();
};
extern NumberFormatRecord NumberFormat;

// Case modes of ApplyCase and the fields.
constexpr uint8_t CaseLower = 0, CaseUpper = 1, CaseProper = 2, CaseUnchanged = 3;

std::string Replicate(int n, char ch);
std::string PadRight(std::string_view s, int width, char ch);
std::string WindowText(std::string_view s, int first, int width, char fill);
bool IsTypingPosition(char maskChar);  // '#', '@', '!', '*'
std::string MergeMask(std::string_view value, std::string_view mask, char pad);
std::string ApplyCase(uint8_t mode, std::string_view s);
std::string StripChar(char where, char ch, std::string_view s);
std::string IntToStr(int32_t value);
void TrimRight(std::string& s);

}  // namespace formkit
