#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/blast_hole.h"

namespace pelta::testing {

// A hole for a test, named by blast and hole ID and given only what the test is
// about:
//   hole("B", "7").at(10, 20, 100).toe(13, 24, 90).diameter(229).tiedFrom("B:::6", 25)
// Length, angle and bearing follow from collar and toe as the hole file readers
// derive them; without a toe the hole is a collar point (its toe at its collar).
class HoleBuilder {
 public:
  HoleBuilder(std::string_view blast, std::string_view id) {
    hole_.entityName = blast;
    hole_.holeID = id;
  }

  HoleBuilder& at(double x, double y, double z = 0) {
    hole_.startXLocation = x;
    hole_.startYLocation = y;
    hole_.startZLocation = z;
    return *this;
  }
  HoleBuilder& toe(double x, double y, double z) {
    toe_ = Point3{x, y, z};
    length_.reset();
    return *this;
  }
  // The toe straight below the collar, wherever the collar ends up.
  HoleBuilder& vertical(double length) {
    length_ = length;
    toe_.reset();
    return *this;
  }
  HoleBuilder& diameter(double millimetres) {
    hole_.holeDiameter = millimetres;
    return *this;
  }
  HoleBuilder& type(std::string_view holeType) {
    hole_.holeType = holeType;
    return *this;
  }
  HoleBuilder& tiedFrom(std::string_view key, std::int64_t delay, std::string_view colour = "red") {
    hole_.fromHoleID = key;
    hole_.timingDelayMilliseconds = delay;
    hole_.colourHexDecimal = colour;
    return *this;
  }
  // Tied from itself: it fires at its own delay.
  HoleBuilder& startHole(std::int64_t delay, std::string_view colour = "red") {
    return tiedFrom(combinedHoleID(hole_), delay, colour);
  }
  HoleBuilder& time(std::optional<std::int64_t> milliseconds) {
    hole_.holeTime = milliseconds;
    return *this;
  }
  HoleBuilder& measuredLength(double metres) {
    hole_.measuredLength = metres;
    return *this;
  }
  HoleBuilder& measuredMass(double kilograms) {
    hole_.measuredMass = kilograms;
    return *this;
  }
  HoleBuilder& comment(std::string_view text) {
    hole_.measuredComment = text;
    return *this;
  }

  BlastHole build() const {
    BlastHole hole = hole_;
    const Point3 toe = toe_.value_or(Point3{hole.startXLocation, hole.startYLocation,
                                            hole.startZLocation - length_.value_or(0)});
    hole.endXLocation = toe.x;
    hole.endYLocation = toe.y;
    hole.endZLocation = toe.z;
    deriveHoleGeometry(hole);
    return hole;
  }
  operator BlastHole() const { return build(); }  // NOLINT: reads as a hole where one is wanted

 private:
  BlastHole hole_;
  std::optional<Point3> toe_;
  std::optional<double> length_;  // of a vertical hole
};

inline HoleBuilder hole(std::string_view blast, std::string_view id) { return {blast, id}; }

}  // namespace pelta::testing
