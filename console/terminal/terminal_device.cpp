#include "console/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

namespace console {

namespace {

// Signal handlers can only reach globals, so the terminal's saved state
// lives here.
int terminalFd = -1;
termios savedModes;
termios rawModes;
bool savedValid = false;
char restoreBytes[512];
std::atomic<size_t> restoreLength{0};
std::atomic<bool> restored{true};
int eventPipe[2] = {-1, -1};
volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t stopRequested = 0;
bool stopHandled = false;  // SIGTSTP was not ignored when the program started

// A terminal that stopped reading gets this long to take the restore bytes.
constexpr long RestoreBudgetMs = 200;

// Every signal whose default action ends the process. SIGINT is Ctrl+Break
// and has a handler of its own.
constexpr int FatalSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,
                                SIGILL,  SIGABRT, SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGTRAP,
                                SIGSTKFLT, SIGPWR, SIGIO};

long MonotonicMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Writes what the terminal takes within `budgetMs`, then gives up: a
// terminal nobody reads must not hold the process. Async-signal-safe.
void WriteWithin(int fd, const char* data, size_t length, long budgetMs) {
  long deadline = MonotonicMs() + budgetMs;
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;
    long left = deadline - MonotonicMs();
    if (left <= 0) return;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, int(left));
  }
}

// Async-signal-safe: only write(), poll(), tcflush() and tcsetattr(). The
// descriptor is non-blocking and the modes change at once (TCSAFLUSH would
// wait for output a stalled terminal never takes). With `discardQueued` the
// frames still queued for the terminal are dropped first, so that a full
// queue cannot keep the restore out: the program is ending anyway.
void RestoreNow(bool discardQueued = false) {
  if (restored.exchange(true)) return;
  if (terminalFd >= 0) {
    int saved = errno;
    if (discardQueued) ::tcflush(terminalFd, TCOFLUSH);
    WriteWithin(terminalFd, restoreBytes, restoreLength.load(), RestoreBudgetMs);
    if (savedValid) {
      ::tcflush(terminalFd, TCIFLUSH);
      ::tcsetattr(terminalFd, TCSANOW, &savedModes);
    }
    errno = saved;
  }
}

void Notify(char what) {
  if (eventPipe[1] >= 0) {
    int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(eventPipe[1], &what, 1);
    errno = saved;
  }
}

void SetUnblocked(int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// The terminal first, then the signal's own default action, so that the
// shell sees the true cause.
void OnFatalSignal(int sig) {
  RestoreNow(true);
  std::signal(sig, SIG_DFL);
  SetUnblocked(sig);
  ::raise(sig);
}

void OnInterrupt(int) {
  interrupted = 1;
  Notify('i');
}

void OnResize(int) { Notify('w'); }

// Stopping happens outside the handler, where the presenter is between two
// writes: the handler only asks.
void OnStop(int) {
  stopRequested = 1;
  Notify('z');
}

void OnContinue(int) { Notify('c'); }

void Install(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, nullptr);
}

// A signal the process was started with ignored (nohup, a shell without job
// control) stays ignored.
bool IgnoredAtStart(int sig) {
  struct sigaction old;
  return ::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (::pipe2(eventPipe, O_CLOEXEC | O_NONBLOCK) != 0) eventPipe[0] = eventPipe[1] = -1;
  for (int sig : FatalSignals)
    if (!IgnoredAtStart(sig)) Install(sig, OnFatalSignal);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    if (!IgnoredAtStart(sig)) Install(sig, OnFatalSignal);
  Install(SIGINT, OnInterrupt);
  Install(SIGWINCH, OnResize);
  stopHandled = !IgnoredAtStart(SIGTSTP);
  if (stopHandled) Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
}

}  // namespace

void WriteFully(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    length -= size_t(n);
  }
}

bool TakeInterruptSignal() {
  if (!interrupted) return false;
  interrupted = 0;
  return true;
}

TerminalDevice::TerminalDevice() { InstallHandlers(); }

TerminalDevice::~TerminalDevice() {
  Restore();
  if (fd_ >= 0) ::close(fd_);
  terminalFd = -1;
}

bool TerminalDevice::Open() {
  if (fd_ >= 0) return true;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  termios modes;
  if (::tcgetattr(fd, &modes) != 0) {
    ::close(fd);
    return false;
  }
  InstallHandlers();
  savedModes = modes;
  savedValid = true;
  // Raw input, but output processing stays so that console text written
  // to the normal screen keeps its line ends.
  rawModes = modes;
  rawModes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  rawModes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  rawModes.c_cflag |= CS8;
  rawModes.c_cc[VMIN] = 1;
  rawModes.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &rawModes);
  fd_ = terminalFd = fd;
  restored = false;
  return true;
}

void TerminalDevice::SetRestoreSequence(const std::string& bytes) {
  size_t n = std::min(bytes.size(), sizeof restoreBytes);
  restoreLength = 0;
  std::memcpy(restoreBytes, bytes.data(), n);
  restoreLength = n;
}

void TerminalDevice::Restore() {
  if (fd_ < 0) return;
  RestoreNow();
}

bool TerminalDevice::Reapply() {
  if (fd_ < 0) return false;
  ::tcsetattr(fd_, TCSANOW, &rawModes);
  return restored.exchange(false);
}

bool TakeStopRequest() {
  if (!stopRequested) return false;
  stopRequested = 0;
  return true;
}

bool TerminalDevice::Suspend() {
  if (!stopHandled) return false;
  RestoreNow();
  // Stopped by the default action; the next line runs after SIGCONT.
  std::signal(SIGTSTP, SIG_DFL);
  SetUnblocked(SIGTSTP);
  ::raise(SIGTSTP);
  Install(SIGTSTP, OnStop);
  stopRequested = 0;
  return true;
}

bool TerminalDevice::Size(int& columns, int& rows) const {
  winsize ws{};
  if (fd_ < 0 || ::ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

void TerminalDevice::Write(const std::string& bytes) const {
  if (fd_ >= 0 && !bytes.empty()) WriteFully(fd_, bytes.data(), bytes.size());
}

int TerminalDevice::EventFd() const { return eventPipe[0]; }

TerminalDevice::Events TerminalDevice::Drain() {
  Events e;
  char buffer[64];
  ssize_t n;
  while (eventPipe[0] >= 0 && (n = ::read(eventPipe[0], buffer, sizeof buffer)) > 0)
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == 'w') e.resized = true;
      if (buffer[i] == 'c') e.continued = true;
    }
  return e;
}

int TerminalDevice::LinuxConsoleShiftState() const {
  char request = 6;  // TIOCLINUX subcode: shift state
  if (fd_ < 0 || ::ioctl(fd_, TIOCLINUX, &request) != 0) return -1;
  int state = 0;
  if (request & 0x01) state |= 1;
  if (request & 0x04) state |= 4;
  if (request & 0x0A) state |= 8;  // Alt or AltGr
  return state;
}

}  // namespace console
