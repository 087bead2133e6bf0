#include "cli/pending_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace pelta {

namespace {

// What the signal handler can see: the paths of the pending files, set and cleared
// with the signals held. A signal handler has no other way to reach them; with more
// outputs than slots the rest is still removed on failure, only not on a signal.
std::array<std::atomic<const char*>, 32> gPendingPaths{};

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void removePendingAndEnd(int signal) {
  for (std::atomic<const char*>& slot : gPendingPaths) {
    if (const char* path = slot.load()) ::unlink(path);
  }
  // The action was reset on entry: the signal now ends the program as it would have.
  ::raise(signal);
}

// Holds the ending signals for the life of the object, so that a file is never
// created or moved without the table saying so.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// A new, empty file beside `target`, named after it; its descriptor, or -1 with errno.
int createBeside(const std::string& target, std::string& temporary) {
  const std::filesystem::path path(target);
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 64; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFULL));
    std::string name = ".";
    name += path.filename().string();
    name += suffix;
    temporary = (path.parent_path() / name).string();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

PendingFiles::PendingFiles() {
  for (const int signal : kEndingSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // A signal ignored (nohup) or handled elsewhere is left as it is.
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = removePendingAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
    replacedActions_.emplace_back(signal, current);
  }
}

PendingFiles::~PendingFiles() {
  for (Pending& pending : pending_) {
    if (!pending.path) continue;
    const SignalsHeld held;
    ::unlink(pending.path->c_str());
    forget(pending);
  }
  for (const auto& [signal, action] : replacedActions_) sigaction(signal, &action, nullptr);
}

void PendingFiles::forget(Pending& pending) {
  if (pending.slot >= 0) gPendingPaths[static_cast<std::size_t>(pending.slot)].store(nullptr);
  pending.slot = -1;
  pending.path.reset();
}

int PendingFiles::create(const std::string& target, std::size_t& id) {
  auto path = std::make_unique<std::string>();
  const SignalsHeld held;
  const int fd = createBeside(target, *path);
  if (fd < 0) return fd;
  Pending& pending = pending_.emplace_back();
  for (std::size_t slot = 0; slot < gPendingPaths.size(); ++slot) {
    if (gPendingPaths[slot].load() != nullptr) continue;
    gPendingPaths[slot].store(path->c_str());
    pending.slot = static_cast<int>(slot);
    break;
  }
  pending.path = std::move(path);
  id = pending_.size() - 1;
  return fd;
}

int PendingFiles::moveInto(std::size_t id, const std::string& target) {
  Pending& pending = pending_.at(id);
  const SignalsHeld held;
  if (::rename(pending.path->c_str(), target.c_str()) != 0) return errno;
  forget(pending);
  return 0;
}

}  // namespace pelta
