/*
 * Holds the one global machine, its mode 3 power-on state and the run around a program. RunProgram
 * installs the presenter, resets the machine, runs the program and turns how it ended into an exit
 * code: a normal return runs the exit handlers and gives 0, ProgramEnd gives its code and text,
 * RunAborted gives -1, and any other exception finishes with 70 and is rethrown. EndProgram and
 * RunTimeErrorStop run the exit handlers themselves before throwing ProgramEnd.
 */
#include "console/machine.h"

#include <array>
#include <cassert>
#include <cstring>
#include <vector>

#include "console/default_font.h"
#include "console/display_latch.h"
#include "console/presenter.h"

// 7 is the attribute of the blank cells, and ResetMachine sets it back to this.
uint8_t CurrentAttr = 7;

namespace console {

Machine TheMachine;

namespace {

Presenter* activePresenter = nullptr;
std::vector<ExitHandler> exitHandlers;

// The 64 colours of the EGA palette that mode 3 loads into the DAC: bits
// 0-2 blue, green, red at 2/3, bits 3-5 the same at 1/3.
DacColor EgaColor(int i) {
  auto level = [&](int primary, int secondary) {
    // Example: i = 0x3A gives red 0 + 21 = 21, green 42 + 21 = 63, blue 0 + 21 = 21.
    return uint8_t(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// Takes handlers last-added first and pops each before calling it, so a handler that calls
// EndProgram runs the rest without running itself again.
void RunExitHandlers() {
  while (!exitHandlers.empty()) {
    ExitHandler handler = exitHandlers.back();
    exitHandlers.pop_back();
    handler();
  }
}

}  // namespace

bool Machine::DisplayTouched() const {
  // Only page 0 is compared with what console output made of it.
  return registersTouched ||
         std::memcmp(video.data(), consoleShadow.data(), PageBytes) != 0;
}

Presenter& CurrentPresenter() {
  assert(activePresenter && "console used outside RunProgram");
  return *activePresenter;
}

void SetMode3Registers(Machine& m) {
  static constexpr uint8_t crtc[Crtc::RegisterCount] = {
      0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00,
      0x4F, 0x0D, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
      0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};
  static constexpr uint8_t attr[AttributeController::RegisterCount] = {
      0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
      0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
  static constexpr uint8_t seq[Sequencer::RegisterCount] = {0x03, 0x00, 0x03, 0x00, 0x02};
  std::memcpy(m.crtc.regs.data(), crtc, sizeof crtc);
  std::memcpy(m.attr.regs.data(), attr, sizeof attr);
  std::memcpy(m.seq.regs.data(), seq, sizeof seq);
  m.attr.expectData = false;
  // The 64 EGA colours repeat over all 256 DAC entries.
  for (int i = 0; i < 256; ++i) m.dac.colors[i] = EgaColor(i & 63);
  m.dac.readComponent = m.dac.writeComponent = 0;
  for (int c = 0; c < 256; ++c)
    std::memcpy(m.font.glyphs[c].data(), DefaultFont[c], 16);
  m.font.standIns.fill(0);
  // The bump makes GlyphStandIns rebuild its table for the default glyphs.
  ++m.font.generation;
  m.cursor = Cursor{};
  // The display takes the mode's start and panning at once, without waiting for a retrace.
  LatchNow(m);
}

void ResetMachine() {
  // Blank text memory, built once: a reset (a fuzzer does one per input) is
  // a copy.
  static const std::array<uint8_t, VideoMemorySize> blankVideo = [] {
    std::array<uint8_t, VideoMemorySize> video;
    for (int i = 0; i < VideoMemorySize; i += 2) {
      video[i] = ' ';
      video[i + 1] = 7;
    }
    return video;
  }();
  Machine& m = TheMachine;
  m = Machine{};
  SetMode3Registers(m);
  m.video = blankVideo;
  // With the shadow equal to the blank page, DisplayTouched stays false until the program writes
  // to the display.
  std::memcpy(m.consoleShadow.data(), m.video.data(), PageBytes);
  CurrentAttr = 7;
}

int RunProgram(const std::function<void()>& program, Presenter& presenter) {
  activePresenter = &presenter;
  exitHandlers.clear();
  ResetMachine();
  int code = 0;
  std::string processText;
  try {
    program();
    RunExitHandlers();
  } catch (const ProgramEnd& end) {
    code = end.code;
    processText = end.processText;
  } catch (const RunAborted&) {
    code = -1;
  } catch (...) {
    presenter.Finish(70, {}, {});
    activePresenter = nullptr;
    throw;
  }
  Machine& m = TheMachine;
  // Catches the latch up to the presenter's clock before the final Finish.
  LatchAtRetraces(m, presenter.NowNs());
  // Text held for the normal screen is passed only when the display stayed untouched.
  presenter.Finish(code, m.DisplayTouched() ? std::string() : m.pendingNormalText,
                   processText);
  activePresenter = nullptr;
  return code;
}

}  // namespace console

using namespace console;

void AddExitHandler(ExitHandler handler) { exitHandlers.push_back(handler); }

void EndProgram(int code) {
  RunExitHandlers();
  throw ProgramEnd{code, {}};
}

void RunTimeErrorStop(int n, const char* fileName, int line) {
  RunExitHandlers();
  char text[64];
  // The number is padded to three digits: 5 gives "Runtime error 005 at ".
  std::snprintf(text, sizeof text, "Runtime error %03d at ", n);
  std::string report = text;
  // The source position stands for the DOS segment:offset.
  std::string_view file = fileName;
  // The first of these folders found in turn keeps the path from its last occurrence:
  // "/src/console/keyboard.cpp" becomes "console/keyboard.cpp".
  for (std::string_view folder : {"/console/", "/enlist/", "/formkit/", "/prism/"})
    if (auto at = file.rfind(folder); at != std::string_view::npos) {
      file.remove_prefix(at + 1);
      break;
    }
  report += std::string(file) + ":" + std::to_string(line) + ".\n";
  throw ProgramEnd{n, report};
}

uint32_t LargestFreeBlock() { return TheMachine.largestFreeBlock; }
