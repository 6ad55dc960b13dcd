#include "tests/prism/prism_run.h"

#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "prism/screen/prism_main.h"
#include "prism/screen/sauce_record.h"
#include "tests/support/screen.h"

namespace prism_testing {

const std::string DefaultIni = TEST_SOURCE_DIR "/prism/prism.INI";

std::string RecordBytes::Bytes() const {
  sauce::Record r;
  // Zeroing first leaves every field not set below at 0.
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.ID, "SAUCE00", 7);
  // Text fields are padded with spaces and cut to their width, with no terminating zero.
  auto put = [](char* field, size_t width, const std::string& text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
  };
  put(r.Title, sizeof r.Title, title);
  put(r.Author, sizeof r.Author, author);
  put(r.Group, sizeof r.Group, group);
  put(r.Date, sizeof r.Date, date);
  r.FileSize = fileSize;
  r.DataType = dataType;
  r.FileType = fileType;
  r.TInfo1 = tinfo[0];
  r.TInfo2 = tinfo[1];
  r.TInfo3 = tinfo[2];
  r.TInfo4 = tinfo[3];
  r.Flags = flags;
  // The struct's raw bytes are returned, so its layout decides the record bytes.
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string WithSauce(const std::string& data, RecordBytes record) {
  // FileSize counts the data only, not the 0x1A byte or the record.
  record.fileSize = uint32_t(data.size());
  return data + "\x1A" + record.Bytes();
}

PrismRun::PrismRun() : HeadlessRun([] { PrismMain(DefaultIni); }) {
  // Start-up runs until the editor waits for its first key.
  EXPECT_TRUE(RunUntilWaiting());
}

void PrismRun::Press(std::initializer_list<console::ScriptedInput> keys) {
  HeadlessRun::Type(keys);
  EXPECT_TRUE(RunUntilWaiting());
}

void PrismRun::Press(console::PcKey key, int times) {
  // All presses are queued before a single run.
  for (int i = 0; i < times; ++i) HeadlessRun::Type(console::Key(key));
  EXPECT_TRUE(RunUntilWaiting());
}

void PrismRun::Type(std::string_view text) {
  TypeText(text);
  EXPECT_TRUE(RunUntilWaiting());
}

std::string PrismRun::Status() const {
  std::string row = testing_support::RowText(24);
  // On an all-blank row, npos + 1 wraps to 0 and gives an empty string.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::pair<int, int> PrismRun::Cursor() const { return {ReadCursorColumn(), ReadCursorRow()}; }

void PrismRun::Open(int index) {
  Press(console::PcKey::Home);
  // Index 0 is the first entry, reached by Home alone.
  Press(console::PcKey::Down, index);
  Press(console::PcKey::Enter);
}

int PrismRun::Quit() {
  HeadlessRun::Type(console::Key(console::PcKey::Esc));
  return Finish();
}

std::string MessageRow(const std::string& text) {
  // This matches Status's trimmed row 24 for a text of up to 64 characters, with "Press [Enter]"
  // starting at column 67.
  return " " + text + std::string(65 - text.size(), ' ') + "Press [Enter]";
}

}  // namespace prism_testing
