#include "prism/screen/file_list.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "console/console.h"
#include "prism/core/short_names.h"
#include "prism/screen/art_viewer.h"
#include "prism/screen/editor_glyphs.h"
#include "prism/screen/editor_keys.h"
#include "prism/screen/editor_screen.h"
#include "prism/core/ini_config.h"
#include "prism/screen/record_panel.h"
#include "prism/screen/sauce_record.h"
#include "prism/core/text_ops.h"

std::vector<FileListEntry> FileListTable;
std::string CurrentDirectory;
int16_t EntryCount = 0;
int TopIndex = 0;
int SelectedIndex = 0;

namespace {

constexpr uint8_t FileAttr = 0x1F, DirectoryAttr = 0x1E, HighlightAttr = 0x5F,
                  StatusAttr = 0x2F;
constexpr int FirstListRow = 5;
constexpr int PageStep = 12;  // page keys move by 12, not by the 18 rows

struct FoundEntry {
  std::string name;
  bool isDirectory;
};

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool AtRoot() {
  struct stat here, root;
  return stat(".", &here) == 0 && stat("/", &root) == 0 && SameFile(here, root);
}

// The entries of the current directory that the list shows, in readdir's
// order; `more` tells whether entries beyond the capacity were left out. A
// directory that cannot be read still offers "." and "..", so that the user
// can get out of it.
std::vector<FoundEntry> SearchDirectory(bool& more) {
  std::vector<FoundEntry> found;
  more = false;
  const bool atRoot = AtRoot();
  DIR* dir = opendir(".");
  if (!dir) {
    found.push_back({".", true});
    if (!atRoot) found.push_back({"..", true});
    return found;
  }
  for (;;) {
    const dirent* e = readdir(dir);
    if (!e) break;
    std::string name = e->d_name;
    const bool dotName = name == "." || name == "..";
    if (name[0] == '.' && !dotName) continue;  // hidden
    if (name == ".." && atRoot) continue;
    unsigned char type = e->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(dirfd(dir), e->d_name, &st, 0) != 0)
        type = DT_REG;  // a link to nothing: a file that cannot be opened
      else if (S_ISDIR(st.st_mode))
        type = DT_DIR;
      else if (S_ISREG(st.st_mode))
        type = DT_REG;
      else
        type = DT_FIFO;
    }
    if (type != DT_DIR && type != DT_REG) continue;
    if (int(found.size()) == FileListCapacity) {
      more = true;
      break;
    }
    found.push_back({std::move(name), type == DT_DIR});
  }
  closedir(dir);
  return found;
}

}  // namespace

bool ReserveFileList() {
  FileListTable.clear();
  CurrentDirectory.clear();
  EntryCount = 0;
  TopIndex = 0;
  SelectedIndex = 0;
  if (LargestFreeBlock() < FileListCapacity * sizeof(FileListEntry)) return false;
  FileListTable.reserve(FileListCapacity);
  return true;
}

void ReleaseFileList() {
  std::vector<FileListEntry>().swap(FileListTable);
  EntryCount = 0;
}

std::string ShownName(const std::string& realName) {
  for (int i = 0; i < EntryCount; ++i) {
    const FileListEntry& entry = FileListTable[size_t(i)];
    if (entry.RealName == realName) {
      std::string shown = entry.DisplayName;
      std::erase(shown, ' ');
      return shown;
    }
  }
  return ShownText(realName);
}

std::string LocationText(const std::string& directory, const std::string& fullName, int width) {
  std::string text = ShownText(directory);
  if (!fullName.empty()) text += (text.ends_with('/') ? "" : "/") + ShownText(fullName);
  text = " " + text + " ";
  // The end of a long path says most: the name and the directories near it.
  if (int(text.size()) > width) text = " ..." + text.substr(text.size() - size_t(width - 4));
  return text;
}

void DrawFileEntry(int index, int visibleRow) {
  if (index < 0 || index >= EntryCount) return;
  const FileListEntry& entry = FileListTable[size_t(index)];
  PutString(entry.DisplayName, visibleRow + FirstListRow, 1,
            entry.IsDirectory ? DirectoryAttr : FileAttr);
}

void SortFileList() {
  const int order = FileSortOrder;
  if (order == 0) return;
  const bool nameFirst = order % 2 == 1;  // NE, DNE, NED
  auto sortsBefore = [&](const FileListEntry& a, const FileListEntry& b) {
    if (a.IsDirectory != b.IsDirectory) {
      if (order == 3 || order == 4) return a.IsDirectory;
      if (order == 5 || order == 6) return b.IsDirectory;
    }
    // Characters 1-8 and 10-12 of the shown name; std::string compares
    // bytes by their unsigned code.
    const std::string nameA = a.DisplayName.substr(0, 8), nameB = b.DisplayName.substr(0, 8);
    const std::string extA = a.DisplayName.substr(9, 3), extB = b.DisplayName.substr(9, 3);
    if (nameFirst) return nameA != nameB ? nameA < nameB : extA < extB;
    return extA != extB ? extA < extB : nameA < nameB;
  };
  std::stable_sort(FileListTable.begin(), FileListTable.begin() + EntryCount, sortsBefore);
}

void UpdateScrollBar(int first, int total, bool setUpGlyphs) {
  if (setUpGlyphs) SetUpEditorGlyphs();
  // One 16-pixel-wide, 256-line bar over glyphs 16-31: a dotted shade with
  // a solid thumb for the visible part of the list.
  uint8_t lines[256];
  for (int k = 0; k < 256; ++k) lines[k] = k % 2 == 0 ? 0x44 : 0x11;
  if (total < 1) first = 0, total = 1;  // an empty list: the whole bar
  const int32_t last = std::min(first + FileListRows, total);
  const int32_t from = int32_t(first) * 256 / total, to = last * 256 / total - 1;
  for (int32_t k = std::max(from, int32_t(0)); k <= to && k < 256; ++k) lines[k] = 0xFF;
  LoadGlyphs(16, 16, lines);
}

namespace {

constexpr uint8_t NoteAttr = 0x2E;  // yellow on green: read it, no key needed
constexpr char FrameLine = '\x05';

// A note shown in place of the prompt until the next key.
std::string StatusNote;

void ShowPrompt() {
  PutString(RepeatChar(' ', 80), StatusLine, 1, StatusAttr);
  if (!StatusNote.empty()) {
    PutString(StatusNote, StatusLine, 2, NoteAttr);
    return;
  }
  PutString("Use [\x07][\x08] to select file, [Enter] to edit SAUCE, [Del] to remove SAUCE",
            StatusLine, 2, StatusAttr);
}

void TakeCurrentDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer)) {
    CurrentDirectory = buffer;
    return;
  }
  // getcwd fails in a removed directory; the kernel still knows its path.
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/cwd", error).string();
  if (const std::string_view gone = " (deleted)"; path.ends_with(gone))
    path.resize(path.size() - gone.size());
  if (!path.empty()) CurrentDirectory = path;
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A current directory removed from outside is left for its nearest parent
// that still exists; true when that happened.
bool LeaveRemovedDirectory() {
  struct stat here;
  if (stat(".", &here) == 0 && here.st_nlink > 0) return false;
  std::string path = CurrentDirectory;
  while (!path.empty()) {
    const size_t slash = path.rfind('/');
    path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    if (chdir(path.c_str()) == 0 && stat(".", &here) == 0 && here.st_nlink > 0) break;
    if (path == "/") break;
  }
  TakeCurrentDirectory();
  return true;
}

// Row 23, the frame line under the panel: the current directory, and the
// highlighted entry's real name when the list shows it shortened.
void DrawLocation() {
  std::string fullName;
  if (EntryCount > 0) {
    const FileListEntry& entry = FileListTable[size_t(SelectedIndex)];
    std::string shown = entry.DisplayName;
    std::erase(shown, ' ');
    if (shown != ShownText(entry.RealName)) fullName = entry.RealName;
  }
  PutString(RepeatChar(FrameLine, 80), 23, 1, StatusAttr);
  PutCentered(LocationText(CurrentDirectory, fullName, 78), 23, StatusAttr);
}

// Reads the current directory into the table; the list and its scroll bar
// grow on screen while it is read.
void ReadDirectory() {
  if (CurrentDirectory.empty()) TakeCurrentDirectory();
  if (LeaveRemovedDirectory()) StatusNote = "Directory gone, showing nearest parent.";
  SelectedIndex = 0;
  EntryCount = 0;
  TopIndex = 0;
  FileListTable.clear();
  for (int row = 0; row < FileListRows; ++row)
    PutString(RepeatChar(' ', 12), row + FirstListRow, 1, FileAttr);
  bool more = false;
  std::vector<FoundEntry> found = SearchDirectory(more);
  std::vector<std::string> names;
  for (const FoundEntry& e : found) names.push_back(e.name);
  std::vector<std::string> shown = DisplayNames(names);
  for (size_t i = 0; i < found.size(); ++i) {
    FileListTable.push_back({std::move(shown[i]), found[i].isDirectory, std::move(found[i].name)});
    if (EntryCount < 17) DrawFileEntry(EntryCount, EntryCount);
    ++EntryCount;
    UpdateScrollBar(0, EntryCount);
  }
  SortFileList();
  if (more)
    StatusNote += std::string(StatusNote.empty() ? "" : " ") + "Only the first " +
                  std::to_string(FileListCapacity) + " entries listed.";
  ShowPrompt();
}

// Highlights the directory called `name`, if listed.
void SelectDirectory(const std::string& name) {
  for (int i = 0; i < EntryCount; ++i)
    if (FileListTable[size_t(i)].IsDirectory && FileListTable[size_t(i)].RealName == name) {
      SelectedIndex = i;
      TopIndex = std::max(0, i - FileListRows + 1);
      return;
    }
}

// The record of the highlighted entry, for the panel. A directory has none.
bool ReadSelectedRecord() {
  if (EntryCount == 0 || FileListTable[size_t(SelectedIndex)].IsDirectory) {
    ClearSauce();
    return false;
  }
  return ReadSauce(FileListTable[size_t(SelectedIndex)].RealName);
}

// Moves the highlight until Enter or Esc; returns that key.
int RunList() {
  for (;;) {
    for (int i = 0; i < FileListRows; ++i) DrawFileEntry(TopIndex + i, i);
    const int row = SelectedIndex - TopIndex + FirstListRow;
    if (EntryCount > 0) {
      PaintAttribute(12, row, 1, HighlightAttr);
      PaintAttribute(1, row, 13, HighlightAttr);
    }
    DrawLocation();
    const int key = ReadCommandKey();
    if (!StatusNote.empty()) {
      StatusNote.clear();
      ShowPrompt();
    }
    DrawFileEntry(SelectedIndex, SelectedIndex - TopIndex);
    PaintAttribute(1, row, 13, FileAttr);
    if (key == CommandKeyDel && EntryCount > 0)
      RemoveSauce(FileListTable[size_t(SelectedIndex)].RealName, false);
    if (key == CommandKeyF3 && EntryCount > 0 && !FileListTable[size_t(SelectedIndex)].IsDirectory)
      ViewFile(FileListTable[size_t(SelectedIndex)].RealName);
    MoveHighlight(key, SelectedIndex, TopIndex, EntryCount, FileListRows, PageStep);
    UpdateScrollBar(TopIndex, EntryCount);
    // While keys are queued (a held arrow key) the panel waits, so that the
    // highlight keeps up with the keyboard.
    if (!KeyWaiting()) DrawRecordPanel(false, ReadSelectedRecord(), false);
    if (key == CommandKeyEnter || key == CommandKeyEsc) return key;
  }
}

}  // namespace

std::string BrowseFiles(bool rescanRequested) {
  ShowPrompt();
  std::string left;  // the directory ".." came up from
  for (;;) {
    if (rescanRequested) {
      ReadDirectory();
      SelectDirectory(left);
    }
    if (RunList() == CommandKeyEsc) return {};
    left.clear();
    // With nothing listed, Enter reads the directory again.
    if (EntryCount > 0) {
      const FileListEntry& entry = FileListTable[size_t(SelectedIndex)];
      if (!entry.IsDirectory) return entry.RealName;
      if (entry.RealName == "..") left = LastComponent(CurrentDirectory);
      // A directory that cannot be entered is not reported: the same one
      // is read again.
      if (chdir(entry.RealName.c_str()) == 0) TakeCurrentDirectory();
    }
    rescanRequested = true;
  }
}
