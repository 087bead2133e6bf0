#pragma once

#include <vector>

namespace pelta {

// A running sum of doubles kept without rounding, as a few non-overlapping parts
// (Shewchuk's expansions, as in Python's math.fsum). Values can be taken out again
// exactly, so a sum over a sliding window is the same however the window got there:
// value() is the exact sum rounded once to the nearest double, whatever the order.
// The true sum must stay within the range of a double.
class ExactSum {
 public:
  void add(double value);
  void subtract(double value) { add(-value); }
  void clear() { parts_.clear(); }
  double value() const;

 private:
  std::vector<double> parts_;  // rising magnitude, none zero
};

}  // namespace pelta
