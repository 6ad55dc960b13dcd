/*
 * Creates a uniquely named directory under /tmp and removes it with its contents on destruction;
 * WorkDir also enters it and goes back to the previous directory.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + ".XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so path gets the name actually created.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code error;
  // The error_code overload keeps remove_all from throwing out of the destructor.
  std::filesystem::remove_all(path, error);
}

WorkDir::WorkDir(const std::string& prefix) : TempDir(prefix) {
  char cwd[PATH_MAX];
  // If getcwd fails, previous_ stays empty and the destructor does not change directory.
  if (::getcwd(cwd, sizeof cwd)) previous_ = cwd;
  if (::chdir(path.c_str()) != 0) throw std::runtime_error("cannot enter " + path);
}

WorkDir::~WorkDir() {
  if (!previous_.empty()) [[maybe_unused]] int ignored = ::chdir(previous_.c_str());
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
