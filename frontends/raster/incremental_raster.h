// IncrementalRaster: the console's picture kept up to date from one frame to
// the next by drawing again only the text rows that may have changed since
// the last frame: those whose cells changed (the text screen's row
// versions), whose band of the graphics plane changed (its band versions),
// or that the cursor mark has entered or left. Each row is drawn by
// RasteriseRow, so the picture is always the one Rasterise would draw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "frontends/raster/rasteriser.h"

namespace savings {

class IncrementalRaster {
 public:
  // Consecutive text rows, first to last (1-25).
  struct Rows {
    int first, last;
    friend bool operator==(const Rows&, const Rows&) = default;
  };

  // Brings the picture to the console and returns the runs of rows it drew,
  // top to bottom: all 25 rows the first time, none when nothing changed.
  std::vector<Rows> Update(const Console& console);

  const RasterPicture& picture() const { return picture_; }

 private:
  // What the picture shows of the cursor mark: its shape and cell.
  struct Mark {
    CursorMark shape = CursorMark::kHidden;
    int row = 0, column = 0;
    friend bool operator==(const Mark&, const Mark&) = default;
  };
  static Mark MarkOf(const Console& console);
  bool RowChanged(const Console& console, int row, const Mark& mark) const;

  RasterPicture picture_;
  bool drawn_ = false;
  std::array<std::uint64_t, kRows> row_versions_{};
  std::array<std::uint64_t, kRows> band_versions_{};
  Mark mark_;
};

}  // namespace savings
