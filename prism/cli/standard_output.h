// What the command line prints: standard output checked on every write,
// and failures on standard error with names and values escaped.
//
// A write to standard output that fails (a full disk, /dev/full, a closed
// descriptor) ends the run: "prism: standard output: reason" once, and the
// run's exit code is 1. A reader that leaves early (| head) ends it quietly,
// as it ends any filter: by SIGPIPE, or, where that signal is blocked, by
// the EPIPE the write returns, without a word.
#pragma once

#include <string>
#include <string_view>

// Appends `text` to standard output (buffered: a line at a time on a
// terminal). False once standard output has failed; nothing more is
// written then.
bool PutOut(std::string_view text);
// Writes out what is buffered. False once standard output has failed.
bool FlushOut();
// Whether a write to standard output has failed: the run should end.
bool OutputFailed();
// A write to standard output made elsewhere (a picture drawn into it)
// failed with `error`: said as PutOut would say it.
void OutputFailedWith(int error);

// "prism: NAME: reason" on standard error, after what standard output holds
// so far, with NAME and reason escaped (EscapedForMessage).
void ReportFailure(std::string_view name, std::string_view reason);
// "prism: text" the same way, for a message that is not about a file.
void ReportMessage(std::string_view text);

// A reader that leaves early ends the run by SIGPIPE, as it ends any filter,
// even when the signal was set to be ignored by the program that started
// prism. Called once before a batch writes anything.
void EndQuietlyOnClosedPipe();
