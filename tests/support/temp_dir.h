// Directories of a test's own under /tmp, removed with everything in them.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "kelp_test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path;
};

// A TempDir that is the current directory while it lives.
class WorkDir : public TempDir {
 public:
  explicit WorkDir(const std::string& prefix = "kelp_test");
  ~WorkDir();

 private:
  std::string previous_;
};

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

}  // namespace testing_support
