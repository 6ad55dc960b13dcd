#include "enlist/form_pages.h"

#include <algorithm>
#include <cstring>

ApplicationAnswersRecord ApplicationAnswers;

void EssayLine::Set(std::string_view s) {
  length = uint8_t(std::min(s.size(), sizeof text));
  std::memcpy(text, s.data(), length);
}

void ClearAnswers() { ApplicationAnswers = {}; }
