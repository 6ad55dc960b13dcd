// The one in-memory SAUCE record that the list, the panel, the edit form
// and autodetection share, and the operations on it that show their own
// messages.
#pragma once

#include <cstdint>
#include <string>

#include "sauce/sauce_file.h"
#include "sauce/sauce_record.h"

extern sauce::Record SauceRecord;
extern sauce::CommentBlock CommentBlock;
extern int32_t RecordPos;   // where the record was found, -1 when none
extern int32_t CommentPos;  // where the comment block starts, -1 when none
// What the last WriteSauce or RemoveSauce met.
extern sauce::Result LastSauceResult;

// RemoveSauce and WriteSauce open the file once: the size check, the cut
// and the write go through one descriptor. WriteSauce writes only when the
// record's FileSize is where the file's SAUCE data begins (the file's
// length when it has none), so it never cuts a file that changed since its
// record was read; with `expected`, only into that very file. Messages
// name a file as the list shows it and add the reason where the row has
// room.
//
// A record whose FileSize is not where its SAUCE data begins is reported by
// RemoveSauce ("File size according to SAUCE record is not correct"), then
// the status line says what FileSize holds and where the SAUCE data starts
// and asks "Repair? (Y/N)". Y writes the four bytes of FileSize and
// RemoveSauce goes on as asked: the check passes, the cut is made.
void ClearSauce();
bool ReadSauce(const std::string& fileName);
bool WriteSauce(const std::string& fileName, const sauce::FileIdentity* expected = nullptr);
bool RemoveSauce(const std::string& fileName, bool checkOnly);
