#pragma once

#include <string>

#include "model/blast_hole.h"

namespace pelta::bench {

// A 14-column hole file of `rows` rows of `holesPerRow` holes on a 3 m by 3.3 m
// staggered grid in mine coordinates, angled holes with realistic texts; every row
// is one chain of ties from its first hole.
std::string makeFourteenColumnFile(int rows, int holesPerRow);

// The holes of makeFourteenColumnFile(1000, 250), read once.
const HoleList& quarterMillionHoles();

// The holes of that file, as the reader gives them (without firing times).
HoleList readFourteenColumnHoles(int rows, int holesPerRow);

// A Qt application on the offscreen platform, for the benchmarks that paint; made once.
void ensureApplication();

}  // namespace pelta::bench
