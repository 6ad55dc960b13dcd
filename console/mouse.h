// The mouse as a presenter reports it.
#pragma once

#include <cstdint>

namespace console {

// A mouse report in pixels (8 a cell), buttons bit 0 left, 1 right, 2
// middle; counts presses and releases while the service is reset.
void DeliverMouse(int x, int y, uint8_t buttons);

}  // namespace console
