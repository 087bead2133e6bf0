// A plain fuzzing driver for where libFuzzer is not at hand: runs every input of the
// corpus folders, then random mutations of them (bytes flipped, inserted, removed or
// repeated, dictionary tokens inserted, inputs spliced) until the time is up. It takes
// libFuzzer's options where they mean something here: -max_total_time=S, -seed=N,
// -dict=FILE, -max_len=N, -timeout=S (one input running longer stops the run),
// -rss_limit_mb=M (the run's peak memory growing beyond it stops the run) and
// -artifact_prefix=P, where it leaves an input that stopped the run as crash-input.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string gCurrent;
std::string gCrashPath = "crash-input";

// Leaves the input that stopped the run where it can be replayed.
void keepInput(int signal) {
  if (FILE* f = std::fopen(gCrashPath.c_str(), "wb")) {
    std::fwrite(gCurrent.data(), 1, gCurrent.size(), f);
    std::fclose(f);
  }
  if (signal == SIGALRM) std::fprintf(stderr, "Timeout: one input ran too long\n");
  std::fprintf(stderr, "The input is in %s\n", gCrashPath.c_str());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

unsigned gTimeoutSeconds = 0;
long gRssLimitKilobytes = 0;

void run(const std::string& input) {
  gCurrent = input;
  alarm(gTimeoutSeconds);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  alarm(0);
  // The peak only grows: the first input past the limit is the one that took it there.
  rusage usage{};
  if (gRssLimitKilobytes > 0 && getrusage(RUSAGE_SELF, &usage) == 0 &&
      usage.ru_maxrss > gRssLimitKilobytes) {
    std::fprintf(stderr, "Out of memory: the peak of %ld MB is above the limit of %ld MB\n",
                 usage.ru_maxrss / 1024, gRssLimitKilobytes / 1024);
    std::abort();
  }
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The tokens of a libFuzzer dictionary: one quoted text a line, with \\, \" and \xHH.
std::vector<std::string> readDictionary(const std::string& path) {
  std::vector<std::string> tokens;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    std::string token;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) {
        if (line[i + 1] == 'x' && i + 3 < close) {
          token.push_back(static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
          i += 3;
        } else {
          token.push_back(line[++i]);
        }
      } else {
        token.push_back(line[i]);
      }
    }
    tokens.push_back(token);
  }
  return tokens;
}

class Mutator {
 public:
  Mutator(std::uint64_t seed, std::vector<std::string> tokens, std::size_t maxLength)
      : random_(seed), tokens_(std::move(tokens)), maxLength_(maxLength) {}

  std::string mutate(std::string input, const std::vector<std::string>& pool) {
    const int steps = 1 + static_cast<int>(below(8));
    for (int s = 0; s < steps; ++s) mutateOnce(input, pool);
    if (input.size() > maxLength_) input.resize(maxLength_);
    return input;
  }

 private:
  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

  void mutateOnce(std::string& input, const std::vector<std::string>& pool) {
    const std::size_t at = below(input.size() + 1);
    switch (below(7)) {
      case 0:  // flip a bit
        if (!input.empty()) input[below(input.size())] ^= static_cast<char>(1 << below(8));
        break;
      case 1:  // insert a random byte
        input.insert(at, 1, static_cast<char>(below(256)));
        break;
      case 2:  // remove a run
        input.erase(at, below(16) + 1);
        break;
      case 3: {  // repeat a run
        const std::string run = input.substr(at, below(64) + 1);
        input.insert(below(input.size() + 1), run);
        break;
      }
      case 4:  // insert a token
        if (!tokens_.empty()) input.insert(at, tokens_[below(tokens_.size())]);
        break;
      case 5: {  // splice in part of another input
        const std::string& other = pool[below(pool.size())];
        const std::size_t from = below(other.size() + 1);
        input.insert(at, other.substr(from, below(256) + 1));
        break;
      }
      default:  // a digit changed, as numbers decide most of what happens
        if (!input.empty()) input[below(input.size())] = static_cast<char>('0' + below(10));
        break;
    }
  }

  std::mt19937_64 random_;
  std::vector<std::string> tokens_;
  std::size_t maxLength_;
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  std::uint64_t seed = 1;
  std::size_t maxLength = 4096;
  std::vector<std::string> tokens;
  std::vector<std::string> pool;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("-")) {
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const std::string value = equals == std::string::npos ? "" : arg.substr(equals + 1);
      if (name == "-max_total_time") seconds = std::atof(value.c_str());
      if (name == "-seed") seed = std::strtoull(value.c_str(), nullptr, 10);
      if (name == "-max_len") maxLength = std::strtoull(value.c_str(), nullptr, 10);
      if (name == "-dict") tokens = readDictionary(value);
      if (name == "-artifact_prefix") gCrashPath = value + "crash-input";
      if (name == "-timeout") gTimeoutSeconds = static_cast<unsigned>(std::atoi(value.c_str()));
      if (name == "-rss_limit_mb") gRssLimitKilobytes = std::atol(value.c_str()) * 1024;
      continue;  // other libFuzzer options mean nothing here
    }
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file()) pool.push_back(readFile(entry.path()));
      }
    } else if (std::filesystem::is_regular_file(arg)) {
      pool.push_back(readFile(arg));
    }
  }
  if (pool.empty()) pool.emplace_back();
  for (const int s : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGALRM}) std::signal(s, keepInput);

  for (const std::string& input : pool) run(input);
  Mutator mutator(seed, tokens, maxLength);
  std::mt19937_64 pick(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::size_t runs = pool.size();
  while (std::chrono::steady_clock::now() < end) {
    for (int i = 0; i < 64; ++i, ++runs) {
      std::string input = mutator.mutate(pool[pick() % pool.size()], pool);
      run(input);
      // Some mutations join the pool, so changes build on changes.
      if (pick() % 16 == 0 && pool.size() < 4096) pool.push_back(std::move(input));
    }
  }
  std::printf("Done: %zu runs in %.0f s, seed %llu\n", runs, seconds,
              static_cast<unsigned long long>(seed));
  return 0;
}
