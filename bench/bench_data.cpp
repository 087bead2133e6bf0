#include "bench_data.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <random>

#include "formats/hole_csv.h"

namespace pelta::bench {

std::string makeFourteenColumnFile(int rows, int holesPerRow) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  std::uniform_real_distribution<double> depth(11.5, 13.5);
  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * holesPerRow * 120);
  char line[256];
  const char* blast = "PIT3_B0412";
  for (int r = 0; r < rows; ++r) {
    for (int h = 0; h < holesPerRow; ++h) {
      const double x = 476000.0 + h * 3.3 + (r % 2) * 1.65 + jitter(random);
      const double y = 6952000.0 + r * 3.0 + jitter(random);
      const double z = 312.5 + jitter(random);
      const double length = depth(random);
      const char* type = h == 0 ? "Buffer" : "Production";
      const int delay = h == 0 ? 0 : (h % 5 == 0 ? 42 : 17);
      char id[32];
      std::snprintf(id, sizeof id, "R%03dH%03d", r, h);
      char from[64];
      if (h == 0) {
        std::snprintf(from, sizeof from, "%s:::%s", blast, id);
      } else {
        std::snprintf(from, sizeof from, "%s:::R%03dH%03d", blast, r, h - 1);
      }
      std::snprintf(line, sizeof line, "%s,hole,%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,115,%s,%s,%d,%s\n",
                    blast, id, x, y, z, x + 0.8, y - 0.4, z - length, type, from, delay,
                    h % 2 ? "#FF0000" : "red");
      text += line;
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

void ensureApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  static char name[] = "pelta_bench";
  static char platformFlag[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  static int argc = 3;
  static const std::unique_ptr<QGuiApplication> application =
      std::make_unique<QGuiApplication>(argc, argv);
}

HoleList readFourteenColumnHoles(int rows, int holesPerRow) {
  HoleList points;
  readHoleCSV(makeFourteenColumnFile(rows, holesPerRow), "", points);
  return points;
}

}  // namespace pelta::bench
