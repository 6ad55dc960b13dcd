#include "art/canvas_writer.h"

#include <algorithm>

namespace art {

namespace {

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

}  // namespace

CanvasWriter::CanvasWriter(Canvas& canvas, int width) : canvas_(canvas) {
  ClearCanvas(canvas_);
  canvas_.width = std::clamp(width, 1, MaxColumns);
}

void CanvasWriter::Reach(int row, bool beyondBudget) {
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

void TakeRecordFlags(const ArtDescription& d, Canvas& canvas) {
  canvas.iceColors = d.flags & FlagIceColors;
  canvas.nineDotCells = (d.flags & LetterSpacingMask) == LetterSpacing9;
}

std::span<const uint8_t> WithinFileSize(std::span<const uint8_t> bytes, const ArtDescription& d) {
  return d.fileSize && *d.fileSize < bytes.size() ? bytes.first(*d.fileSize) : bytes;
}

}  // namespace art
