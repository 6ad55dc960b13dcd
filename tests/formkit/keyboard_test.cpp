// Keys and clicks as the toolkit's 16-bit codes, the mouse without a driver,
// the beep and the character classes, on the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formkit/keyboard.h"
#include "tests/formkit/formkit_test_support.h"

using namespace console;
using formkit_test::RunToolkit;

namespace {

// Machine hook for RunToolkit that takes the mouse away, so GetKey has only the keyboard to read.
void NoMouse(Machine& m) { m.mouseAvailable = false; }

// Each case runs twice, once without a mouse and once with one, and must give the same code both
// times. The shifted cursor-pad codes are written as plain numbers because no named constants
// exist for them.
TEST(GetKey, KeysBecomeCodesWithTheCursorPadShiftedByTheModifiers) {
  struct Case {
    ScriptedInput key;
    uint16_t code;
  };
  // Ordinary characters, including one above 127, come back as their own byte value. Named keys
  // map to the formkit constants.
  const Case cases[] = {
      {Char('a'), 'a'},
      {Char(0x82), 0x82},  // é
      {Key(PcKey::Enter), formkit::KeyEnter},
      {Key(PcKey::Esc), formkit::KeyEsc},
      {Key(PcKey::F10), formkit::KeyF10},
      {Key(PcKey::Tab, ShiftLeft), formkit::KeyShiftTab},
      {Char('d', ShiftAlt), formkit::KeyAltD},
      {Key(PcKey::Home), formkit::KeyHome},
      {Key(PcKey::Home, ShiftLeft), 427},
      {Key(PcKey::Del, ShiftLeft), 439},
      {Key(PcKey::Home, ShiftAlt), 407},   // the BIOS's own Alt code, not moved again
      {Key(PcKey::Left, ShiftCtrl), 371},  // Ctrl-Left has a scan code of its own
      {Key(PcKey::Home, ShiftCtrl), 375},
      {Key(PcKey::PgDn, ShiftCtrl), formkit::KeyCtrlPgDn},
  };
  // Without a mouse the key read waits; with one the wait watches both.
  for (bool mouse : {false, true})
    for (const Case& c : cases) {
      // A new presenter for each run, so no time or input from an earlier case is left in it.
      HeadlessPresenter p;
      p.script = formkit_test::Spaced({c.key});
      uint16_t got = 0;
      // Starts at -1, which neither expectation accepts, so a run whose body never executed fails
      // the mode check.
      int mode = -1;
      RunToolkit(
          [&] {
            // Read before any key: the check below expects 2 when the machine has a mouse and 0
            // after NoMouse, so the toolkit has set the mode by the time the body runs.
            mode = formkit::Keyboard.MouseMode;
            formkit::GetKey();
            got = formkit::LastKey();
          },
          p, mouse ? std::function<void(Machine&)>() : NoMouse);
      EXPECT_EQ(mode, mouse ? 2 : 0);
      EXPECT_EQ(got, c.code) << "key " << c.code << (mouse ? " with a mouse" : "");
    }
}

// One scripted mouse report: its time in milliseconds, the pointer cell, and a button mask. The
// cases use 1 for left, 2 for right and 4 for middle, so 3 and 7 are combinations.
struct Report {
  int atMs, col, row;
  uint8_t buttons;
};

// Converts each report's time to nanoseconds; for example, a report at 2000 ms gets an atNs of
// 2'000'000'000.
std::deque<ScriptedInput> MouseScript(const std::vector<Report>& reports) {
  std::deque<ScriptedInput> script;
  for (const Report& r : reports) {
    ScriptedInput in = MouseAt(r.col, r.row, r.buttons);
    in.atNs = uint64_t(r.atMs) * 1'000'000;
    script.push_back(in);
  }
  return script;
}

// The code GetKey returned, with the presenter's clock when it returned.
struct Event {
  uint16_t code;
  int atMs;  // when GetKey returned
};

// Reads exactly count codes in one toolkit run. When adjust is given, it runs inside that run
// before the first read, so it can change Keyboard settings on the live toolkit.
std::vector<Event> ReadEvents(HeadlessPresenter& p, size_t count,
                              void (*adjust)() = nullptr) {
  std::vector<Event> events;
  RunToolkit(
      [&] {
        if (adjust) adjust();
        while (events.size() < count) {
          formkit::GetKey();
          // Integer division truncates, so a return at 101.9 ms is recorded as 101.
          events.push_back({formkit::LastKey(), int(p.NowNs() / 1'000'000)});
        }
      },
      p);
  return events;
}

// The expected times show the wait. A left press at 1 ms is reported at 101, and one at 2000 ms at
// 2100, so a lone click waits 100 ms from its press for a second one, even while the button is
// still held (the last case). The click pressed at 2150, just after the one reported at 2100,
// comes back at 2170 rather than 2250.
TEST(GetKey, ClicksWaitForASecondOneUnlessTheLastClickWasJustNow) {
  struct Case {
    const char* name;
    std::vector<Report> reports;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"double left, then a single long after, then one right after that",
       {{1, 10, 5, 1}, {2, 10, 5, 0}, {30, 10, 5, 1}, {40, 10, 5, 0},
        {2000, 3, 4, 1}, {2050, 3, 4, 0},
        {2150, 3, 4, 1}, {2160, 3, 4, 0}},
       {{formkit::KeyLeftDouble, 101}, {formkit::KeyLeftClick, 2100},
        {formkit::KeyLeftClick, 2170}}},
      {"right, then right double", {{1, 1, 1, 2}, {50, 1, 1, 0}, {1000, 1, 1, 2},
        {1010, 1, 1, 0}, {1020, 1, 1, 2}, {1030, 1, 1, 0}},
       {{formkit::KeyRightClick, 101}, {formkit::KeyRightDouble, 1100}}},
      {"middle double", {{1, 1, 1, 4}, {10, 1, 1, 0}, {20, 1, 1, 4}, {30, 1, 1, 0}},
       {{formkit::KeyMiddleDouble, 101}}},
      {"left and right together", {{1, 1, 1, 3}, {50, 1, 1, 0}},
       {{formkit::KeyLeftRightClick, 101}}},
      {"all three", {{1, 1, 1, 7}, {50, 1, 1, 0}}, {{formkit::KeyAllButtonsClick, 101}}},
      {"down and up before the toolkit looked", {{1, 1, 1, 1}, {1, 1, 1, 0}},
       {{formkit::KeyLeftClick, 101}}},
      {"a button held past the wait", {{1, 1, 1, 1}, {500, 1, 1, 0}},
       {{formkit::KeyLeftClick, 101}}},
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    p.script = MouseScript(c.reports);
    std::vector<Event> got = ReadEvents(p, c.events.size());
    // ASSERT ends this case before indexing if a different number of events came back.
    ASSERT_EQ(got.size(), c.events.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, c.events[i].code) << c.name << ", event " << i;
      EXPECT_EQ(got[i].atMs, c.events[i].atMs) << c.name << ", event " << i;
    }
  }
}

// With SlowDoubleClick set, the second press at 300 ms still counts and makes a double click. The
// result is reported at 351, which is 350 ms after the press at 1 ms. Under the 100 ms wait of the
// previous test, that press would be too late.
TEST(GetKey, TheSlowDoubleClickWaits350Ms) {
  HeadlessPresenter p;
  p.script = MouseScript({{1, 1, 1, 1}, {200, 1, 1, 0}, {300, 1, 1, 1}, {320, 1, 1, 0}});
  std::vector<Event> got = ReadEvents(p, 1, [] { formkit::Keyboard.SlowDoubleClick = 1; });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, formkit::KeyLeftDouble);
  EXPECT_EQ(got[0].atMs, 351);
}

// The click reports its own cell, 17,9. The pointer then moves to 70,20 at 300 ms, and the key
// typed at 400 ms reports that later position. The click's code is checked as the number 513.
TEST(GetKey, AClickRecordsItsCellAndAKeyTheLastPointerPosition) {
  HeadlessPresenter p;
  p.script = MouseScript({{1, 17, 9, 1}, {5, 17, 9, 0}, {300, 70, 20, 0}});
  ScriptedInput key = Char('x');
  key.atNs = 400'000'000;
  p.script.push_back(key);
  std::vector<std::vector<int>> seen;
  RunToolkit(
      [&] {
        // The bare move at 300 ms gives no code of its own, since the second read expects 'x'.
        for (int i = 0; i < 2; ++i) {
          formkit::GetKey();
          seen.push_back({formkit::LastKey(), formkit::LastCol(), formkit::LastRow()});
        }
      },
      p);
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{513, 17, 9}, {'x', 70, 20}}));
}

// In MouseMode 1, an offset from column 40, row 13 becomes a direction key: 3 rows down or up, 5
// columns right or left. The diagonal case expects Down, so the row offset wins.
TEST(GetKey, MovementModeTurnsThePointersDistanceFromTheCentreIntoKeys) {
  struct Case {
    int col, row;
    uint16_t code;
  };
  const Case cases[] = {
      {40, 16, formkit::KeyMouseDown}, {40, 10, formkit::KeyMouseUp},
      {45, 13, formkit::KeyMouseRight}, {35, 13, formkit::KeyMouseLeft},
      {45, 16, formkit::KeyMouseDown},  // rows are tested first
  };
  for (const Case& c : cases) {
    HeadlessPresenter p;
    // The first report is expected to give no key; the code returned belongs to the second.
    p.script = MouseScript({{1, 41, 13, 0}, {2, c.col, c.row, 0}});  // within reach first
    uint16_t got = 0;
    RunToolkit(
        [&] {
          formkit::Keyboard.MouseMode = 1;
          formkit::GetKey();
          got = formkit::LastKey();
        },
        p);
    EXPECT_EQ(got, c.code) << c.col << "," << c.row;
  }
}

// Without a mouse, the scripted clicks are passed over and GetKey returns the later 'q'. Every
// pointer query then gives a neutral answer.
TEST(GetKey, WithoutAMouseNoMouseCodeComesAndThePointerDoesNothing) {
  HeadlessPresenter p;
  p.script = formkit_test::Spaced({MouseAt(5, 5, 1), MouseAt(5, 5, 0), Char('q')});
  uint16_t got = 0;
  // Starting values are the opposite of the expected ones, so each check shows that the call wrote
  // its output.
  bool left = true, right = true, middle = true;
  int col = 0, row = 0, presses = -1;
  RunToolkit(
      [&] {
        formkit::GetKey();
        got = formkit::LastKey();
        formkit::Mouse.ShowPointer();
        formkit::Mouse.ButtonState(left, right, middle, col, row);
        presses = formkit::Mouse.PressCount(0, col, row);
      },
      p, NoMouse);
  EXPECT_EQ(got, 'q');
  EXPECT_FALSE(formkit::Mouse.PointerVisible());
  EXPECT_FALSE(left || right || middle);
  // The position comes back as column 1, row 1, not the 5,5 of the scripted reports.
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(presses, 0);
}

// The key arrives at 200 ms, so GetKey has to wait, and the idle procedure must run more than five
// times meanwhile. The filter adds one to each code, so 'a' comes back as 'b', which shows LastKey
// returns the filtered code.
TEST(GetKey, TheFilterSeesEveryCodeAndTheIdleProcedureRunsWhileWaiting) {
  // Static, because the idle lambda captures nothing and can reach only static storage. It is
  // reset here because its value outlives each run.
  static int idleCalls;
  idleCalls = 0;
  HeadlessPresenter p;
  ScriptedInput key = Char('a');
  key.atNs = 200'000'000;
  p.script.push_back(key);
  uint16_t got = 0;
  RunToolkit(
      [&] {
        formkit::Keyboard.IdleProc = [] { ++idleCalls; };
        formkit::Keyboard.FilterProc = [](uint16_t& code) { code = uint16_t(code + 1); };
        formkit::GetKey();
        got = formkit::LastKey();
      },
      p, NoMouse);
  EXPECT_EQ(got, 'b');
  EXPECT_GT(idleCalls, 5);
}

TEST(Mouse, PointerShownHiddenAndFoundInCells) {
  HeadlessPresenter p;
  p.script = MouseScript({{1, 12, 7, 0}});
  RunToolkit(
      [&] {
        formkit::MouseDriver& mouse = formkit::Mouse;
        EXPECT_TRUE(mouse.Present);
        EXPECT_EQ(mouse.Buttons, 3);
        EXPECT_FALSE(mouse.PointerVisible());
        // PauseMs lets the toolkit take the report at 1 ms that puts the pointer at 12,7. While
        // hidden, the pointer is in no rectangle, not even the whole screen.
        PauseMs(5);
        EXPECT_FALSE(mouse.PointerIn(1, 1, 80, 25));  // hidden
        mouse.ShowPointer();
        EXPECT_TRUE(TheMachine.mouse.visible);
        // Both corners are inclusive: the one-cell box at 12,7 holds the pointer, and a box
        // starting at column 13 does not.
        EXPECT_TRUE(mouse.PointerIn(12, 7, 12, 7));
        EXPECT_FALSE(mouse.PointerIn(13, 7, 20, 7));
        mouse.MovePointer(30, 20);
        int col = 0, row = 0;
        mouse.PointerPos(col, row);
        EXPECT_EQ(col, 30);
        EXPECT_EQ(row, 20);
        mouse.HidePointer();
        EXPECT_FALSE(TheMachine.mouse.visible);
      },
      p);
}

// One bell, exactly 100 ms of clock passing inside the call, and the speaker at 0 Hz afterwards.
TEST(Beep, A2000HzToneFor100Ms) {
  HeadlessPresenter p;
  uint64_t before = 0, after = 0;
  int bells = 0;
  RunToolkit(
      [&] {
        before = p.NowNs();
        formkit::Beep();
        after = p.NowNs();
        bells = p.bells;
      },
      p);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(after - before, 100'000'000u);
  EXPECT_EQ(TheMachine.speaker.hertz, 0u);
}

TEST(CharSet, OnlySevenBitLettersAreLettersOrChangeCase) {
  RunToolkit([] {
    const formkit::CharacterSet& cs = formkit::CharSet;
    // The loop runs to 299 so that values above a byte are classed too. Only A-Z and a-z are
    // letters, and only space, comma, full stop, colon and semicolon are separators.
    for (unsigned ch = 0; ch < 300; ++ch) {
      bool upper = ch >= 'A' && ch <= 'Z', lower = ch >= 'a' && ch <= 'z';
      EXPECT_EQ(cs.IsLetter(ch), upper || lower) << ch;
      EXPECT_EQ(cs.IsLower(ch), lower) << ch;
      bool separator = ch == ' ' || ch == ',' || ch == '.' || ch == ':' || ch == ';';
      EXPECT_EQ(cs.IsSeparator(ch), separator) << ch;
      // UpperOf and LowerOf take a byte, so they are checked only up to 255.
      if (ch > 255) continue;
      uint8_t c = uint8_t(ch);
      // Case changes by 32 only for ASCII letters: 'a' (97) gives 'A' (65), and a byte such as
      // 0x82 comes back unchanged.
      EXPECT_EQ(cs.UpperOf(c), lower ? c - 32 : c) << ch;
      EXPECT_EQ(cs.LowerOf(c), upper ? c + 32 : c) << ch;
    }
  });
}

}  // namespace
