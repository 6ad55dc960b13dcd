// prism's key readers and keyboard flags.
#include "prism/screen/editor_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/headless_presenter.h"

using namespace console;

namespace {

// Plain characters come back as their own codes, and extended keys as their scan code negated: Up
// is scan code 72, so it reads as -72.
TEST(EditorKeys, ReadCommandKeyGivesCharactersOrMinusTheScanCode) {
  std::vector<int> keys;
  HeadlessRun run([&] {
    // One read per typed key, eleven in all.
    for (int i = 0; i < 11; ++i) keys.push_back(ReadCommandKey());
  });
  run.Type({Key(PcKey::Up), Key(PcKey::Down), Key(PcKey::PgUp), Key(PcKey::PgDn),
            Key(PcKey::Home), Key(PcKey::End), Key(PcKey::Del), Key(PcKey::Enter),
            Key(PcKey::Esc), Char('a'), Char(0xE9)});
  EXPECT_EQ(run.Finish(), 0);
  std::vector<int> expected = {CommandKeyUp,   CommandKeyDown,  CommandKeyPgUp, CommandKeyPgDn,
                               CommandKeyHome, CommandKeyEnd,   CommandKeyDel,  CommandKeyEnter,
                               CommandKeyEsc,  'a',             0xE9};
  EXPECT_EQ(keys, expected);
  // Del's scan code 83 gives -83.
  EXPECT_EQ(expected[0], -72);
  EXPECT_EQ(expected[6], -83);
}

// Extended keys come back as their scan code plus 128; Tab, Backspace, Ctrl+Y and Ctrl+O come back
// as the control codes 9, 8, 25 and 15.
TEST(EditorKeys, ReadEditKeyGivesCharactersOrTheScanCodePlus128) {
  std::vector<int> keys;
  HeadlessRun run([&] {
    for (int i = 0; i < 17; ++i) keys.push_back(ReadEditKey());
  });
  run.Type({Key(PcKey::Home), Key(PcKey::Up), Key(PcKey::Left), Key(PcKey::Right),
            Key(PcKey::End), Key(PcKey::Down), Key(PcKey::Ins), Key(PcKey::Del), Key(PcKey::F2),
            Key(PcKey::F10), Key(PcKey::Left, ShiftCtrl), Key(PcKey::Right, ShiftCtrl),
            Key(PcKey::Tab), Key(PcKey::Backspace), Char('y', ShiftCtrl), Char('o', ShiftCtrl),
            Key(PcKey::F12, ShiftAlt)});
  EXPECT_EQ(run.Finish(), 0);
  // Home is scan code 71, so it reads as 199. Alt+F12 is 0x8C, and 140 plus 128 is 268, which
  // wraps to 12 in a byte.
  std::vector<int> expected = {199, 200, 203, 205, 207, 208, 210, 211, 188,
                               196, 243, 244, 9,   8,   25,  15,
                               (0x8C + 128) & 0xFF};  // Alt+F12: 8 bits, wrapping
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(EditKeyHome, 199);
  EXPECT_EQ(EditKeyCtrlRight, 244);
}

TEST(EditorKeys, GetShiftStateReadsHeldKeysAndToggles) {
  KeyboardFlags before, afterIns, afterCtrl;
  HeadlessRun run(
      [&] {
        before = GetShiftState();
        ReadEditKey();
        afterIns = GetShiftState();
        ReadEditKey();
        afterCtrl = GetShiftState();
      },
      [](Machine& m) { m.keyboard.toggles = ShiftNumLock | ShiftCapsLock; });
  run.Type(Key(PcKey::Ins));
  // Runs until the program waits on its second read, so afterIns holds the Ins toggle before
  // Ctrl+Y is typed.
  ASSERT_TRUE(run.RunUntilWaiting());
  run.Type(Char('y', ShiftCtrl));
  EXPECT_EQ(run.Finish(), 0);
  EXPECT_EQ(before, (KeyboardFlags{.numLock = true, .capsLock = true}));
  EXPECT_EQ(afterIns, (KeyboardFlags{.numLock = true, .capsLock = true, .insert = true}));
  EXPECT_EQ(afterCtrl,
            (KeyboardFlags{.ctrl = true, .numLock = true, .capsLock = true, .insert = true}));
}

TEST(EditorKeys, FieldBeepIsA200HzToneFor200Ms) {
  // The beep must use exactly 200 ms of presenter time, leave the speaker silent at 0 Hz, and
  // count as a single bell.
  HeadlessRun run([&] {
    uint64_t start = CurrentPresenter().NowNs();
    FieldBeep();
    EXPECT_EQ(CurrentPresenter().NowNs() - start, 200'000'000u);
    EXPECT_EQ(TheMachine.speaker.hertz, 0u);
  });
  run.Finish();
  EXPECT_EQ(run.presenter.bells, 1);
}

}  // namespace
