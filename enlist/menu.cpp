/*
 * Runs the category menu. Key presses are mapped to menu keys, and the highlight moves along the
 * entries of Group() on one row. An entry with sub-items opens a pop-up where Space ticks
 * categories and Enter applies them. RunMenu clears the CategorySet flags on each key, RunSubMenu
 * toggles them, and RunApplicationPages then works through the ticked range. The screen under a
 * pop-up is kept in MenuBackup, and the screen under a notice in video page one.
 */
#include "enlist/menu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/scan_codes.h"
#include "enlist/form_pages.h"
#include "enlist/group_pack.h"
#include "enlist/screen_images.h"
#include "enlist/video_effects.h"

// The menu screen as it was before the pop-up, so closing the pop-up restores it exactly.
std::array<uint8_t, PageBytes> MenuBackup{};
// Counts from 1, like EntryOf, and is kept between visits to the application pages.
int CurrentEntry = 1;

namespace {

// Attributes for an entry's normal and highlighted text.
constexpr uint8_t EntryAttr = 0x0A, HighlightAttr = 0x3A;
constexpr uint8_t FrameAttr = 8, KeyNameAttr = 7, TickAttr = 7;

// Key bytes as ReadKeyCode gives them; an extended key's scan code follows
// a 0.
constexpr uint8_t ExtendedKey = 0, EnterByte = 13, EscByte = 27, SpaceByte = 32;
namespace scan = console::scan;

// The chooser returns the item, or the item plus one of these.
constexpr int LeftOffset = 20, SelectedOffset = 50;

// Single-line frame characters of code page 437.
constexpr char TopLeft = '\xDA', TopRight = '\xBF', BottomLeft = '\xC0', BottomRight = '\xD9',
               Horizontal = '\xC4', Vertical = '\xB3';

// A sub-menu as its pop-up shows it: each line's text (padded to the
// longest, a space each side) and the dotted template that leads to its box.
struct SubMenu {
  // The item lines plus two, for the help line and the rule under it.
  int innerRows;
  // Column where each item's dotted template starts, one past the padded item text.
  int templateColumn;
  std::string templateRow;  // dots up to column 56, the box in 57-59
  std::vector<std::string> items;
};

// Entries count from 1, while the group's vector counts from 0.
const MenuEntry& EntryOf(int entry) { return Group().entries[size_t(entry - 1)]; }
int EntryCount() { return int(Group().entries.size()); }

constexpr int ItemColumnFirst = 24, BoxColumn = 57;

// For a longest label of 15 characters, each item becomes " label" padded to 17 and sits in
// columns 24 to 40. The template starts at 24+15+3 = 42, and "|08" (no width) with 15 dots fills
// columns 42 to 56. "[ ]" then takes 57 to 59, and the tick goes in 58.
SubMenu SubMenuOf(const MenuEntry& entry) {
  size_t longest = 0;
  for (const SubMenuItem& item : entry.items) longest = std::max(longest, item.label.size());
  SubMenu menu;
  menu.innerRows = int(entry.items.size()) + 2;
  for (const SubMenuItem& item : entry.items) {
    std::string text = " " + item.label;
    text.resize(longest + 2, ' ');
    menu.items.push_back(text);
  }
  menu.templateColumn = ItemColumnFirst + int(longest) + 3;
  menu.templateRow = "|08" + std::string(size_t(BoxColumn - menu.templateColumn), '.') + "[ ]";
  return menu;
}

constexpr int PopupColumn = 22, PopupRow = 9, PopupWidth = 38;
constexpr int ItemColumn = 24, FirstItemRow = 12, TickColumn = 58;

// The "|NN" codes switch attributes inside PutPipeText and take no column.
const std::string HelpLine = std::string("|08 [|07") + "\x18\x19" +
                             "|08], [|07Space|08] selects, [|07CR|08] applies. ";


bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
// Only upper-case hex letters are read, matching IsHexDigit.
int HexValue(char c) { return IsDigit(c) ? c - '0' : c - 'A' + 10; }

void CopyScreen(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, PageBytes); }

// A notice over the sub-menu (Kelp's: its ASCII division is invite only),
// centred in its box.
void ShowNotice(std::string_view notice) {
  // The notice box is centred: with a 66-character notice the text starts at column 5+1+(68-66)/2
  // = 7.
  constexpr int NoticeColumn = 5, NoticeRow = 11, NoticeWidth = 68;
  uint8_t* video = VideoPages();
  // The screen is saved to page one first, so copying it back after the key press erases the box.
  CopyScreen(video + PageOneOffset, video);
  DrawPopupBox(NoticeColumn, NoticeRow, 1, NoticeWidth, "");
  CurrentAttr = KeyNameAttr;
  PutText(NoticeColumn + 1 + (NoticeWidth - int(notice.size())) / 2, NoticeRow + 1, notice);
  WaitAnyKey();
  CopyScreen(video, video + PageOneOffset);
}

// Inclusive on both ends: it checks the categories first through last of one entry.
bool AnyFlagSet(int first, int last) {
  for (int c = first; c <= last; ++c)
    if (CategorySet[c]) return true;
  return false;
}

// The old entry is repainted before CurrentEntry changes, because UnhighlightEntry reads its place
// from the entry number.
void MoveHighlight(int entry) {
  UnhighlightEntry(CurrentEntry);
  CurrentEntry = entry;
  HighlightEntry(CurrentEntry);
}

}  // namespace

// Loops until a key maps to a menu key, so other bytes and unlisted extended keys are dropped.
// Left and Right act as Up and Down, and Space chooses like Enter.
int ReadMenuKey() {
  for (;;) {
    uint8_t c = ReadKeyCode();
    if (c == ExtendedKey) {
      switch (ReadKeyCode()) {
        case scan::Up: case scan::Left: return KeyPrevious;
        case scan::Down: case scan::Right: return KeyNext;
        case scan::Home: return KeyFirst;
        case scan::End: return KeyLast;
      }
    } else if (c == EnterByte || c == SpaceByte) {
      return KeyChoose;
    } else if (c == EscByte) {
      return KeyLeave;
    }
  }
}

// Unlike ReadMenuKey, Space gives KeySelect, and Left and Right are ignored.
int ReadChooserKey() {
  for (;;) {
    uint8_t c = ReadKeyCode();
    if (c == ExtendedKey) {
      switch (ReadKeyCode()) {
        case scan::Up: return KeyPrevious;
        case scan::Down: return KeyNext;
        case scan::Home: return KeyFirst;
        case scan::End: return KeyLast;
      }
    } else if (c == EnterByte) {
      return KeyChoose;
    } else if (c == SpaceByte) {
      return KeySelect;
    } else if (c == EscByte) {
      return KeyLeave;
    }
  }
}

// Items are numbered from 1 while the array counts from 0. Enter returns the item number, Esc
// returns it plus 20 and Space plus 50; for example, Space on item 2 returns 52. Moves wrap around
// both ends, and CurrentAttr is put back on every return.
int RunChooser(int count, int column, int row, int current, const std::string_view* items) {
  uint8_t savedAttr = CurrentAttr;
  CurrentAttr = EntryAttr;
  for (int i = 1; i <= count; ++i) PutText(column, row + i - 1, items[i - 1]);
  auto paint = [&](uint8_t attribute) {
    PaintAttr(column, row + current - 1, int(items[current - 1].size()), attribute);
  };
  paint(HighlightAttr);
  for (;;) {
    int key = ReadChooserKey();
    int next = current;
    switch (key) {
      case KeyPrevious: next = current == 1 ? count : current - 1; break;
      case KeyNext: next = current == count ? 1 : current + 1; break;
      case KeyFirst: next = 1; break;
      case KeyLast: next = count; break;
      case KeyLeave: CurrentAttr = savedAttr; return current + LeftOffset;
      case KeySelect: CurrentAttr = savedAttr; return current + SelectedOffset;
      case KeyChoose: CurrentAttr = savedAttr; return current;
    }
    paint(EntryAttr);
    current = next;
    paint(HighlightAttr);
  }
}

// "|NN" sets the attribute in decimal and "@XHH" in upper-case hex; for example "|08" gives 8 and
// "@X3A" gives 58. Codes take no column, and every other character is written one column on. The
// attribute set here stays in CurrentAttr afterwards.
void PutPipeText(int column, int row, std::string_view text) {
  int at = column;
  size_t i = 0;
  while (i < text.size()) {
    size_t after = text.size() - i - 1;
    if (text[i] == '|' && after >= 2 && IsDigit(text[i + 1]) && IsDigit(text[i + 2])) {
      CurrentAttr = uint8_t((text[i + 1] - '0') * 10 + (text[i + 2] - '0'));
      i += 3;
    } else if (text[i] == '@' && after >= 3 && text[i + 1] == 'X' && IsHexDigit(text[i + 2]) &&
               IsHexDigit(text[i + 3])) {
      CurrentAttr = uint8_t(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
      i += 4;
    } else {
      PutText(at++, row, text.substr(i++, 1));
    }
  }
}

// The inside is innerWidth wide and the box two more. The title is centred with the odd column
// going to its right. CurrentAttr is restored, and the cursor is left at 1,1.
void DrawPopupBox(int column, int row, int innerRows, int innerWidth, std::string_view title) {
  uint8_t savedAttr = CurrentAttr;
  CurrentAttr = FrameAttr;
  int lead = (innerWidth - int(title.size())) / 2;
  MoveCursor(column, row);
  ConsoleWrite(TopLeft + std::string(size_t(lead), Horizontal));
  CurrentAttr = KeyNameAttr;
  ConsoleWrite(title);
  CurrentAttr = FrameAttr;
  ConsoleWrite(std::string(innerWidth - lead - title.size(), Horizontal) + TopRight);
  std::string inside = Vertical + std::string(size_t(innerWidth), ' ') + Vertical;
  for (int i = 1; i <= innerRows; ++i) {
    MoveCursor(column, row + i);
    ConsoleWrite(inside);
  }
  MoveCursor(column, row + innerRows + 1);
  ConsoleWrite(BottomLeft + std::string(size_t(innerWidth), Horizontal) + BottomRight);
  CurrentAttr = savedAttr;
  MoveCursor(1, 1);
}

// Drains every buffered key after the first, so keys typed ahead do not act on the screen that
// follows.
void WaitAnyKey() {
  while (!KeyWaiting()) WaitForInputEvent();
  while (KeyWaiting()) ReadKeyCode();
}

void WaitForEnterEscOrSpace() {
  for (;;) {
    uint8_t c = ReadKeyCode();
    if (c == EnterByte || c == EscByte || c == SpaceByte) return;
  }
}

void HighlightEntry(int entry) {
  PaintAttr(EntryOf(entry).column, MenuRow, EntryOf(entry).width, HighlightAttr);
}

void UnhighlightEntry(int entry) {
  PaintAttr(EntryOf(entry).column, MenuRow, EntryOf(entry).width, EntryAttr);
}

// Returns true only on Enter over an item when at least one category of this entry is ticked. Esc,
// or Enter with nothing ticked, returns false, and the menu screen is restored either way.
bool RunSubMenu(int entry) {
  const MenuEntry& top = EntryOf(entry);
  const SubMenu menu = SubMenuOf(top);
  int count = int(menu.items.size());
  // A notice's line has no flag: its box stays empty.
  uint8_t noFlag = 0;
  // Items with a category toggle that category's CategorySet flag. A notice item gets a dummy
  // reset to 0 on every call, so its box always shows empty.
  auto flag = [&](int item) -> uint8_t& {
    int category = top.items[size_t(item - 1)].category;
    return category ? CategorySet[size_t(category)] : (noFlag = 0);
  };

  CopyScreen(MenuBackup.data(), VideoPages());
  DrawPopupBox(PopupColumn, PopupRow, menu.innerRows, PopupWidth, "");
  PutPipeText(PopupColumn + 1, PopupRow + 1, HelpLine);
  PutPipeText(PopupColumn + 1, PopupRow + 2, std::string(PopupWidth, '-'));
  for (int k = 1; k <= count; ++k)
    PutPipeText(menu.templateColumn, FirstItemRow + k - 1, menu.templateRow);
  CurrentAttr = TickAttr;
  int current = 1;
  int result;
  // The ticks are redrawn before every call to RunChooser, so a toggle shows at once and the
  // highlight stays on the item last selected.
  for (;;) {
    for (int k = 1; k <= count; ++k)
      PutText(TickColumn, FirstItemRow + k - 1, flag(k) ? "X" : " ");
    const std::vector<std::string_view> items(menu.items.begin(), menu.items.end());
    result = RunChooser(count, ItemColumn, FirstItemRow, current, items.data());
    // Only a Space result, 51 to 50+count, keeps the pop-up open.
    if (result <= SelectedOffset || result > SelectedOffset + count) break;
    current = result - SelectedOffset;
    const SubMenuItem& item = top.items[size_t(current - 1)];
    if (item.category)
      flag(current) ^= 1;
    else
      ShowNotice(item.notice);
  }
  bool go = result >= 1 && result <= count && AnyFlagSet(top.firstCategory, top.lastCategory);
  CopyScreen(VideoPages(), MenuBackup.data());
  return go;
}

// Returns only on Esc at the top level. Flags are cleared before every key, so ticks from a
// cancelled pop-up never reach the pages. After the pages, the menu is redrawn from the group's
// menu image instead of MenuBackup.
void RunMenu() {
  for (;;) {
    HighlightEntry(CurrentEntry);
    bool chosen = false;
    while (!chosen) {
      CategorySet.fill(0);
      switch (ReadMenuKey()) {
        case KeyPrevious: MoveHighlight(CurrentEntry == 1 ? EntryCount() : CurrentEntry - 1); break;
        case KeyNext: MoveHighlight(CurrentEntry == EntryCount() ? 1 : CurrentEntry + 1); break;
        case KeyFirst: if (CurrentEntry > 1) MoveHighlight(1); break;
        case KeyLast: if (CurrentEntry < EntryCount()) MoveHighlight(EntryCount()); break;
        case KeyLeave: return;
        case KeyChoose:
          if (EntryOf(CurrentEntry).items.empty()) {  // one category, no sub-menu
            CategorySet[size_t(EntryOf(CurrentEntry).firstCategory)] = 1;
            chosen = true;
          } else {
            chosen = RunSubMenu(CurrentEntry);
          }
          break;
      }
    }
    CopyScreen(VideoPages(), GroupScreen(MenuScreen));
    RunApplicationPages(EntryOf(CurrentEntry).firstCategory, EntryOf(CurrentEntry).lastCategory);
  }
}
