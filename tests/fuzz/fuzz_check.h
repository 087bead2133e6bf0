#pragma once

#include <cstdio>
#include <cstdlib>

namespace pelta::fuzz {

// Stops the run when a property of the program does not hold; the fuzzing engine
// then keeps the input that broke it.
inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "Property does not hold: %s\n", property);
  std::abort();
}

}  // namespace pelta::fuzz
