// The file list: the left-hand strip of prism's screen with the entries of
// the current directory, the highlight, the scroll bar drawn with sixteen
// redefined glyphs, directory changes and the removal of a record.
//
// What is listed: the names readdir gives, in its order, at most 1024 of
// them. Hidden names (a leading "." other than "." and "..") are left out,
// and so is ".." at "/". Directories (whatever their permissions, and links
// to them) are directories; regular files, and links to them or to nothing,
// are files. Pipes, sockets and devices are not listed: reading the record
// of a pipe would wait for a writer forever.
//
// What is shown: see prism/core/short_names.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileListEntry {
  // 12 characters of code page 437: the base padded to 8, then "." and the
  // extension padded to 3, or 4 spaces; "." and ".." padded to 12.
  std::string DisplayName;
  bool IsDirectory = false;
  std::string RealName;  // the name on disk
};

constexpr int FileListCapacity = 1024;
constexpr int FileListRows = 18;  // screen rows 5-22, columns 1-12

extern std::vector<FileListEntry> FileListTable;
// The directory listed, as the system names it; shown on row 23.
extern std::string CurrentDirectory;
extern int16_t EntryCount;
extern int TopIndex;       // the entry on the first visible row
extern int SelectedIndex;  // the highlighted entry

// Reserves the table at full capacity when the largest free block holds it;
// the list is empty afterwards.
bool ReserveFileList();
// Frees it; for the exit handler.
void ReleaseFileList();

// Runs the list until Enter on a file (its real name) or Esc (the empty
// text). With `rescanRequested` the current directory is read first;
// otherwise the list shows what it showed when it was left. Coming up
// through ".." highlights the directory just left; a current directory
// removed from outside is left for its nearest existing parent, with a note
// in the status line, as is a listing cut at 1024 entries. Row 23 names the
// current directory, and the highlighted entry's real name when the list
// shows it shortened.
std::string BrowseFiles(bool rescanRequested);

// Draws entry `index` on visible row `visibleRow` (0-17) in its colour;
// nothing when there is no such entry.
void DrawFileEntry(int index, int visibleRow);

// Sorts the table by FileSortOrder.
void SortFileList();

// Draws the scroll bar for the entries first to first + 17 of `total`;
// `setUpGlyphs` also switches to 8-pixel cells and loads the editor glyphs
// (once, at start-up).
void UpdateScrollBar(int first, int total, bool setUpGlyphs = false);

// A file's name as messages show it: the listed entry's DisplayName without
// its blanks, or, for a name not listed, the name in code page 437 with "_"
// for what cannot be shown. Never raw bytes of the name.
std::string ShownName(const std::string& realName);

// Row 23's text for `directory` and, when not empty, the highlighted
// entry's `fullName`: " path/name " in code page 437, cut at the front to
// `width` characters.
std::string LocationText(const std::string& directory, const std::string& fullName, int width);
