#include "cli/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>

namespace pelta {

namespace {

namespace fs = std::filesystem;

std::string cannotWrite(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

// What a path names: the file itself (device and inode) when it exists, else its
// absolute form with the links of its existing part resolved.
struct Place {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;

  bool operator==(const Place& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
  }
};

Place placeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return {true, st.st_dev, st.st_ino, {}};
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return {false, 0, 0, path};
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  return {false, 0, 0, (ec ? absolute : resolved).lexically_normal().string()};
}

// Writes all of `bytes`; 0 or the system's error number.
int writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A new, empty file beside `target`, named after it; its descriptor, or -1 with errno.
int createBeside(const std::string& target, std::string& temporary) {
  const fs::path path(target);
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

enum class Destination {
  StandardOutput,
  Stream,  // an existing device or pipe: written straight, it cannot be replaced
  File,    // written beside, then renamed into place
};

struct Planned {
  const OutputFile* output = nullptr;
  Destination destination = Destination::File;
  std::string target;     // the file to replace, links resolved
  std::string temporary;  // the new file beside it, while it exists
  bool replaces = false;
  struct stat existing {};
};

// Removes the new files that did not reach their place.
class Temporaries {
 public:
  explicit Temporaries(std::vector<Planned>& plan) : plan_(plan) {}
  ~Temporaries() {
    for (const Planned& p : plan_) {
      if (!p.temporary.empty()) ::unlink(p.temporary.c_str());
    }
  }
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

 private:
  std::vector<Planned>& plan_;
};

std::optional<std::string> plan(const std::vector<OutputFile>& outputs,
                                std::vector<Planned>& planned) {
  for (const OutputFile& output : outputs) {
    Planned& p = planned.emplace_back();
    p.output = &output;
    if (output.path == "-") {
      p.destination = Destination::StandardOutput;
      continue;
    }
    p.target = output.path;
    if (::stat(output.path.c_str(), &p.existing) != 0) continue;
    if (S_ISDIR(p.existing.st_mode)) return cannotWrite(output.path, EISDIR);
    if (!S_ISREG(p.existing.st_mode)) {
      p.destination = Destination::Stream;
      continue;
    }
    p.replaces = true;
    // A link stays a link: the file it leads to is the one replaced.
    std::error_code ec;
    const fs::path real = fs::canonical(output.path, ec);
    if (!ec) p.target = real.string();
  }
  return std::nullopt;
}

std::optional<std::string> writeBeside(Planned& p) {
  const int fd = createBeside(p.target, p.temporary);
  if (fd < 0) {
    const int error = errno;
    p.temporary.clear();
    return cannotWrite(p.output->path, error);
  }
  if (p.replaces) {
    // Keeping the owner needs the right to give files away; without it the file is
    // the writer's, as any new file would be. The permissions are kept either way.
    [[maybe_unused]] const int owner = ::fchown(fd, p.existing.st_uid, p.existing.st_gid);
    [[maybe_unused]] const int mode = ::fchmod(fd, p.existing.st_mode & 0777);
  }
  int error = writeAll(fd, p.output->bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return cannotWrite(p.output->path, error);
  return std::nullopt;
}

std::optional<std::string> writeStream(const Planned& p, std::ostream& standardOutput) {
  if (p.destination == Destination::StandardOutput) {
    errno = 0;
    standardOutput << p.output->bytes;
    standardOutput.flush();
    if (standardOutput) return std::nullopt;
    std::string reason = "cannot write to standard output";
    if (errno != 0) reason += std::string(": ") + std::strerror(errno);
    return reason;
  }
  const int fd = ::open(p.output->path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return cannotWrite(p.output->path, errno);
  int error = writeAll(fd, p.output->bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return cannotWrite(p.output->path, error);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> findSharedOutputPath(const std::vector<OutputFile>& outputs) {
  std::vector<Place> places;
  places.reserve(outputs.size());
  for (const OutputFile& output : outputs) {
    places.push_back(output.path == "-" ? Place{} : placeOf(output.path));
  }
  for (std::size_t j = 0; j < outputs.size(); ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      const bool first = outputs[i].path == "-";
      const bool second = outputs[j].path == "-";
      if (first && second) {
        return outputs[i].label + " and " + outputs[j].label + " both write to standard output";
      }
      if (!first && !second && places[i] == places[j]) {
        return outputs[i].label + " and " + outputs[j].label +
               " name the same file: " + outputs[j].path;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> writeOutputFiles(const std::vector<OutputFile>& outputs,
                                            std::ostream& standardOutput) {
  std::vector<Planned> planned;
  planned.reserve(outputs.size());
  if (std::optional<std::string> failure = plan(outputs, planned)) return failure;
  const Temporaries cleanUp(planned);

  for (Planned& p : planned) {
    if (p.destination != Destination::File) continue;
    if (std::optional<std::string> failure = writeBeside(p)) return failure;
  }
  for (const Planned& p : planned) {
    if (p.destination == Destination::File) continue;
    if (std::optional<std::string> failure = writeStream(p, standardOutput)) return failure;
  }
  std::string replaced;
  for (Planned& p : planned) {
    if (p.destination != Destination::File) continue;
    if (::rename(p.temporary.c_str(), p.target.c_str()) != 0) {
      std::string failure = cannotWrite(p.output->path, errno);
      if (!replaced.empty()) failure += " (already written: " + replaced + ")";
      return failure;
    }
    p.temporary.clear();
    replaced += (replaced.empty() ? "" : ", ") + p.output->path;
  }
  return std::nullopt;
}

}  // namespace pelta
