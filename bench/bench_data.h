#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/ui_port.h"
#include "model/blast_hole.h"
#include "view/view_state.h"

namespace pelta::bench {

// A benchmark sets its design up directly, outside the commands.
inline HoleStore& holesOf(AppState& state) { return DesignAccess::design(state).points; }

// Starts a QApplication on the offscreen platform, once, for fonts, images and windows.
void ensureApplication();

// The bare reading the file benchmarks measure against: each line of `text` cut at
// its commas into at most N fields with memchr, passed as visit(fields, count).
template <std::size_t N, typename Visit>
void splitLinesBare(std::string_view text, Visit&& visit) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const auto* lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* lineEnd = lf ? lf : end;
    std::string_view fields[N];
    std::size_t count = 0;
    const char* f = p;
    while (count < N) {
      const auto* comma =
          static_cast<const char*>(std::memchr(f, ',', static_cast<std::size_t>(lineEnd - f)));
      const char* fieldEnd = comma ? comma : lineEnd;
      fields[count++] = std::string_view(f, static_cast<std::size_t>(fieldEnd - f));
      if (!comma) break;
      f = comma + 1;
    }
    visit(fields, count);
    p = lineEnd + 1;
  }
}

// A 14-column hole file of `rows` rows of `holesPerRow` holes on a 3 m by 3.3 m
// staggered grid in mine coordinates, angled holes with realistic texts; every row
// is one chain of ties from its first hole.
std::string makeFourteenColumnFile(int rows, int holesPerRow);

// A view of a `width` by `height` surface centred on the holes' collars, at the scale
// that fits them all with 20 pixels to spare on each side.
ViewState viewFitting(const HoleList& points, int width, int height);

// The holes of makeFourteenColumnFile(1000, 250), read once.
const HoleList& quarterMillionHoles();

// The holes of that file, as the reader gives them (without firing times).
HoleList readFourteenColumnHoles(int rows, int holesPerRow);

// A 14-column file of about `lines` lines that would make a tie-by-tie walk take
// exponential time: keys V1, V2, ... each listed twice, tied from the key before
// through a detour hole and straight. The detour comes first and costs more, by a
// delay that halves from level to level (over and over, from 2^39 down to 1).
std::string makeHalvingLadderFile(int lines);

// Times `make()` once per iteration of `state`, leaving the freeing of what it made out
// of the time: a reader is measured by its reading alone.
template <typename State, typename Make>
void timeMakingOnly(State& state, Make&& make) {
  for (auto _ : state) {
    auto made = make();
    benchmark::DoNotOptimize(made.get());
    state.PauseTiming();
    made.reset();
    state.ResumeTiming();
  }
}

// A UiPort that answers nothing and shows nothing, for the core's flows in a benchmark.
class QuietUi : public UiPort {
 public:
  std::optional<FormAnswer> askForm(const Form&) override { return std::nullopt; }
  void showError(const std::string&, const std::string&, const std::string&) override {}
  void showFileFormatError(const std::string&) override {}
  void requestRedraw() override {}
  void writeDiagnostic(std::string_view) override {}
};

}  // namespace pelta::bench
