// prism's command line run as a user runs it: the program itself in a
// directory of the test's own, without a terminal, its output caught.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace batch_testing {

struct Outcome {
  int code = -1;  // the exit code, or 128 + the signal that ended it
  std::string out, err;
};

// Where standard output goes: a file the run's own (empty), a path
// ("/dev/full"), or closed ("-").
inline Outcome Prism(const std::string& directory, std::vector<std::string> arguments,
                     const std::string& stdoutTo = "") {
  testing_support::TempDir outputs("batch_output");
  const std::string out = outputs.path + "/out", err = outputs.path + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (stdoutTo == "-")
    posix_spawn_file_actions_addclose(&actions, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, stdoutTo.empty() ? out.c_str() : stdoutTo.c_str(),
                                     O_WRONLY | O_CREAT, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  arguments.insert(arguments.begin(), PRISM_PATH);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome run;
  pid_t child;
  if (posix_spawn(&child, PRISM_PATH, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = testing_support::ReadFile(out);
  run.err = testing_support::ReadFile(err);
  return run;
}

// The same with standard output a pipe whose reader takes `keep` bytes
// (all of them when negative) and then closes its end.
inline Outcome PrismIntoPipe(const std::string& directory, std::vector<std::string> arguments, long keep = -1) {
  testing_support::TempDir outputs("batch_output");
  const std::string err = outputs.path + "/err";
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  arguments.insert(arguments.begin(), PRISM_PATH);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome run;
  pid_t child;
  const bool started = posix_spawn(&child, PRISM_PATH, &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  char buffer[4096];
  for (ssize_t n; (keep < 0 || long(run.out.size()) < keep) && (n = read(ends[0], buffer, sizeof buffer)) > 0;)
    run.out.append(buffer, size_t(n));
  if (keep >= 0 && long(run.out.size()) > keep) run.out.resize(size_t(keep));
  close(ends[0]);
  if (started) {
    int status = 0;
    waitpid(child, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.err = testing_support::ReadFile(err);
  return run;
}

}  // namespace batch_testing
