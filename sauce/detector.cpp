#include "sauce/detector.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "sauce/regular_file.h"

extern char** environ;

namespace sauce {



bool RunDetector(const std::string& path, const std::string& fileName, Record& record) {
  const char* directory = std::getenv("TMPDIR");
  std::string shared = std::string(directory && *directory ? directory : "/tmp") +
                       "/prism-record-XXXXXX";
  const int fd = mkstemp(shared.data());
  if (fd < 0) return false;
  const bool handedOver = write(fd, &record, sizeof record) == ssize_t(sizeof record);
  close(fd);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream = 0; stream <= 2; ++stream)
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream ? O_WRONLY : O_RDONLY, 0);
  std::string name = fileName;
  char* arguments[] = {const_cast<char*>(path.c_str()), name.data(), shared.data(), nullptr};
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
  if (exited) {
    const int back = open(shared.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info;
    Record returned;
    if (back >= 0 && fstat(back, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size == off_t(sizeof returned) &&
        ReadAt(back, &returned, sizeof returned, 0) == long(sizeof returned))
      taken = TakeDetectorRecord(returned, record);
    if (back >= 0) close(back);
  }
  unlink(shared.c_str());
  return taken;
}

bool TakeDetectorRecord(const Record& returned, Record& record) {
  if (std::memcmp(returned.ID, "SAUCE", sizeof returned.ID) != 0) return false;
  record = returned;
  return true;
}

}  // namespace sauce
