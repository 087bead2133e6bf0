#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace pelta::testing {

// What a run of the batch command gave: its exit status and what it printed.
struct Result {
  int status;
  std::string out;
  std::string err;
};

inline Result batch(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runBatch(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace pelta::testing
