// The headless run harness: a program, or a piece of one, run on the headless
// presenter (virtual clock, scripted input, a log of frames and register
// writes) with a fresh machine and fresh program globals each time.
//
// - RunHeadless(body) runs `body` straight to its end; use it when nothing
//   needs typing while it runs, and check the screen inside `body` or after.
// - console::HeadlessRun runs a program in a thread of its own so that a test
//   can Type keys, RunUntilWaiting, look at the screen, and Finish.
//
// Either way the screen is the global machine's: read it with screen.h.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "console/headless_presenter.h"

namespace testing_support {

using console::HeadlessRun;

// Runs `body` to its end on `presenter` (which keeps the frames, the register
// log and the text for the normal screen); returns the exit code.
int RunHeadless(const std::function<void()>& body, console::HeadlessPresenter& presenter);
// The same on a presenter of its own, for a test that only needs the code.
int RunHeadless(const std::function<void()>& body);

// Inputs a millisecond apart, so that each arrives once the program waits.
std::deque<console::ScriptedInput> Spaced(const std::vector<console::ScriptedInput>& inputs);

}  // namespace testing_support
