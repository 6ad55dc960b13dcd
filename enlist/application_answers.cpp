/*
 * Holds the single answers record and category flags, and fills or empties them.
 */
#include "enlist/application_answers.h"

#include <algorithm>
#include <cstring>

ApplicationAnswersRecord ApplicationAnswers;
std::array<uint8_t, MaxCategories + 1> CategorySet{};

void EssayLine::Set(std::string_view s) {
  // Text past 78 bytes is dropped.
  length = uint8_t(std::min(s.size(), sizeof text));
  std::memcpy(text, s.data(), length);
}

void ClearAnswers() { ApplicationAnswers = {}; }
