#include "analysis/triangle_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace pelta {

namespace {

// A triangle whose box spans more cells than this is returned by every query: it is
// cheaper to test it each time than to file it under so many cells.
constexpr double kMostCellsPerTriangle = 16;

// Cells are counted from the origin; beyond this many either way a triangle is not
// filed (it is returned by every query) and a query stops.
constexpr double kCellLimit = 1 << 30;

struct Box {
  double minX;
  double minY;
  double maxX;
  double maxY;
};

Box boxOf(const std::array<SlopeVertex, 3>& t) {
  return {std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}),
          std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y})};
}

bool finite(const Box& b) {
  return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
         std::isfinite(b.maxY);
}

// The cells a box touches, from (first column, first row) to (last column, last row).
struct CellRange {
  std::int64_t column0;
  std::int64_t row0;
  std::int64_t column1;
  std::int64_t row1;
  double count() const {
    return (static_cast<double>(column1 - column0) + 1) * (static_cast<double>(row1 - row0) + 1);
  }
};

double cellIndex(double coordinate, double cellSize) {
  return std::clamp(std::floor(coordinate / cellSize), -kCellLimit, kCellLimit);
}

CellRange cellsOf(const Box& b, double cellSize) {
  return {static_cast<std::int64_t>(cellIndex(b.minX, cellSize)),
          static_cast<std::int64_t>(cellIndex(b.minY, cellSize)),
          static_cast<std::int64_t>(cellIndex(b.maxX, cellSize)),
          static_cast<std::int64_t>(cellIndex(b.maxY, cellSize))};
}

std::uint64_t cellKey(std::int64_t column, std::int64_t row) {
  const auto offset = static_cast<std::int64_t>(kCellLimit) + 1;
  return static_cast<std::uint64_t>(row + offset) << 32 |
         static_cast<std::uint64_t>(column + offset);
}

}  // namespace

TriangleGrid::TriangleGrid(std::span<const std::array<SlopeVertex, 3>> triangles)
    : count_(triangles.size()) {
  std::vector<Box> boxes;
  boxes.reserve(triangles.size());
  double extents = 0;
  double magnitude = 0;
  std::size_t finiteBoxes = 0;
  for (const auto& t : triangles) {
    const Box& b = boxes.emplace_back(boxOf(t));
    if (!finite(b)) continue;
    ++finiteBoxes;
    extents += std::max(b.maxX - b.minX, b.maxY - b.minY);
    magnitude = std::max(
        {magnitude, std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minY), std::fabs(b.maxY)});
  }
  // Twice the mean triangle; never so small that the cells run out for these numbers.
  const double mean = finiteBoxes == 0 ? 0 : extents / static_cast<double>(finiteBoxes);
  cellSize_ = std::max({2 * mean, magnitude / (kCellLimit / 4), 1e-9});

  entries_.reserve(triangles.size() + triangles.size() / 4);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    const auto triangle = static_cast<std::uint32_t>(i);
    const std::optional<CellRange> cells =
        finite(b) ? std::optional(cellsOf(b, cellSize_)) : std::nullopt;
    if (!cells || cells->count() > kMostCellsPerTriangle) {
      everywhere_.push_back(triangle);
      continue;
    }
    for (std::int64_t row = cells->row0; row <= cells->row1; ++row) {
      for (std::int64_t column = cells->column0; column <= cells->column1; ++column) {
        entries_.push_back({cellKey(column, row), triangle});
      }
    }
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.cell != b.cell ? a.cell < b.cell : a.triangle < b.triangle;
  });
}

void TriangleGrid::near(double minX, double minY, double maxX, double maxY,
                        std::vector<std::uint32_t>& found) const {
  const Box query{minX, minY, maxX, maxY};
  if (!finite(query)) {
    found.resize(count_);
    std::iota(found.begin(), found.end(), 0U);
    return;
  }
  found = everywhere_;
  if (minX > maxX || minY > maxY) return;
  const CellRange cells = cellsOf(query, cellSize_);
  const auto inRange = [&cells](std::uint64_t key) {
    const auto offset = static_cast<std::int64_t>(kCellLimit) + 1;
    const auto row = static_cast<std::int64_t>(key >> 32) - offset;
    const auto column = static_cast<std::int64_t>(key & 0xFFFFFFFFU) - offset;
    return row >= cells.row0 && row <= cells.row1 && column >= cells.column0 &&
           column <= cells.column1;
  };
  if (cells.count() > static_cast<double>(entries_.size())) {
    // A view wider than the filed triangles: reading them all is the cheaper way.
    for (const Entry& entry : entries_) {
      if (inRange(entry.cell)) found.push_back(entry.triangle);
    }
  } else {
    const auto byCell = [](const Entry& entry, std::uint64_t key) { return entry.cell < key; };
    for (std::int64_t row = cells.row0; row <= cells.row1; ++row) {
      const std::uint64_t last = cellKey(cells.column1, row);
      for (auto it = std::lower_bound(entries_.begin(), entries_.end(), cellKey(cells.column0, row),
                                      byCell);
           it != entries_.end() && it->cell <= last; ++it) {
        found.push_back(it->triangle);
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace pelta
