#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/surface_types.h"

namespace pelta {

// Finds the triangles near a plan rectangle without looking at the others, so that a
// view of a few thousand triangles out of half a million costs a few thousand. Each
// triangle is filed under every cell of a square grid that its bounding box touches,
// the cells about twice the size of a triangle; only cells that hold triangles are
// kept, so blasts far apart cost nothing in between. A triangle too large for the
// grid, or with a corner that is not a finite number, is returned by every query.
class TriangleGrid {
 public:
  TriangleGrid() = default;
  explicit TriangleGrid(std::span<const std::array<SlopeVertex, 3>> triangles);

  // Replaces `found` with the triangles, in rising order, whose bounding box meets the
  // rectangle: all of those, and possibly a few more.
  void near(double minX, double minY, double maxX, double maxY,
            std::vector<std::uint32_t>& found) const;

  std::size_t size() const { return count_; }

 private:
  struct Entry {
    std::uint64_t cell;  // row and column, each offset to be unsigned: rows sort first
    std::uint32_t triangle;
  };
  std::size_t count_ = 0;
  double cellSize_ = 1;
  std::vector<Entry> entries_;             // by cell, then by triangle
  std::vector<std::uint32_t> everywhere_;  // returned by every query
};

}  // namespace pelta
