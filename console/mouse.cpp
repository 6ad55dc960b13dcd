// The mouse service: presence, pointer, position and button counters.
#include "console/mouse.h"

#include <algorithm>

#include "console/machine.h"
#include "console/presenter.h"

using namespace console;

namespace console {

// Does nothing while `reset` is false, so input before MouseReset is not counted. The position is
// clamped to 0-639 by 0-199. Each of the three low button bits that changed counts one press if it
// is now set, or one release if it is now clear, and stores the clamped position. Example: buttons
// going from 1 to 3 changes only bit 1, so presses[1].count goes up by one.
void DeliverMouse(int x, int y, uint8_t buttons) {
  Mouse& mouse = TheMachine.mouse;
  if (!mouse.reset) return;
  mouse.x = std::clamp(x, 0, 639);
  mouse.y = std::clamp(y, 0, 199);
  unsigned changed = (mouse.buttons ^ buttons) & 7u;
  for (int b = 0; b < 3; ++b) {
    if (!(changed >> b & 1u)) continue;
    MouseCount& c = (buttons >> b & 1u) ? mouse.presses[b] : mouse.releases[b];
    ++c.count;
    c.x = mouse.x;
    c.y = mouse.y;
  }
  mouse.buttons = buttons;
}

}  // namespace console

// With no mouse it returns {false, 0} and leaves the state alone. Otherwise it wipes all counts,
// buttons and visibility, centres the pointer at 320,96, turns on presenter reporting and returns
// 3, the number of buttons DeliverMouse counts.
MouseReset_ MouseReset() {
  Machine& m = TheMachine;
  if (!m.mouseAvailable) return {false, 0};
  m.mouse = Mouse{};
  m.mouse.reset = true;
  m.mouse.x = 320;
  m.mouse.y = 96;
  CurrentPresenter().MouseReporting(true);
  return {true, 3};
}

// Showing has no effect before a reset; hiding always works.
void MouseShow() {
  if (TheMachine.mouse.reset) TheMachine.mouse.visible = true;
}

void MouseHide() { TheMachine.mouse.visible = false; }

MouseState MouseStatus() {
  const Mouse& mouse = TheMachine.mouse;
  return {mouse.x, mouse.y, mouse.buttons};
}

namespace {
// Hands back the count, last position and current buttons, then zeroes only the count, so the
// position survives.
MouseCount TakeCount(MouseCount& c) {
  MouseCount result = c;
  result.buttons = TheMachine.mouse.buttons;
  c.count = 0;
  return result;
}
}  // namespace

// A button outside 0-2 gets an empty MouseCount and changes no counter.
MouseCount MousePresses(int button) {
  if (button < 0 || button > 2) return {};
  return TakeCount(TheMachine.mouse.presses[button]);
}

MouseCount MouseReleases(int button) {
  if (button < 0 || button > 2) return {};
  return TakeCount(TheMachine.mouse.releases[button]);
}

// Unlike DeliverMouse this moves the pointer even before a reset and touches no counters.
void MouseMoveTo(int x, int y) {
  Mouse& mouse = TheMachine.mouse;
  mouse.x = std::clamp(x, 0, 639);
  mouse.y = std::clamp(y, 0, 199);
}
