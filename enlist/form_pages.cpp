#include "enlist/form_pages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "enlist/application_file.h"
#include "enlist/group_pack.h"
#include "enlist/menu.h"
#include "enlist/page_slides.h"
#include "enlist/screen_images.h"
#include "enlist/video_effects.h"
#include "formkit/form_manager.h"
#include "formkit/keyboard.h"
#include "formkit/memo_editor.h"
#include "formkit/screen_writer.h"
#include "formkit/string_helpers.h"

namespace {

using A = ApplicationAnswersRecord;
using formkit::EditField;
using formkit::PictureField;
using formkit::StringField;

// Page ids: General Info 0, the categories from 1, then the essay.
constexpr int GeneralInfo = 0;
int EssayPage() { return Group().CategoryCount() + 1; }
constexpr uint8_t PgUpCode = 9, PgDnCode = 10;

// Fields dark grey while not edited or disabled, white while edited.
constexpr uint8_t IdleFieldAttr = 8, EditedFieldAttr = 15, DisabledFieldAttr = 8;

// The thank-you page is shown as page 11 of 12: its notice, no F10 hint.
constexpr int ThanksPageCount = 12;

// A save's failure stands on row 25, white on red, until the next key.
constexpr int FailureRow = 25;
constexpr uint8_t FailureAttr = 0x4F;

// The essay's memo: 15 rows of 78 columns from (2, 8).
constexpr int EssayColumn = 2, EssayRow = 8, EssayWidth = 78;

// What a field does beyond its place and size.
enum class FieldExtra { None, UpperCase, SysOp, NeedsSysOp, YesNo };

// A field of a page and the answer it edits (none for the SysOp flag).
struct PageField {
  AnswerRef answer;
  FieldLayout field;
  FieldExtra extra = FieldExtra::None;
};

constexpr std::string_view PhoneMask = "[###][###############]";

PageField Info(AnswerMember answer, FieldLayout field, FieldExtra extra = FieldExtra::None) {
  return {{answer, {}}, std::move(field), extra};
}

const std::vector<PageField> GeneralInfoFields = {
    Info(&A::Handle, {18, 16, 26, 50}),
    Info(&A::Abbreviation, {18, 17, 2, 2}, FieldExtra::UpperCase),
    Info(&A::RealName, {18, 18, 26, 50}),
    Info(&A::VoicePhone, {17, 19, 0, 0, std::string(PhoneMask)}),
    Info(&A::DataPhone, {17, 20, 0, 0, std::string(PhoneMask)}),
    Info(&A::DaytimePhone, {17, 21, 0, 0, std::string(PhoneMask)}),
    Info(&A::EmailAddress, {18, 22, 26, 50}),
    Info(&A::CityState, {18, 23, 26, 50}),
    Info(&A::Age, {62, 16, 0, 0, "###"}),
    Info(&A::YearsBbsing, {62, 17, 0, 0, "###"}),
    Info(nullptr, {64, 18, 0, 0, "!"}, FieldExtra::SysOp),
    Info(&A::BoardName, {62, 19, 17, 50}, FieldExtra::NeedsSysOp),
    Info(&A::BoardNumber, {61, 20, 0, 0, "[###][############]"}, FieldExtra::NeedsSysOp),
    Info(&A::PreviousGroups1, {47, 22, 32, 32}),
    Info(&A::PreviousGroups2, {47, 23, 32, 32}),
    Info(&A::GeneralComments, {24, 24, 55, 80}),
};

// The fields of a page and the field objects over them. They live as long
// as the program: General Info's keep their last contents for the key hook
// and the save. Made again when another pack comes into use.
struct PageFieldSet {
  std::vector<PageField> fields;
  std::vector<std::unique_ptr<EditField>> objects;
};
std::vector<PageFieldSet> Pages;
const GroupPack* PagesOf = nullptr;
formkit::MemoField EssayMemo;

std::unique_ptr<EditField> MakeField(const FieldLayout& layout) {
  if (layout.mask.empty()) return std::make_unique<StringField>();
  return std::make_unique<PictureField>();
}

// Pages 0 to the last category: General Info's own table, then each
// category's questions.
std::vector<PageFieldSet>& PageSets() {
  if (PagesOf == &Group()) return Pages;
  PagesOf = &Group();
  Pages.clear();
  Pages.resize(size_t(EssayPage()));
  Pages[GeneralInfo].fields = GeneralInfoFields;
  for (int k = 1; k < EssayPage(); ++k)
    for (const PackQuestion& q : Group().categories[size_t(k)].questions)
      Pages[size_t(k)].fields.push_back(
          {q.answer, q.field, q.kind == FieldKind::YesNo ? FieldExtra::YesNo : FieldExtra::None});
  for (PageFieldSet& page : Pages)
    for (const PageField& f : page.fields) page.objects.push_back(MakeField(f.field));
  return Pages;
}

const std::vector<PageField>& PageFields(int page) { return PageSets()[size_t(page)].fields; }
EditField& FieldOf(int page, size_t index) { return *PageSets()[size_t(page)].objects[index]; }

const uint8_t* PageImage(int page) {
  if (page == GeneralInfo) return GroupScreen(GeneralInfoScreen);
  if (page == EssayPage()) return GroupScreen(EssayScreen);
  return Group().categoryScreens[size_t(page)].data();
}

EditField& GeneralInfoField(FieldExtra extra) {
  const auto& fields = PageFields(GeneralInfo);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].extra == extra) return FieldOf(GeneralInfo, i);
  return FieldOf(GeneralInfo, 0);
}
EditField& GeneralInfoField(AnswerMember answer) {
  const auto& fields = PageFields(GeneralInfo);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].answer.member == answer) return FieldOf(GeneralInfo, i);
  return FieldOf(GeneralInfo, 0);
}

PictureField& PictureOf(AnswerMember answer) {
  return static_cast<PictureField&>(GeneralInfoField(answer));
}

// A masked answer saved as its picture text ("[555][1234567        ]") goes
// back into its field as the characters that were typed: put in whole, it
// would show as "[[55][5][1234567     ]" and the next save would write that.
std::string FieldValue(const PageField& f) {
  return TypedOf(f.answer.In(ApplicationAnswers), f.field.mask);
}

void BuildField(EditField& field, const PageField& f) {
  const FieldLayout& layout = f.field;
  const bool sysOp = ApplicationAnswers.IsSysOp != 0;
  if (layout.mask.empty())
    static_cast<StringField&>(field).InitStringField(layout.column, layout.row, layout.visibleWidth,
                                                     layout.maxLength);
  else
    static_cast<PictureField&>(field).InitPictureField(layout.column, layout.row, layout.mask);
  field.SetFillChar('.');
  switch (f.extra) {
    case FieldExtra::UpperCase:
      field.SetCaseWhileTyping(true);
      field.SetCaseMode(formkit::CaseUpper);
      break;
    case FieldExtra::SysOp:
      static_cast<PictureField&>(field).SetAllowedChars("ynYN");
      field.SetValue(sysOp ? "Y" : "N");
      return;
    case FieldExtra::NeedsSysOp: field.SetEnabled(sysOp); break;
    case FieldExtra::YesNo: static_cast<PictureField&>(field).SetAllowedChars("ynYN"); break;
    case FieldExtra::None: break;
  }
  field.SetValue(layout.mask.empty() ? f.answer.In(ApplicationAnswers) : FieldValue(f));
}

void StoreField(EditField& field, const PageField& f) {
  std::string value = field.GetValue();
  if (f.extra == FieldExtra::SysOp) {
    ApplicationAnswers.IsSysOp = value == "Y" ? 1 : 0;
    return;
  }
  value.resize(std::min(value.size(), f.field.mask.empty() ? FreeTextLimit : MaskedLimit));
  f.answer.In(ApplicationAnswers) = value;
}

// The page the user turns to: the nearest ticked category of the entry's
// range below or above `page`, or General Info when there is none.
int NeighbourCategory(int page, int step, int firstCategory, int lastCategory) {
  for (int k = page + step; k >= 1 && k < EssayPage(); k += step)
    if (k >= firstCategory && k <= lastCategory && CategorySet[size_t(k)]) return k;
  return GeneralInfo;
}

// The page on display, for the key hook.
struct OpenPage {
  int page = GeneralInfo, number = 1, count = 1;
  bool failureShown = false;
};
OpenPage Open;

// A save's failure: the offer on row 24 above the report on row 25, both
// white on red across the row, until the next key.
constexpr int OfferRow = 24;
constexpr std::string_view SaveOffer =
    "F10 tries again, F9 saves it in another directory. Every answer stays.";
// F9, 256 + its scan code: the directory prompt.
constexpr uint16_t KeyF9 = 256 + 0x43;

void PutRow(int row, std::string_view text) {
  std::string line = " " + std::string(text);
  line.resize(size_t(80), ' ');
  CurrentAttr = FailureAttr;
  PutText(1, row, line);
}

void ShowSaveFailure(const std::string& text) {
  PutRow(OfferRow, SaveOffer);
  PutRow(FailureRow, text);
  Open.failureShown = true;
  formkit::Beep();
}

void RestoreRow(int row) {
  const size_t rowBytes = 160, at = size_t(row - 1) * rowBytes;
  std::memcpy(VideoPages() + at, PageImage(Open.page) + at, rowBytes);
}

// Rows 24 and 25 as the page had them: the image's rows and the indicator;
// the fields of row 24 are drawn again by the form. False when no failure
// was shown.
bool TakeDownSaveFailure() {
  if (!Open.failureShown) return false;
  Open.failureShown = false;
  RestoreRow(OfferRow);
  RestoreRow(FailureRow);
  DrawPageIndicator(PageIndicator::Shown, Open.number, Open.count, {}, 0);
  return true;
}

// The directory F9 saves into, asked on row 25: the last one given, else
// the home directory. Empty when the applicant takes it back with Esc.
std::string LastDirectory;
std::string AskDirectory() {
  constexpr int PromptColumn = 2, FieldColumn = 21, FieldWidth = 58;
  PutRow(FailureRow, "");
  PutText(PromptColumn, FailureRow, "Save in directory:");
  StringField field;
  field.InitStringField(FieldColumn, FailureRow, FieldWidth, 255);
  field.SetFillChar(' ');
  const char* home = std::getenv("HOME");
  field.SetValue(!LastDirectory.empty() ? LastDirectory : home ? home : "");
  field.EntryRule = 1;  // the cursor after the text, to go on typing
  const uint8_t action = field.EditAlone();
  RestoreRow(FailureRow);
  DrawPageIndicator(PageIndicator::Shown, Open.number, Open.count, {}, 0);
  std::string dir = field.GetValue();
  formkit::TrimRight(dir);
  if (action == formkit::ActionEscape || dir.empty()) return {};
  if (dir == "~" || dir.rfind("~/", 0) == 0) dir = (home ? home : "") + dir.substr(1);
  LastDirectory = dir;
  return dir;
}

// F10 (or F9, into another directory): the page's answers are stored, the
// phone-style answers take their mask's brackets and the file is written.
// A failure is reported on the page and nothing else changes. Where the
// file went, for the confirmation.
bool Saved = false;
std::string SavedIn;

bool SaveApplication(const std::string& directory) {
  if (Open.page != EssayPage())
    for (size_t i = 0; i < PageFields(Open.page).size(); ++i)
      StoreField(FieldOf(Open.page, i), PageFields(Open.page)[i]);
  for (AnswerMember phone : {&A::VoicePhone, &A::DataPhone, &A::DaytimePhone, &A::BoardNumber})
    ApplicationAnswers.*phone = PictureOf(phone).GetPictureText();
  if (int failure = WriteApplicationFileIn(directory); failure != 0) {
    ShowSaveFailure(SaveFailureText(failure, directory));
    return false;
  }
  Saved = true;
  SavedIn = directory;
  return true;
}

// The thank-you screen with the confirmation, until Enter, Esc or Space.
void ShowThanks() {
  formkit::MainScreen.CursorHide();
  SlideUpPage(GroupScreen(ThanksScreen), PageIndicator::Shown, NoticePage,
              ThanksPageCount, ConfirmationText(SavedIn));
  WaitForEnterEscOrSpace();
}

// While the pages run a 24-row terminal shows rows 2-25: row 1 is art, row
// 25 the indicator and the F10 hint. Put back however the pages end.
struct LowerRowsShown {
  LowerRowsShown() { ShowLowerRowsWhenShort(true); }
  ~LowerRowsShown() { ShowLowerRowsWhenShort(false); }
};

}  // namespace

uint8_t PageHook(uint16_t& key, int&, int&, int16_t&) {
  const bool tookDown = TakeDownSaveFailure();
  const bool enable = GeneralInfoField(FieldExtra::SysOp).GetValue() != "N";
  GeneralInfoField(&A::BoardName).SetEnabled(enable);
  GeneralInfoField(&A::BoardNumber).SetEnabled(enable);
  switch (formkit::LastKey()) {
    case formkit::KeyPgUp: return PgUpCode;
    case formkit::KeyPgDn: return PgDnCode;
    case formkit::KeyF10:
    case KeyF9: {
      // Saved here, while the form runs: a failure leaves the page as it
      // is, the cursor where it was, and the key goes nowhere.
      std::string directory;
      if (formkit::LastKey() == KeyF9 && (directory = AskDirectory()).empty()) {
        key = 0;
        return formkit::ActionNone;
      }
      if (SaveApplication(directory)) return formkit::ActionFinish;
      key = 0;
      return formkit::ActionNone;
    }
  }
  return tookDown ? formkit::ActionRedraw : formkit::ActionNone;
}

void RunApplicationPages(int firstCategory, int lastCategory) {
  LowerRowsShown lowerRows;
  int pageCount = 2;
  for (int k = 1; k < EssayPage(); ++k) pageCount += CategorySet[size_t(k)] ? 1 : 0;
  int page = GeneralInfo, number = 1, essayFrom = GeneralInfo;
  bool done = false;

  SlideUpPage(PageImage(page), PageIndicator::Shown, number, pageCount, "");
  formkit::FieldLook.SetFieldColours(IdleFieldAttr, EditedFieldAttr, IdleFieldAttr,
                                     DisabledFieldAttr);
  formkit::MainScreen.CursorNormal();
  formkit::HotKeyItem hotKeys[5];
  hotKeys[0].InitHotKey(formkit::KeyUp, formkit::ActionPrevious);
  hotKeys[1].InitHotKey(formkit::KeyDown, formkit::ActionNext);
  hotKeys[2].InitHotKey(formkit::KeyCtrlLeft, formkit::ActionPrevious);
  hotKeys[3].InitHotKey(formkit::KeyCtrlRight, formkit::ActionNext);
  hotKeys[4].InitHotKey(formkit::KeyEnter, formkit::ActionNext);

  while (!done) {
    Open = {page, number, pageCount, false};
    const int Essay = EssayPage();
    static const std::vector<PageField> none;
    const auto& fields = page == Essay ? none : PageFields(page);
    formkit::NavKeysItem navKeys;
    navKeys.InitNavKeys();
    formkit::Form form;
    form.AddItem(&navKeys);
    if (page == Essay) {
      EssayMemo.InitMemoField(EssayColumn, EssayRow, EssayWidth, EssayLines, "");
      EssayMemo.AttachLines(reinterpret_cast<uint8_t*>(ApplicationAnswers.Essay.data()),
                            EssayLines, EssayLineLength);
      EssayMemo.ReflowAll();
      form.AddItem(&EssayMemo);
    } else {
      for (size_t i = 0; i < fields.size(); ++i) BuildField(FieldOf(page, i), fields[i]);
      for (auto& key : hotKeys) form.AddItem(&key);
      for (size_t i = 0; i < fields.size(); ++i) form.AddItem(&FieldOf(page, i));
    }
    form.SetKeyHook(PageHook);

    // F10 saves in the key hook; the form ends with 3 once it has. The
    // memo has stored the essay after every key.
    Saved = false;
    const uint8_t code = form.RunForm();
    // A save has stored the page already, and given the phone numbers
    // their brackets.
    if (page != Essay && !Saved)
      for (size_t i = 0; i < fields.size(); ++i) StoreField(FieldOf(page, i), fields[i]);
    if (code == formkit::ActionFinish && Saved) ShowThanks();

    switch (code) {
      case formkit::ActionEscape: done = true; break;
      case PgUpCode:
        if (number > 1) {
          --number;
          if (number == 1)
            page = GeneralInfo;
          else if (page == Essay)
            page = essayFrom;
          else
            page = NeighbourCategory(page, -1, firstCategory, lastCategory);
          SlideUpPage(PageImage(page), PageIndicator::Shown, number, pageCount, "");
        }
        break;
      case PgDnCode:
        if (number < pageCount) {
          ++number;
          if (number == pageCount) {
            essayFrom = page;
            page = Essay;
          } else {
            page = NeighbourCategory(page, 1, firstCategory, lastCategory);
          }
          SlideDownPage(PageImage(page), PageIndicator::Shown, number, pageCount);
        }
        break;
      case formkit::ActionFinish: done = true; break;
    }
  }
  formkit::MainScreen.CursorHide();
  ShowLowerRowsWhenShort(false);
  SlideDownPage(GroupScreen(MenuScreen), PageIndicator::Hidden, 0, 1);
}
