#include "timing/exact_sum.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace pelta {

void ExactSum::add(double value) {
  double x = value;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    double y = parts_[i];
    if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
    const double hi = x + y;
    const double lo = y - (hi - x);
    if (lo != 0) parts_[kept++] = lo;
    x = hi;
  }
  parts_.resize(kept);
  if (x != 0) parts_.push_back(x);
}

double ExactSum::value() const {
  std::size_t n = parts_.size();
  if (n == 0) return 0;
  double hi = parts_[--n];
  double lo = 0;
  // Adds the parts from the largest down until one is lost to rounding.
  while (n > 0) {
    const double x = hi;
    const double y = parts_[--n];
    hi = x + y;
    const double rounded = hi - x;
    lo = y - rounded;
    if (lo != 0) break;
  }
  // Halfway cases: the parts below decide the direction, as round-half-even on the
  // two largest alone might not.
  if (n > 0 && ((lo < 0 && parts_[n - 1] < 0) || (lo > 0 && parts_[n - 1] > 0))) {
    const double y = lo * 2;
    const double x = hi + y;
    if (y == x - hi) hi = x;
  }
  return hi;
}

}  // namespace pelta
