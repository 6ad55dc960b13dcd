/*
 * Lays out a group pack's words on its 80-column screens, builds its menu, and draws those words
 * over the pack's pictures or blanks them out again. BuildMenu groups the menu places into entries
 * and renumbers the categories from 1. LayOutPack then centres the entries on the menu row and
 * places each category's questions row by row, reporting problems with their text lines.
 * ComposeScreens reads those columns, widths and fields, so it runs after both. Picture and
 * CategoryPicture blank the same words, so they depend on the same layout. Group() hands out the
 * pack stored by UseGroup, or Kelp's when none is stored.
 */
#include "enlist/group_pack.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "formkit/string_helpers.h"

namespace {

// Text-mode attribute bytes: 7 is light grey, 8 is dark grey and 0x0A is bright green, each on
// black.
constexpr uint8_t LabelAttr = 7, DotsAttr = 8, EntryAttr = 0x0A;
constexpr uint8_t BlankChar = ' ', BlankAttr = 7;
// Each cell takes a character byte and an attribute byte, so a row of 80 cells is 160 bytes.
constexpr int Columns = 80, RowBytes = 160;
// A short label is right-aligned to end at column 52, " : " fills columns 53-55, and the box opens
// at 56.
constexpr int ShortLabelEnd = 52, ShortBoxColumn = 56, LongBoxColumn = 1;
constexpr int ShortBoxWidth = 22, LongBoxWidth = 77;
constexpr int TitleRow = 2, EssayPromptRow = 4;
constexpr int EntryPadding = 2;  // blank cells each side of an entry's label

constexpr std::string_view PhoneMask = "[###][###############]";
constexpr std::string_view DateMask = "##/##/####";

// Words the program draws on a screen: a run of cells in one attribute.
struct Words {
  int column, row;
  uint8_t attr;
  std::string text;
};

// Words are drawn in the order they are put, so a later run overwrites an earlier one, such as a
// menu label over its blank highlight.
void Put(std::vector<Words>& words, int column, int row, uint8_t attr, std::string text) {
  words.push_back({column, row, attr, std::move(text)});
}

// The mask of a masked kind; empty for free text.
std::string MaskOf(FieldKind kind, int length) {
  switch (kind) {
    case FieldKind::Number: return std::string(size_t(length), '#');
    case FieldKind::Date: return std::string(DateMask);
    case FieldKind::Phone: return std::string(PhoneMask);
    case FieldKind::YesNo: return "!";
    case FieldKind::Text: break;
  }
  return {};
}

// A mask that brings its own brackets is its box; any other is put in one.
bool Bracketed(std::string_view mask) {
  // The phone mask passes because it starts with '[' and ends with ']'; the date mask does not, so
  // PutBox adds brackets around it.
  return mask.size() >= 2 && mask.front() == '[' && mask.back() == ']';
}

// The box of a field: brackets light grey, typing places as dark grey dots.
void PutBox(std::vector<Words>& words, const FieldLayout& field) {
  auto place = [&](int column, char c) {
    if (formkit::IsTypingPosition(c))
      Put(words, column, field.row, DotsAttr, ".");
    else
      Put(words, column, field.row, LabelAttr, std::string(1, c));
  };
  if (field.mask.empty()) {
    Put(words, field.column - 1, field.row, LabelAttr, "[");
    Put(words, field.column, field.row, DotsAttr, std::string(size_t(field.visibleWidth), '.'));
    Put(words, field.column + field.visibleWidth, field.row, LabelAttr, "]");
    return;
  }
  const bool own = Bracketed(field.mask);
  int column = own ? field.column : field.column - 1;
  if (!own) place(column++, '[');
  for (char c : field.mask) place(column++, c);
  if (!own) place(column, ']');
}

// The field starts one column right of boxColumn unless its mask is bracketed, so the '[' PutBox
// adds lands on boxColumn. For example, a short date gets '[' at 56, the mask at 57-66 and ']' at
// 67. Free text shows at most 22 or 77 cells yet still accepts `length` characters; masked fields
// keep zero widths.
FieldLayout FieldAt(FieldKind kind, int length, int boxColumn, int row, bool wide) {
  FieldLayout f;
  f.row = row;
  f.mask = MaskOf(kind, length);
  f.column = Bracketed(f.mask) ? boxColumn : boxColumn + 1;
  if (f.mask.empty()) {
    f.visibleWidth = std::min(length, wide ? LongBoxWidth : ShortBoxWidth);
    f.maxLength = length;
  }
  return f;
}

// Reads the column and width that LayOutPack gives each entry; the label starts two cells into its
// green highlight.
std::vector<Words> MenuWords(const GroupPack& pack) {
  std::vector<Words> words;
  for (const MenuEntry& e : pack.entries) {
    Put(words, e.column, MenuRow, EntryAttr, std::string(size_t(e.width), ' '));
    Put(words, e.column + EntryPadding, MenuRow, EntryAttr, e.label);
  }
  return words;
}

std::vector<Words> EssayWords(const GroupPack& pack) {
  std::vector<Words> words;
  Put(words, 1, TitleRow, LabelAttr, pack.essayTitle);
  for (size_t i = 0; i < pack.essayPrompt.size(); ++i)
    Put(words, 1, EssayPromptRow + int(i), LabelAttr, pack.essayPrompt[i]);
  return words;
}

std::vector<Words> CategoryWords(const PackCategory& category) {
  std::vector<Words> words;
  Put(words, 1, TitleRow, LabelAttr, category.title);
  for (const PackQuestion& q : category.questions) {
    if (q.form == QuestionForm::Short) {
      // A 10-character label starts at column 53-10 = 43, so it ends at 52 just before " : ".
      Put(words, ShortLabelEnd + 1 - int(q.label.size()), q.labelRow, LabelAttr, q.label);
      Put(words, ShortLabelEnd + 1, q.labelRow, LabelAttr, " : ");
    } else if (q.form == QuestionForm::Long) {
      Put(words, 1, q.labelRow, LabelAttr, q.label);
    }
    PutBox(words, q.field);
  }
  return words;
}

// Only the menu and the essay screens get words; every other fixed screen is left as its picture.
std::vector<Words> WordsOn(const GroupPack& pack, ScreenImageIndex screen) {
  if (screen == MenuScreen) return MenuWords(pack);
  if (screen == EssayScreen) return EssayWords(pack);
  return {};
}

// Words drawn into a page; a text never runs past the row's end.
void Draw(PageCells& page, const std::vector<Words>& words) {
  // Only columns are clipped: cells past column 80 are dropped and cells left of column 1 are
  // skipped. For example, row 3, column 5 lands at byte (3-1)*160 + (5-1)*2 = 328.
  for (const Words& w : words)
    for (size_t k = 0; k < w.text.size() && w.column + int(k) <= Columns; ++k) {
      if (w.column + int(k) < 1) continue;
      const size_t at = size_t(w.row - 1) * RowBytes + size_t(w.column - 1 + int(k)) * 2;
      page[at] = uint8_t(w.text[k]);
      page[at + 1] = w.attr;
    }
}

// The cells of the words made blank.
void Blank(PageCells& page, const std::vector<Words>& words) {
  // Writes a space in attribute 7 where Draw wrote, so whatever the picture held under the words
  // is replaced by blanks.
  for (const Words& w : words)
    for (size_t k = 0; k < w.text.size() && w.column + int(k) <= Columns; ++k) {
      const size_t at = size_t(w.row - 1) * RowBytes + size_t(w.column - 1 + int(k)) * 2;
      page[at] = BlankChar;
      page[at + 1] = BlankAttr;
    }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Rows advance from 5. A Short after a Long or More gets a blank row first, and every Long except
// the first gets one too. For example, a Short takes row 5 and a following Long skips row 6, puts
// its label on 7 and its box on 8. A category with no questions is reported and not laid out.
std::vector<PackProblem> LayOutCategory(PackCategory& category) {
  std::vector<PackProblem> problems;
  if (category.questions.empty()) {
    problems.push_back({category.line, "the category " + Quoted(category.title) +
                                           " has no questions: a page needs at least one"});
    return problems;
  }
  if (int(category.title.size()) > Columns)
    problems.push_back({category.line, "the title is " + std::to_string(category.title.size()) +
                                           " characters; row 2 holds 80"});
  int row = FirstQuestionRow;
  const PackQuestion* before = nullptr;
  for (PackQuestion& q : category.questions) {
    const bool afterLong = before && (before->form == QuestionForm::Long ||
                                      before->form == QuestionForm::More);
    auto problem = [&](std::string what) { problems.push_back({q.line, std::move(what)}); };
    switch (q.form) {
      case QuestionForm::Short:
        if (afterLong) ++row;
        if (int(q.label.size()) > MaxShortLabel)
          problem("the label is " + std::to_string(q.label.size()) +
                  " characters; a short question's label holds " + std::to_string(MaxShortLabel) +
                  " (it ends in column 52)");
        q.labelRow = row;
        q.field = FieldAt(q.kind, q.length, ShortBoxColumn, row++, false);
        break;
      case QuestionForm::Also:
        // "also" is accepted only straight after a Short or another Also.
        if (!before || afterLong) problem("\"also\" puts a box under a short question's: none is above it");
        q.field = FieldAt(q.kind, q.length, ShortBoxColumn, row++, false);
        break;
      case QuestionForm::Long:
        if (before) ++row;
        if (int(q.label.size()) > MaxLongLabel)
          problem("the label is " + std::to_string(q.label.size()) +
                  " characters; a long question's label holds " + std::to_string(MaxLongLabel));
        q.labelRow = row++;
        q.field = FieldAt(q.kind, q.length, LongBoxColumn, row++, true);
        break;
      case QuestionForm::More:
        if (!afterLong) problem("\"more\" adds a box under a long question's: none is above it");
        q.field = FieldAt(q.kind, q.length, LongBoxColumn, row++, true);
        break;
    }
    // row - 1 is the last row this question used. Layout stops at the first question that runs
    // past row 23, so questions after it are neither placed nor reported.
    if (row - 1 > LastQuestionRow) {
      problem("the page is full: this question would need row " + std::to_string(row - 1) +
              ", and a page has rows " + std::to_string(FirstQuestionRow) + "-" +
              std::to_string(LastQuestionRow) + " for its questions");
      break;
    }
    before = &q;
  }
  return problems;
}

}  // namespace

// A pack's own answer is looked up with operator[], so a missing name is added as an empty answer.
std::string& AnswerRef::In(ApplicationAnswersRecord& answers) const {
  return member ? answers.*member : answers.Named[name];
}

// A missing name yields a shared empty string and nothing is inserted.
const std::string& AnswerRef::In(const ApplicationAnswersRecord& answers) const {
  static const std::string none;
  if (member) return answers.*member;
  auto found = answers.Named.find(name);
  return found == answers.Named.end() ? none : found->second;
}

// Each highlight is the label plus four cells, and the highlights are one column apart. For
// example, two 4-letter labels give -1 + 9 + 9 = 17 columns, so they start at 1 + 63/2 = 32 and
// 41. With no entries the total stays -1, so back() is never reached. If the row overflows, no
// entry gets a column.
std::vector<PackProblem> LayOutPack(GroupPack& pack) {
  std::vector<PackProblem> problems;
  int total = -1;
  for (const MenuEntry& e : pack.entries) total += int(e.label.size()) + 2 * EntryPadding + 1;
  if (total > Columns) {
    problems.push_back({pack.entries.back().line,
                        "the menu's entries take " + std::to_string(total) +
                            " columns with their highlights; row 20 holds 80"});
  } else {
    int column = 1 + (Columns - total) / 2;
    for (MenuEntry& e : pack.entries) {
      e.width = int(e.label.size()) + 2 * EntryPadding;
      e.column = column;
      column += e.width + 1;
    }
  }
  for (size_t k = 1; k < pack.categories.size(); ++k)
    for (PackProblem& p : LayOutCategory(pack.categories[k])) problems.push_back(std::move(p));
  if (int(pack.essayTitle.size()) > Columns)
    problems.push_back({0, "the essay's title is longer than row 2"});
  return problems;
}

// categoryPictures is indexed by category number, so it needs at least categories.size() elements,
// and element 0 is ignored.
void ComposeScreens(GroupPack& pack, const std::array<PageCells, ScreenImageCount>& pictures,
                    const std::vector<PageCells>& categoryPictures) {
  for (int s = 0; s < ScreenImageCount; ++s) {
    pack.screens[size_t(s)] = pictures[size_t(s)];
    Draw(pack.screens[size_t(s)], WordsOn(pack, ScreenImageIndex(s)));
  }
  pack.categoryScreens.assign(pack.categories.size(), PageCells{});
  for (size_t k = 1; k < pack.categories.size(); ++k) {
    pack.categoryScreens[k] = categoryPictures[k];
    Draw(pack.categoryScreens[k], CategoryWords(pack.categories[k]));
  }
}

// Returns a copy of the shown screen with its words blanked, the form in which a picture is
// exported.
PageCells Picture(const GroupPack& pack, ScreenImageIndex screen) {
  PageCells page = pack.screens[size_t(screen)];
  Blank(page, WordsOn(pack, screen));
  return page;
}

PageCells CategoryPicture(const GroupPack& pack, int category) {
  PageCells page = pack.categoryScreens[size_t(category)];
  Blank(page, CategoryWords(pack.categories[size_t(category)]));
  return page;
}

namespace {
// Group() returns a reference into this pack, which stays valid only until the next UseGroup
// replaces it.
std::shared_ptr<const GroupPack> InUse;
}

const GroupPack& Group() { return InUse ? *InUse : KelpGroup(); }

void UseGroup(std::shared_ptr<const GroupPack> pack) { InUse = std::move(pack); }

// The first pass groups the places by menu label in the order each label first appears, keeping
// pointers into `places`. The second pass copies each place's category into a new list, entry by
// entry. For example, places (A,x,3), (B,"",1) and (A,y,2) make A own new categories 1-2 (old 3
// and 2) and B own new category 3 (old 1).
std::vector<PackProblem> BuildMenu(GroupPack& pack, const std::vector<MenuPlace>& places) {
  std::vector<PackProblem> problems;
  std::vector<MenuEntry> entries;
  std::vector<std::vector<const MenuPlace*>> placesOf;
  for (const MenuPlace& p : places) {
    auto same = [&](const MenuEntry& e) { return e.label == p.menu; };
    auto at = std::find_if(entries.begin(), entries.end(), same);
    if (at == entries.end()) {
      // The fields are label, column, width, firstCategory, lastCategory, items and line;
      // LayOutPack fills in the column and width later.
      entries.push_back({p.menu, 0, 0, 0, 0, {}, p.line});
      placesOf.emplace_back();
      at = entries.end() - 1;
    }
    placesOf[size_t(at - entries.begin())].push_back(&p);
  }
  std::vector<PackCategory> numbered(1);
  for (size_t e = 0; e < entries.size(); ++e) {
    MenuEntry& entry = entries[e];
    const auto& mine = placesOf[e];
    // An entry named once with no sub-menu line is the category itself and gets no items; any
    // other entry needs a sub-menu line on every place.
    const bool lone = mine.size() == 1 && mine[0]->submenu.empty();
    entry.firstCategory = int(numbered.size());
    for (const MenuPlace* p : mine) {
      if (p->submenu.empty() && !lone) {
        problems.push_back({p->line, "the menu entry " + Quoted(entry.label) +
                                         " has a sub-menu, so this needs its line there"
                                         " (\"submenu\")"});
        continue;
      }
      if (int(p->submenu.size()) > MaxSubMenuLabel)
        problems.push_back({p->line, "the sub-menu line is " + std::to_string(p->submenu.size()) +
                                         " characters; it holds " +
                                         std::to_string(MaxSubMenuLabel)});
      // Each line is checked only against the lines added before it, so the second of two
      // duplicates is the one reported.
      for (const SubMenuItem& item : entry.items)
        if (item.label == p->submenu)
          problems.push_back({p->line, "the sub-menu of " + Quoted(entry.label) +
                                           " already has a line " + Quoted(p->submenu)});
      if (int(p->notice.size()) > MaxNoticeLength)
        problems.push_back({p->line, "the notice is " + std::to_string(p->notice.size()) +
                                         " characters; its box holds " +
                                         std::to_string(MaxNoticeLength)});
      // A notice keeps number 0 and adds no category.
      int number = 0;
      if (p->category) {
        number = int(numbered.size());
        numbered.push_back(pack.categories[size_t(p->category)]);
      }
      if (!lone) entry.items.push_back({p->submenu, number, p->notice, p->line});
    }
    entry.lastCategory = int(numbered.size()) - 1;
    // An entry whose places are all notices or were skipped owns no category.
    if (entry.lastCategory < entry.firstCategory)
      problems.push_back({entry.line, "the menu entry " + Quoted(entry.label) +
                                          " leads to no category"});
    // The problem is reported at the first item past the limit.
    if (int(entry.items.size()) > MaxSubMenuItems)
      problems.push_back({entry.items[MaxSubMenuItems].line,
                          "the sub-menu of " + Quoted(entry.label) + " holds " +
                              std::to_string(MaxSubMenuItems) + " lines"});
  }
  if (entries.empty()) problems.push_back({0, "the menu has no entries: no category names one"});
  // Element 0 is left out of the count.
  if (int(numbered.size()) - 1 > MaxCategories)
    problems.push_back({0, "more than " + std::to_string(MaxCategories) + " categories"});
  pack.entries = std::move(entries);
  pack.categories = std::move(numbered);
  return problems;
}

const std::array<std::string_view, ScreenImageCount> ScreenFileNames = {
    "MENU.BIN",    "LOGO.BIN",   "BACKDROP.BIN", "GENINFO.BIN", "ANSI.BIN",    "RIP.BIN",
    "VGA.BIN",     "LOADER.BIN", "UTILITY.BIN",  "BBSMOD.BIN",  "COURIER.BIN", "ESSAY.BIN",
    "THANKS.BIN",  "CREDITS.BIN", "TELECOM.BIN", "MUSICIAN.BIN", "LOGOTAIL.BIN"};

const std::array<ScreenImageIndex, 8> PackScreens = {
    MenuScreen, LogoScreen, MenuBackdrop, GeneralInfoScreen,
    EssayScreen, ThanksScreen, CreditsScreen, LogoTail};

// Exact, case-sensitive match against the names in ScreenImageIndex order.
std::optional<ScreenImageIndex> ScreenIndexOf(std::string_view fileName) {
  for (int s = 0; s < ScreenImageCount; ++s)
    if (ScreenFileNames[size_t(s)] == fileName) return ScreenImageIndex(s);
  return std::nullopt;
}

// A category screen name is tried before a fixed screen name. Any other name gets a blank page
// carrying rows 1, 3 and 24 of Kelp's category 1.
PageCells KelpPicture(std::string_view fileName) {
  const GroupPack& kelp = KelpGroup();
  for (size_t k = 1; k < kelp.categories.size(); ++k)
    if (kelp.categories[k].screen == fileName) return CategoryPicture(kelp, int(k));
  if (auto screen = ScreenIndexOf(fileName)) return Picture(kelp, *screen);
  // The Ansi page's rules on rows 1, 3 and 24, and nothing else.
  const PageCells ansi = CategoryPicture(kelp, 1);
  PageCells plain;
  for (size_t at = 0; at < plain.size(); at += 2) plain[at] = BlankChar, plain[at + 1] = BlankAttr;
  for (int row : {1, 3, 24})
    std::copy_n(ansi.begin() + (row - 1) * RowBytes, RowBytes, plain.begin() + (row - 1) * RowBytes);
  return plain;
}

// The answer counts as a picture only when it has the mask's length and matches every literal. For
// example, mask "##/##/####" and "01/02/2003" give "01022003", while "01022003" itself has the
// wrong length and is returned unchanged. A mask with no literals returns the answer unchanged
// too.
std::string TypedOf(const std::string& answer, std::string_view mask) {
  bool hasLiteral = false, isPicture = answer.size() == mask.size();
  for (size_t i = 0; isPicture && i < mask.size(); ++i) {
    bool literal = !formkit::IsTypingPosition(mask[i]);
    hasLiteral |= literal;
    isPicture = !literal || answer[i] == mask[i];
  }
  if (!isPicture || !hasLiteral) return answer;
  std::string typed;
  for (size_t i = 0; i < mask.size(); ++i)
    if (formkit::IsTypingPosition(mask[i])) typed += answer[i];
  // Drops the trailing blanks left by typing places that were not filled.
  formkit::TrimRight(typed);
  return typed;
}

// Dates and phone numbers are first reduced to their typed characters, so both saved forms produce
// the same output from formkit::MergeMask. A yes-or-no answer other than "Y" or "N" is written as
// it is.
std::string FileAnswer(const PackQuestion& question, const ApplicationAnswersRecord& answers) {
  const std::string& answer = question.answer.In(answers);
  switch (question.kind) {
    case FieldKind::YesNo: return answer == "Y" ? "Yes" : answer == "N" ? "No" : answer;
    case FieldKind::Date:
    case FieldKind::Phone:
      return formkit::MergeMask(TypedOf(answer, question.field.mask), question.field.mask, ' ');
    case FieldKind::Text:
    case FieldKind::Number: break;
  }
  return answer;
}
