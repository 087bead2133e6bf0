// Saving and restoring a 250,000-hole design through the user's store, each against
// the hole file of the same list: written to disk (durably, as a save that is meant to
// be kept) and read back as the file chooser reads it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/design_store.h"
#include "app/ui_port.h"
#include "bench_data.h"
#include "formats/hole_csv.h"
#include "model/hole_store.h"
#include "model/key_value_store.h"
#include "model/utf8_text.h"
#include "timing/firing_times.h"

namespace pelta::bench {
namespace {

const HoleList& holes() { return quarterMillionHoles(); }

// A folder of the benchmark's own, removed at exit.
const std::filesystem::path& folder() {
  static const struct Folder {
    std::filesystem::path path;
    Folder() {
      std::random_device seed;
      path = std::filesystem::temp_directory_path() /
             ("pelta-bench-" + std::to_string(seed()) + std::to_string(seed()));
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } kFolder;
  return kFolder.path;
}

// Writes a file as a save that is meant to be kept: a new file, flushed to the disk,
// then renamed over the old one.
void writeFileDurably(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path temporary = path.string() + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + temporary.string());
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) throw std::runtime_error("cannot write " + temporary.string());
    written += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  std::filesystem::rename(temporary, path);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The hole list read into a store with its firing times, as loading and restoring end.
void timeInto(HoleStore& points, HoleList read) {
  points.appendAll(std::move(read));
  points.writeHoleTimes([](HoleList& list) { calculateTimes(list, nullptr); });
}

// Baseline: the 14-column hole file written to disk.
void BM_SaveBaselineHoleFile(benchmark::State& state) {
  const std::filesystem::path path = folder() / "PELTA14.csv";
  holes();
  for (auto _ : state) {
    writeFileDurably(path, convertPointsTo14ColumnCSV(holes()));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_SaveBaselineHoleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's answers are not needed: nothing is refused.
class QuietUi : public UiPort {
 public:
  std::optional<FormAnswer> askForm(const Form& /*form*/) override { return std::nullopt; }
  void showError(const std::string& /*title*/, const std::string& /*text*/,
                 const std::string& /*button*/) override {
    refused = true;
  }
  void showFileFormatError(const std::string& /*failure*/) override {}
  void requestRedraw() override {}
  bool refused = false;
};

// Target: at most 1.5 times the baseline.
void BM_SaveHolesToStore(benchmark::State& state) {
  SqliteKeyValueStore store((folder() / "save.sqlite").string());
  QuietUi ui;
  DesignStore design(store, ui);
  design.startSaving();
  AppState app;
  holesOf(app).appendAll(holes());
  for (auto _ : state) {
    design.saveHolesToStore(app);
  }
  if (ui.refused) state.SkipWithError("the store refused the design");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_SaveHolesToStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the 14-column hole file read as the file chooser reads it.
void BM_RestoreBaselineHoleFile(benchmark::State& state) {
  const std::filesystem::path path = folder() / "read.csv";
  writeFileDurably(path, convertPointsTo14ColumnCSV(holes()));
  for (auto _ : state) {
    HoleStore points;
    const std::string text = decodeUtf8Text(readFile(path));
    HoleList read;
    readHoleCSV(text, "", read);
    timeInto(points, std::move(read));
    benchmark::DoNotOptimize(points.data());
    state.PauseTiming();
    points.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_RestoreBaselineHoleFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Target: at most 1.2 times the baseline.
void BM_RestoreHolesFromStore(benchmark::State& state) {
  SqliteKeyValueStore store((folder() / "restore.sqlite").string());
  store.set(kHolesStoreKey, holeListStoreText(holes()));
  for (auto _ : state) {
    HoleStore points;
    const std::optional<std::string> text = store.get(kHolesStoreKey);
    HoleList read;
    readHoleListStoreText(*text, read);
    timeInto(points, std::move(read));
    benchmark::DoNotOptimize(points.data());
    state.PauseTiming();
    points.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_RestoreHolesFromStore)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelta::bench
