/*
 * Builds the benchmarks' test data: synthetic 14-column hole files made with a fixed-seed
 * generator, hole lists read from them through readHoleCSV, and a view that fits a hole list.
 * makeFourteenColumnFile and makeHalvingLadderFile both write their lines through appendHoleLine,
 * so every hole they make belongs to blast kBlast. quarterMillionHoles reads its 1000 by 250 file
 * once and keeps the list until exit.
 */
#include "bench_data.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>

#include "formats/hole_csv.h"

namespace pelta::bench {

void ensureApplication() {
  // An application that already exists is kept as it is.
  if (QCoreApplication::instance() != nullptr) return;
  // The arguments are static because QApplication keeps referring to argc and argv for as long as
  // it lives.
  static char name[] = "pelta_bench";
  static char platformFlag[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  static int argc = 3;
  // Widgets too: the playback is measured in the window itself.
  static const std::unique_ptr<QApplication> application =
      std::make_unique<QApplication>(argc, argv);
}

ViewState viewFitting(const HoleList& points, int width, int height) {
  // -minX is the lowest finite double, so the first hole replaces all four bounds.
  double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
  for (const BlastHole& hole : points) {
    minX = std::min(minX, hole.startXLocation);
    maxX = std::max(maxX, hole.startXLocation);
    minY = std::min(minY, hole.startYLocation);
    maxY = std::max(maxY, hole.startYLocation);
  }
  ViewState view;
  view.surfaceWidth = width;
  view.surfaceHeight = height;
  view.centroidX = (minX + maxX) / 2;
  view.centroidY = (minY + maxY) / 2;
  // Example: a 1060 by 792 surface over holes spread 1000 m by 800 m gives min(1020/1000, 752/800)
  // = 0.94.
  view.currentScale = std::min((width - 40) / (maxX - minX), (height - 40) / (maxY - minY));
  return view;
}

namespace {

constexpr const char* kBlast = "PIT3_B0412";

// One 14-column line of blast kBlast tied from `from` (a hole ID of the same blast).
void appendHoleLine(std::string& text, const char* id, const char* from, long long delay, double x,
                    double y, double z, double length, const char* type, const char* colour) {
  char line[256];
  // The toe lies 0.8 east and 0.4 south of the collar, `length` below it; the tie is written as
  // kBlast:::from.
  std::snprintf(line, sizeof line,
                "%s,hole,%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,115,%s,%s:::%s,%lld,%s\n", kBlast, id, x,
                y, z, x + 0.8, y - 0.4, z - length, type, kBlast, from, delay, colour);
  text += line;
}

}  // namespace

std::string makeFourteenColumnFile(int rows, int holesPerRow) {
  // The fixed seed makes every call with the same arguments give the same text.
  std::mt19937 random(42);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  std::uniform_real_distribution<double> depth(11.5, 13.5);
  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * holesPerRow * 120);
  for (int r = 0; r < rows; ++r) {
    for (int h = 0; h < holesPerRow; ++h) {
      // Odd rows shift by half the 3.3 m spacing, so hole 0 of row 1 sits near 476001.65.
      const double x = 476000.0 + h * 3.3 + (r % 2) * 1.65 + jitter(random);
      const double y = 6952000.0 + r * 3.0 + jitter(random);
      const double z = 312.5 + jitter(random);
      const double length = depth(random);
      const char* type = h == 0 ? "Buffer" : "Production";
      // The first hole gets 0, every fifth hole 42 (h = 5 gives 42) and the rest 17.
      const int delay = h == 0 ? 0 : (h % 5 == 0 ? 42 : 17);
      char id[32];
      std::snprintf(id, sizeof id, "R%03dH%03d", r, h);
      char from[32];
      // The first hole of a row is tied from itself; every other hole is tied from the one before
      // it.
      std::snprintf(from, sizeof from, "R%03dH%03d", r, h == 0 ? h : h - 1);
      appendHoleLine(text, id, from, delay, x, y, z, length, type, h % 2 ? "#FF0000" : "red");
    }
  }
  return text;
}

const HoleList& quarterMillionHoles() {
  static const HoleList points = [] {
    HoleList list;
    readHoleCSV(makeFourteenColumnFile(1000, 250), "", list);
    return list;
  }();
  return points;
}

HoleList readFourteenColumnHoles(int rows, int holesPerRow) {
  HoleList points;
  readHoleCSV(makeFourteenColumnFile(rows, holesPerRow), "", points);
  return points;
}

std::string makeHalvingLadderFile(int lines) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> depth(11.5, 13.5);
  // Each level writes three lines after V0, so 10 lines make 3 levels.
  const int levels = (lines - 1) / 3;
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 120);
  const auto hole = [&](const char* id, const char* from, long long delay, int step) {
    const double x = 476000.0 + (step % 500) * 3.3;
    const double y = 6952000.0 + (step / 500) * 3.0;
    appendHoleLine(text, id, from, delay, x, y, 312.5, depth(random), "Production",
                   step % 2 ? "#FF0000" : "red");
  };
  hole("V0", "V0", 0, 0);
  char previous[32] = "V0";
  for (int i = 1; i <= levels; ++i) {
    char detour[32];
    char key[32];
    std::snprintf(detour, sizeof detour, "A%d", i);
    std::snprintf(key, sizeof key, "V%d", i);
    // With 3 levels, A1 gets a delay of 4, A2 a delay of 2 and A3 a delay of 1; the % 40 keeps the
    // shift below 40 bits.
    hole(detour, previous, 1LL << ((levels - i) % 40), 3 * i - 2);
    hole(key, detour, 1, 3 * i - 1);
    hole(key, previous, 1, 3 * i);
    std::snprintf(previous, sizeof previous, "%s", key);
  }
  return text;
}

}  // namespace pelta::bench
