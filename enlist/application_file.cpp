/*
 * Turns the shared answers and ticked categories into the application file's CR LF text and writes
 * it whole or not at all. ApplicationText builds the text through FileText: the pack's header, the
 * General Info box, a section per ticked category, the essay and the pack's closing.
 * WriteApplicationFileIn trims the stored abbreviation, names the file from the pack's pattern in
 * UTF-8 and passes path and text to ReplaceWhole. ReplaceWhole writes a temporary file beside the
 * target and renames it over the name.
 */
#include "enlist/application_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "enlist/application_answers.h"
#include "enlist/group_pack.h"
#include "formkit/string_helpers.h"

namespace {

using A = ApplicationAnswersRecord;

constexpr int GeneralInfoTabDashes = 15;
constexpr std::string_view GeneralInfoHeading =
    ",-' General Info  `---------------------------------------------------------.";

using formkit::Replicate;

const std::string Blank75 = "|" + Replicate(75, ' ') + "|";

constexpr std::string_view AbbreviationMark = "<abbreviation>";

// An answer followed by spaces up to 26 characters; a longer one is never cut.
std::string Padded(const std::string& answer) {
  // With the label before it, the next label starts at the same column on every row: "TS" gets 24
  // spaces.
  return answer + Replicate(26 - int(answer.size()), ' ');
}

// The file's text, line by line, each line ended by CR LF.
class FileText {
 public:
  void Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Line(line);
  }
  // The tab's dashes must match the heading's tab text to line up, e.g. 15 for " General Info  ".
  void Box(int tabDashes, std::string_view heading) {
    Line("  ," + Replicate(tabDashes, '-') + ".");
    Line(heading);
    Line(Blank75);
    Line("`" + Replicate(75, '-') + "'");
    Line("");
  }
  // Adds to the line before.
  void Append(std::string_view text) { text_.insert(text_.size() - 2, text); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

void WriteGeneralInfo(FileText& file, const A& a) {
  file.Box(GeneralInfoTabDashes, GeneralInfoHeading);
  const bool sysOp = a.IsSysOp != 0;
  file.Line("Handle        : " + Padded(a.Handle) + " Age          : " + a.Age);
  file.Line("Abbreviation  : " + Padded(a.Abbreviation) + " Years BBSing : " + a.YearsBbsing);
  file.Line("Real Name     : " + a.RealName);
  file.Line("Voice Phone   : " + Padded(a.VoicePhone) + " SysOp?       : " + (sysOp ? "Yes" : "No"));
  // Only a SysOp's file shows the BBS name and phone; for others these rows end after the padded
  // phone.
  file.Line("Data Phone    : " + Padded(a.DataPhone) + (sysOp ? " BBS Name     : " + a.BoardName : ""));
  file.Line("Daytime Phone : " + Padded(a.DaytimePhone) +
            (sysOp ? " BBS Phone    : " + a.BoardNumber : ""));
  file.Line("Email Address : " + a.EmailAddress);
  file.Line("City, State   : " + a.CityState);
  file.Line("Previous Groups: " + a.PreviousGroups1 + " " + a.PreviousGroups2);
  file.Line("Comments: ");
  file.Line(a.GeneralComments);
  file.Line("");
}

// The pack's section lines first; an Also answer lands on the last line written, a section line if
// it comes first.
void WriteSection(FileText& file, const PackCategory& category, const A& a) {
  file.Lines(category.section);
  for (const PackQuestion& q : category.questions) {
    const std::string answer = FileAnswer(q, a);
    switch (q.form) {
      case QuestionForm::Short: file.Line(q.fileLabel + answer); break;
      case QuestionForm::Also: file.Append(" " + answer); break;
      case QuestionForm::Long:
        file.Line("");
        file.Line(q.fileLabel);
        file.Line(answer);
        break;
      case QuestionForm::More: file.Line(answer); break;
    }
  }
  file.Line("");
}

void WriteEssay(FileText& file, const A& a) {
  // Lines of length 0 are skipped, so the essay's blank lines never reach the file.
  file.Lines(Group().essaySection);
  for (const EssayLine& line : a.Essay)
    if (line.length > 0) file.Line(line.Text());
  file.Line("");
}

// The name on disk: the abbreviation's code page 437 characters in UTF-8,
// the way Linux names carry them.
std::string NameOnDisk(std::string_view shownName) {
  std::string name;
  for (unsigned char c : shownName) {
    // Printable ASCII passes through; every other byte, control codes included, goes through the
    // code page 437 table.
    if (c >= 0x20 && c < 0x7F)
      name += char(c);
    else
      console::AppendUtf8(name, console::Cp437ToUnicode[c]);
  }
  return name;
}

// The abbreviation as saved: trailing spaces removed, "!!" when nothing is left.
std::string Trimmed(std::string_view abbreviation) {
  std::string s(abbreviation);
  formkit::TrimRight(s);
  return s.empty() ? "!!" : s;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    // A write of zero bytes would loop forever, so it fails as EIO.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(size_t(written));
  }
  return true;
}

// A new file beside `path` that nobody else has; its descriptor, or -1.
int CreateBeside(const std::string& path, std::string& tempName) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0;; ++attempt) {
    // e.g. "/tmp/.TS-KELP.APP.4242-0": hidden, and unique to this process and attempt.
    tempName = dir + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt);
    int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken tries the next number; after attempt 99, -1 comes back with errno
    // EEXIST.
    if (fd >= 0 || errno != EEXIST || attempt == 99) return fd;
  }
}

// `text` replaces whatever file has `name`, or nothing changes: the text
// goes into a new file beside it, which is renamed over the name only once
// it is complete and on disk.
int ReplaceWhole(const std::string& name, std::string_view text) {
  struct stat old;
  // lstat does not follow links, so a symbolic link at the name counts as not a regular file.
  const bool exists = lstat(name.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  if (exists && !S_ISREG(old.st_mode)) return NotARegularFile;
  // A file the user made read-only is not replaced behind their back.
  if (exists && faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;

  std::string tempName;
  int fd = CreateBeside(name, tempName);
  if (fd < 0) return errno;
  // The copy keeps an existing file's permission bits; each step runs only if the one before
  // succeeded, and fsync puts the bytes on disk before the rename exposes them.
  bool ok = (!exists || fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, text) &&
            fsync(fd) == 0;
  int error = ok ? 0 : errno;
  // A close failure counts only if nothing failed earlier, so the first error is the one returned.
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(tempName.c_str(), name.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  // On any failure the temporary file goes, and the name keeps its old file or stays absent.
  if (!ok) unlink(tempName.c_str());
  return error;
}

// The file's path: its name, in `directory` when one is given.
std::string PathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The confirmation's room inside the thank-you frame, from column 17.
constexpr size_t NoticeRoom = 54;

}  // namespace

std::string FileAbbreviation(std::string_view abbreviation) {
  std::string s = Trimmed(abbreviation);
  for (char& c : s)
    if (c == '\\' || c == '/' || c == ':') c = '_';
  return s;
}

std::string ApplicationFileName() {
  std::string name = Group().fileName;
  if (size_t at = name.find(AbbreviationMark); at != std::string::npos)
    name.replace(at, AbbreviationMark.size(), FileAbbreviation(ApplicationAnswers.Abbreviation));
  return name;
}

std::string ApplicationText() {
  const A& a = ApplicationAnswers;
  FileText file;
  const GroupPack& group = Group();
  file.Lines(group.header);
  WriteGeneralInfo(file, a);
  for (int category = 1; category <= group.CategoryCount(); ++category)
    if (CategorySet[size_t(category)]) WriteSection(file, group.categories[size_t(category)], a);
  WriteEssay(file, a);
  file.Lines(group.closing);
  return file.Take();
}

int WriteApplicationFile() { return WriteApplicationFileIn({}); }

int WriteApplicationFileIn(const std::string& directory) {
  // Stored back trimmed, so the file name, its contents and the later messages all use the same
  // abbreviation.
  ApplicationAnswers.Abbreviation = Trimmed(ApplicationAnswers.Abbreviation);
  return ReplaceWhole(PathIn(directory, NameOnDisk(ApplicationFileName())), ApplicationText());
}

std::string SaveFailureText(int failure, const std::string& directory) {
  std::string reason = failure == NotARegularFile ? "not a regular file" : std::strerror(failure);
  // Shows the name in code page 437, as on screen, not its UTF-8 disk form.
  return "Cannot write " + PathIn(directory, ApplicationFileName()) + ": " + reason;
}

std::string ConfirmationText(const std::string& directory) {
  const std::string start = "I have created " + ApplicationFileName();
  if (directory.empty()) return start + " in the current dir.";
  std::string where = directory;
  const size_t room = NoticeRoom > start.size() + 5 ? NoticeRoom - start.size() - 5 : 3;
  if (where.size() > room) where = "..." + where.substr(where.size() - (room - 3));
  return start + " in " + where + ".";
}
