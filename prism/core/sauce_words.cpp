#include "prism/core/sauce_words.h"

#include <cerrno>
#include <cstring>

std::string SauceReason(const SauceResult& result) {
  switch (result.fault) {
    case SauceFault::None: return {};
    case SauceFault::ReadOnly: return "read-only";
    case SauceFault::NoRecord: return "no SAUCE record";
    case SauceFault::FileSizeMismatch: return "FileSize does not match the file";
    case SauceFault::Changed: return "the file changed on disk";
    case SauceFault::Open:
      if (result.error == ENXIO) return "not a regular file";
      break;
    default:
      break;
  }
  return std::strerror(result.error);
}
