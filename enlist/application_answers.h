// What an application holds: every answer the applicant typed and the
// categories the current run of the form pages is for. The pages fill it,
// the file writer reads it; it outlasts every run of the pages.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// One line of the essay as the memo edits it in place: a length byte and
// room for 78 characters.
struct EssayLine {
  uint8_t length;
  char text[78];

  std::string_view Text() const { return {text, length}; }
  void Set(std::string_view s);
};
static_assert(sizeof(EssayLine) == 79, "the memo's records are 79 bytes");

constexpr int EssayLines = 15, EssayLineLength = 78;

// Free-text answers hold up to 80 characters, masked ones up to 255.
constexpr size_t FreeTextLimit = 80, MaskedLimit = 255;

struct ApplicationAnswersRecord {
  // General Info (page 0).
  std::string Handle, Abbreviation, RealName, EmailAddress, CityState, BoardName,
      PreviousGroups1, PreviousGroups2, GeneralComments;
  std::string VoicePhone, DataPhone, DaytimePhone, BoardNumber, Age, YearsBbsing;
  uint8_t IsSysOp;

  // Ansi artist (page 1); the musician page edits these as well.
  std::string AnsiYears, AnsiPieces, AnsiLargest, AnsiPerMonth;
  std::string AnsiTimePerPiece, AnsiFavoriteProgram, AnsiBestMode, AnsiBestAt,
      AnsiFavoriteArtists, AnsiComments1, AnsiComments2, AnsiComments3, AnsiComments4;

  // RIPscrip artist (page 2).
  std::string RipYears, RipPieces, RipPerMonth;
  std::string RipTimePerPiece, RipFavoriteProgram, RipBestAt, RipFavoriteArtists,
      RipComments1, RipComments2, RipComments3, RipComments4;

  // VGA artist (page 3).
  std::string VgaYears, VgaPieces, VgaPerMonth;
  std::string VgaTimePerPiece, VgaFavoritePrograms1, VgaFavoritePrograms2, VgaBestMode,
      VgaBestAt, VgaFavoriteArtists, VgaComments1, VgaComments2, VgaComments3, VgaComments4;

  // Loader/demo coder (page 4).
  std::string LoaderYears, LoaderPrograms;
  std::string LoaderTimePerProgram, LoaderHowOften, LoaderCrunchSize, LoaderVideoModes,
      LoaderLanguages1, LoaderLanguages2, LoaderEffects1, LoaderEffects2, LoaderEffects3,
      LoaderComments1, LoaderComments2;

  // Application/utility coder (page 5).
  std::string UtilityYears, UtilityPrograms;
  std::string UtilityTimePerProgram, UtilityHowOften, UtilityOperatingSystems,
      UtilityLanguages1, UtilityLanguages2, UtilityWishes1, UtilityWishes2, UtilityWishes3,
      UtilityComments1, UtilityComments2, UtilityComments3;

  // BBS modifications (page 6).
  std::string ModYears, ModCount;
  std::string ModTimePerMod, ModHowOften, ModSoftware, ModPastWork1, ModPastWork2,
      ModPastWork3, ModWishes1, ModWishes2, ModWishes3, ModComments1, ModComments2;

  // Courier (page 7).
  std::string CourierCallsOut, CourierCallsIn, CourierBoardsPerMonth, CourierBestTime,
      CourierExpertise1, CourierExpertise2, CourierExpertise3, CourierExpertise4,
      CourierComments1, CourierComments2, CourierComments3, CourierComments4,
      CourierComments5, CourierComments6, CourierComments7;

  // Telecom (page 8).
  std::string TelecomYears, TelecomCards, TelecomConferences, TelecomVmbs,
      TelecomConferencesHowOften, TelecomCardsHowOften, TelecomCardKinds, TelecomOtherSkills,
      TelecomExperience1, TelecomExperience2, TelecomExperience3, TelecomComments1,
      TelecomComments2;

  // The essay (page 10).
  std::array<EssayLine, EssayLines> Essay;

  // The answers of a group pack's own questions, by the names it gives them.
  std::map<std::string, std::string> Named;
};

using AnswerMember = std::string ApplicationAnswersRecord::*;

extern ApplicationAnswersRecord ApplicationAnswers;

// Empties every answer and essay line and clears IsSysOp; once a run.
void ClearAnswers();

// The categories, numbered as the menu's sub-menus tick them; each adds the
// form page of the same number.
enum class Category : int {
  AnsiArtist = 1,
  RipArtist,
  VgaArtist,
  LoaderCoder,
  UtilityCoder,
  BbsModder,
  Courier,
  Telecom,
  Musician,
};
constexpr int CategoryCount = 9;
// A group pack may have more: at most eight a menu entry.
constexpr int MaxCategories = 64;

// The categories a run of the form pages is for, one flag (0 or 1) per
// category from 1 (Kelp's 1-9); element 0 is unused.
extern std::array<uint8_t, MaxCategories + 1> CategorySet;
inline uint8_t& Ticked(Category c) { return CategorySet[size_t(c)]; }
