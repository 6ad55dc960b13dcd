// The machine model through its operations, on the headless presenter.
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "console/display_timing.h"
#include "console/headless_presenter.h"
#include "console/keyboard.h"
#include "console/machine.h"
#include "console/scan_out.h"
#include "console/text_display.h"
#include "tests/support/cases.h"
#include "tests/support/headless.h"
#include "tests/support/screen.h"

using namespace console;
using testing_support::ForEachCase;
using testing_support::RunHeadless;
using testing_support::TextAt;

namespace {

// With the cursor at column 79 of the last row, 'a' fills column 79 and 'b' column 80, so 'c'
// wraps to a new row; the screen scrolls up one row and both end on row 24, with 'c' at column 1
// of row 25 and the cursor at column 2.
TEST(TextDisplay, TeletypeWrapsAfterColumn80AndScrollsAfterRow25) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        CurrentAttr = 0x1E;
        MoveCursor(79, 25);
        ConsoleWrite("abc");
        EXPECT_EQ(ReadCursorRow(), 25);
        EXPECT_EQ(ReadCursorColumn(), 2);
        EXPECT_EQ(TextAt(79, 24, 2), "ab");  // scrolled up one row
        EXPECT_EQ(TextAt(1, 25, 2), "c ");
        // Byte 24 * 160 + 1 is the attribute of the first cell of row 25 (0-based row 24), which
        // holds 'c'; byte + 3 is the blank cell after it, so the row brought in by the scroll also
        // carries CurrentAttr.
        EXPECT_EQ(VideoPages()[24 * 160 + 1], 0x1E);
        EXPECT_EQ(VideoPages()[24 * 160 + 3], 0x1E);  // new row in CurrentAttr
        MoveCursor(1, 1);
        ConsoleWriteLine("x");
        EXPECT_EQ(ReadCursorRow(), 2);
        EXPECT_EQ(ReadCursorColumn(), 1);
        // The backspace steps the cursor back over 'b' without erasing it, so 'Z' overwrites it.
        ConsoleWrite("ab\bZ");
        EXPECT_EQ(TextAt(1, 2, 2), "aZ");
      },
      p);
}

// Changes the offset, start address, DAC, attribute, screen memory and cursor shape, then checks
// that SetTextMode puts each one back to its mode 3 value and homes the cursor to 1,1.
TEST(TextDisplay, SetTextModeRestoresMode3) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        WriteCrtc(0x13, 80);
        WriteCrtc(0x0C, 0x12);
        SetDacColor(1, 63, 0, 0);
        CurrentAttr = 0x4F;
        VideoPages()[0] = 'X';
        SetCursorLines(0x20, 0);
        SetTextMode();
        EXPECT_EQ(ReadCrtc(0x13), 0x28);
        EXPECT_EQ(ReadCrtc(0x0C), 0);
        EXPECT_EQ(GetDacColor(1), (DacColor{0, 0, 42}));
        EXPECT_EQ(GetDacColor(20), (DacColor{42, 21, 0}));
        EXPECT_EQ(GetDacColor(63), (DacColor{63, 63, 63}));
        EXPECT_EQ(CurrentAttr, 7);
        EXPECT_EQ(VideoPages()[0], ' ');
        EXPECT_EQ(VideoPages()[1], 7);
        EXPECT_EQ(ReadCursorColumn(), 1);
        EXPECT_EQ(ReadCursorRow(), 1);
        EXPECT_EQ(ReadCursorLines(), 0x0D0E);
      },
      p);
}

// An extended key such as Up comes out as two reads, 0 then its scan code; KeyWaiting stays true
// between them because the scan code is still pending.
TEST(Keyboard, ExtendedKeyGivesZeroThenScanWithKeyWaitingBetween) {
  HeadlessPresenter p;
  p.script = {Key(PcKey::Up), Char('a'), Key(PcKey::Ins), Key(PcKey::Left, ShiftLeft)};
  RunHeadless(
      [] {
        EXPECT_EQ(ReadKeyCode(), 0);
        EXPECT_TRUE(KeyWaiting());
        EXPECT_EQ(ReadKeyCode(), 0x48);
        EXPECT_EQ(ReadKeyCode(), 'a');
        EXPECT_EQ(ReadKeyCode(), 0);
        EXPECT_EQ(ReadKeyCode(), 0x52);
        // Ins toggles the ShiftInsert bit of the shift state as well as producing its 0 and scan
        // code pair.
        EXPECT_TRUE(ShiftState() & ShiftInsert);
        EXPECT_EQ(ReadKeyCode(), 0);
        EXPECT_EQ(ReadKeyCode(), 0x4B);  // Shift with a cursor key: plain code
        EXPECT_EQ(ShiftState() & (ShiftLeft | ShiftCtrl | ShiftAlt), ShiftLeft);
        EXPECT_FALSE(KeyWaiting());
      },
      p);
}

// The 'x' is still buffered when the break arrives, yet the read ends the program instead of
// returning it; RunHeadless then yields 255 and "^C" plus a newline goes to the normal screen.
TEST(Keyboard, CtrlBreakEndsWithCaretCAndCode255AtNextRead) {
  HeadlessPresenter p;
  p.script = {Char('x'), Break()};
  int code = RunHeadless(
      [] {
        // The pause gives the presenter time to deliver both scripted events before the read.
        PauseMs(1);  // the break arrives while the program waits
        ReadKeyCode();
        ADD_FAILURE() << "the program went on after Ctrl+Break";
      },
      p);
  EXPECT_EQ(code, 255);
  EXPECT_EQ(p.normalScreen, "^C\r\n");
}

// After the pause only 15 of the 20 scripted keys are in the buffer; the other 5 stay in the
// script and arrive as reads free space, still in typing order.
TEST(Keyboard, BufferHoldsFifteenKeysAndTheRestWait) {
  HeadlessPresenter p;
  for (int i = 0; i < 20; ++i) p.script.push_back(Char('a' + i));
  RunHeadless(
      [] {
        PauseMs(1);
        EXPECT_EQ(TheMachine.keyboard.Count(), 15);
        std::string typed;
        for (int i = 0; i < 20; ++i) typed += char(ReadKeyCode());
        EXPECT_EQ(typed, "abcdefghijklmnopqrst");
      },
      p);
}

// Several keys in the buffer at once: each read names the bytes of its own
// key, not those of the last one that came.
TEST(Keyboard, EachKeyReadKeepsTheBytesItCameFrom) {
  // Three keys are queued before any is read, so LastKeyBytes must follow the key being read, not
  // the last one delivered.
  RunHeadless([] {
    DeliverKey({0, 0x3F, 0}, "\x1b[15~");
    DeliverKey({'a', 0x1E, 0}, "a");
    DeliverKey({0, 0x2D, ShiftAlt}, "\x1bx");
    for (const char* sent : {"\x1b[15~", "a", "\x1bx"}) {
      ReadBiosKey();
      EXPECT_EQ(LastKeyBytes(), sent);
    }
  });
}

// Global record of handler calls, shared by the two runs below, so it must be cleared before each
// run.
std::vector<int> order;
void HandlerA() { order.push_back(1); }
void HandlerB() { order.push_back(2); }

TEST(ProgramEnd, HandlersRunNewestFirstAndCodeReturns) {
  HeadlessPresenter p;
  order.clear();
  int code = RunHeadless(
      [] {
        AddExitHandler(HandlerA);
        AddExitHandler(HandlerB);
        // The handlers run in reverse order of registration, so B (2) comes before A (1), and
        // EndProgram's code becomes RunHeadless's result.
        EndProgram(3);
      },
      p);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
  order.clear();
  // A program that returns without EndProgram still runs its handlers and yields 0.
  EXPECT_EQ(RunHeadless([] { AddExitHandler(HandlerA); }, p), 0);
  EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST(ProgramEnd, RunTimeErrorReportGoesToProcessOutput) {
  HeadlessPresenter p;
  // The report for code 5 is zero-padded to "005", goes to processOutput rather than the normal
  // screen, and names this source file; "before" stays on the normal screen.
  int code = RunHeadless([] { ConsoleWrite("before"); RunTimeErrorStop(5); }, p);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(p.normalScreen, "before");
  EXPECT_TRUE(p.processOutput.starts_with("Runtime error 005 at ")) << p.processOutput;
  EXPECT_TRUE(p.processOutput.ends_with(".\n"));
  EXPECT_NE(p.processOutput.find("machine_test.cpp:"), std::string::npos);
}

TEST(NormalScreen, ConsoleOutputAfterLastModeSetOnUntouchedDisplay) {
  // Output before anything is drawn streams; output after a mode set on a
  // display drawn on before comes at the end; output on a display touched
  // afterwards stays on the full screen.
  HeadlessPresenter p;
  RunHeadless(
      [] {
        ConsoleWriteLine("banner");
        VideoPages()[0] = 'X';
        PauseMs(10);
        // The write into video memory followed by a pause switches the presenter to full screen,
        // so "lost" never reaches normalScreen, while "Done." after SetTextMode does.
        EXPECT_TRUE(CurrentPresenter().FullScreen());
        ConsoleWrite("lost");
        SetTextMode();
        ConsoleWriteLine("Done.");
      },
      p);
  EXPECT_EQ(p.normalScreen, "banner\r\nDone.\r\n");
  HeadlessPresenter q;
  RunHeadless(
      [] {
        // Here the display is touched again after the text is written, so nothing reaches
        // normalScreen.
        WriteCrtc(0x08, 3);
        PauseMs(10);
        SetTextMode();
        ConsoleWrite("text");
        WriteCrtc(0x08, 3);
      },
      q);
  EXPECT_EQ(q.normalScreen, "");
}

// Each pass of the loop waits for one retrace start, so 700 passes at 70 Hz should take 10 s of
// presenter time, within 20 ms.
TEST(Timing, RetraceWaitsFollowThe70HzClockAndRegisterWritesAreLogged) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        uint64_t start = CurrentPresenter().NowNs();
        for (int i = 0; i < 700; ++i) {
          WaitInputStatus(StatusRetrace, 0);
          WaitInputStatus(StatusRetrace, StatusRetrace);
          WriteCrtc(0x08, uint8_t(i & 15));
        }
        uint64_t elapsed = CurrentPresenter().NowNs() - start;
        EXPECT_NEAR(double(elapsed), 10e9, 2e7);
        EXPECT_EQ(InPort(0x3DA) & StatusRetrace, StatusRetrace);
        // The tick count follows the presenter clock at 1193182 / 65536 ticks per second (about
        // 18.2).
        EXPECT_EQ(TickCount(), uint32_t(double(CurrentPresenter().NowNs()) * 1193182 / 65536 / 1e9));
        PauseMs(1000);
        EXPECT_NEAR(double(CurrentPresenter().NowNs() - start), 11e9, 2e7);
      },
      p);
  // Each WriteCrtc logs two port writes, the index at 0x3D4 and then the data, so 700 calls give
  // 1400 entries.
  ASSERT_EQ(p.portLog.size(), 1400u);
  for (int i = 0; i < 700; ++i) {
    EXPECT_EQ(p.portLog[2 * i].port, 0x3D4);
    EXPECT_EQ(p.portLog[2 * i + 1].value, i & 15);
    if (i) {
      // Successive register writes are exactly one frame apart, and every gap equals the first
      // one.
      EXPECT_EQ(p.portLog[2 * i].ns - p.portLog[2 * i - 2].ns, p.portLog[2].ns - p.portLog[0].ns);
    }
  }
}

// After index 10, six data writes fill three components of entry 10, then auto-increment to entry
// 11 for the next three.
TEST(Dac, PortsReadAndWriteThreeComponentsWithAutoIncrement) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        OutPort(0x3C8, 10);
        for (int v : {1, 2, 3, 4, 5, 6}) OutPort(0x3C9, uint8_t(v));
        EXPECT_EQ(GetDacColor(10), (DacColor{1, 2, 3}));
        EXPECT_EQ(GetDacColor(11), (DacColor{4, 5, 6}));
        // 65 keeps only its low 6 bits, giving 1.
        SetDacColor(12, 63, 64 + 1, 0);  // only 6 bits are kept
        EXPECT_EQ(GetDacColor(12), (DacColor{63, 1, 0}));
      },
      p);
}

// The index/data pairs of the sequencer and the attribute controller: the
// port writes a VGA program makes, the values kept, and the attribute
// controller's toggle left expecting an index, so port writes that follow
// still select.
TEST(Registers, SequencerAndAttributeControllerByIndex) {
  // Reads show up in the log only as index writes, because data-port reads are not port writes.
  HeadlessPresenter p;
  RunHeadless(
      [] {
        WriteSequencer(Sequencer::CharacterMapSelect, 0x05);
        EXPECT_EQ(ReadSequencer(Sequencer::CharacterMapSelect), 0x05);
        EXPECT_EQ(ReadSequencer(Sequencer::ClockingMode), 0x00);  // mode 3: 9-dot cells
        WriteAttributeRegister(AttributeController::PixelPanning, 3);
        EXPECT_FALSE(TheMachine.attr.expectData);
        EXPECT_EQ(ReadAttributeRegister(AttributeController::PixelPanning), 3);
        EXPECT_FALSE(TheMachine.attr.expectData);
        EXPECT_EQ(ReadAttributeRegister(AttributeController::ModeControl), 0x0C);
        EXPECT_EQ(ReadAttributeRegister(7), 0x07);  // a palette register
        // Half a pair left behind by a program: the next write still selects.
        InPort(port::InputStatus);
        // This index write selects register 5 but sends no data, leaving the toggle expecting
        // data; WriteAttributeRegister still has to land its value in register 2, and register 5
        // keeps 0x05.
        OutPort(port::AttrIndexData, 0x20 | 5);
        WriteAttributeRegister(2, 0x3A);
        EXPECT_EQ(TheMachine.attr.regs[2], 0x3A);
        EXPECT_EQ(TheMachine.attr.regs[5], 0x05);
      },
      p);
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  // Entries whose port is 0 are skipped, so only real port writes are compared.
  for (const auto& w : p.portLog)
    if (w.port != 0) writes.push_back({w.port, w.value});
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      {0x3C4, 0x03}, {0x3C5, 0x05}, {0x3C4, 0x03}, {0x3C4, 0x01},  // sequencer
      {0x3C0, 0x33}, {0x3C0, 0x03}, {0x3C0, 0x33},                 // panning written, read
      {0x3C0, 0x30}, {0x3C0, 0x27},                                // read
      {0x3C0, 0x25}, {0x3C0, 0x22}, {0x3C0, 0x3A}};
  EXPECT_EQ(writes, expected);
}

// Sequencer::CharacterMaps builds the value CharacterMapOf reads back.
TEST(Registers, CharacterMapsNamesMapsAAndB) {
  // For every pair of maps 0 to 7, attribute 0x08 must select map a and 0x07 map b, each taken
  // modulo MapCount; bits 6 and 7 of the value are never set.
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) {
      const uint8_t select = Sequencer::CharacterMaps(a, b);
      EXPECT_EQ(CharacterMapOf(select, 0x08), a % FontRam::MapCount) << a << " " << b;
      EXPECT_EQ(CharacterMapOf(select, 0x07), b % FontRam::MapCount) << a << " " << b;
      EXPECT_EQ(select & 0xC0, 0);
    }
  EXPECT_EQ(Sequencer::CharacterMaps(1, 0), 0x04);
  EXPECT_EQ(Sequencer::CharacterMaps(6, 5), 0x39);
}

TEST(TextDisplay, CursorLinesForEightLineCellsAreScaledAsTheBiosDoes) {
  struct Case {
    const char* name;
    uint8_t top, bottom;
    CursorLines crtc;
  };
  const Case cases[] = {
      {"thin at the foot: the editor's overtype cursor", 6, 7, {13, 14}},
      {"tall from line 3: the editor's insert cursor, the lower half", 3, 7, {8, 15}},
      {"from the top: the whole cell", 0, 7, {0, 15}},
      {"one line at the foot", 7, 7, {14, 14}},
      {"three lines keep their thickness", 5, 7, {12, 14}},
      {"at the top of the cell: as set", 0, 3, {0, 3}},
      {"lines of a 16-line cell: as set", 13, 14, {13, 14}},
      {"end before start: as set", 7, 2, {7, 2}},
      {"hidden: as set", 0x20, 0, {0x20, 0}},
  };
  ForEachCase(cases, [](const Case& c) {
    RunHeadless([&] {
      SetCursorLines(c.top, c.bottom);
      // ReadCursorLines packs the lines as they were set, top in the high byte, whatever was
      // written to the CRTC.
      EXPECT_EQ(ReadCursorLines(), c.top << 8 | c.bottom);  // the BIOS keeps what was set
      EXPECT_EQ(ReadCrtc(Crtc::CursorStart), c.crtc.top);
      EXPECT_EQ(ReadCrtc(Crtc::CursorEnd), c.crtc.bottom);
    });
  });
}

// One scan-out case: the register writes to make, then the text row to look at and the byte offset
// its first cell should come from.
struct ScanCase {
  const char* name;
  std::function<void()> program;
  int row;        // text row shown (0-based)
  uint32_t offset;  // expected first-cell offset
};

// For example, in "160-column rows" an offset of 80 words gives 320 bytes per row, so row 2 starts
// at byte 640.
TEST(ScanOut, RegistersChooseWhatEachRowShows) {
  // Page 1 starts at scan line 400 = byte 4000; a split shows offset 0 below.
  const ScanCase cases[] = {
      {"plain", [] {}, 3, 3 * 160},
      {"start at page 1", [] { WriteCrtc(0x0C, 2000 >> 8); WriteCrtc(0x0D, 2000 & 255); }, 0, 4000},
      {"split at 200",
       [] {
         WriteCrtc(0x0C, 2000 >> 8); WriteCrtc(0x0D, 2000 & 255);
         WriteCrtc(0x18, 200); WriteCrtc(0x07, 0x0F); WriteCrtc(0x09, 0x0F);
       },
       13, 1 * 160},
      {"preset row scan 8 moves the middle line", [] { WriteCrtc(0x08, 8); }, 0, 160},
      {"160-column rows", [] { WriteCrtc(0x13, 80); }, 2, 2 * 320},
      {"panning 5 of 9 pixels rounds up a cell",
       [] { OutPort(0x3DA, 0); InPort(0x3DA); OutPort(0x3C0, 0x33); OutPort(0x3C0, 4); }, 0, 2},
      {"panning 4 of 9 pixels rounds down",
       [] { InPort(0x3DA); OutPort(0x3C0, 0x33); OutPort(0x3C0, 3); }, 0, 0},
  };
  ForEachCase(cases, [](const auto& c) {
    RunHeadless([&] {
      // Every cell's character is set to its own cell index, cut to 8 bits, so the character in a
      // row's first cell identifies the offset it was fetched from.
      for (int i = 0; i < VideoMemorySize; i += 2) VideoPages()[i] = uint8_t(i / 2);
      c.program();
      // Waiting for the retrace start makes the start address and panning take effect before the
      // frame is captured.
      WaitInputStatus(StatusRetrace, StatusRetrace);  // start and panning take effect
      TextFrame f = TextFrameOf(TheMachine);
      // The offset is in bytes and each cell is two bytes, so the expected character is offset /
      // 2, cut to 8 bits by the comparison.
      uint32_t cell = c.offset / 2;
      EXPECT_EQ(f.cells[c.row][0].character, uint8_t(cell));
    });
  });
}

TEST(ScanOut, NineDotPanningShiftsByRegisterPlusOneAndSplitIgnoresStart) {
  HeadlessPresenter p;
  RunHeadless(
      [] {
        InPort(0x3DA);
        OutPort(0x3C0, 0x33);
        // With 9-dot cells the shift is register + 1, so for x = 13 the register gets (13 + 8) % 9
        // = 3 and the shift is 4 pixels.
        OutPort(0x3C0, (13 + 8) % 9);  // x = 13: shift 4 pixels
        WriteCrtc(0x0C, 0);
        WriteCrtc(0x0D, 1);
        WriteCrtc(0x18, 100);
        WriteCrtc(0x07, 0x0F);
        WriteCrtc(0x09, 0x0F);
        WaitInputStatus(StatusRetrace, StatusRetrace);
        auto lines = ScanOut(TheMachine);
        EXPECT_EQ(lines[0].panPixels, 4);
        // The start address 1 is in words and becomes byte offset 2.
        EXPECT_EQ(lines[0].offset, 2u);
        EXPECT_EQ(lines[99].offset, 2u + 6 * 160);
        EXPECT_EQ(lines[99].glyphLine, 3);
        EXPECT_EQ(lines[100].offset, 0u);
        EXPECT_EQ(lines[100].glyphLine, 0);
        EXPECT_EQ(lines[117].offset, 160u);
        // 8-dot cells take the register as the shift.
        OutPort(0x3C4, 1);
        OutPort(0x3C5, 1);
        EXPECT_EQ(GeometryOf(TheMachine).panPixels, 3);
        EXPECT_EQ(GeometryOf(TheMachine).cellWidth, 8);
      },
      p);
}

TEST(Mouse, ResetEnablesReportingAndCountsPressesSinceLastQuery) {
  HeadlessPresenter p;
  // MouseAt takes text cell positions; the last press at cell 5,5 is reported as pixel 32,32,
  // which is (5 - 1) * 8.
  p.script = {MouseAt(3, 2, 1), MouseAt(4, 2, 0), MouseAt(5, 5, 1), MouseAt(5, 5, 0)};
  RunHeadless(
      [] {
        MouseReset_ r = MouseReset();
        EXPECT_TRUE(r.present);
        PauseMs(1);
        MouseCount presses = MousePresses(0);
        EXPECT_EQ(presses.count, 2);
        EXPECT_EQ(presses.x, 32);
        EXPECT_EQ(presses.y, 32);
        // Each query resets its count, so a second press query gives 0, while releases, not yet
        // queried, still count 2.
        EXPECT_EQ(MousePresses(0).count, 0);
        EXPECT_EQ(MouseReleases(0).count, 2);
        EXPECT_EQ(MouseStatus().buttons, 0);
      },
      p);
  EXPECT_TRUE(p.mouseReporting);
}

TEST(HeadlessRun, TypeRunUntilWaitingAndInspect) {
  // Echoes each key code until Esc (27), which ends the program with code 7.
  HeadlessRun run([] {
    for (;;) {
      uint8_t c = ReadKeyCode();
      if (c == 27) EndProgram(7);
      char s[2] = {char(c), 0};
      ConsoleWrite(s);
    }
  });
  run.TypeText("hi");
  // RunUntilWaiting returns true while the program is blocked waiting for a key and false once it
  // has ended.
  EXPECT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(TextAt(1, 1, 2), "hi");
  run.Type(Key(PcKey::Esc));
  EXPECT_FALSE(run.RunUntilWaiting());
  EXPECT_EQ(run.Finish(), 7);
}

TEST(HeadlessRun, AbandonedRunEndsCleanly) {
  // The program is still waiting for a key when Finish is called, and Finish returns -1 rather
  // than an exit code.
  HeadlessRun run([] { ReadKeyCode(); });
  EXPECT_TRUE(run.RunUntilWaiting());
  EXPECT_EQ(run.Finish(), -1);
}

}  // namespace

namespace {

// A presenter whose sleeps end a little late, as a real one's do.
class LatePresenter : public HeadlessPresenter {
 public:
  explicit LatePresenter(uint64_t lateNs = 100'000) : lateNs_(lateNs) {}
  // Every timed wait overshoots by lateNs_; a wait with no deadline (Forever) is left alone.
  void Wait(uint64_t untilNs, bool untilInput) override {
    HeadlessPresenter::Wait(untilNs, untilInput);
    if (untilNs != Forever) Advance(lateNs_);
  }

 private:
  uint64_t lateNs_;
};

// A smooth pan as the intro does it: the start address before blanking, the
// row scan and the panning right after blanking begins. A wake-up 0.5 ms
// late oversleeps the retrace (12 lines after blanking); the three must
// still show together, never a new start with the old panning.
TEST(Timing, StartAndPanningWrittenAroundALateWakeShowTogether) {
  // The same smooth pan is run with wake-ups 0, 0.1, 0.5 and 1.5 ms late.
  for (uint64_t late : {uint64_t(0), uint64_t(100'000), uint64_t(500'000), uint64_t(1'500'000)}) {
    SCOPED_TRACE(late);
    LatePresenter p(late);
    RunHeadless(
        [] {
          for (int step = 1; step <= 40; ++step) {
            int x = step * 5, y = step * 3;  // pixels
            // Start in cells: x / 9 whole cells across plus y / 16 whole rows of 80 cells; for
            // step 1, x = 5 and y = 3 give start 0, preset row scan 3 and panning register 4.
            unsigned start = unsigned(x / 9 + (y / 16) * 80);
            WriteCrtc(Crtc::StartHigh, uint8_t(start >> 8));
            WriteCrtc(Crtc::StartLow, uint8_t(start));
            WaitInputStatus(StatusBlanking, 0);
            WaitInputStatus(StatusBlanking, StatusBlanking);
            WriteCrtc(Crtc::PresetRowScan, uint8_t(y % 16));
            InPort(port::InputStatus);
            OutPort(port::AttrIndexData, 0x20 | AttributeController::PixelPanning);
            OutPort(port::AttrIndexData, uint8_t((x + 8) % 9));
            WaitInputStatus(StatusRetrace, 0);
            WaitInputStatus(StatusRetrace, StatusRetrace);
          }
        },
        p);
    int mixed = 0, steps = 0;
    for (const auto& f : p.frames) {
      const DisplayGeometry& g = f.geometry;
      // Only frames from before step 1 have both start and preset zero, since step 1 already sets
      // preset 3.
      if (g.startOffset == 0 && g.presetRowScan == 0) continue;  // before the first step
      int pixels = g.panPixels;  // (x + 8) % 9 shifts by x % 9 pixels
      bool found = false;
      for (int step = 1; step <= 40 && !found; ++step) {
        int x = step * 5, y = step * 3;
        // startOffset is in bytes, hence the start in cells times 2; a frame counts as mixed if no
        // single step matches all three values.
        found = g.startOffset == unsigned(x / 9 + (y / 16) * 80) * 2 &&
                g.presetRowScan == y % 16 && pixels == x % 9;
      }
      if (!found) ++mixed;
      ++steps;
    }
    // More than 30 frames must have been seen, so the check cannot pass vacuously.
    EXPECT_GT(steps, 30);
    EXPECT_EQ(mixed, 0) << "frames with the start of one step and the panning of another";
  }
}

TEST(Timing, ALateWakeDoesNotMissTheShortRetrace) {
  LatePresenter p;
  RunHeadless(
      [] {
        uint64_t start = CurrentPresenter().NowNs();
        for (int i = 0; i < 70; ++i) {
          WaitInputStatus(StatusRetrace, 0);
          WaitInputStatus(StatusRetrace, StatusRetrace);
          // A second wait right after programming a register returns at
          // once, as on a VGA, where the retrace outlasts a few port writes.
          WriteCrtc(0x18, uint8_t(i));
          // This wait must not cost a frame: 70 passes at 70 Hz should still take 1 s, within 20
          // ms, even with each wake-up 0.1 ms late.
          WaitInputStatus(StatusRetrace, StatusRetrace);
        }
        EXPECT_NEAR(double(CurrentPresenter().NowNs() - start), 1e9, 2e7);
      },
      p);
}

}  // namespace
