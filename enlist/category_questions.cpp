/*
 * Builds, at static initialisation, the question table for the nine categories from a few helpers.
 * Four layout helpers turn a row into a field of one kind: a number mask, a brief or tiny answer
 * at column 57, or a wide box from column 2. Four question helpers pair an answer member and a
 * layout with how the file places that answer, so each table row reads as one call. Labels used by
 * several categories are named once, so those questions read alike everywhere.
 */
#include "enlist/category_questions.h"

namespace {

using A = ApplicationAnswersRecord;

// Short answers end their question's row from column 57; long ones are
// full-width boxes from column 2 on the rows under their question.
constexpr int ShortColumn = 57, WideColumn = 2;
// A four-digit mask at column 57; width and length stay 0 because a masked field is sized by its
// mask.
FieldLayout Number(int row) { return {ShortColumn, row, 0, 0, "####"}; }
// Up to 50 characters in 22 cells, which from column 57 end at column 78.
FieldLayout Brief(int row) { return {ShortColumn, row, 22, 50}; }
// Four cells, four characters, for Courier's and Telecom's yes/no and few-character answers.
FieldLayout Tiny(int row) { return {ShortColumn, row, 4, 4}; }
// 77 cells from column 2 end at column 78; the default length is the 80-character free-text limit,
// and the artist and musician comment rows pass 77.
FieldLayout Wide(int row, int maxLength = 80) { return {WideColumn, row, 77, maxLength}; }

// The file writes the label and the answer on one line.
Question Ask(std::string_view label, AnswerMember answer, FieldLayout field) {
  return {answer, field, FileLine::AfterLabel, label};
}
// The question whose label heads a wide answer; any More after it belongs under the same heading.
Question Heading(std::string_view label, AnswerMember answer, FieldLayout field) {
  return {answer, field, FileLine::UnderHeading, label};
}
// For a box's second and later rows; every use in the table follows a Heading or another More.
Question More(AnswerMember answer, FieldLayout field) {
  return {answer, field, FileLine::Continued, {}};
}
// Used only for VGA's second favourite-programs row, whose answer follows the first on the same
// file line.
Question Joined(AnswerMember answer, FieldLayout field) {
  return {answer, field, FileLine::Joined, {}};
}

// Every category's comment rows share this heading.
constexpr std::string_view Comments = "Additional Comments:";
// Shared by the three artist categories.
constexpr std::string_view BestAt = "What are you best at (logos, pics, original art, etc):";
// Shared by both coder categories, each with two rows of answer.
constexpr std::string_view Languages = "What programming languages are you fluent in?";
// Both coder labels are 30 characters, so their answers start at the same file column.
constexpr std::string_view YearsCoding = "Years Coding                : ";
constexpr std::string_view ProgramsProduced = "Number of programs produced : ";
// 28 characters, the same as the artist pages' "Years Drawing ..." labels.
constexpr std::string_view PiecesProduced = "Number of pieces produced : ";
// Padded so its colon lines up with the other long questions of its page.
constexpr std::string_view PiecesPerMonth = "How many pieces can you produce in one month?     : ";
// The coder pages' counterpart, padded the same way.
constexpr std::string_view ProgramsPerMonth = "How many programs can you produce in one month?   : ";
// Ansi and RIP only; VGA asks for programs in the plural over two rows.
constexpr std::string_view FavoriteProgram = "What is your favorite drawing program? : ";

}  // namespace

// Index 0 is an empty placeholder so entries follow Category's numbering. Each tab dash count
// equals the width of the heading's tab text between its quote and backtick: " Ansi Artist   " is
// 15 characters, " RIPscrip Artist  " 18. Rows run down the page in visiting order, with rows left
// above each wide box for its label, e.g. Ansi's short answers on rows 5 to 11 and its boxes on
// 14, 17 and 20 to 23. The musician page reuses the Ansi members, its strongest/weakest points
// going into AnsiBestMode.
const std::array<CategoryQuestionTable, CategoryCount + 1> CategoryQuestions = {{
    {},
    {AnsiScreen, 15, ",-' Ansi Artist   `---------------------------------------------------------.",
     {Ask("Years Drawing Ansi        : ", &A::AnsiYears, Number(5)),
      Ask(PiecesProduced, &A::AnsiPieces, Number(6)),
      Ask("How long is your largest ansi?                    : ", &A::AnsiLargest, Number(7)),
      Ask("How much time does it take to complete one ansi?  : ", &A::AnsiTimePerPiece, Brief(8)),
      Ask(PiecesPerMonth, &A::AnsiPerMonth, Number(9)),
      Ask(FavoriteProgram, &A::AnsiFavoriteProgram, Brief(10)),
      Ask("What is your best drawing mode?        : ", &A::AnsiBestMode, Brief(11)),
      Heading(BestAt, &A::AnsiBestAt, Wide(14)),
      Heading("Who are your favorite ANSI Artists?:", &A::AnsiFavoriteArtists, Wide(17)),
      Heading(Comments, &A::AnsiComments1, Wide(20, 77)),
      More(&A::AnsiComments2, Wide(21, 77)),
      More(&A::AnsiComments3, Wide(22, 77)),
      More(&A::AnsiComments4, Wide(23, 77))}},
    {RipScreen, 18, ",-' RIPscrip Artist  `------------------------------------------------------.",
     {Ask("Years Drawing RIP         : ", &A::RipYears, Number(5)),
      Ask(PiecesProduced, &A::RipPieces, Number(6)),
      Ask("How much time does it take to complete one RIP?   : ", &A::RipTimePerPiece, Brief(7)),
      Ask(PiecesPerMonth, &A::RipPerMonth, Number(8)),
      Ask(FavoriteProgram, &A::RipFavoriteProgram, Brief(9)),
      Heading(BestAt, &A::RipBestAt, Wide(12)),
      Heading("Who are your favorite RIPscrip Artists?:", &A::RipFavoriteArtists, Wide(15)),
      Heading(Comments, &A::RipComments1, Wide(18, 77)),
      More(&A::RipComments2, Wide(19, 77)),
      More(&A::RipComments3, Wide(20, 77)),
      More(&A::RipComments4, Wide(21, 77))}},
    {VgaScreen, 15, ",-' VGA Artist    `---------------------------------------------------------.",
     {Ask("Years Drawing VGA         : ", &A::VgaYears, Number(5)),
      Ask(PiecesProduced, &A::VgaPieces, Number(6)),
      Ask("How much time does it take to complete one VGA?   : ", &A::VgaTimePerPiece, Brief(7)),
      Ask(PiecesPerMonth, &A::VgaPerMonth, Number(8)),
      Ask("What are your favorite drawing programs? : ", &A::VgaFavoritePrograms1, Brief(9)),
      Joined(&A::VgaFavoritePrograms2, Brief(10)),
      Ask("What is your best drawing mode?          : ", &A::VgaBestMode, Brief(11)),
      Heading(BestAt, &A::VgaBestAt, Wide(14)),
      Heading("Who are your favorite VGA Artists?:", &A::VgaFavoriteArtists, Wide(17)),
      Heading(Comments, &A::VgaComments1, Wide(20, 77)),
      More(&A::VgaComments2, Wide(21, 77)),
      More(&A::VgaComments3, Wide(22, 77)),
      More(&A::VgaComments4, Wide(23, 77))}},
    {LoaderCoderScreen, 20,
     ",-' Coder Application  `----------------------------------------------------.",
     {Ask(YearsCoding, &A::LoaderYears, Number(5)),
      Ask(ProgramsProduced, &A::LoaderPrograms, Number(6)),
      Ask("How much time does it take to code a loader?      : ", &A::LoaderTimePerProgram,
          Brief(7)),
      Ask(ProgramsPerMonth, &A::LoaderHowOften, Brief(8)),
      Ask("How small can you usually crunch a loader? : ", &A::LoaderCrunchSize, Brief(9)),
      Ask("What video modes can you code in?          : ", &A::LoaderVideoModes, Brief(10)),
      Heading(Languages, &A::LoaderLanguages1, Wide(13)),
      More(&A::LoaderLanguages2, Wide(14)),
      Heading("What kind of effects can you code?: ", &A::LoaderEffects1, Wide(17)),
      More(&A::LoaderEffects2, Wide(18)),
      More(&A::LoaderEffects3, Wide(19)),
      Heading(Comments, &A::LoaderComments1, Wide(22)),
      More(&A::LoaderComments2, Wide(23))}},
    {UtilityCoderScreen, 29,
     ",-' Utility Coder Application  `-------------------------------------------.",
     {Ask(YearsCoding, &A::UtilityYears, Number(5)),
      Ask(ProgramsProduced, &A::UtilityPrograms, Number(6)),
      Ask("How much time does it take to code a utility?     : ", &A::UtilityTimePerProgram,
          Brief(7)),
      Ask(ProgramsPerMonth, &A::UtilityHowOften, Brief(8)),
      Ask("What OS's do you code utilities for?       : ", &A::UtilityOperatingSystems,
          Brief(9)),
      Heading(Languages, &A::UtilityLanguages1, Wide(12)),
      More(&A::UtilityLanguages2, Wide(13)),
      Heading("What kind of programs do you wish to code for Kelp?:", &A::UtilityWishes1,
              Wide(16)),
      More(&A::UtilityWishes2, Wide(17)),
      More(&A::UtilityWishes3, Wide(18)),
      Heading(Comments, &A::UtilityComments1, Wide(21)),
      More(&A::UtilityComments2, Wide(22)),
      More(&A::UtilityComments3, Wide(23))}},
    {BbsModScreen, 22, ",-' Brinic Application  `--------------------------------------------------.",
     {Ask("Years Modding               : ", &A::ModYears, Number(5)),
      Ask("Number of mods done?        : ", &A::ModCount, Number(6)),
      Ask("How much time does it take to mod something? : ", &A::ModTimePerMod, Brief(7)),
      Ask("How often can you produce a mod for Brinic?  : ", &A::ModHowOften, Brief(8)),
      Ask("What BBS software can you mod? : ", &A::ModSoftware, Brief(9)),
      Heading("Describe some BBS Modifications you have done in the past:", &A::ModPastWork1,
              Wide(12)),
      More(&A::ModPastWork2, Wide(13)),
      More(&A::ModPastWork3, Wide(14)),
      Heading("What kind of modifications can you develop/wish to develop under Brinic?",
              &A::ModWishes1, Wide(17)),
      More(&A::ModWishes2, Wide(18)),
      More(&A::ModWishes3, Wide(19)),
      Heading(Comments, &A::ModComments1, Wide(22)),
      More(&A::ModComments2, Wide(23))}},
    {CourierScreen, 23,
     ",-' Courier Application  `-------------------------------------------------.",
     {Ask("Are you willing to make calls around the clock?     : ", &A::CourierCallsOut, Tiny(5)),
      Ask("Are you willing to receive calls around the clock?  : ", &A::CourierCallsIn, Tiny(6)),
      Ask("How many boards can you u/l the pack to each month? : ", &A::CourierBoardsPerMonth,
          Tiny(7)),
      Ask("What is the best time to reach you? : ", &A::CourierBestTime, Brief(8)),
      Heading("What are your fields of expertise? (codes/cells/etc)", &A::CourierExpertise1,
              Wide(11)),
      More(&A::CourierExpertise2, Wide(12)),
      More(&A::CourierExpertise3, Wide(13)),
      More(&A::CourierExpertise4, Wide(14)),
      Heading(Comments, &A::CourierComments1, Wide(17)),
      More(&A::CourierComments2, Wide(18)),
      More(&A::CourierComments3, Wide(19)),
      More(&A::CourierComments4, Wide(20)),
      More(&A::CourierComments5, Wide(21)),
      More(&A::CourierComments6, Wide(22)),
      More(&A::CourierComments7, Wide(23))}},
    {TelecomScreen, 23,
     ",-' Telecom Application  `-------------------------------------------------.",
     {Ask("Years working in Telecom    : ", &A::TelecomYears, Tiny(5)),
      Ask("Can you make cards?         : ", &A::TelecomCards, Tiny(6)),
      Ask("Can you make conferences?   : ", &A::TelecomConferences, Tiny(7)),
      Ask("Can you set up VMB's?       : ", &A::TelecomVmbs, Tiny(8)),
      Ask("How often (if at all) can you make conferences? : ", &A::TelecomConferencesHowOften,
          Brief(9)),
      Ask("How often (if at all) can you set up cards?     : ", &A::TelecomCardsHowOften,
          Brief(10)),
      Ask("What kind of cards can you set up?              : ", &A::TelecomCardKinds, Brief(11)),
      Heading("Describe shortly any other skills you have that Kelp Telecom may be after :",
              &A::TelecomOtherSkills, Wide(14)),
      Heading("Describe shortly your previous telecom experience (if any) :",
              &A::TelecomExperience1, Wide(17)),
      More(&A::TelecomExperience2, Wide(18)),
      More(&A::TelecomExperience3, Wide(19)),
      Heading(Comments, &A::TelecomComments1, Wide(22)),
      More(&A::TelecomComments2, Wide(23))}},
    // The musician's answers are kept in the Ansi artist's places.
    {MusicianScreen, 22,
     ",-' Musician Application `--------------------------------------------------.",
     {Ask("Years tracking music      : ", &A::AnsiYears, Number(5)),
      Ask("Number of songs composed  : ", &A::AnsiPieces, Number(6)),
      Ask("How long is your largest tune, in minutes (approx.) : ", &A::AnsiLargest, Number(7)),
      Ask("How long does it take you to complete one song?     : ", &A::AnsiTimePerPiece,
          Brief(8)),
      Ask("How many songs can you compose for Kelp/Sluice    : ", &A::AnsiPerMonth, Number(9)),
      Ask("What is your favorite tracking program? : ", &A::AnsiFavoriteProgram, Brief(10)),
      Heading("Preferred music style :", &A::AnsiBestAt, Wide(13)),
      Heading("Favorite computer musicians :", &A::AnsiFavoriteArtists, Wide(16)),
      Heading("What would you consider your strongest/weakest points :", &A::AnsiBestMode,
              Wide(19, 77)),
      Heading(Comments, &A::AnsiComments1, Wide(22, 77)),
      More(&A::AnsiComments2, Wide(23, 77))}},
}};
