// Start-up and the intro: the user's screen is put aside, a logo pans
// sideways across a double-width screen onto the menu's backdrop, the screen
// flashes white and fades in on the category menu.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

// The user's screen as found at start, slid back in at the end.
extern std::array<uint8_t, PageBytes> UserScreen;

// Saves the user's screen, plays the intro and ends with the menu shown
// with entry 1 highlighted.
void PlayIntro();
