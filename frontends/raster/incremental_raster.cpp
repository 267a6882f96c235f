// IncrementalRaster: the versions and the mark seen at the last frame,
// compared row by row.
#include "frontends/raster/incremental_raster.h"

namespace savings {

IncrementalRaster::Mark IncrementalRaster::MarkOf(const Console& console) {
  // A hidden mark has no position, so moving the cursor while it is hidden compares equal and
  // redraws nothing.
  if (console.cursor_mark() == CursorMark::kHidden) return {};
  return {console.cursor_mark(), console.text().cursor_row(), console.text().cursor_cell()};
}

bool IncrementalRaster::RowChanged(const Console& console, int row, const Mark& mark) const {
  if (!drawn_) return true;
  if (console.text().row_version(row) != row_versions_[row - 1]) return true;
  // Text row r lies over band r - 1 of the plane.
  if (console.graphics().band_version(row - 1) != band_versions_[row - 1]) return true;
  // A moved mark affects two rows: the old one, where it must be erased, and the new one, where it
  // must appear.
  return mark != mark_ && (row == mark.row || row == mark_.row);
}

std::vector<IncrementalRaster::Rows> IncrementalRaster::Update(const Console& console) {
  static_assert(GraphicsPlane::kBands == kRows);
  const Mark mark = MarkOf(console);
  std::vector<Rows> drawn;
  for (int row = 1; row <= kRows; ++row) {
    if (!RowChanged(console, row, mark)) continue;
    RasteriseRow(console, row, picture_);
    // A row that directly follows the last run extends it: rows 1, 2, 3 and 7 give {1, 3} and {7,
    // 7}.
    if (!drawn.empty() && drawn.back().last == row - 1) {
      drawn.back().last = row;
    } else {
      drawn.push_back({row, row});
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    row_versions_[row - 1] = console.text().row_version(row);
    band_versions_[row - 1] = console.graphics().band_version(row - 1);
  }
  // Replaced only after the loop, because RowChanged needs the old mark's row for every
  // comparison.
  mark_ = mark;
  drawn_ = true;
  return drawn;
}

}  // namespace savings
