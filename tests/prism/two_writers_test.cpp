// Two writers on one file at the same moment: two `prism --set` runs, and a
// `prism --set` run beside F10 in the edit form. Each round the file ends
// with one writer's whole record and the same art, and every write says
// what it did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "prism/screen/sauce_record.h"
#include "tests/prism/prism_run.h"
#include "tests/support/sauce_fixtures.h"
#include "tests/support/temp_dir.h"

using namespace console;
using namespace prism_testing;
using testing_support::ReadFile;
using testing_support::WriteFile;
namespace fixtures = testing_support::sauce_fixtures;

extern char** environ;

namespace {

// Each run writes the file this many times: long enough to overlap.
constexpr int Repeats = 50;
constexpr int Rounds = 20;

const std::string TheArt = fixtures::Art(3000);
// The file each round starts from: a record and two comment lines.
const std::string Original = TheArt + "\x1A" + fixtures::Block(2) +
                             fixtures::Record{.title = "Original", .date = "19960704", .fileSize = 3000,
                                              .dataType = 1, .fileType = 1, .tinfo1 = 80, .tinfo2 = 25,
                                              .comments = 2}
                                 .Bytes();

// `prism --set ...` on ART.ANS, Repeats times over, in `directory`.
class SetRun {
 public:
  SetRun(const std::string& directory, std::vector<std::string> sets) : outputs_("two_writers_output") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (outputs_.path + "/out").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (outputs_.path + "/err").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::vector<std::string> arguments = {PRISM_PATH};
    for (const std::string& set : sets) arguments.insert(arguments.end(), {"--set", set});
    arguments.insert(arguments.end(), Repeats, "ART.ANS");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&child_, PRISM_PATH, &actions, nullptr, argv.data(), environ) != 0) child_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  bool Running() { return child_ > 0 && waitpid(child_, &status_, WNOHANG) == 0; }
  // Waits for the end; true when every file succeeded and each write made
  // was said (a repeat that finds the record as it would leave it writes
  // nothing; the first always writes).
  bool AllWritten() {
    if (child_ > 0 && waitpid(child_, &status_, WNOHANG) == 0) waitpid(child_, &status_, 0);
    const std::string out = ReadFile(outputs_.path + "/out"), err = ReadFile(outputs_.path + "/err");
    EXPECT_EQ(err, "");
    int writes = 0;
    bool said = true;
    for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
      if (out[at] == ' ') continue;  // a field changed
      said = said && out.compare(at, out.find('\n', at) - at, "ART.ANS: record written") == 0;
      ++writes;
    }
    return child_ > 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0 && said && writes >= 1 &&
           writes <= Repeats;
  }

 private:
  testing_support::TempDir outputs_;
  pid_t child_ = -1;
  int status_ = 0;
};

// Sets that replace the title and all the comment lines, so that what one
// run writes does not depend on what the other wrote before it.
const std::vector<std::string> LongerSets = {"title=Batch A", "comment=a1", "comment=a2", "comment=a3"},
                               ShorterSets = {"title=Batch B", "comment="};

// The file after `sets` alone on the original.
std::string AfterAlone(const std::string& directory, const std::vector<std::string>& sets) {
  WriteFile(directory + "/ART.ANS", Original);
  SetRun run(directory, sets);
  EXPECT_TRUE(run.AllWritten());
  return ReadFile(directory + "/ART.ANS");
}

TEST(TwoWriters, BatchAndBatchLeaveOneWholeRecord) {
  testing_support::TempDir dir("two_writers_test");
  const std::string longer = AfterAlone(dir.path, LongerSets), shorter = AfterAlone(dir.path, ShorterSets);
  ASSERT_EQ(longer.substr(0, 3000), TheArt);
  ASSERT_EQ(shorter.substr(0, 3000), TheArt);
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE(round);
    WriteFile(dir.path + "/ART.ANS", Original);
    SetRun a(dir.path, LongerSets), b(dir.path, ShorterSets);
    EXPECT_TRUE(a.AllWritten());
    EXPECT_TRUE(b.AllWritten());
    const std::string after = ReadFile(dir.path + "/ART.ANS");
    ASSERT_TRUE(after == longer || after == shorter) << after.size() << " bytes";
  }
}

// F10 as the form makes it: the title and two comment lines typed (set in
// memory here, as typing would leave them, while the cursor is in the
// Author field), then F10. True when it saved; a save refused meanwhile
// ("the file changed on disk") closes the form.
bool SaveWithF10(PrismRun& run) {
  run.Open(2);  // ".", "..", ART.ANS
  run.Press(PcKey::Down);
  std::memcpy(SauceRecord.Title, fixtures::Field("Saved by F10", 35).data(), 35);
  for (int n = 0; n < sauce::MaxCommentLines; ++n)
    std::memcpy(CommentBlock.Lines[n], fixtures::Field(n < 2 ? "f" + std::to_string(n + 1) : "", 64).data(), 64);
  run.Press(PcKey::F10);
  if (run.Status().find("Error adding SAUCE") == std::string::npos) return true;
  run.Press(PcKey::Enter);
  run.Press(PcKey::Esc);
  return false;
}

TEST(TwoWriters, BatchAndF10LeaveOneWholeRecord) {
  WorkDirectory dir;
  const std::string shorter = AfterAlone(dir.path, ShorterSets);
  WriteFile("ART.ANS", Original);
  PrismRun run;
  ASSERT_TRUE(SaveWithF10(run));
  const std::string saved = ReadFile("ART.ANS");
  ASSERT_EQ(saved.substr(0, 3000), TheArt);
  int saves = 0;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE(round);
    WriteFile("ART.ANS", Original);
    SetRun batch(dir.path, ShorterSets);
    do saves += SaveWithF10(run);
    while (batch.Running());
    EXPECT_TRUE(batch.AllWritten());
    const std::string after = ReadFile("ART.ANS");
    ASSERT_TRUE(after == saved || after == shorter) << after.size() << " bytes";
  }
  EXPECT_GT(saves, 0);
  EXPECT_EQ(run.Quit(), 0);
}

}  // namespace
