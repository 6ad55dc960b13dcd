/*
 * Keeps one flag, Failed, shared by every writer. The first fwrite or fflush on standard output
 * that fails sets it through Fail, and every later PutOut or FlushOut then returns false at once.
 * ReportMessage flushes standard output before writing to standard error, so each message follows
 * the lines printed before it.
 */
#include "prism/cli/standard_output.h"

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "prism/core/escaped_text.h"

namespace {

bool Failed = false;

// The first failure says why; a reader gone is no failure to speak of.
bool Fail(int error) {
  if (!Failed && error != EPIPE) {
    const std::string line = "prism: standard output: " + std::string(std::strerror(error)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  Failed = true;
  return false;
}

}  // namespace

bool PutOut(std::string_view text) {
  if (Failed) return false;
  // errno is cleared first, so a short write that leaves it unset is reported as EIO rather than
  // as a stale error.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return Fail(errno ? errno : EIO);
  return true;
}

bool FlushOut() {
  if (Failed) return false;
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return Fail(errno ? errno : EIO);
  return true;
}

bool OutputFailed() { return Failed; }

void OutputFailedWith(int error) { Fail(error ? error : EIO); }

void ReportFailure(std::string_view name, std::string_view reason) {
  ReportMessage(std::string(name) + ": " + std::string(reason));
}

void ReportMessage(std::string_view text) {
  FlushOut();
  const std::string line = "prism: " + EscapedForMessage(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void EndQuietlyOnClosedPipe() { std::signal(SIGPIPE, SIG_DFL); }
