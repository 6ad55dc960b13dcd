// The line editor of prism's record form: a text field (of the record's
// widths or any other, letters or digits only) or a number field, holding
// any old bytes, and any keys typed into it, on the headless console.
// Keys are handed over one at a time as the editor asks, so that those it
// took are known; Enter ends the editing when they run out.
//   - The field never takes more than its width: the bytes around it stay.
//   - It holds only what it held, accepted characters and blanks; a number
//     never exceeds its limit.
//   - Characters typed in insert mode, with nothing deleted and room for
//     them all, are all kept: the field then holds them and what it kept.
//   - Characters alone are stored as typed, the refused ones left out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_presenter.h"
#include "prism/screen/edit_record.h"
#include "prism/screen/editor_keys.h"
#include "tests/fuzz/fuzz_support.h"

using console::PcKey;
using fuzz::Require;

namespace {

constexpr int GuardBytes = 16;
constexpr char Guard = '\xA5';

struct Typed {
  console::ScriptedInput input;
  int character;  // the code ReadEditKey gives for it when it is a character; -1 otherwise
  bool deletes;   // Del, Backspace, Ctrl+Y
  bool insertKey;
};

Typed NamedKey(PcKey key, uint8_t modifiers = 0) {
  return {console::Key(key, modifiers), -1, key == PcKey::Del || key == PcKey::Backspace,
          key == PcKey::Ins};
}

// A typed character whose code is an extended key's (scan code + 128) is
// read as that key: character 211 deletes like Del.
Typed CharKey(uint8_t c) {
  return {console::Char(c), c, c == EditKeyBackspace || c == EditKeyCtrlY || c == EditKeyDel,
          false};
}

const Typed Named[] = {
    NamedKey(PcKey::Left),  NamedKey(PcKey::Right), NamedKey(PcKey::Home),
    NamedKey(PcKey::End),   NamedKey(PcKey::Ins),   NamedKey(PcKey::Del),
    NamedKey(PcKey::Left, ShiftCtrl), NamedKey(PcKey::Right, ShiftCtrl),
    NamedKey(PcKey::Backspace), NamedKey(PcKey::Tab), NamedKey(PcKey::Up),
    NamedKey(PcKey::Down),  NamedKey(PcKey::F2),    NamedKey(PcKey::F10),
    NamedKey(PcKey::Esc),   NamedKey(PcKey::Enter), CharKey(EditKeyCtrlY),
};

Typed NextKey(fuzz::Reader& in) {
  const uint8_t b = in.Next();
  if (b < 0x80) return CharKey(uint8_t(0x20 + b % 0x60));  // printable, and a few digits
  if (b < 0xA0) return CharKey(uint8_t(1 + in.Below(255)));
  return Named[b % std::size(Named)];
}

std::string NonBlank(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  std::sort(out.begin(), out.end());
  return out;
}

// What the run saw: the keys the editor took, and the insert mode each
// character was typed in.
struct Session {
  std::vector<Typed> keys;
  size_t taken = 0;
  std::vector<bool> insertAtKey;
};

void CheckTextField(fuzz::Reader& in) {
  static constexpr int Widths[] = {1, 2, 4, 20, 35, 64};
  const int width = in.Next() & 1 ? Widths[in.Below(std::size(Widths))] : 1 + in.Below(80);
  const bool digitsOnly = in.Next() % 4 == 0;
  const CharSet accepted = digitsOnly ? CharSet::Range('0', '9') : CharSet::Range(32, 127);

  std::vector<char> record(size_t(width + 2 * GuardBytes), Guard);
  char* field = record.data() + GuardBytes;
  for (int i = 0; i < width; ++i) field[i] = char(in.Next() & 1 ? ' ' : in.Next());
  const std::string old(field, size_t(width));

  Session s;
  while (in.More()) s.keys.push_back(NextKey(in));

  console::HeadlessPresenter presenter;
  presenter.maxFrames = 0;
  presenter.onStarved = [&] {
    s.insertAtKey.push_back(ShiftState() & ShiftInsert);
    presenter.script.push_back(s.taken < s.keys.size() ? s.keys[s.taken].input
                                                       : console::Key(PcKey::Enter));
    ++s.taken;
  };
  const int code = console::RunProgram([&] { EditTextField(field, width, 1, 5, accepted); },
                                       presenter);
  Require(code == 0, "the editor returns");
  for (int i = 0; i < GuardBytes; ++i)
    Require(record[size_t(i)] == Guard && record[record.size() - 1 - size_t(i)] == Guard,
            "nothing is stored past the field");
  const std::string result(field, size_t(width));
  for (char c : result)
    Require(c == ' ' || accepted.Contains(uint8_t(c)) || old.find(c) != std::string::npos,
            "the field holds what it held, accepted characters and blanks");

  // The keys the editor took; the Enter added when they ran out among them.
  const size_t taken = std::min(s.taken, s.keys.size());
  bool insertAll = true, deletes = false, charactersOnly = true;
  std::string typed;  // the accepted characters, in order
  for (size_t i = 0; i < taken; ++i) {
    const Typed& k = s.keys[i];
    // The mode as the key arrived (Ins toggles it on arrival).
    const bool insert = s.insertAtKey[i];
    deletes = deletes || k.deletes;
    if (k.character >= 32 && k.character <= 167) {
      if (accepted.Contains(k.character)) {
        typed += char(k.character);
        insertAll = insertAll && insert;
      }
    } else if (!k.insertKey) {
      charactersOnly = false;
    }
  }
  const bool firstTyped =
      taken > 0 && s.keys[0].character >= 0 && accepted.Contains(s.keys[0].character);
  std::string kept = old;
  kept.erase(kept.find_last_not_of(' ') + 1);
  kept.erase(kept.find_last_not_of('\0') + 1);
  if (firstTyped) kept.clear();

  if (insertAll && !deletes && kept.size() + typed.size() <= size_t(width))
    Require(NonBlank(result) == NonBlank(kept + typed), "every character typed in insert mode is kept");
  if (charactersOnly && firstTyped) {
    std::string want = typed.substr(0, size_t(width));
    want.erase(want.find_last_not_of(' ') + 1);
    want.resize(size_t(width), ' ');
    Require(result == want, "characters alone are stored as typed");
  }
}

void CheckNumberField(fuzz::Reader& in) {
  const int digits = 1 + in.Below(5);
  uint16_t most = uint16_t(in.Next() << 8 | in.Next());
  uint16_t value = uint16_t(in.Next() << 8 | in.Next());
  std::vector<Typed> keys;
  while (in.More()) keys.push_back(NextKey(in));
  size_t taken = 0;
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 0;
  presenter.onStarved = [&] {
    presenter.script.push_back(taken < keys.size() ? keys[taken].input : console::Key(PcKey::Enter));
    ++taken;
  };
  const int code = console::RunProgram([&] { EditNumberField(value, digits, 1, 5, most); }, presenter);
  Require(code == 0, "the editor returns");
  Require(value <= most, "a number never exceeds its limit");
  long limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  Require(value < limit, "a number has no more digits than its field");

  // Digits alone, the first one replacing the old number.
  taken = std::min(taken, keys.size());
  std::string typed;
  bool digitsOnly = taken > 0 && keys[0].character >= '0' && keys[0].character <= '9';
  for (size_t i = 0; i < taken; ++i) {
    const int c = keys[i].character;
    if (c >= '0' && c <= '9')
      typed += char(c);
    else if (c < 32 || c > 167)
      digitsOnly = false;
  }
  if (digitsOnly) {
    const long want = std::min(std::stol(typed.substr(0, size_t(digits))), long(most));
    Require(value == want, "typed digits are the number stored");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader in{data, size};
  if (in.Next() % 4 == 0)
    CheckNumberField(in);
  else
    CheckTextField(in);
  return 0;
}
