#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pelta {

// One output of a batch run: what names it in messages (the option), where it goes
// ("-" is standard output) and its bytes.
struct OutputFile {
  std::string label;
  std::string path;
  std::string bytes;
};

// Why two of the outputs would land in one place, or nothing: "-" given twice, or two
// paths that name one file once made absolute, with links resolved.
std::optional<std::string> findSharedOutputPath(const std::vector<OutputFile>& outputs);

// Writes every output or, as far as files go, none. Each file is written to a new
// file beside it and flushed to the disk; standard output and other streams (devices,
// pipes) are written next; only when all of that worked do the new files replace
// their targets, keeping the mode (and, where allowed, the owner) of a file replaced.
// A link is written through: the file it leads to is replaced, or made when it is not
// there yet, and the link stays.
// On failure, or when a signal ends the program meanwhile, the new files are removed.
// On failure the existing files are left as they were and the reason is returned,
// naming the path and the system's reason ("cannot write out.xml: No space left on
// device"); a reader of standard output that went away is such a failure.
std::optional<std::string> writeOutputFiles(const std::vector<OutputFile>& outputs,
                                            std::ostream& standardOutput);

}  // namespace pelta
