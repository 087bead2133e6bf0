#include "cli/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "cli/pending_files.h"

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

// The path a write to `path` reaches: links followed to the end, also to a file not
// there yet. 0, or ELOOP for links that go round in circles.
int followLinks(const std::string& path, std::string& reached) {
  reached = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(reached.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    std::error_code ec;
    const fs::path next = fs::read_symlink(reached, ec);
    if (ec) return 0;  // the write itself reports what is wrong there
    reached = (next.is_absolute() ? next : fs::path(reached).parent_path() / next).string();
  }
  return ELOOP;
}

Place placeOf(const std::string& given) {
  std::string path;
  if (followLinks(given, path) != 0) path = given;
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

enum class Destination {
  StandardOutput,
  Stream,  // an existing device or pipe: written straight, it cannot be replaced
  File,    // written beside, then renamed into place
};

struct Planned {
  const OutputFile* output = nullptr;
  Destination destination = Destination::File;
  std::string target;       // the file to write, links followed
  std::size_t pending = 0;  // the new file beside it
  bool replaces = false;
  struct stat existing {};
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
    // A link stays a link: the file it leads to is the one written, whether it is
    // there already or not.
    if (const int error = followLinks(output.path, p.target))
      return cannotWrite(output.path, error);
    if (::stat(p.target.c_str(), &p.existing) != 0) continue;
    if (S_ISDIR(p.existing.st_mode)) return cannotWrite(output.path, EISDIR);
    if (!S_ISREG(p.existing.st_mode)) {
      p.destination = Destination::Stream;
      continue;
    }
    p.replaces = true;
  }
  return std::nullopt;
}

std::optional<std::string> writeBeside(Planned& p, PendingFiles& files) {
  const int fd = files.create(p.target, p.pending);
  if (fd < 0) return cannotWrite(p.output->path, errno);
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
  PendingFiles files;

  for (Planned& p : planned) {
    if (p.destination != Destination::File) continue;
    if (std::optional<std::string> failure = writeBeside(p, files)) return failure;
  }
  for (const Planned& p : planned) {
    if (p.destination == Destination::File) continue;
    if (std::optional<std::string> failure = writeStream(p, standardOutput)) return failure;
  }
  std::string replaced;
  for (Planned& p : planned) {
    if (p.destination != Destination::File) continue;
    if (const int error = files.moveInto(p.pending, p.target)) {
      std::string failure = cannotWrite(p.output->path, error);
      if (!replaced.empty()) failure += " (already written: " + replaced + ")";
      return failure;
    }
    replaced += (replaced.empty() ? "" : ", ") + p.output->path;
  }
  return std::nullopt;
}

}  // namespace pelta
