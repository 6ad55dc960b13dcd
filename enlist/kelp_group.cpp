// Kelp's pack, built in: the menu, the nine categories with the questions on
// their pages and in the file, the essay and the file's fixed lines, over the
// screens of enlist/images. Its answers are the record's named ones.
#include <algorithm>
#include <string>
#include <vector>

#include "enlist/group_pack.h"
#include "formkit/string_helpers.h"

namespace {

using A = ApplicationAnswersRecord;
using formkit::Replicate;

// Pairs a pointer to the record member with the member's own name as text, both from one token. A
// misspelt member fails to compile instead of naming a wrong field.
#define ANSWER(member) AnswerRef{&A::member, #member}

// A field kind together with its length in characters, so each question below names both with one
// word.
struct Kind {
  FieldKind kind;
  int length;
};
// Tiny has Number's length of 4 but takes text, and it is used for the yes/no and short-count
// answers. Brief is 50 characters, Wide 80 and Wide77 77.
constexpr Kind Number{FieldKind::Number, 4}, Brief{FieldKind::Text, 50}, Tiny{FieldKind::Text, 4},
    Wide{FieldKind::Text, 80}, Wide77{FieldKind::Text, 77};

// Fills one PackQuestion. `page` is the label shown on the form's page, and `file` is the label
// written before the answer in the application file. The four wrappers below only choose the form
// and, for Also and More, leave both labels empty.
PackQuestion Question(QuestionForm form, std::string_view page, std::string_view file,
                      AnswerRef answer, Kind kind) {
  PackQuestion q;
  q.form = form;
  q.label = page;
  q.fileLabel = file;
  q.answer = std::move(answer);
  q.kind = kind.kind;
  q.length = kind.length;
  return q;
}
// The Short form, with a label for the page and one for the file.
PackQuestion Ask(std::string_view page, std::string_view file, AnswerRef answer, Kind kind) {
  return Question(QuestionForm::Short, page, file, std::move(answer), kind);
}
// Has no labels of its own; it follows the question whose answer it continues, as
// VgaFavoritePrograms2 follows VgaFavoritePrograms1.
PackQuestion Also(AnswerRef answer, Kind kind) {
  return Question(QuestionForm::Also, {}, {}, std::move(answer), kind);
}
// The Long form. Its page and file labels are usually full sentences, and its answer takes a Wide
// or Wide77 field.
PackQuestion Long(std::string_view page, std::string_view file, AnswerRef answer, Kind kind) {
  return Question(QuestionForm::Long, page, file, std::move(answer), kind);
}
// Continues a Long question's answer on another line, as AnsiComments2 to AnsiComments4 follow
// AnsiComments1. Each More is its own answer member.
PackQuestion More(AnswerRef answer, Kind kind) {
  return Question(QuestionForm::More, {}, {}, std::move(answer), kind);
}

// A section box of the file: its tab, the heading line under it, an empty
// line of the box, its bottom, and an empty line.
std::vector<std::string> Box(int tabDashes, std::string_view heading) {
  // For Box(15, ...) the tab line is "  ," plus 15 dashes plus "." (18 characters). The empty line
  // and the bottom are 77 characters wide, 75 inside plus the two sides. The heading brings its
  // own frame characters, so its dashes must match the tab's width by hand.
  return {"  ," + Replicate(tabDashes, '-') + ".", std::string(heading),
          "|" + Replicate(75, ' ') + "|", "`" + Replicate(75, '-') + "'", ""};
}

// Page texts that several pages share.
constexpr std::string_view TimeOne = "How much time does it take you to complete one ";
// Page labels: TimeOne is finished with the medium through Str, and the others are used as they
// stand by several categories.
constexpr std::string_view PerMonth = "How many pieces can you produce per month for Kelp";
constexpr std::string_view BestAtPage = "What are you best at (Logos, Pics, Original Art, Other) :";
constexpr std::string_view CommentsPage = "Additional Comments :";
constexpr std::string_view LanguagesPage = "What programming languages are you fluent in :";
// Used only in the Telecom page labels; the matching file labels keep plain spaces.
const std::string Nbsp = "\xFF";  // code page 437 character 255, shown as a space

// File texts that several sections share.
constexpr std::string_view Comments = "Additional Comments:";
// File labels. Their inner spacing is written to the file as it stands, so editing it moves where
// the colons fall against the other labels of a section.
constexpr std::string_view BestAt = "What are you best at (logos, pics, original art, etc):";
constexpr std::string_view Languages = "What programming languages are you fluent in?";
constexpr std::string_view YearsCoding = "Years Coding                : ";
constexpr std::string_view ProgramsProduced = "Number of programs produced : ";
constexpr std::string_view PiecesProduced = "Number of pieces produced : ";
constexpr std::string_view PiecesPerMonth = "How many pieces can you produce in one month?     : ";
constexpr std::string_view ProgramsPerMonth = "How many programs can you produce in one month?   : ";
constexpr std::string_view FavoriteProgram = "What is your favorite drawing program? : ";

// Joins two views into one string, for example TimeOne and "Ansi" into "How much time does it take
// you to complete one Ansi".
std::string Str(std::string_view a, std::string_view b = {}) { return std::string(a) + std::string(b); }

// Fills one PackCategory. `menu` is the top-level entry and `submenu` its line in that entry's
// pop-up; the Musician's is empty. `screen` is the image file name that MakeKelp later turns into
// a picture through ScreenIndexOf. `section` is the box heading lines for the file.
PackCategory Category(std::string_view menu, std::string_view submenu, std::string_view screen,
                      std::string_view title, std::vector<std::string> section,
                      std::vector<PackQuestion> questions) {
  PackCategory c;
  c.menu = menu;
  c.submenu = submenu;
  c.screen = screen;
  c.title = title;
  c.section = std::move(section);
  c.questions = std::move(questions);
  return c;
}

// Element 0 is an empty placeholder, so the nine categories sit at indices 1 to 9; MakeKelp's loop
// and the category numbers in the menu places rely on that. Categories that share a menu name are
// kept next to each other: three Artist, three Programmer, two Telecommunications, then the
// Musician.
std::vector<PackCategory> KelpCategories() {
  return {
      {},
      Category(
          "Artist", "Ansi Artist", "ANSI.BIN", "Ansi Artist Infoform.",
          Box(15, ",-' Ansi Artist   `---------------------------------------------------------."),
          {Ask("Years drawing Ansi", "Years Drawing Ansi        : ", ANSWER(AnsiYears), Number),
           Ask("Number of pieces produced (approx.)", PiecesProduced, ANSWER(AnsiPieces), Number),
           Ask("How many lines is your largest Ansi (approx.)",
               "How long is your largest ansi?                    : ", ANSWER(AnsiLargest), Number),
           Ask(Str(TimeOne, "Ansi"), "How much time does it take to complete one ansi?  : ",
               ANSWER(AnsiTimePerPiece), Brief),
           Ask(PerMonth, PiecesPerMonth, ANSWER(AnsiPerMonth), Number),
           Ask("Favorite drawing program", FavoriteProgram, ANSWER(AnsiFavoriteProgram), Brief),
           Ask("Best drawing mode (80x25, 80x50, etc)", "What is your best drawing mode?        : ",
               ANSWER(AnsiBestMode), Brief),
           Long(BestAtPage, BestAt, ANSWER(AnsiBestAt), Wide),
           Long("Favorite ANSI Artists :", "Who are your favorite ANSI Artists?:",
                ANSWER(AnsiFavoriteArtists), Wide),
           Long(CommentsPage, Comments, ANSWER(AnsiComments1), Wide77),
           More(ANSWER(AnsiComments2), Wide77), More(ANSWER(AnsiComments3), Wide77),
           More(ANSWER(AnsiComments4), Wide77)}),
      Category(
          "Artist", "RIPscrip Artist", "RIP.BIN", "RIPscrip Artist Infoform.",
          Box(18, ",-' RIPscrip Artist  `------------------------------------------------------."),
          {Ask("Years drawing RIP", "Years Drawing RIP         : ", ANSWER(RipYears), Number),
           Ask("Number of pieces produced (approx.)", PiecesProduced, ANSWER(RipPieces), Number),
           Ask(Str(TimeOne, "RIP"), "How much time does it take to complete one RIP?   : ",
               ANSWER(RipTimePerPiece), Brief),
           Ask(PerMonth, PiecesPerMonth, ANSWER(RipPerMonth), Number),
           Ask("Favorite drawing program", FavoriteProgram, ANSWER(RipFavoriteProgram), Brief),
           Long(BestAtPage, BestAt, ANSWER(RipBestAt), Wide),
           Long("Favorite RIP Artists :", "Who are your favorite RIPscrip Artists?:",
                ANSWER(RipFavoriteArtists), Wide),
           Long(CommentsPage, Comments, ANSWER(RipComments1), Wide77),
           More(ANSWER(RipComments2), Wide77), More(ANSWER(RipComments3), Wide77),
           More(ANSWER(RipComments4), Wide77)}),
      Category(
          "Artist", "VGA Artist", "VGA.BIN", "VGA Artist Infoform.",
          Box(15, ",-' VGA Artist    `---------------------------------------------------------."),
          {Ask("Years drawing VGA", "Years Drawing VGA         : ", ANSWER(VgaYears), Number),
           Ask("Number of pieces produced (approx.)", PiecesProduced, ANSWER(VgaPieces), Number),
           Ask(Str(TimeOne, "VGA"), "How much time does it take to complete one VGA?   : ",
               ANSWER(VgaTimePerPiece), Brief),
           Ask(PerMonth, PiecesPerMonth, ANSWER(VgaPerMonth), Number),
           Ask("Favorite drawing programs", "What are your favorite drawing programs? : ",
               ANSWER(VgaFavoritePrograms1), Brief),
           Also(ANSWER(VgaFavoritePrograms2), Brief),
           Ask("Best drawing mode (640x480, 320x200, etc)",
               "What is your best drawing mode?          : ", ANSWER(VgaBestMode), Brief),
           Long(BestAtPage, BestAt, ANSWER(VgaBestAt), Wide),
           Long("Favorite VGA Artists :", "Who are your favorite VGA Artists?:",
                ANSWER(VgaFavoriteArtists), Wide),
           Long(CommentsPage, Comments, ANSWER(VgaComments1), Wide77),
           More(ANSWER(VgaComments2), Wide77), More(ANSWER(VgaComments3), Wide77),
           More(ANSWER(VgaComments4), Wide77)}),
      Category(
          "Programmer", "Loaders/Demos", "LOADER.BIN", "Loader/Demo Coder Infoform.",
          Box(20, ",-' Coder Application  `----------------------------------------------------."),
          {Ask("Years Coding", YearsCoding, ANSWER(LoaderYears), Number),
           Ask("Number of programs produced (approx.)", ProgramsProduced, ANSWER(LoaderPrograms),
               Number),
           Ask("How much time does it take you to code something",
               "How much time does it take to code a loader?      : ",
               ANSWER(LoaderTimePerProgram), Brief),
           Ask("How often can you produce a loader or demo for Kelp", ProgramsPerMonth,
               ANSWER(LoaderHowOften), Brief),
           Ask("How small can you usually crunch a loader or demo",
               "How small can you usually crunch a loader? : ", ANSWER(LoaderCrunchSize), Brief),
           Ask("What video modes can you code in (320x200, etc)",
               "What video modes can you code in?          : ", ANSWER(LoaderVideoModes), Brief),
           Long(LanguagesPage, Languages, ANSWER(LoaderLanguages1), Wide),
           More(ANSWER(LoaderLanguages2), Wide),
           Long("What kind of effects can you code (Scrolling, Morphing, Vectors, etc) :",
                "What kind of effects can you code?: ", ANSWER(LoaderEffects1), Wide),
           More(ANSWER(LoaderEffects2), Wide), More(ANSWER(LoaderEffects3), Wide),
           Long(CommentsPage, Comments, ANSWER(LoaderComments1), Wide),
           More(ANSWER(LoaderComments2), Wide)}),
      Category(
          "Programmer", "Apps/Utils", "UTILITY.BIN", "Application/Utility Coder Infoform.",
          Box(29, ",-' Utility Coder Application  `-------------------------------------------."),
          {Ask("Years Coding", YearsCoding, ANSWER(UtilityYears), Number),
           Ask("Number of programs produced (approx.)", ProgramsProduced, ANSWER(UtilityPrograms),
               Number),
           Ask("How much time does it take you to code something",
               "How much time does it take to code a utility?     : ",
               ANSWER(UtilityTimePerProgram), Brief),
           Ask("How often can you produce an app or util for Kelp", ProgramsPerMonth,
               ANSWER(UtilityHowOften), Brief),
           Ask("What OS's can you code under (DOS, Windows, etc)",
               "What OS's do you code utilities for?       : ", ANSWER(UtilityOperatingSystems),
               Brief),
           Long(LanguagesPage, Languages, ANSWER(UtilityLanguages1), Wide),
           More(ANSWER(UtilityLanguages2), Wide),
           Long("What kind of programs can you develop/wish to develop under Kelp :",
                "What kind of programs do you wish to code for Kelp?:", ANSWER(UtilityWishes1),
                Wide),
           More(ANSWER(UtilityWishes2), Wide), More(ANSWER(UtilityWishes3), Wide),
           Long(CommentsPage, Comments, ANSWER(UtilityComments1), Wide),
           More(ANSWER(UtilityComments2), Wide), More(ANSWER(UtilityComments3), Wide)}),
      Category(
          "Programmer", "BBS Mods (Brinic)", "BBSMOD.BIN", "BBS Modifications (Brinic) Infoform.",
          Box(22, ",-' Brinic Application  `--------------------------------------------------."),
          {Ask("Years Modding", "Years Modding               : ", ANSWER(ModYears), Number),
           Ask("Number of mods done (approx.)", "Number of mods done?        : ", ANSWER(ModCount),
               Number),
           Ask("How much time does it take you to mod something",
               "How much time does it take to mod something? : ", ANSWER(ModTimePerMod), Brief),
           Ask("How often can you produce a mod for Brinic",
               "How often can you produce a mod for Brinic?  : ", ANSWER(ModHowOften), Brief),
           Ask("What BBS Softwares can you mod (OBV/2, PCB, etc)",
               "What BBS software can you mod? : ", ANSWER(ModSoftware), Brief),
           Long("Describe some BBS modifications you have done in the past :",
                "Describe some BBS Modifications you have done in the past:",
                ANSWER(ModPastWork1), Wide),
           More(ANSWER(ModPastWork2), Wide), More(ANSWER(ModPastWork3), Wide),
           Long("What kind of modifications can you develop/wish to develop under Brinic :",
                "What kind of modifications can you develop/wish to develop under Brinic?",
                ANSWER(ModWishes1), Wide),
           More(ANSWER(ModWishes2), Wide), More(ANSWER(ModWishes3), Wide),
           Long(CommentsPage, Comments, ANSWER(ModComments1), Wide),
           More(ANSWER(ModComments2), Wide)}),
      Category(
          "Telecommunications", "Courier", "COURIER.BIN", "Courier Infoform.",
          Box(23, ",-' Courier Application  `-------------------------------------------------."),
          {Ask("Are you willing to make calls around the clock",
               "Are you willing to make calls around the clock?     : ", ANSWER(CourierCallsOut),
               Tiny),
           Ask("Are you willing to receive calls around the clock",
               "Are you willing to receive calls around the clock?  : ", ANSWER(CourierCallsIn),
               Tiny),
           Ask("How many boards can you u/l the pack to each month",
               "How many boards can you u/l the pack to each month? : ",
               ANSWER(CourierBoardsPerMonth), Tiny),
           Ask("What is the best time to reach you (give time zone)",
               "What is the best time to reach you? : ", ANSWER(CourierBestTime), Brief),
           Long("What are your fields of expertise (codes, cells, etc.)",
                "What are your fields of expertise? (codes/cells/etc)", ANSWER(CourierExpertise1),
                Wide),
           More(ANSWER(CourierExpertise2), Wide), More(ANSWER(CourierExpertise3), Wide),
           More(ANSWER(CourierExpertise4), Wide),
           Long(CommentsPage, Comments, ANSWER(CourierComments1), Wide),
           More(ANSWER(CourierComments2), Wide), More(ANSWER(CourierComments3), Wide),
           More(ANSWER(CourierComments4), Wide), More(ANSWER(CourierComments5), Wide),
           More(ANSWER(CourierComments6), Wide), More(ANSWER(CourierComments7), Wide)}),
      Category(
          "Telecommunications", "Telecom", "TELECOM.BIN", "Telecom Infoform.",
          Box(23, ",-' Telecom Application  `-------------------------------------------------."),
          {Ask("Years working in Telecom", "Years working in Telecom    : ", ANSWER(TelecomYears),
               Tiny),
           Ask("Can you make cards?", "Can you make cards?         : ", ANSWER(TelecomCards),
               Tiny),
           Ask("Can you make conferences?", "Can you make conferences?   : ",
               ANSWER(TelecomConferences), Tiny),
           Ask("Can you set up VMB's?", "Can you set up VMB's?       : ", ANSWER(TelecomVmbs),
               Tiny),
           Ask("How often (if at all) can you make conferences?",
               "How often (if at all) can you make conferences? : ",
               ANSWER(TelecomConferencesHowOften), Brief),
           Ask("How often (if at all)" + Nbsp + "can you make cards?",
               "How often (if at all) can you set up cards?     : ",
               ANSWER(TelecomCardsHowOften), Brief),
           Ask("What kind of cards can you set up?",
               "What kind of cards can you set up?              : ", ANSWER(TelecomCardKinds),
               Brief),
           Long("Describe shortly any other skills you have that Kelp" + Nbsp +
                    "Telecom may be after :",
                "Describe shortly any other skills you have that Kelp Telecom may be after :",
                ANSWER(TelecomOtherSkills), Wide),
           Long("Describe shortly your previous telecom experience (if any) :",
                "Describe shortly your previous telecom experience (if any) :",
                ANSWER(TelecomExperience1), Wide),
           More(ANSWER(TelecomExperience2), Wide), More(ANSWER(TelecomExperience3), Wide),
           Long(CommentsPage, Comments, ANSWER(TelecomComments1), Wide),
           More(ANSWER(TelecomComments2), Wide)}),
      // The musician's answers are kept in the Ansi artist's places.
      Category(
          "Musician", "", "MUSICIAN.BIN", "Musician Artist InfoForm.",
          Box(22, ",-' Musician Application `--------------------------------------------------."),
          {Ask("Years tracking music", "Years tracking music      : ", ANSWER(AnsiYears), Number),
           Ask("Number of songs composed", "Number of songs composed  : ", ANSWER(AnsiPieces),
               Number),
           Ask("How long is your largest tune, in minutes (approx.)",
               "How long is your largest tune, in minutes (approx.) : ", ANSWER(AnsiLargest),
               Number),
           Ask("How long does it take you to complete one song",
               "How long does it take you to complete one song?     : ",
               ANSWER(AnsiTimePerPiece), Brief),
           Ask("How many songs can you compose for Kelp/Sluice",
               "How many songs can you compose for Kelp/Sluice    : ", ANSWER(AnsiPerMonth),
               Number),
           Ask("Favorite tracking program", "What is your favorite tracking program? : ",
               ANSWER(AnsiFavoriteProgram), Brief),
           Long("Preferred music style :", "Preferred music style :", ANSWER(AnsiBestAt), Wide),
           Long("Favorite computer musicians :", "Favorite computer musicians :",
                ANSWER(AnsiFavoriteArtists), Wide),
           Long("What would you consider your strongest/weakest points :",
                "What would you consider your strongest/weakest points :", ANSWER(AnsiBestMode),
                Wide77),
           Long(CommentsPage, Comments, ANSWER(AnsiComments1), Wide77),
           More(ANSWER(AnsiComments2), Wide77)}),
  };
}

// The file's banner. Each framed line comes to 79 characters: for example "  |" (3), 18 spaces,
// the 38-character title, 19 spaces and "|" give 3+18+38+19+1 = 79. Changing the text needs the
// padding counts changed to match.
std::vector<std::string> Header() {
  return {
      "",
      "     ," + Replicate(69, '-') + ".",
      "  ,--'" + Replicate(69, ' ') + "`--.",
      "  |" + Replicate(18, ' ') + "Kelp Productions (tm) Application Form" + Replicate(19, ' ') +
          "|",
      "  |" + Replicate(5, ' ') + "Generated by enlist by Tin Soldier and Oboe" +
          Replicate(27, ' ') + "|",
      "  `--." + Replicate(69, ' ') + ",--'",
      "     `" + Replicate(69, '-') + "'",
      "",
      "",
  };
}

// The thank-you box is 78 characters wide. Its tab starts at column 20 on both the first and the
// third line: 19 spaces then ',' on the first, and " |" plus 17 spaces then '`' on the third.
std::vector<std::string> Closing() {
  // The empty inside line of the box: " |", 75 spaces, "|", used between paragraphs and matching
  // the fixed lines' width.
  const std::string blank = " |" + Replicate(75, ' ') + "|";
  return {
      Replicate(19, ' ') + "," + Replicate(39, '-') + ".",
      " ,---------------- |  Thank you for applying to Kelp (tm). | ----------------.",
      " |" + Replicate(17, ' ') + "`" + Replicate(39, '-') + "'" + Replicate(17, ' ') + "|",
      blank,
      " |  Along with this application file, please include samples of your work,   |",
      " |  if you are a coder, artist, or musician.                                 |",
      blank,
      " |  Upload this application to the Oriel, respective Coordinator or Kelp     |",
      " |  Member nearest you, requesting that it be forwarded to Wanderlee or the  |",
      " |  appropriate team leader.  (Archived in the .ZIP format.)                 |",
      blank,
      " `" + Replicate(75, '-') + "'",
      "",
  };
}

// Builds the pack in the order its steps need. The categories come first, because the menu places
// are read from them. BuildMenu comes before the essay text, and LayOutPack after it. The screens
// are composed last, from the built-in images.
GroupPack MakeKelp() {
  GroupPack pack;
  pack.name = "Kelp";
  pack.fileName = "<abbreviation>-KELP.APP";
  pack.header = Header();
  pack.closing = Closing();
  pack.categories = KelpCategories();
  std::vector<MenuPlace> places;
  // One menu place per category, in category order. The third field is the category number k, and
  // the notice stays empty.
  for (int k = 1; k <= 9; ++k) {
    const PackCategory& c = pack.categories[size_t(k)];
    places.push_back({c.menu, c.submenu, k, {}, 0});
    // The ASCII Artist line comes fourth under Artist. It has category 0 and a notice, which is
    // the kind of item RunSubMenu answers by showing its notice instead of ticking a box.
    if (k == 3)  // after the VGA artist
      places.push_back({"Artist", "ASCII Artist", 0,
                        "The Kelp Productions (tm) ASCII Division is currently INVITE ONLY.", 0});
  }
  // Turns the places into the pack's menu entries, grouping places by their menu name.
  BuildMenu(pack, places);
  pack.essayTitle = "Essay.";
  pack.essayPrompt = {
      "Below, explain why you feel you should be accepted to Kelp, including how you",
      "plan to contribute if accepted.  Touch upon previous experience, give some",
      "references, etc."};
  // The essay's section box. Its 17-dash tab matches the 17 characters from "," up to the closing
  // "`" of the heading's tab.
  pack.essaySection =
      Box(17, ",-' Essay Section   `-------------------------------------------------------.");
  // Runs once every text part of the pack is set, and before ComposeScreens.
  LayOutPack(pack);

  // One page of cells for each built-in image, at the same index as in ScreenImages.
  std::array<PageCells, ScreenImageCount> pictures;
  for (int s = 0; s < ScreenImageCount; ++s)
    std::copy_n(ImageCells(ScreenImages[size_t(s)]), PageBytes, pictures[size_t(s)].begin());
  std::vector<PageCells> categoryPictures(pack.categories.size());
  // Index 0 stays default for the empty category. Every category's screen name must be one of the
  // built-in images, because the index found is dereferenced without a check.
  for (size_t k = 1; k < pack.categories.size(); ++k)
    categoryPictures[k] = pictures[size_t(*ScreenIndexOf(pack.categories[k].screen))];
  // Gets every built-in picture and, per category index, that category's own picture.
  ComposeScreens(pack, pictures, categoryPictures);
  return pack;
}

}  // namespace

// Built on the first call and shared afterwards. C++ runs the initialisation of a function-local
// static once, even when threads call at the same time.
const GroupPack& KelpGroup() {
  static const GroupPack kelp = MakeKelp();
  return kelp;
}
