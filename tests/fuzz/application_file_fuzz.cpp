// enlist's application file for any answers: every text answer and essay
// line any characters a field takes (32-255) up to 80 of them, any ticked
// categories, SysOp or not. The file's text, as the writer makes it, is
// compared with the files of the same categories with every answer empty
// ("the form") and with every answer "x", written in a directory of their
// own and read back (once per form: the save itself has its own tests).
//   - The form's file is written, as the only file of the directory, and
//     holds what the writer's text gives.
//   - The text is CR LF lines: the form's lines plus one per essay line that has
//     text, in their place, whatever the answers hold.
//   - Every line that holds no answer is the form's line; a line that holds
//     one starts with its label.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "console/headless_presenter.h"
#include "enlist/application_file.h"
#include "enlist/form_pages.h"
#include "enlist/menu.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;
using A = ApplicationAnswersRecord;

namespace {

const AnswerMember Answers[] = {
    &A::Handle, &A::Abbreviation, &A::RealName, &A::EmailAddress, &A::CityState, &A::BoardName,
    &A::PreviousGroups1, &A::PreviousGroups2, &A::GeneralComments, &A::VoicePhone, &A::DataPhone,
    &A::DaytimePhone, &A::BoardNumber, &A::Age, &A::YearsBbsing, &A::AnsiYears, &A::AnsiPieces,
    &A::AnsiLargest, &A::AnsiPerMonth, &A::AnsiTimePerPiece, &A::AnsiFavoriteProgram,
    &A::AnsiBestMode, &A::AnsiBestAt, &A::AnsiFavoriteArtists, &A::AnsiComments1,
    &A::AnsiComments2, &A::AnsiComments3, &A::AnsiComments4, &A::RipYears, &A::RipPieces,
    &A::RipPerMonth, &A::RipTimePerPiece, &A::RipFavoriteProgram, &A::RipBestAt,
    &A::RipFavoriteArtists, &A::RipComments1, &A::RipComments2, &A::RipComments3, &A::RipComments4,
    &A::VgaYears, &A::VgaPieces, &A::VgaPerMonth, &A::VgaTimePerPiece, &A::VgaFavoritePrograms1,
    &A::VgaFavoritePrograms2, &A::VgaBestMode, &A::VgaBestAt, &A::VgaFavoriteArtists,
    &A::VgaComments1, &A::VgaComments2, &A::VgaComments3, &A::VgaComments4, &A::LoaderYears,
    &A::LoaderPrograms, &A::LoaderTimePerProgram, &A::LoaderHowOften, &A::LoaderCrunchSize,
    &A::LoaderVideoModes, &A::LoaderLanguages1, &A::LoaderLanguages2, &A::LoaderEffects1,
    &A::LoaderEffects2, &A::LoaderEffects3, &A::LoaderComments1, &A::LoaderComments2,
    &A::UtilityYears, &A::UtilityPrograms, &A::UtilityTimePerProgram, &A::UtilityHowOften,
    &A::UtilityOperatingSystems, &A::UtilityLanguages1, &A::UtilityLanguages2, &A::UtilityWishes1,
    &A::UtilityWishes2, &A::UtilityWishes3, &A::UtilityComments1, &A::UtilityComments2,
    &A::UtilityComments3, &A::ModYears, &A::ModCount, &A::ModTimePerMod, &A::ModHowOften,
    &A::ModSoftware, &A::ModPastWork1, &A::ModPastWork2, &A::ModPastWork3, &A::ModWishes1,
    &A::ModWishes2, &A::ModWishes3, &A::ModComments1, &A::ModComments2, &A::CourierCallsOut,
    &A::CourierCallsIn, &A::CourierBoardsPerMonth, &A::CourierBestTime, &A::CourierExpertise1,
    &A::CourierExpertise2, &A::CourierExpertise3, &A::CourierExpertise4, &A::CourierComments1,
    &A::CourierComments2, &A::CourierComments3, &A::CourierComments4, &A::CourierComments5,
    &A::CourierComments6, &A::CourierComments7, &A::TelecomYears, &A::TelecomCards,
    &A::TelecomConferences, &A::TelecomVmbs, &A::TelecomConferencesHowOften,
    &A::TelecomCardsHowOften, &A::TelecomCardKinds, &A::TelecomOtherSkills, &A::TelecomExperience1,
    &A::TelecomExperience2, &A::TelecomExperience3, &A::TelecomComments1, &A::TelecomComments2};

// The directory the files are written in, made once in memory; it is the
// current one.
void EnterOwnDirectory() {
  static char path[] = "/dev/shm/application_file_fuzz.XXXXXX";
  static const bool entered = [] {
    if (mkdtemp(path) == nullptr || chdir(path) != 0) return false;
    std::atexit([] { rmdir(path); });
    return true;
  }();
  if (!entered) std::abort();
}

std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(".")) {
    while (dirent* e = readdir(dir))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(dir);
  }
  return names;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
    Require(lines.back().find_first_of("\r\n") == std::string::npos, "no line break inside a line");
  }
  Require(at == bytes.size(), "the file ends with a line end");
  return lines;
}

// Writes the file for the answers as they stand and returns its lines; the
// file is removed again.
std::vector<std::string> WriteAndRead() {
  console::HeadlessPresenter presenter;
  presenter.maxFrames = 0;
  Require(console::RunProgram(WriteApplicationFile, presenter) == 0, "the file is written");
  const std::vector<std::string> names = DirectoryNames();
  Require(names.size() == 1, "one file, in the current directory");
  std::string bytes;
  const int fd = open(names[0].c_str(), O_RDONLY);
  Require(fd >= 0, "the file can be read");
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
  close(fd);
  unlink(names[0].c_str());
  Require(bytes == ApplicationText(), "the file holds the writer's text");
  return Lines(bytes);
}

// Kelp's nine categories ticked as `categories` says, no other.
void Tick(const std::array<uint8_t, 10>& categories) {
  CategorySet.fill(0);
  std::copy(categories.begin(), categories.end(), CategorySet.begin());
}

struct Form {
  std::vector<std::string> empty, filled;  // every answer "", every answer "x"
  size_t essayAt;                          // where essay lines go
};

// The form for the ticked categories and the SysOp answer, made once.
const Form& FormFor(const std::array<uint8_t, 10>& categories, uint8_t sysOp) {
  static std::map<std::pair<std::array<uint8_t, 10>, uint8_t>, Form> forms;
  auto [it, made] = forms.try_emplace({categories, sysOp});
  Form& form = it->second;
  if (!made) return form;
  Tick(categories);
  ClearAnswers();
  ApplicationAnswers.IsSysOp = sysOp;
  ApplicationAnswers.Abbreviation = "XX";
  form.empty = WriteAndRead();
  for (AnswerMember m : Answers) ApplicationAnswers.*m = "x";
  form.filled = WriteAndRead();
  ClearAnswers();
  ApplicationAnswers.IsSysOp = sysOp;
  ApplicationAnswers.Abbreviation = "XX";
  ApplicationAnswers.Essay[0].Set("\x01");
  std::vector<std::string> essay = WriteAndRead();
  form.essayAt = 0;
  while (essay[form.essayAt] == form.empty[form.essayAt]) ++form.essayAt;
  return form;
}

std::string Answer(fuzz::Reader& in, size_t most) {
  std::string s = in.Bytes(most);
  for (char& c : s)
    if (uint8_t(c) < 32) c = char(uint8_t(c) + 32);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterOwnDirectory();
  fuzz::Reader in{data, size};
  const uint16_t ticks = uint16_t(in.Next() << 8 | in.Next());
  std::array<uint8_t, 10> categories{};
  for (int c = 1; c <= 9; ++c) categories[size_t(c)] = (ticks >> c) & 1;
  const uint8_t sysOp = in.Next() & 1;
  const Form& form = FormFor(categories, sysOp);

  ClearAnswers();
  Tick(categories);
  ApplicationAnswers.IsSysOp = sysOp;
  for (AnswerMember m : Answers) ApplicationAnswers.*m = Answer(in, 80);
  // The form's field holds two characters; a longer abbreviation makes a
  // name the file system may refuse, a failure the form reports.
  ApplicationAnswers.Abbreviation.resize(std::min<size_t>(ApplicationAnswers.Abbreviation.size(), 2));
  std::vector<std::string> essay;
  for (EssayLine& line : ApplicationAnswers.Essay) {
    line.Set(Answer(in, EssayLineLength));
    if (line.length > 0) essay.emplace_back(line.Text());
  }
  const std::vector<std::string> lines = Lines(ApplicationText());

  Require(lines.size() == form.empty.size() + essay.size(), "the form's lines and the essay's");
  for (size_t i = 0; i < essay.size(); ++i)
    Require(lines[form.essayAt + i] == essay[i], "the essay's lines in their place");
  for (size_t i = 0; i < form.empty.size(); ++i) {
    const std::string& line = lines[i < form.essayAt ? i : i + essay.size()];
    const std::string &empty = form.empty[i], &filled = form.filled[i];
    if (empty == filled) {
      Require(line == empty, "a line without answers is the form's");
    } else {
      size_t label = 0;
      while (label < empty.size() && empty[label] == filled[label]) ++label;
      Require(line.compare(0, label, empty, 0, label) == 0, "a line with answers starts with its label");
    }
  }
  return 0;
}
