#include "enlist/application_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "enlist/form_pages.h"
#include "enlist/menu.h"
#include "formkit/string_helpers.h"

namespace {

using A = ApplicationAnswersRecord;

// One line of a section: a label (a question ending in ": ", a heading, or
// nothing) followed by an answer, and a second answer after one space.
struct Line {
  std::string_view label;
  AnswerMember answer = nullptr;
  AnswerMember joined = nullptr;
};

struct Section {
  int tabDashes;
  std::string_view heading;
  std::vector<Line> lines;
};

const Section GeneralInfoBox{
    15, ",-' General Info  `---------------------------------------------------------.", {}};
const Section EssayBox{
    17, ",-' Essay Section   `-------------------------------------------------------.", {}};

constexpr std::string_view Comments = "Additional Comments:";
constexpr std::string_view BestAt = "What are you best at (logos, pics, original art, etc):";
constexpr std::string_view Languages = "What programming languages are you fluent in?";
constexpr std::string_view YearsCoding = "Years Coding                : ";
constexpr std::string_view ProgramsProduced = "Number of programs produced : ";
constexpr std::string_view PiecesProduced = "Number of pieces produced : ";
constexpr std::string_view PiecesPerMonth = "How many pieces can you produce in one month?     : ";
constexpr std::string_view ProgramsPerMonth = "How many programs can you produce in one month?   : ";
const Line Empty{""};

// Categories 1-9 in order.
const Section CategorySections[] = {
    {},
    {15, ",-' Ansi Artist   `---------------------------------------------------------.",
     {{"Years Drawing Ansi        : ", &A::AnsiYears},
      {PiecesProduced, &A::AnsiPieces},
      {"How long is your largest ansi?                    : ", &A::AnsiLargest},
      {"How much time does it take to complete one ansi?  : ", &A::AnsiTimePerPiece},
      {PiecesPerMonth, &A::AnsiPerMonth},
      {"What is your favorite drawing program? : ", &A::AnsiFavoriteProgram},
      {"What is your best drawing mode?        : ", &A::AnsiBestMode},
      Empty, {BestAt}, {"", &A::AnsiBestAt},
      Empty, {"Who are your favorite ANSI Artists?:"}, {"", &A::AnsiFavoriteArtists},
      Empty, {Comments}, {"", &A::AnsiComments1}, {"", &A::AnsiComments2},
      {"", &A::AnsiComments3}, {"", &A::AnsiComments4}, Empty}},
    {18, ",-' RIPscrip Artist  `------------------------------------------------------.",
     {{"Years Drawing RIP         : ", &A::RipYears},
      {PiecesProduced, &A::RipPieces},
      {"How much time does it take to complete one RIP?   : ", &A::RipTimePerPiece},
      {PiecesPerMonth, &A::RipPerMonth},
      {"What is your favorite drawing program? : ", &A::RipFavoriteProgram},
      Empty, {BestAt}, {"", &A::RipBestAt},
      Empty, {"Who are your favorite RIPscrip Artists?:"}, {"", &A::RipFavoriteArtists},
      Empty, {Comments}, {"", &A::RipComments1}, {"", &A::RipComments2},
      {"", &A::RipComments3}, {"", &A::RipComments4}, Empty}},
    {15, ",-' VGA Artist    `---------------------------------------------------------.",
     {{"Years Drawing VGA         : ", &A::VgaYears},
      {PiecesProduced, &A::VgaPieces},
      {"How much time does it take to complete one VGA?   : ", &A::VgaTimePerPiece},
      {PiecesPerMonth, &A::VgaPerMonth},
      {"What are your favorite drawing programs? : ", &A::VgaFavoritePrograms1,
       &A::VgaFavoritePrograms2},
      {"What is your best drawing mode?          : ", &A::VgaBestMode},
      Empty, {BestAt}, {"", &A::VgaBestAt},
      Empty, {"Who are your favorite VGA Artists?:"}, {"", &A::VgaFavoriteArtists},
      Empty, {Comments}, {"", &A::VgaComments1}, {"", &A::VgaComments2},
      {"", &A::VgaComments3}, {"", &A::VgaComments4}, Empty}},
    {20, ",-' Coder Application  `----------------------------------------------------.",
     {{YearsCoding, &A::LoaderYears},
      {ProgramsProduced, &A::LoaderPrograms},
      {"How much time does it take to code a loader?      : ", &A::LoaderTimePerProgram},
      {ProgramsPerMonth, &A::LoaderHowOften},
      {"How small can you usually crunch a loader? : ", &A::LoaderCrunchSize},
      {"What video modes can you code in?          : ", &A::LoaderVideoModes},
      Empty, {Languages}, {"", &A::LoaderLanguages1}, {"", &A::LoaderLanguages2},
      Empty, {"What kind of effects can you code?: "}, {"", &A::LoaderEffects1},
      {"", &A::LoaderEffects2}, {"", &A::LoaderEffects3},
      Empty, {Comments}, {"", &A::LoaderComments1}, {"", &A::LoaderComments2}, Empty}},
    {29, ",-' Utility Coder Application  `-------------------------------------------.",
     {{YearsCoding, &A::UtilityYears},
      {ProgramsProduced, &A::UtilityPrograms},
      {"How much time does it take to code a utility?     : ", &A::UtilityTimePerProgram},
      {ProgramsPerMonth, &A::UtilityHowOften},
      {"What OS's do you code utilities for?       : ", &A::UtilityOperatingSystems},
      Empty, {Languages}, {"", &A::UtilityLanguages1}, {"", &A::UtilityLanguages2},
      Empty, {"What kind of programs do you wish to code for Kelp?:"},
      {"", &A::UtilityWishes1}, {"", &A::UtilityWishes2}, {"", &A::UtilityWishes3},
      Empty, {Comments}, {"", &A::UtilityComments1}, {"", &A::UtilityComments2},
      {"", &A::UtilityComments3}, Empty}},
    {22, ",-' Brinic Application  `--------------------------------------------------.",
     {{"Years Modding               : ", &A::ModYears},
      {"Number of mods done?        : ", &A::ModCount},
      {"How much time does it take to mod something? : ", &A::ModTimePerMod},
      {"How often can you produce a mod for Brinic?  : ", &A::ModHowOften},
      {"What BBS software can you mod? : ", &A::ModSoftware},
      Empty, {"Describe some BBS Modifications you have done in the past:"},
      {"", &A::ModPastWork1}, {"", &A::ModPastWork2}, {"", &A::ModPastWork3},
      Empty, {"What kind of modifications can you develop/wish to develop under Brinic?"},
      {"", &A::ModWishes1}, {"", &A::ModWishes2}, {"", &A::ModWishes3},
      Empty, {Comments}, {"", &A::ModComments1}, {"", &A::ModComments2}, Empty}},
    {23, ",-' Courier Application  `-------------------------------------------------.",
     {{"Are you willing to make calls around the clock?     : ", &A::CourierCallsOut},
      {"Are you willing to receive calls around the clock?  : ", &A::CourierCallsIn},
      {"How many boards can you u/l the pack to each month? : ", &A::CourierBoardsPerMonth},
      {"What is the best time to reach you? : ", &A::CourierBestTime},
      Empty, {"What are your fields of expertise? (codes/cells/etc)"},
      {"", &A::CourierExpertise1}, {"", &A::CourierExpertise2}, {"", &A::CourierExpertise3},
      {"", &A::CourierExpertise4},
      Empty, {Comments}, {"", &A::CourierComments1}, {"", &A::CourierComments2},
      {"", &A::CourierComments3}, {"", &A::CourierComments4}, {"", &A::CourierComments5},
      {"", &A::CourierComments6}, {"", &A::CourierComments7}, Empty}},
    {23, ",-' Telecom Application  `-------------------------------------------------.",
     {{"Years working in Telecom    : ", &A::TelecomYears},
      {"Can you make cards?         : ", &A::TelecomCards},
      {"Can you make conferences?   : ", &A::TelecomConferences},
      {"Can you set up VMB's?       : ", &A::TelecomVmbs},
      {"How often (if at all) can you make conferences? : ", &A::TelecomConferencesHowOften},
      {"How often (if at all) can you set up cards?     : ", &A::TelecomCardsHowOften},
      {"What kind of cards can you set up?              : ", &A::TelecomCardKinds},
      Empty, {"Describe shortly any other skills you have that Kelp Telecom may be after :"},
      {"", &A::TelecomOtherSkills},
      Empty, {"Describe shortly your previous telecom experience (if any) :"},
      {"", &A::TelecomExperience1}, {"", &A::TelecomExperience2}, {"", &A::TelecomExperience3},
      Empty, {Comments}, {"", &A::TelecomComments1}, {"", &A::TelecomComments2}, Empty}},
    // The musician page keeps its answers in the Ansi artist's places.
    {22, ",-' Musician Application `--------------------------------------------------.",
     {{"Years tracking music      : ", &A::AnsiYears},
      {"Number of songs composed  : ", &A::AnsiPieces},
      {"How long is your largest tune, in minutes (approx.) : ", &A::AnsiLargest},
      {"How long does it take you to complete one song?     : ", &A::AnsiTimePerPiece},
      {"How many songs can you compose for Kelp/Sluice    : ", &A::AnsiPerMonth},
      {"What is your favorite tracking program? : ", &A::AnsiFavoriteProgram},
      Empty, {"Preferred music style :"}, {"", &A::AnsiBestAt},
      Empty, {"Favorite computer musicians :"}, {"", &A::AnsiFavoriteArtists},
      Empty, {"What would you consider your strongest/weakest points :"},
      {"", &A::AnsiBestMode},
      Empty, {Comments}, {"", &A::AnsiComments1}, {"", &A::AnsiComments2}, Empty}},
};

using formkit::Replicate;

const std::string Blank75 = "|" + Replicate(75, ' ') + "|";

const std::vector<std::string> Header = {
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

const std::vector<std::string> ClosingNotice = {
    Replicate(19, ' ') + "," + Replicate(39, '-') + ".",
    " ,---------------- |  Thank you for applying to Kelp (tm). | ----------------.",
    " |" + Replicate(17, ' ') + "`" + Replicate(39, '-') + "'" + Replicate(17, ' ') + "|",
    " " + Blank75,
    " |  Along with this application file, please include samples of your work,   |",
    " |  if you are a coder, artist, or musician.                                 |",
    " " + Blank75,
    " |  Upload this application to the Oriel, respective Coordinator or Kelp     |",
    " |  Member nearest you, requesting that it be forwarded to Wanderlee or the  |",
    " |  appropriate team leader.  (Archived in the .ZIP format.)                 |",
    " " + Blank75,
    " `" + Replicate(75, '-') + "'",
    "",
};

// An answer followed by spaces up to 26 characters; a longer one is never cut.
std::string Padded(const std::string& answer) {
  return answer + Replicate(26 - int(answer.size()), ' ');
}

// The file, written a piece at a time; the first failing operation ends the
// program with the system's error number, the lines before it left in place.
class ApplicationFile {
 public:
  explicit ApplicationFile(const std::string& name) {
    fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) RunTimeErrorStop(errno);
  }

  void WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
  void WriteLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) WriteLine(line);
  }

  void WriteBox(const Section& section) {
    WriteLine("  ," + Replicate(section.tabDashes, '-') + ".");
    WriteLine(section.heading);
    WriteLine(Blank75);
    WriteLine("`" + Replicate(75, '-') + "'");
    WriteLine("");
  }

  void Close() {
    if (close(fd_) != 0) RunTimeErrorStop(errno);
  }

 private:
  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) RunTimeErrorStop(written < 0 ? errno : EIO);
      bytes.remove_prefix(size_t(written));
    }
  }

  int fd_;
};

void WriteGeneralInfo(ApplicationFile& file, const A& a) {
  file.WriteBox(GeneralInfoBox);
  const bool sysOp = a.IsSysOp != 0;
  file.WriteLine("Handle        : " + Padded(a.Handle) + " Age          : " + a.Age);
  file.WriteLine("Abbreviation  : " + Padded(a.Abbreviation) + " Years BBSing : " + a.YearsBbsing);
  file.WriteLine("Real Name     : " + a.RealName);
  file.WriteLine("Voice Phone   : " + Padded(a.VoicePhone) + " SysOp?       : " +
                 (sysOp ? "Yes" : "No"));
  file.WriteLine("Data Phone    : " + Padded(a.DataPhone) +
                 (sysOp ? " BBS Name     : " + a.BoardName : ""));
  file.WriteLine("Daytime Phone : " + Padded(a.DaytimePhone) +
                 (sysOp ? " BBS Phone    : " + a.BoardNumber : ""));
  file.WriteLine("Email Address : " + a.EmailAddress);
  file.WriteLine("City, State   : " + a.CityState);
  file.WriteLine("Previous Groups: " + a.PreviousGroups1 + " " + a.PreviousGroups2);
  file.WriteLine("Comments: ");
  file.WriteLine(a.GeneralComments);
  file.WriteLine("");
}

void WriteSection(ApplicationFile& file, const Section& section, const A& a) {
  file.WriteBox(section);
  for (const Line& line : section.lines) {
    std::string text(line.label);
    if (line.answer) text += a.*line.answer;
    if (line.joined) text += " " + a.*line.joined;
    file.WriteLine(text);
  }
}

void WriteEssay(ApplicationFile& file, const A& a) {
  file.WriteBox(EssayBox);
  for (const EssayLine& line : a.Essay)
    if (line.length > 0) file.WriteLine(line.Text());
  file.WriteLine("");
}

// The name on disk: the abbreviation's code page 437 characters in UTF-8,
// the way Linux names carry them.
std::string FileName(std::string_view abbreviation) {
  std::string name;
  for (unsigned char c : abbreviation) {
    if (c >= 0x20 && c < 0x7F)
      name += char(c);
    else
      console::AppendUtf8(name, console::Cp437ToUnicode[c]);
  }
  return name + "-KELP.APP";
}

// The abbreviation as saved: trailing spaces removed, "!!" when nothing is left.
std::string Trimmed(std::string_view abbreviation) {
  std::string s(abbreviation);
  formkit::TrimRight(s);
  return s.empty() ? "!!" : s;
}

}  // namespace

std::string FileAbbreviation(std::string_view abbreviation) {
  std::string s = Trimmed(abbreviation);
  for (char& c : s)
    if (c == '\\' || c == '/' || c == ':') c = '_';
  return s;
}

void WriteApplicationFile() {
  A& a = ApplicationAnswers;
  a.Abbreviation = Trimmed(a.Abbreviation);

  ApplicationFile file(FileName(FileAbbreviation(a.Abbreviation)));
  file.WriteLines(Header);
  WriteGeneralInfo(file, a);
  for (int category = 1; category <= 9; ++category)
    if (CategorySet[size_t(category)]) WriteSection(file, CategorySections[category], a);
  WriteEssay(file, a);
  file.WriteLines(ClosingNotice);
  file.Close();
}

std::string ConfirmationText() {
  return "I have created " + FileAbbreviation(ApplicationAnswers.Abbreviation) +
         "-Kelp.APP in the current dir.";
}
