/*
 * Turns a SAUCE result into short words: fixed phrases for its own faults, the system's errno text
 * for the rest.
 */
#include "prism/core/sauce_words.h"

#include <cerrno>
#include <cstring>

std::string SauceReason(const sauce::Result& result) {
  switch (result.fault) {
    case sauce::Fault::None: return {};
    case sauce::Fault::ReadOnly: return "read-only";
    case sauce::Fault::NoRecord: return "no SAUCE record";
    case sauce::Fault::FileSizeMismatch: return "FileSize does not match the file";
    case sauce::Fault::Changed: return "the file changed on disk";
    case sauce::Fault::Open:
      // An open that met ENXIO is worded as a non-regular file instead of the system's text.
      if (result.error == ENXIO) return "not a regular file";
      break;
    default:
      break;
  }
  return std::strerror(result.error);
}
