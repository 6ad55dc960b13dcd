// For tests of prism's edit form and autodetection: records built field by
// field, and prism run headless in a directory of the test's own.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "console/headless_presenter.h"
#include "tests/support/temp_dir.h"

namespace prism_testing {

// The default settings beside the program (FILESORT = DNE).
extern const std::string DefaultIni;

// A SAUCE record, field by field.
struct RecordBytes {
  std::string title{}, author{}, group{}, date = "19960704";
  uint32_t fileSize = 0;
  uint8_t dataType = 1, fileType = 1;  // Character, ANSi
  std::array<uint16_t, 4> tinfo{};
  uint8_t flags = 0;
  std::string Bytes() const;  // the 128 bytes
};

// `data`, the end-of-file byte and `record` with FileSize the data's length.
std::string WithSauce(const std::string& data, RecordBytes record);

// A fresh current directory for one test.
struct WorkDirectory : testing_support::WorkDir {
  WorkDirectory() : WorkDir("prism_form_test") {}
};

// prism in the current directory with the default settings.
struct PrismRun : console::HeadlessRun {
  PrismRun();
  // Types the keys, then lets prism run until it waits again.
  void Press(std::initializer_list<console::ScriptedInput> keys);
  void Press(console::PcKey key, int times = 1);
  void Type(std::string_view text);
  // Row 24 without its trailing blanks.
  std::string Status() const;
  // The text cursor as (column, row).
  std::pair<int, int> Cursor() const;
  // Highlights list entry `index` and presses Enter on it.
  void Open(int index);
  // Esc in the list: the end; the exit code.
  int Quit();
  using HeadlessRun::Type;
};

// Row 24 while ShowMessage shows `text`.
std::string MessageRow(const std::string& text);

}  // namespace prism_testing
