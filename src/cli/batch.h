#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pelta {

// The batch command: loads hole files as the window does, runs the time refresh and
// writes the requested outputs. Returns the exit status: 0 on success, 2 on any
// error, which is reported as one "pelta2d-cli: <reason>" line on `err`.
int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelta
