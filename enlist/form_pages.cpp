#include "enlist/form_pages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "enlist/application_file.h"
#include "enlist/menu.h"
#include "enlist/page_slides.h"
#include "enlist/screen_images.h"
#include "formkit/form_manager.h"
#include "formkit/memo_editor.h"
#include "formkit/screen_writer.h"
#include "formkit/string_helpers.h"

ApplicationAnswersRecord ApplicationAnswers;

void EssayLine::Set(std::string_view s) {
  length = uint8_t(std::min(s.size(), sizeof text));
  std::memcpy(text, s.data(), length);
}

void ClearAnswers() { ApplicationAnswers = {}; }

namespace {

using A = ApplicationAnswersRecord;
using formkit::EditField;
using formkit::PictureField;
using formkit::StringField;

constexpr int GeneralInfo = 0, Musician = 9, Essay = 10;
constexpr uint8_t PgUpCode = 9, PgDnCode = 10;

constexpr ScreenImageIndex PageImages[] = {
    GeneralInfoScreen, AnsiScreen,   RipScreen,     VgaScreen,      LoaderCoderScreen, UtilityCoderScreen,
    BbsModScreen,      CourierScreen, TelecomScreen, MusicianScreen, EssayScreen,
};

// What a field does beyond its place and size.
enum class Extra { None, UpperCase, SysOp, NeedsSysOp };

// One field of a page: its answer (none for the SysOp flag), its first
// cell, and either a free-text width and length or a mask.
struct FieldLayout {
  AnswerMember answer;
  int column, row;
  int visibleWidth = 0, maxLength = 0;
  std::string_view mask = {};
  Extra extra = Extra::None;
};

FieldLayout Text(AnswerMember answer, int column, int row, int visibleWidth, int maxLength,
               Extra extra = Extra::None) {
  return {answer, column, row, visibleWidth, maxLength, {}, extra};
}
FieldLayout Masked(AnswerMember answer, int column, int row, std::string_view mask,
                 Extra extra = Extra::None) {
  return {answer, column, row, 0, 0, mask, extra};
}

// Category pages: short answers in column 57, full-width ones from column 2.
constexpr int Short = 57, Wide = 2;
FieldLayout Number(AnswerMember answer, int row) { return Masked(answer, Short, row, "####"); }
FieldLayout Brief(AnswerMember answer, int row) { return Text(answer, Short, row, 22, 50); }
FieldLayout Tiny(AnswerMember answer, int row) { return Text(answer, Short, row, 4, 4); }
FieldLayout Line(AnswerMember answer, int row, int maxLength = 80) {
  return Text(answer, Wide, row, 77, maxLength);
}

constexpr std::string_view PhoneMask = "[###][###############]";

// Pages 0-9 in visiting order.
const std::vector<FieldLayout> PageFields[] = {
    {Text(&A::Handle, 18, 16, 26, 50),
     Text(&A::Abbreviation, 18, 17, 2, 2, Extra::UpperCase),
     Text(&A::RealName, 18, 18, 26, 50),
     Masked(&A::VoicePhone, 17, 19, PhoneMask),
     Masked(&A::DataPhone, 17, 20, PhoneMask),
     Masked(&A::DaytimePhone, 17, 21, PhoneMask),
     Text(&A::EmailAddress, 18, 22, 26, 50),
     Text(&A::CityState, 18, 23, 26, 50),
     Masked(&A::Age, 62, 16, "###"),
     Masked(&A::YearsBbsing, 62, 17, "###"),
     Masked(nullptr, 64, 18, "!", Extra::SysOp),
     Text(&A::BoardName, 62, 19, 17, 50, Extra::NeedsSysOp),
     Masked(&A::BoardNumber, 61, 20, "[###][############]", Extra::NeedsSysOp),
     Text(&A::PreviousGroups1, 47, 22, 32, 32),
     Text(&A::PreviousGroups2, 47, 23, 32, 32),
     Text(&A::GeneralComments, 24, 24, 55, 80)},
    {Number(&A::AnsiYears, 5), Number(&A::AnsiPieces, 6), Number(&A::AnsiLargest, 7),
     Brief(&A::AnsiTimePerPiece, 8), Number(&A::AnsiPerMonth, 9),
     Brief(&A::AnsiFavoriteProgram, 10), Brief(&A::AnsiBestMode, 11), Line(&A::AnsiBestAt, 14),
     Line(&A::AnsiFavoriteArtists, 17), Line(&A::AnsiComments1, 20, 77),
     Line(&A::AnsiComments2, 21, 77), Line(&A::AnsiComments3, 22, 77),
     Line(&A::AnsiComments4, 23, 77)},
    {Number(&A::RipYears, 5), Number(&A::RipPieces, 6), Brief(&A::RipTimePerPiece, 7),
     Number(&A::RipPerMonth, 8), Brief(&A::RipFavoriteProgram, 9), Line(&A::RipBestAt, 12),
     Line(&A::RipFavoriteArtists, 15), Line(&A::RipComments1, 18, 77),
     Line(&A::RipComments2, 19, 77), Line(&A::RipComments3, 20, 77),
     Line(&A::RipComments4, 21, 77)},
    {Number(&A::VgaYears, 5), Number(&A::VgaPieces, 6), Brief(&A::VgaTimePerPiece, 7),
     Number(&A::VgaPerMonth, 8), Brief(&A::VgaFavoritePrograms1, 9),
     Brief(&A::VgaFavoritePrograms2, 10), Brief(&A::VgaBestMode, 11), Line(&A::VgaBestAt, 14),
     Line(&A::VgaFavoriteArtists, 17), Line(&A::VgaComments1, 20, 77),
     Line(&A::VgaComments2, 21, 77), Line(&A::VgaComments3, 22, 77),
     Line(&A::VgaComments4, 23, 77)},
    {Number(&A::LoaderYears, 5), Number(&A::LoaderPrograms, 6),
     Brief(&A::LoaderTimePerProgram, 7), Brief(&A::LoaderHowOften, 8),
     Brief(&A::LoaderCrunchSize, 9), Brief(&A::LoaderVideoModes, 10),
     Line(&A::LoaderLanguages1, 13), Line(&A::LoaderLanguages2, 14), Line(&A::LoaderEffects1, 17),
     Line(&A::LoaderEffects2, 18), Line(&A::LoaderEffects3, 19), Line(&A::LoaderComments1, 22),
     Line(&A::LoaderComments2, 23)},
    {Number(&A::UtilityYears, 5), Number(&A::UtilityPrograms, 6),
     Brief(&A::UtilityTimePerProgram, 7), Brief(&A::UtilityHowOften, 8),
     Brief(&A::UtilityOperatingSystems, 9), Line(&A::UtilityLanguages1, 12),
     Line(&A::UtilityLanguages2, 13), Line(&A::UtilityWishes1, 16), Line(&A::UtilityWishes2, 17),
     Line(&A::UtilityWishes3, 18), Line(&A::UtilityComments1, 21),
     Line(&A::UtilityComments2, 22), Line(&A::UtilityComments3, 23)},
    {Number(&A::ModYears, 5), Number(&A::ModCount, 6), Brief(&A::ModTimePerMod, 7),
     Brief(&A::ModHowOften, 8), Brief(&A::ModSoftware, 9), Line(&A::ModPastWork1, 12),
     Line(&A::ModPastWork2, 13), Line(&A::ModPastWork3, 14), Line(&A::ModWishes1, 17),
     Line(&A::ModWishes2, 18), Line(&A::ModWishes3, 19), Line(&A::ModComments1, 22),
     Line(&A::ModComments2, 23)},
    {Tiny(&A::CourierCallsOut, 5), Tiny(&A::CourierCallsIn, 6),
     Tiny(&A::CourierBoardsPerMonth, 7), Brief(&A::CourierBestTime, 8),
     Line(&A::CourierExpertise1, 11), Line(&A::CourierExpertise2, 12),
     Line(&A::CourierExpertise3, 13), Line(&A::CourierExpertise4, 14),
     Line(&A::CourierComments1, 17), Line(&A::CourierComments2, 18),
     Line(&A::CourierComments3, 19), Line(&A::CourierComments4, 20),
     Line(&A::CourierComments5, 21), Line(&A::CourierComments6, 22),
     Line(&A::CourierComments7, 23)},
    {Tiny(&A::TelecomYears, 5), Tiny(&A::TelecomCards, 6), Tiny(&A::TelecomConferences, 7),
     Tiny(&A::TelecomVmbs, 8), Brief(&A::TelecomConferencesHowOften, 9),
     Brief(&A::TelecomCardsHowOften, 10), Brief(&A::TelecomCardKinds, 11),
     Line(&A::TelecomOtherSkills, 14), Line(&A::TelecomExperience1, 17),
     Line(&A::TelecomExperience2, 18), Line(&A::TelecomExperience3, 19),
     Line(&A::TelecomComments1, 22), Line(&A::TelecomComments2, 23)},
    // The musician's answers are the Ansi artist's.
    {Number(&A::AnsiYears, 5), Number(&A::AnsiPieces, 6), Number(&A::AnsiLargest, 7),
     Brief(&A::AnsiTimePerPiece, 8), Number(&A::AnsiPerMonth, 9),
     Brief(&A::AnsiFavoriteProgram, 10), Line(&A::AnsiBestAt, 13),
     Line(&A::AnsiFavoriteArtists, 16), Line(&A::AnsiBestMode, 19, 77),
     Line(&A::AnsiComments1, 22, 77), Line(&A::AnsiComments2, 23, 77)},
};

// The field objects live as long as the program: General Info's keep their
// last contents for the key hook and the save, and the musician page edits
// through the Ansi page's objects.
std::vector<std::unique_ptr<EditField>> FieldObjects[Musician];
formkit::MemoField EssayMemo;

std::unique_ptr<EditField> MakeField(const FieldLayout& layout) {
  if (layout.mask.empty()) return std::make_unique<StringField>();
  return std::make_unique<PictureField>();
}

// The place of `answer` in the table of `page`.
size_t IndexOf(int page, AnswerMember answer) {
  const auto& layouts = PageFields[page];
  auto same = [&](const FieldLayout& s) { return s.answer == answer; };
  return size_t(std::find_if(layouts.begin(), layouts.end(), same) - layouts.begin());
}

EditField& FieldOf(int page, size_t index) {
  if (page == Musician) return FieldOf(1, IndexOf(1, PageFields[Musician][index].answer));
  auto& objects = FieldObjects[page];
  if (objects.empty())
    for (const FieldLayout& layout : PageFields[page]) objects.push_back(MakeField(layout));
  return *objects[index];
}

EditField& GeneralInfoField(AnswerMember answer) {
  return FieldOf(GeneralInfo, IndexOf(GeneralInfo, answer));
}

PictureField& PictureOf(AnswerMember answer) {
  return static_cast<PictureField&>(GeneralInfoField(answer));
}

// A masked answer saved as its picture text ("[555][1234567        ]") goes
// back into its field as the characters that were typed: put in whole, it
// would show as "[[55][5][1234567     ]" and the next save would write that.
std::string FieldValue(const FieldLayout& layout) {
  const std::string& answer = ApplicationAnswers.*layout.answer;
  const std::string_view mask = layout.mask;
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
  formkit::TrimRight(typed);
  return typed;
}

void BuildField(EditField& field, const FieldLayout& layout) {
  const bool sysOp = ApplicationAnswers.IsSysOp != 0;
  if (layout.mask.empty())
    static_cast<StringField&>(field).InitStringField(layout.column, layout.row, layout.visibleWidth,
                                                     layout.maxLength);
  else
    static_cast<PictureField&>(field).InitPictureField(layout.column, layout.row, layout.mask);
  field.SetFillChar('.');
  switch (layout.extra) {
    case Extra::UpperCase:
      field.SetCaseWhileTyping(true);
      field.SetCaseMode(formkit::CaseUpper);
      break;
    case Extra::SysOp:
      static_cast<PictureField&>(field).SetAllowedChars("ynYN");
      field.SetValue(sysOp ? "Y" : "N");
      return;
    case Extra::NeedsSysOp: field.SetEnabled(sysOp); break;
    case Extra::None: break;
  }
  field.SetValue(layout.mask.empty() ? ApplicationAnswers.*layout.answer : FieldValue(layout));
}

void StoreField(EditField& field, const FieldLayout& layout) {
  std::string value = field.GetValue();
  if (!layout.answer) {
    ApplicationAnswers.IsSysOp = value == "Y" ? 1 : 0;
    return;
  }
  value.resize(std::min(value.size(), layout.mask.empty() ? FreeTextLimit : MaskedLimit));
  ApplicationAnswers.*layout.answer = value;
}

const uint8_t* PageImage(int page) { return ImageCells(ScreenImages[PageImages[page]]); }

// The page the user turns to: the nearest ticked category of the entry's
// range below or above `page`, or General Info when there is none.
int NeighbourCategory(int page, int step, int firstCategory, int lastCategory) {
  for (int k = page + step; k >= 1 && k <= 9; k += step)
    if (k >= firstCategory && k <= lastCategory && CategorySet[size_t(k)]) return k;
  return GeneralInfo;
}

// F10: the phone-style answers take their mask's brackets, the file is
// written and the thank-you screen shows the confirmation until Enter, Esc
// or Space.
void SaveApplication() {
  formkit::MainScreen.CursorHide();
  for (AnswerMember phone : {&A::VoicePhone, &A::DataPhone, &A::DaytimePhone, &A::BoardNumber})
    ApplicationAnswers.*phone = PictureOf(phone).GetPictureText();
  WriteApplicationFile();
  SlideUpPage(ImageCells(ScreenImages[ThanksScreen]), true, 11, 12, ConfirmationText());
  WaitForEnterEscOrSpace();
}

}  // namespace

uint8_t PageHook(uint16_t&, int&, int&, int16_t&) {
  const bool enable = GeneralInfoField(nullptr).GetValue() != "N";
  GeneralInfoField(&A::BoardName).SetEnabled(enable);
  GeneralInfoField(&A::BoardNumber).SetEnabled(enable);
  switch (formkit::LastKey()) {
    case formkit::KeyPgUp: return PgUpCode;
    case formkit::KeyPgDn: return PgDnCode;
  }
  return formkit::ActionNone;
}

void RunApplicationPages(int firstCategory, int lastCategory) {
  int pageCount = 2;
  for (int k = 1; k <= 9; ++k) pageCount += CategorySet[size_t(k)] ? 1 : 0;
  int page = GeneralInfo, number = 1, essayFrom = GeneralInfo;
  bool done = false;

  SlideUpPage(PageImage(page), true, number, pageCount, "");
  formkit::FieldLook.SetFieldColours(8, 15, 8, 8);
  formkit::MainScreen.CursorNormal();
  formkit::HotKeyItem hotKeys[5];
  hotKeys[0].InitHotKey(formkit::KeyUp, formkit::ActionPrevious);
  hotKeys[1].InitHotKey(formkit::KeyDown, formkit::ActionNext);
  hotKeys[2].InitHotKey(formkit::KeyCtrlLeft, formkit::ActionPrevious);
  hotKeys[3].InitHotKey(formkit::KeyCtrlRight, formkit::ActionNext);
  hotKeys[4].InitHotKey(formkit::KeyEnter, formkit::ActionNext);

  while (!done) {
    formkit::NavKeysItem navKeys;
    navKeys.InitNavKeys();
    formkit::Form form;
    form.AddItem(&navKeys);
    if (page == Essay) {
      EssayMemo.InitMemoField(2, 8, 78, 15, "");
      EssayMemo.AttachLines(reinterpret_cast<uint8_t*>(ApplicationAnswers.Essay.data()),
                            EssayLines, EssayLineLength);
      EssayMemo.ReflowAll();
      form.AddItem(&EssayMemo);
    } else {
      for (size_t i = 0; i < PageFields[page].size(); ++i)
        BuildField(FieldOf(page, i), PageFields[page][i]);
      for (auto& key : hotKeys) form.AddItem(&key);
      for (size_t i = 0; i < PageFields[page].size(); ++i) form.AddItem(&FieldOf(page, i));
    }
    form.SetKeyHook(PageHook);

    // The memo has stored the essay after every key, Esc or not.
    const uint8_t code = form.RunForm();
    if (page != Essay)
      for (size_t i = 0; i < PageFields[page].size(); ++i)
        StoreField(FieldOf(page, i), PageFields[page][i]);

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
          SlideUpPage(PageImage(page), true, number, pageCount, "");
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
          SlideDownPage(PageImage(page), true, number, pageCount);
        }
        break;
      case formkit::ActionFinish:
        SaveApplication();
        done = true;
        break;
    }
  }
  formkit::MainScreen.CursorHide();
  SlideDownPage(ImageCells(ScreenImages[MenuScreen]), false, 0, 1);
}
