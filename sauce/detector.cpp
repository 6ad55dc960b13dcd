#include "sauce/detector.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sauce/regular_file.h"

extern char** environ;

namespace sauce {

bool CanRunDetector(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

bool RunDetector(const std::string& path, const std::string& fileName, Record& record) {
  int shared = memfd_create("prism-record", MFD_CLOEXEC);
  if (shared < 0) return false;
  // Clear of standard input, output and error, which the detector gets as
  // /dev/null.
  if (shared <= 2) {
    const int moved = fcntl(shared, F_DUPFD_CLOEXEC, 3);
    close(shared);
    if (moved < 0) return false;
    shared = moved;
  }
  const bool handedOver = pwrite(shared, &record, sizeof record, 0) == ssize_t(sizeof record);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream = 0; stream <= 2; ++stream)
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream ? O_WRONLY : O_RDONLY, 0);
  // A descriptor duplicated onto itself loses close-on-exec in the child
  // alone: the detector has it, no other program prism starts does.
  posix_spawn_file_actions_adddup2(&actions, shared, shared);
  std::string name = fileName;
  std::string recordPath = "/proc/self/fd/" + std::to_string(shared);
  char* arguments[] = {const_cast<char*>(path.c_str()), name.data(), recordPath.data(), nullptr};
  pid_t child = 0;
  int status = 0;
  bool exited = false;
  if (handedOver && posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ) == 0) {
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    // Its exit status says nothing: a detector that ran to its end is heard.
    exited = waited == child && WIFEXITED(status);
  }
  posix_spawn_file_actions_destroy(&actions);

  bool taken = false;
  struct stat info;
  Record returned;
  if (exited && fstat(shared, &info) == 0 && info.st_size == off_t(sizeof returned) &&
      ReadAt(shared, &returned, sizeof returned, 0) == long(sizeof returned))
    taken = TakeDetectorRecord(returned, record);
  close(shared);
  return taken;
}

bool TakeDetectorRecord(const Record& returned, Record& record) {
  if (std::memcmp(returned.ID, "SAUCE", sizeof returned.ID) != 0) return false;
  record = returned;
  return true;
}

}  // namespace sauce
