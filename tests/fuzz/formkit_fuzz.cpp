// Random key streams into a string field, a picture field and a memo of a
// random shape, on the headless console. After every key: no stored memo
// line is longer than its width, the cursor stands on the text, the array
// is neither read nor written past its records, and no field value is
// beyond its limit. At the end the memo's text, re-flowed once, is left
// unchanged by a second ReflowAll.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/headless_presenter.h"
#include "formkit/input_fields.h"
#include "formkit/keyboard.h"
#include "formkit/memo_editor.h"
#include "formkit/startup_state.h"

using namespace formkit;

namespace {

constexpr uint16_t CommandKeys[] = {
    KeyHome, KeyEnd, KeyLeft, KeyRight, KeyUp, KeyDown, KeyPgUp, KeyPgDn,
    KeyCtrlPgUp, KeyCtrlPgDn, KeyBackspace, KeyDel, KeyEnter, KeyIns, KeyAltD,
    KeyEsc, KeyTab, KeyLeftDouble, KeyF10};
constexpr int Commands = int(sizeof CommandKeys / sizeof CommandKeys[0]);
constexpr int GuardBytes = 32;
constexpr uint8_t Guard = 0xA5;

// The input, read a byte at a time; zeros once it is used up.
struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  uint8_t Next() { return at < size ? data[at++] : 0; }
};

void Require(bool ok) {
  if (!ok) std::abort();
}

// Mostly letters and spaces, so that words form and wrap; now and then any
// character, a command key, or a click with its cell.
void NextKey(Reader& in, uint16_t& key, int& col, int& row) {
  uint8_t b = in.Next();
  col = row = 0;
  if (b < 0x40) {
    key = ' ';
  } else if (b < 0xB0) {
    key = uint16_t('a' + b % 26);
  } else if (b < 0xC0) {
    key = in.Next();
  } else if (b < 0xF8) {
    key = CommandKeys[(b - 0xC0) % Commands];
  } else {
    key = KeyLeftClick;
    col = 1 + in.Next() % 80;
    row = 1 + in.Next() % 25;
  }
}

void CheckMemo(MemoField& memo, const std::vector<uint8_t>& array, int count, int length) {
  for (int n = 0; n < count; ++n) Require(array[size_t(n) * size_t(length + 1)] <= length);
  for (size_t i = array.size() - GuardBytes; i < array.size(); ++i) Require(array[i] == Guard);
  Require(int(memo.CurrentLine.size()) <= memo.WrapWidth);
  Require(memo.CursorCol >= 1 && memo.CursorCol <= int(memo.CurrentLine.size()) + 1);
  Require(memo.CursorRow >= 1 && memo.CursorRow <= memo.VisibleRows);
  Require(memo.TopLine >= 1 && memo.CurrentLineNumber() <= memo.LineCount);
}

void CheckField(const EditField& field) {
  Require(int(field.Value.size()) <= field.MaxLength);
  Require(field.Cursor >= 1 && field.Cursor <= int(field.Value.size()) + 1);
}

void Run(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const int count = 1 + in.Next() % 20;
  const int length = 1 + in.Next() % 80;
  const int rows = 1 + in.Next() % 16;
  const int width = 2 + in.Next() % 79;
  const bool titled = in.Next() & 1;
  const bool insert = in.Next() & 1;

  // Records filled with junk text and any length bytes: a damaged array
  // must not lead the memo outside it. The input repeats over the records,
  // so that a short input fills a whole array and is keys all the same.
  std::vector<uint8_t> array(size_t(count) * size_t(length + 1) + GuardBytes, Guard);
  for (size_t i = 0; i + GuardBytes < array.size(); ++i) array[i] = size ? data[i % size] : 0;

  MemoField memo;
  memo.InitMemoField(1, 5, width, rows, titled ? "Essay" : "");
  memo.AttachLines(array.data(), count, length);
  memo.InsertMode = insert;
  memo.ReflowAll();
  memo.Select(0, 0, 0);

  StringField text;
  text.InitStringField(1, 1, 10, 20);
  text.InsertMode = insert;
  PictureField picture;
  picture.InitPictureField(1, 2, "[###][@@@!]-**");
  text.Select(0, 0, 0);
  picture.Select(0, 0, 0);

  while (in.More()) {
    uint16_t key;
    int col, row;
    NextKey(in, key, col, row);
    memo.ProcessKey(key, col, row);
    CheckMemo(memo, array, count, length);
    text.ProcessKey(key, col, row);
    CheckField(text);
    picture.ProcessKey(key, col, row);
    CheckField(picture);
  }

  memo.Deselect();
  memo.ReflowAll();
  CheckMemo(memo, array, count, length);
  const std::vector<uint8_t> once = array;
  memo.ReflowAll();
  for (int n = 0; n < count; ++n) {
    size_t at = size_t(n) * size_t(length + 1);
    Require(std::memcmp(&array[at], &once[at], size_t(array[at]) + 1) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 0;
  int code = console::RunProgram(
      [&] {
        StartToolkit();
        Run(data, size);
      },
      presenter);
  Require(code == 0);
  return 0;
}
