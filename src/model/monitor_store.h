#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelta {

// The ground vibration limit a new monitoring point takes, in mm/s.
inline constexpr double kDefaultPPVLimit = 10;

// A place where ground vibration is watched (a house, a structure, a seismograph):
// its name, its plan position in metres and the peak particle velocity it may feel.
struct MonitorPoint {
  std::string name;
  double x = 0;
  double y = 0;
  double ppvLimit = kDefaultPPVLimit;  // mm/s
  bool operator==(const MonitorPoint&) const = default;
};

// One change of the monitoring points, as data, so that the change that undoes it can
// be kept: MonitorStore::apply returns it.
struct MonitorChange {
  enum class Kind {
    Insert,   // `points` (one) at `position`
    Remove,   // the point at `position`
    Rebuild,  // the whole list becomes `points`
  };
  Kind kind = Kind::Insert;
  std::size_t position = 0;
  std::vector<MonitorPoint> points;

  static MonitorChange insert(std::size_t position, MonitorPoint point);
  static MonitorChange remove(std::size_t position);
  static MonitorChange rebuild(std::vector<MonitorPoint> points);
  bool operator==(const MonitorChange&) const = default;

  // Whether it was recorded from a change that changed nothing.
  bool changesNothing() const { return nothing; }
  // The memory the change holds.
  std::size_t bytes() const;
  bool nothing = false;
};

// Receives, while it is attached, the change that undoes each change of the points.
class MonitorChangeRecorder {
 public:
  virtual void recordMonitorChange(MonitorChange inverse) = 0;

 protected:
  ~MonitorChangeRecorder() = default;
};

// The monitoring points of the design, in the order they were placed, and the only
// way to change them. The revision moves with every change that changes something,
// so results that depend on the points are kept until it moves.
class MonitorStore {
 public:
  using const_iterator = std::vector<MonitorPoint>::const_iterator;

  const std::vector<MonitorPoint>& points() const { return points_; }
  std::size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  const MonitorPoint& operator[](std::size_t position) const { return points_[position]; }
  const_iterator begin() const { return points_.begin(); }
  const_iterator end() const { return points_.end(); }
  std::uint64_t revision() const { return revision_; }

  // The first point with this name.
  std::optional<std::size_t> find(std::string_view name) const;

  // Applies a change and returns the change that undoes it; while a recorder is
  // attached, the recorder takes that change and one that changes nothing is returned.
  // Throws std::invalid_argument, changing nothing, for a position out of range or an
  // insert of other than one point.
  MonitorChange apply(MonitorChange change);

  // Sends the inverse of every change from now on to `recorder` (nothing: no longer).
  // A copy of the store starts without one.
  void setRecorder(MonitorChangeRecorder* recorder) { recorder_.to = recorder; }
  MonitorChangeRecorder* recorder() const { return recorder_.to; }

  // The point placed after the others; returns the change that undoes it.
  MonitorChange add(MonitorPoint point) {
    return apply(MonitorChange::insert(size(), std::move(point)));
  }

 private:
  MonitorChange applied(MonitorChange change);

  std::vector<MonitorPoint> points_;
  std::uint64_t revision_ = 0;
  // Not copied: a recorder follows the one store it was attached to.
  struct Recorder {
    MonitorChangeRecorder* to = nullptr;
    Recorder() = default;
    Recorder(const Recorder& /*other*/) {}
    Recorder& operator=(const Recorder& /*other*/) { return *this; }
    ~Recorder() = default;
  } recorder_;
};

// Why a point cannot be placed among `others`, as the sentence a dialog shows, or
// nothing: its name must be a one-line text, not empty, that no other point has, and
// it must stand at a finite position with a limit above 0 mm/s.
std::optional<std::string> monitorPointProblem(const MonitorPoint& point,
                                               const MonitorStore& others);

// The name offered for the next point: "M" and the first number from 1 that no point
// is named after.
std::string nextMonitorName(const MonitorStore& points);

}  // namespace pelta
