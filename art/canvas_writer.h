// The one place a reader puts cells on a canvas: every bound a hostile file
// meets (MaxColumns, MaxRows, the growth budget) is kept here, so a reader
// cannot grow a canvas past them whatever it asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "art/art_reader.h"

namespace art {

// A canvas of fixed width whose height grows with what is drawn, up to
// MaxRows; cells outside are dropped.
class CanvasWriter {
 public:
  // Starts `canvas` afresh, `width` columns wide (cut to 1..MaxColumns).
  CanvasWriter(Canvas& canvas, int width);

  int Width() const { return canvas_.width; }
  // The canvas, for what a reader notes beside the cells.
  Canvas& Target() { return canvas_; }

  void Put(int column, int row, uint8_t character, uint8_t attribute) {
    if (column < 0 || column >= canvas_.width || row < 0) return;
    if (row >= canvas_.height) {
      Reach(row);
      if (row >= canvas_.height) return;
    }
    uint8_t* cell = &canvas_.cells[(size_t(row) * canvas_.width + column) * 2];
    cell[0] = character;
    cell[1] = attribute;
  }

  // The canvas holds row `row` (blank, light grey on black, until drawn on),
  // unless that is past MaxRows or the growth budget.
  void Reach(int row, bool beyondBudget = false);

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

// What the record's flags ask of text art: iCE colours, 9-pixel cells.
void TakeRecordFlags(const ArtDescription& description, Canvas& canvas);

// The part of `bytes` the record's FileSize leaves as art (all of it when
// it gives none).
std::span<const uint8_t> WithinFileSize(std::span<const uint8_t> bytes, const ArtDescription& description);

}  // namespace art
