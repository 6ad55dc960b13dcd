#include "prism/core/keyword_parser.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "console/console.h"
#include "sauce/regular_file.h"
#include "prism/core/text_ops.h"

int32_t IniLineNumber = 0;
std::string IniKeyword;
uint8_t IniKeywordIndex = 0;
std::string IniLine;
int IniOpenError = 0;

namespace {

constexpr int CtrlZ = 0x1A;
constexpr size_t ReadBufferSize = 8192;

FILE* IniFile = nullptr;  // open while ParseIniFile runs

struct CloseFile {
  void operator()(FILE* file) const { std::fclose(file); }
};

int PeekByte() {
  int c = std::getc(IniFile);
  if (c != EOF) std::ungetc(c, IniFile);
  return c;
}

// A Ctrl-Z ends a text file like its real end. A read error is no end: the
// next read reports it.
bool AtEnd() {
  int c = PeekByte();
  return c == CtrlZ || (c == EOF && !std::ferror(IniFile));
}

// One line, cut to MaxIniLine characters; moves past its end (CR, LF or
// CR LF) and drops the rest of a longer line. False on a read error.
bool ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    int c = std::getc(IniFile);
    if (c == EOF) return !std::ferror(IniFile);
    if (c == CtrlZ) {
      std::ungetc(c, IniFile);
      return true;
    }
    if (c == '\n') return true;
    if (c == '\r') {
      int next = std::getc(IniFile);
      if (next == EOF) return !std::ferror(IniFile);
      if (next != '\n') std::ungetc(next, IniFile);
      return true;
    }
    if (line.size() < MaxIniLine) line += char(c);
  }
}

int16_t AddEntry(const KeywordEntry& row, uint32_t& count, std::string_view value) {
  // Counted before the handler runs, so no handler sees more than MaxCount.
  if (++count > row.MaxCount) return IniTooManyEntries;
  return row.Handler(value);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool ReadIniLine(std::string& line) {
  bool afterComment = false;
  for (;;) {
    if (!ReadLine(line)) return false;
    ++IniLineNumber;
    bool comment = line.empty() ? afterComment : line[0] == ';';
    if (!comment) return true;
    afterComment = true;
    if (AtEnd()) {
      line.clear();
      return true;
    }
  }
}

int16_t ParseIniFile(std::string_view fileName, const KeywordEntry* table, uint8_t lastIndex) {
  IniLineNumber = 0;
  IniKeywordIndex = 0;
  IniKeyword.clear();
  IniLine.clear();
  IniLine.reserve(MaxIniLine);  // no line allocates after this
  uint32_t counts[256] = {};
  bool inBlock = false;
  int16_t result = 0;

  // The buffer outlives the file, which uses it until it is closed.
  std::unique_ptr<char[]> buffer;
  // Only a regular file is read: a pipe would wait for a writer and a
  // device may never end.
  IniOpenError = 0;
  const int fd = sauce::OpenRegularFile(std::string(fileName), false);
  if (fd < 0) {
    IniOpenError = errno == EISDIR || errno == ENXIO ? IniNotRegularFile : errno;
    return IniCantOpen;
  }
  std::unique_ptr<FILE, CloseFile> file(fdopen(fd, "rb"));
  if (!file) {
    IniOpenError = errno;
    close(fd);
    return IniCantOpen;
  }
  if (LargestFreeBlock() > ReadBufferSize) {
    buffer.reset(new char[ReadBufferSize]);
    std::setvbuf(file.get(), buffer.get(), _IOFBF, ReadBufferSize);
  }
  IniFile = file.get();

  while (result == 0 && !AtEnd()) {
    if (!ReadIniLine(IniLine)) {
      result = IniReadFailed;
    } else if (IniLine.size() >= MaxIniLine) {
      result = IniLineTooLong;
    } else if (inBlock) {
      if (TrimBlanks(IniLine) == "}")
        inBlock = false;
      else
        result = AddEntry(table[IniKeywordIndex], counts[IniKeywordIndex], IniLine);
    } else if (!IniLine.empty()) {
      IniLine.erase(0, IniLine.find_first_not_of(' '));
      size_t equals = IniLine.find('=');
      if (equals == std::string::npos) {
        result = IniNoEqualsSign;
        continue;
      }
      std::string_view line = IniLine;
      IniKeyword = TrimBlanks(line.substr(0, equals)).substr(0, MaxKeywordLength);
      for (char& c : IniKeyword) c = char(UpperKey(uint8_t(c)));
      std::string_view value = line.substr(equals + 1);

      int row = 0;
      while (row <= lastIndex && table[row].Name != IniKeyword) ++row;
      if (row > lastIndex) {
        result = IniUnknownKeyword;
        continue;
      }
      IniKeywordIndex = uint8_t(row);
      if (TrimBlanks(value) == "{") {
        if (table[row].MaxCount <= 1)
          result = IniBlockNotAllowed;
        else
          inBlock = true;
      } else {
        result = AddEntry(table[row], counts[row], value);
      }
    }
  }

  IniFile = nullptr;
  file.reset();
  if (result == 0 && inBlock) result = IniMissingClosingBrace;
  return result;
}
