#pragma once

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pelta {

// New files written beside the files they are to replace, until they are moved into
// place. Whatever ends the run first, a failure (the destructor) or a signal that
// ends the program (hang-up, interrupt, termination), removes those still pending,
// so no half-made hidden file is left behind. One set of pending files at a time.
class PendingFiles {
 public:
  PendingFiles();
  ~PendingFiles();
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;

  // A new, empty file beside `target`, named after it (".name.<random>"): its open
  // descriptor, or -1 with errno set. `id` names it to moveInto.
  int create(const std::string& target, std::size_t& id);
  // Renames the file into the place of `target`: 0, or the system's error number.
  int moveInto(std::size_t id, const std::string& target);

 private:
  struct Pending {
    std::unique_ptr<std::string> path;  // where the signal handler reads it
    int slot = -1;                      // its place in the handler's table, if any
  };
  void forget(Pending& pending);

  std::vector<Pending> pending_;
  std::vector<std::pair<int, struct sigaction>> replacedActions_;
};

}  // namespace pelta
