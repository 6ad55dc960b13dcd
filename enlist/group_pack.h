// A group pack: what makes enlist one group's application. The menu and its
// sub-menus, the categories with their pages and questions, the essay's
// words, the application file's name and fixed lines, and the screens the
// pages are drawn on. Kelp's is built in; `enlist --group DIR` reads
// another from a folder (group_file.h). The pages, the menu and the file
// writer all read the pack in use, Group().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "enlist/application_answers.h"
#include "enlist/screen_images.h"

// The kinds of answer field, as the form toolkit has them.
enum class FieldKind { Text, Number, Date, Phone, YesNo };

// How a question stands on its page (and so in the file):
// - Short: the label ends in column 52, its box from column 56; in the file
//   the file label, then the answer.
// - Also: one more short box under the one before, without a label; in the
//   file one space and the answer at the end of the line before.
// - Long: the label on a row of its own from column 1, the box across the
//   row under it; in the file an empty line, the file label, the answer on
//   the next line.
// - More: one more box row under a long question; the answer on a line of
//   its own.
enum class QuestionForm { Short, Also, Long, More };

// A field over a box: its first cell, and either a free-text width and
// length or a mask.
struct FieldLayout {
  int column = 0, row = 0;
  int visibleWidth = 0, maxLength = 0;
  std::string mask = {};
};

// Where an answer is kept: one of the record's named answers (Kelp's), or
// by name among the pack's own.
struct AnswerRef {
  AnswerMember member = nullptr;
  std::string name;
  std::string& In(ApplicationAnswersRecord& answers) const;
  const std::string& In(const ApplicationAnswersRecord& answers) const;
};

struct PackQuestion {
  QuestionForm form = QuestionForm::Short;
  std::string label;      // on the page (code page 437); empty for Also and More
  FieldKind kind = FieldKind::Text;
  int length = 0;         // text: most characters; number: digits
  std::string fileLabel;  // in the file: before the answer (Short), above it (Long)
  AnswerRef answer;
  int line = 0;           // where the pack's text file gives it
  FieldLayout field;      // laid out on the page
  int labelRow = 0;       // Short and Long: the row of the label
};

struct PackCategory {
  std::string menu;     // the menu entry it is under
  std::string submenu;  // its line in that entry's sub-menu; empty: the entry is this alone
  std::string screen;   // its screen's file name
  std::string title;    // row 2 of its page
  std::vector<std::string> section;  // the file's lines before its answers
  std::vector<PackQuestion> questions;
  int line = 0;
};

// A line of a sub-menu: a category to tick, or a notice shown instead.
struct SubMenuItem {
  std::string label;
  int category = 0;    // 0: shows `notice` and cannot be ticked
  std::string notice;
  int line = 0;
};

// An entry of the menu row: a sub-menu of categories, or one category.
struct MenuEntry {
  std::string label;
  int column = 0, width = 0;  // the cells its highlight covers on the menu row
  int firstCategory = 0, lastCategory = 0;
  std::vector<SubMenuItem> items;  // empty: the entry is its one category
  int line = 0;
};

using PageCells = std::array<uint8_t, PageBytes>;

struct GroupPack {
  std::string name;
  std::string fileName;  // "<abbreviation>" stands for the applicant's
  std::vector<std::string> header, closing;  // the file's first and last lines
  std::vector<MenuEntry> entries;
  std::vector<PackCategory> categories;  // numbered from 1; element 0 unused
  std::string essayTitle;
  std::vector<std::string> essayPrompt;   // rows 4 on
  std::vector<std::string> essaySection;  // the file's lines before the essay
  // The screens as shown: the pack's pictures with the words above drawn in.
  std::array<PageCells, ScreenImageCount> screens{};
  std::vector<PageCells> categoryScreens;  // by category, element 0 unused

  int CategoryCount() const { return int(categories.size()) - 1; }
};

// Text that the program draws on the screens, and everything laid out from
// it, the questions' fields included. A problem found (a page too full, a
// label too long) is returned with the line it comes from; empty when all
// is well.
struct PackProblem {
  int line = 0;  // 0: the pack as a whole
  std::string what;
};
std::vector<PackProblem> LayOutPack(GroupPack& pack);

// Where a category or a notice stands in the menu: the entry (made when
// first named) and its line in the entry's sub-menu (none for an entry that
// is one category). BuildMenu numbers the categories entry by entry, in the
// order the places come, and puts pack.categories in that order; `category`
// indexes pack.categories as given.
struct MenuPlace {
  std::string menu, submenu;
  int category = 0;  // 0: a notice
  std::string notice;
  int line = 0;
};
std::vector<PackProblem> BuildMenu(GroupPack& pack, const std::vector<MenuPlace>& places);

// The screens as the pack's pictures give them: `pictures` by
// ScreenImageIndex and the categories' in category order. The words are
// drawn over them into pack.screens and pack.categoryScreens.
void ComposeScreens(GroupPack& pack, const std::array<PageCells, ScreenImageCount>& pictures,
                    const std::vector<PageCells>& categoryPictures);

// The pictures under a pack's screens: each screen with the cells the words
// take made blank. What --export-group writes and what stands in for a
// missing screen.
PageCells Picture(const GroupPack& pack, ScreenImageIndex screen);
PageCells CategoryPicture(const GroupPack& pack, int category);

// The screens' file names, as enlist/images has them, by ScreenImageIndex;
// the screens every pack has (the categories' are named by the pack).
extern const std::array<std::string_view, ScreenImageCount> ScreenFileNames;
extern const std::array<ScreenImageIndex, 8> PackScreens;
std::optional<ScreenImageIndex> ScreenIndexOf(std::string_view fileName);

// What stands in for a screen a pack does not have: Kelp's picture of that
// name; for a category screen of another name, Kelp's plain form page (its
// rules, nothing else).
PageCells KelpPicture(std::string_view fileName);

// The characters typed into a masked field whose answer was saved as the
// mask's picture text ("[555][1234567        ]" gives "5551234567"); any
// other answer as it is.
std::string TypedOf(const std::string& answer, std::string_view mask);

// A question's answer as the application file writes it: yes or no in
// words, a date or phone number in its mask, any other as typed.
std::string FileAnswer(const PackQuestion& question, const ApplicationAnswersRecord& answers);

// Kelp's pack, as enlist has always been.
const GroupPack& KelpGroup();
// The pack in use; Kelp's until UseGroup.
const GroupPack& Group();
void UseGroup(std::shared_ptr<const GroupPack> pack);  // nullptr: Kelp's again

// The screen of the pack in use.
inline const uint8_t* GroupScreen(ScreenImageIndex screen) {
  return Group().screens[size_t(screen)].data();
}

// Limits of a pack, from the screen's geometry.
constexpr int MenuRow = 20;
constexpr int MaxSubMenuItems = 8;       // the pop-up under the menu; pages stay below 11
constexpr int MaxSubMenuLabel = 28;      // leaves a dot before the box at column 57
constexpr int MaxNoticeLength = 66;
constexpr int MaxShortLabel = 52, MaxLongLabel = 80;
constexpr int FirstQuestionRow = 5, LastQuestionRow = 23;
constexpr int MaxEssayPrompt = 3;        // rows 4-6
