#include "art/art_reader.h"

#include <algorithm>
#include <cstring>

namespace art {

namespace {

constexpr uint8_t Sub = 0x1A, Esc = 0x1B;
constexpr uint8_t LightGrey = 0x07;

// Blank cells a read may add in all (rows added times the width), counting
// rows added again after a clear: enough for any art to fill the canvas a
// few times over, and a bound on the time a file of cursor jumps and clears
// can take.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr size_t GrowthBudget = size_t(MaxRows) * MaxColumns * 4;
#else
// A sixty-fourth of it (MaxRows still reachable up to 64 columns): the same
// paths, without a fuzzer spending most of its time filling 64 MiB canvases.
constexpr size_t GrowthBudget = size_t(MaxRows) * 64;
#endif

// A canvas of fixed width whose height grows with what is drawn, up to
// MaxRows; cells outside are dropped.
class CanvasWriter {
 public:
  CanvasWriter(Canvas& canvas, int width) : canvas_(canvas) {
    canvas_ = Canvas{};
    canvas_.width = std::clamp(width, 1, MaxColumns);
  }

  int Width() const { return canvas_.width; }

  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    if (column < 0 || column >= canvas_.width || row < 0) return;
    Reach(row);
    if (row >= canvas_.height) return;
    uint8_t* cell = &canvas_.cells[(size_t(row) * canvas_.width + column) * 2];
    cell[0] = character;
    cell[1] = attribute;
  }

  // The canvas holds row `row` (blank, light grey on black, until drawn on),
  // unless that is past MaxRows or the growth budget.
  void Reach(int row, bool beyondBudget = false) {
    if (row < canvas_.height || row >= MaxRows) return;
    const size_t added = size_t(row + 1 - canvas_.height) * canvas_.width;
    if (grown_ + added > GrowthBudget && !beyondBudget) return;
    grown_ += added;
    if (blankRow_.empty()) {
      blankRow_.resize(size_t(canvas_.width) * 2);
      for (size_t i = 0; i < blankRow_.size(); i += 2) {
        blankRow_[i] = ' ';
        blankRow_[i + 1] = LightGrey;
      }
    }
    // Whole rows at a time: a jump far down adds thousands of them.
    for (; canvas_.height <= row; ++canvas_.height)
      canvas_.cells.insert(canvas_.cells.end(), blankRow_.begin(), blankRow_.end());
  }

  // Nothing drawn yet.
  void Clear() {
    canvas_.height = 0;
    canvas_.cells.clear();
  }

  // A canvas has at least one row.
  void Finish() { Reach(0, true); }

 private:
  Canvas& canvas_;
  size_t grown_ = 0;
  std::vector<uint8_t> blankRow_;
};

// The text ends at the first SUB, or at FileSize.
std::span<const uint8_t> TextOf(std::span<const uint8_t> bytes, const ArtDescription& d) {
  if (d.fileSize && *d.fileSize < bytes.size()) bytes = bytes.first(*d.fileSize);
  const auto sub = std::find(bytes.begin(), bytes.end(), Sub);
  return bytes.first(size_t(sub - bytes.begin()));
}

int TextWidth(const ArtDescription& d) { return d.tinfo1 > 0 ? d.tinfo1 : 80; }

// ANSI.SYS's cursor and colour state over a canvas.
class AnsiReader {
 public:
  AnsiReader(Canvas& canvas, int width) : out_(canvas, width) {}

  void Read(std::span<const uint8_t> text, bool escapes) {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t c = text[i];
      if (c == '\r') {
        x_ = 0;
      } else if (c == '\n') {
        NewLine();
      } else if (c == '\t') {
        x_ = (x_ / 8 + 1) * 8;
        if (x_ >= out_.Width()) NewLine();
      } else if (c == Esc && escapes && i + 1 < text.size() && text[i + 1] == '[') {
        i = Sequence(text, i + 2);
      } else if (c == Esc && escapes) {
        // Not a control sequence: the ESC alone is dropped.
      } else {
        out_.Put(x_, y_, c, Attribute());
        if (++x_ >= out_.Width()) NewLine();
      }
    }
    out_.Finish();
  }

 private:
  // Rows count once something is drawn on them: line ends after the last
  // drawn row add none.
  void NewLine() {
    x_ = 0;
    if (y_ < MaxRows) ++y_;
  }

  uint8_t Attribute() const {
    uint8_t fg = foreground_, bg = background_;
    if (inverse_) std::swap(fg, bg);
    return uint8_t((blink_ ? 0x80 : 0) | bg << 4 | (bold_ ? 0x08 : 0) | fg);
  }

  // Reads the parameters and final byte of ESC [ from `at`; returns the
  // index of the final byte (or the last byte when the text ends first).
  size_t Sequence(std::span<const uint8_t> text, size_t at) {
    constexpr int MaxParameters = 16;
    int values[MaxParameters] = {};
    bool given[MaxParameters] = {};
    int count = 1;
    bool privateForm = false;
    for (; at < text.size(); ++at) {
      const uint8_t c = text[at];
      if (c >= '0' && c <= '9') {
        if (count <= MaxParameters) {
          values[count - 1] = std::min(values[count - 1] * 10 + (c - '0'), 65535);
          given[count - 1] = true;
        }
      } else if (c == ';') {
        ++count;
      } else if (c >= 0x3C && c <= 0x3F) {
        privateForm = true;  // "?", "<", "=", ">": not ANSI.SYS's
      } else if (c >= 0x40 && c <= 0x7E) {
        if (!privateForm) Act(c, values, given, std::min(count, MaxParameters));
        return at;
      } else if (c < 0x20 || c > 0x7E) {
        // A byte no sequence holds ends it unread, and is drawn as text.
        return at - 1;
      }
    }
    return text.size() - 1;
  }

  void Act(uint8_t final, const int* values, const bool* given, int count) {
    const int n = given[0] && values[0] > 0 ? values[0] : 1;
    const int last = out_.Width() - 1;
    switch (final) {
      case 'A': y_ = std::max(0, y_ - n); break;
      case 'B': y_ = std::min(MaxRows, y_ + n); break;
      case 'C': x_ = std::min(last, x_ + n); break;
      case 'D': x_ = std::max(0, std::min(x_, last) - n); break;
      case 'H':
      case 'f':
        y_ = std::min(MaxRows, (given[0] && values[0] > 0 ? values[0] : 1) - 1);
        x_ = std::min(last, (count > 1 && given[1] && values[1] > 0 ? values[1] : 1) - 1);
        break;
      case 's': savedX_ = x_, savedY_ = y_; break;
      case 'u': x_ = savedX_, y_ = savedY_; break;
      case 'J': Erase(values[0], true); break;
      case 'K': Erase(values[0], false); break;
      case 'm':
        for (int i = 0; i < count; ++i) Select(values[i]);
        break;
      default: break;  // PabloDraw's 24-bit colours ("t") and the rest: nothing drawn
    }
  }

  // Erases the line (K: 0 from the cursor on, 1 up to it, 2 all) in the
  // current colours. 2J starts the picture afresh with the cursor home, as
  // ANSI.SYS cleared its screen; other J forms ANSI.SYS ignored.
  void Erase(int how, bool display) {
    if (display) {
      if (how == 2) {
        out_.Clear();
        x_ = y_ = 0;
      }
      return;
    }
    const int last = out_.Width() - 1, column = std::min(x_, last);
    const int from = how == 0 ? column : 0, to = how == 1 ? column : last;
    for (int c = from; c <= to; ++c) out_.Put(c, y_, ' ', Attribute());
  }

  void Select(int value) {
    if (value == 0) {
      foreground_ = 7, background_ = 0;
      bold_ = blink_ = inverse_ = false;
    } else if (value == 1) {
      bold_ = true;
    } else if (value == 5 || value == 6) {
      blink_ = true;
    } else if (value == 7) {
      inverse_ = true;
    } else if (value == 22) {
      bold_ = false;
    } else if (value == 25) {
      blink_ = false;
    } else if (value == 27) {
      inverse_ = false;
    } else if (value >= 30 && value <= 37) {
      foreground_ = Pc(value - 30);
    } else if (value == 39) {
      foreground_ = 7;
    } else if (value >= 40 && value <= 47) {
      background_ = Pc(value - 40);
    } else if (value == 49) {
      background_ = 0;
    }
  }

  // ANSI colour order (red before blue) to the PC's (blue first).
  static uint8_t Pc(int ansi) {
    static constexpr uint8_t map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[ansi & 7];
  }

  CanvasWriter out_;
  int x_ = 0, y_ = 0, savedX_ = 0, savedY_ = 0;
  uint8_t foreground_ = 7, background_ = 0;
  bool bold_ = false, blink_ = false, inverse_ = false;
};

ReadResult ReadBinaryText(std::span<const uint8_t> bytes, int width, Canvas& canvas) {
  if (width <= 0) width = 160;
  CanvasWriter out(canvas, width);
  const size_t cells = bytes.size() / 2;
  const size_t limit = std::min(cells, size_t(width) * MaxRows);
  for (size_t i = 0; i < limit; ++i)
    out.Put(int(i % width), int(i / width), bytes[i * 2], bytes[i * 2 + 1]);
  out.Finish();
  return ReadResult::Ok;
}

// XBIN: the header, an optional palette and font, then plain or
// run-length compressed cells.
ReadResult ReadXbin(std::span<const uint8_t> bytes, Canvas& canvas) {
  constexpr size_t HeaderSize = 11;
  if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), "XBIN\x1A", 5) != 0)
    return ReadResult::Damaged;
  const int width = bytes[5] | bytes[6] << 8, height = bytes[7] | bytes[8] << 8;
  const int fontLines = bytes[9];
  const uint8_t flags = bytes[10];
  const bool hasPalette = flags & 0x01, hasFont = flags & 0x02, compressed = flags & 0x04;
  const bool nonBlink = flags & 0x08, font512 = flags & 0x10;
  if (width == 0) return ReadResult::Damaged;
  size_t at = HeaderSize;

  std::optional<std::array<PaletteColor, 16>> palette;
  if (hasPalette) {
    if (bytes.size() < at + 48) return ReadResult::Damaged;
    palette.emplace();
    for (int i = 0; i < 16; ++i)
      (*palette)[size_t(i)] = {uint8_t(bytes[at + i * 3] & 63), uint8_t(bytes[at + i * 3 + 1] & 63),
                               uint8_t(bytes[at + i * 3 + 2] & 63)};
    at += 48;
  }
  std::vector<uint8_t> font;
  const int glyphs = font512 ? 512 : 256;
  if (hasFont) {
    if (fontLines < 1 || fontLines > 32) return ReadResult::Damaged;
    const size_t size = size_t(glyphs) * fontLines;
    if (bytes.size() < at + size) return ReadResult::Damaged;
    font.assign(size_t(glyphs) * 16, 0);
    const int kept = std::min(fontLines, 16);
    for (int g = 0; g < glyphs; ++g)
      std::memcpy(&font[size_t(g) * 16], &bytes[at + size_t(g) * fontLines], size_t(kept));
    at += size;
  }

  // The canvas grows with the cells the data holds: rows a cut-short file
  // never reaches are not shown, and a header's size alone takes no memory.
  CanvasWriter out(canvas, width);
  const int rows = std::min(height, MaxRows);
  const size_t total = size_t(width) * size_t(rows);
  size_t cell = 0;
  auto put = [&](uint8_t character, uint8_t attribute) {
    out.Put(int(cell % width), int(cell / width), character, attribute);
    ++cell;
  };
  if (!compressed) {
    for (; cell < total && at + 1 < bytes.size(); at += 2) put(bytes[at], bytes[at + 1]);
  } else {
    while (cell < total && at < bytes.size()) {
      const uint8_t head = bytes[at++];
      const int kind = head >> 6, count = (head & 63) + 1;
      uint8_t character = 0, attribute = 0;
      if (kind == 1 || kind == 3) {
        if (at >= bytes.size()) break;
        character = bytes[at++];
      }
      if (kind == 2 || kind == 3) {
        if (at >= bytes.size()) break;
        attribute = bytes[at++];
      }
      for (int i = 0; i < count && cell < total; ++i) {
        uint8_t c = character, a = attribute;
        if (kind == 0 || kind == 2) {
          if (at >= bytes.size()) break;
          c = bytes[at++];
        }
        if (kind == 0 || kind == 1) {
          if (at >= bytes.size()) break;
          a = bytes[at++];
        }
        put(c, a);
      }
    }
  }
  out.Finish();
  canvas.iceColors = nonBlink;
  canvas.palette = palette;
  if (hasFont) {
    canvas.fontGlyphs = glyphs;
    canvas.fontLines = fontLines;
    canvas.font = std::move(font);
  }
  return ReadResult::Ok;
}

}  // namespace

ReadResult ReadArt(std::span<const uint8_t> bytes, const ArtDescription& d, Canvas& canvas) {
  canvas = Canvas{};
  ReadResult result = ReadResult::NoViewer;
  if (d.dataType == 1 && d.fileType <= 2) {
    AnsiReader(canvas, TextWidth(d)).Read(TextOf(bytes, d), d.fileType != 0);
    result = ReadResult::Ok;
  } else if (d.dataType == 5) {
    if (d.fileSize && *d.fileSize < bytes.size()) bytes = bytes.first(*d.fileSize);
    result = ReadBinaryText(bytes, d.fileType * 2, canvas);
  } else if (d.dataType == 6) {
    return ReadXbin(bytes, canvas);
  }
  if (result != ReadResult::Ok) return result;
  canvas.iceColors = d.flags & FlagIceColors;
  canvas.nineDotCells = (d.flags & LetterSpacingMask) == LetterSpacing9;
  return result;
}

ArtDescription DescribeWithoutRecord(std::span<const uint8_t> bytes, std::string_view fileName) {
  ArtDescription d;
  if (bytes.size() >= 5 && std::memcmp(bytes.data(), "XBIN\x1A", 5) == 0) {
    d.dataType = 6;
    d.fileType = 0;
    return d;
  }
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  if (fileName.size() >= 4) {
    std::string_view ext = fileName.substr(fileName.size() - 4);
    if (ext[0] == '.' && lower(ext[1]) == 'b' && lower(ext[2]) == 'i' && lower(ext[3]) == 'n') {
      d.dataType = 5;
      d.fileType = 80;
    }
  }
  return d;
}

}  // namespace art
