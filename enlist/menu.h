// The category menu on MenuScreen with its check-box sub-menus, and the
// small interactive pieces they are made of: the two key readers, the list
// chooser, the pop-up frame and the colour-coded text writer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "enlist/application_answers.h"

// Codes of ReadMenuKey and ReadChooserKey.
constexpr int KeyLeave = 0, KeyPrevious = 1, KeyNext = 2, KeyFirst = 3, KeyLast = 4,
              KeySelect = 253, KeyChoose = 255;

// The menu screen under a pop-up, put back when it closes.
extern std::array<uint8_t, PageBytes> MenuBackup;

// The menu entry (from 1) the highlight is on; it survives every trip into a
// sub-menu or the form pages.
extern int CurrentEntry;

// Up/Left previous, Down/Right next, Home, End, Enter or Space choose, Esc
// leave; every other key is read and ignored.
int ReadMenuKey();
// Up, Down, Home, End, Enter choose, Space select, Esc leave.
int ReadChooserKey();

// A vertical list of `count` items at (column, row) downward with item
// `current` highlighted. Returns the item Enter was pressed on, that + 50
// for Space, that + 20 for Esc.
int RunChooser(int count, int column, int row, int current, const std::string_view* items);

// Writes `text` at (column, row); "|NN" (decimal) and "@XHH" (hexadecimal)
// set CurrentAttr on the way and stay in force afterwards.
void PutPipeText(int column, int row, std::string_view text);

// A single-line frame in dark grey, its inside blanked, with `title`
// centred in the top edge.
void DrawPopupBox(int column, int row, int innerRows, int innerWidth, std::string_view title);

// Waits for a key, then throws away every key waiting.
void WaitAnyKey();
// Reads keys until Enter, Esc or Space.
void WaitForEnterEscOrSpace();

// Highlights menu entry `entry` (from 1), or takes its highlight off.
void HighlightEntry(int entry);
void UnhighlightEntry(int entry);

// The check-box pop-up of an entry with a sub-menu; true when it ended with Enter and one
// of the entry's own boxes ticked, which stay ticked in CategorySet.
bool RunSubMenu(int entry);

// The menu loop; returns when the user leaves with Esc.
void RunMenu();
