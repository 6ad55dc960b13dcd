#include "art/ansi_reader.h"

#include <algorithm>

#include "art/canvas_writer.h"

namespace art {

namespace {

constexpr uint8_t Sub = 0x1A, Esc = 0x1B;

// The text ends at the first SUB, or at FileSize.
std::span<const uint8_t> TextOf(std::span<const uint8_t> bytes, const ArtDescription& d) {
  bytes = WithinFileSize(bytes, d);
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
    Distinct(out_.Target().rgbColorsAsked);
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
    uint8_t intermediate = 0;  // the last of 0x20-0x2F met: not ANSI.SYS's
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
      } else if (c >= 0x20 && c <= 0x2F) {
        intermediate = c;
      } else if (c >= 0x40 && c <= 0x7E) {
        if (intermediate == ' ' && c == 'D' && !privateForm)
          AskFont(values, std::min(count, MaxParameters));
        else if (!privateForm && !intermediate)
          Act(c, values, given, std::min(count, MaxParameters));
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
        for (int i = 0; i < count; ++i) {
          // 38 and 48 take the colour that follows them: 2;R;G;B or 5;N.
          if ((values[i] == 38 || values[i] == 48) && i + 1 < count) {
            if (values[i + 1] == 2 && i + 4 < count) AskRgb(values + i + 2);
            i += values[i + 1] == 2 ? 4 : values[i + 1] == 5 ? 2 : 1;
            continue;
          }
          Select(values[i]);
        }
        break;
      case 't':
        // PabloDraw's 24-bit colours: 0;R;G;B the background, 1;R;G;B the
        // foreground.
        if (count == 4 && values[0] <= 1) AskRgb(values + 1);
        break;
      default: break;  // the rest: nothing drawn
    }
  }

  // Neither is drawn; the art's canvas says it asked.
  void AskFont(const int* values, int count) {
    const FontRequest font{uint16_t(values[0]), uint16_t(count > 1 ? values[1] : 0)};
    auto& fonts = out_.Target().fontsAsked;
    if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
  }

  void AskRgb(const int* rgb) {
    auto& colors = out_.Target().rgbColorsAsked;
    colors.push_back(uint32_t(std::min(rgb[0], 255)) << 16 | uint32_t(std::min(rgb[1], 255)) << 8 |
                     uint32_t(std::min(rgb[2], 255)));
    // Kept distinct as they come, so a long gradient costs its colours only.
    if (colors.size() >= rgbSorted_ * 2 + 1024) Distinct(colors);
  }

  void Distinct(std::vector<uint32_t>& colors) {
    std::sort(colors.begin(), colors.end());
    colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
    rgbSorted_ = colors.size();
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
  size_t rgbSorted_ = 0;
  int x_ = 0, y_ = 0, savedX_ = 0, savedY_ = 0;
  uint8_t foreground_ = 7, background_ = 0;
  bool bold_ = false, blink_ = false, inverse_ = false;
};

ReadResult ReadText(std::span<const uint8_t> bytes, const ArtDescription& d, Canvas& canvas, bool escapes) {
  AnsiReader(canvas, TextWidth(d)).Read(TextOf(bytes, d), escapes);
  TakeRecordFlags(d, canvas);
  return ReadResult::Ok;
}

}  // namespace

ReadResult ReadAnsi(std::span<const uint8_t> bytes, const ArtDescription& d, Canvas& canvas) {
  return ReadText(bytes, d, canvas, true);
}

ReadResult ReadPlainText(std::span<const uint8_t> bytes, const ArtDescription& d, Canvas& canvas) {
  return ReadText(bytes, d, canvas, false);
}

void AnsiSizes(std::span<const uint8_t>, ContentSizes& sizes) {
  sizes.tinfo1 = 80;
  sizes.tinfo2 = 25;
}

}  // namespace art
