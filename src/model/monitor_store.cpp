/*
 * Keeps the ordered monitoring points and changes them only through insert, remove and rebuild
 * changes. Each applied change yields the change that undoes it, and the revision moves only when
 * the list really differs. apply passes that inverse to an attached recorder and then returns an
 * empty rebuild marked as changing nothing. A point is checked against the existing points before
 * it is placed, and the next free default name is offered.
 */
#include "model/monitor_store.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "model/name_text.h"
#include "model/utf8_text.h"

namespace pelta {

MonitorChange MonitorChange::insert(std::size_t position, MonitorPoint point) {
  MonitorChange change;
  change.kind = Kind::Insert;
  change.position = position;
  change.points.push_back(std::move(point));
  return change;
}

MonitorChange MonitorChange::remove(std::size_t position) {
  MonitorChange change;
  change.kind = Kind::Remove;
  change.position = position;
  return change;
}

MonitorChange MonitorChange::rebuild(std::vector<MonitorPoint> points) {
  MonitorChange change;
  change.kind = Kind::Rebuild;
  change.points = std::move(points);
  return change;
}

std::optional<std::size_t> MonitorStore::find(std::string_view name) const {
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].name == name) return i;
  }
  return std::nullopt;
}

std::size_t MonitorChange::bytes() const {
  // Counts the capacities, not the sizes, of the vector and of each name, since that is the memory
  // actually held.
  std::size_t total = sizeof(MonitorChange) + points.capacity() * sizeof(MonitorPoint);
  for (const MonitorPoint& point : points) total += point.name.capacity();
  return total;
}

MonitorChange MonitorStore::apply(MonitorChange change) {
  MonitorChange inverse = applied(std::move(change));
  // With no recorder, the caller keeps the inverse itself.
  if (recorder_.to == nullptr) return inverse;
  recorder_.to->recordMonitorChange(std::move(inverse));
  MonitorChange nothing = MonitorChange::rebuild({});
  nothing.nothing = true;
  return nothing;
}

MonitorChange MonitorStore::applied(MonitorChange change) {
  switch (change.kind) {
    case MonitorChange::Kind::Insert: {
      if (change.points.size() != 1) {
        throw std::invalid_argument("monitoring point change refused: not one point to insert");
      }
      // A position equal to the size is allowed and appends the point.
      if (change.position > points_.size()) {
        throw std::invalid_argument("monitoring point change refused: a position past the end");
      }
      // All checks come before this, so a throw leaves the points and the revision untouched.
      points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(change.position),
                     std::move(change.points.front()));
      ++revision_;
      return MonitorChange::remove(change.position);
    }
    case MonitorChange::Kind::Remove: {
      if (change.position >= points_.size()) {
        throw std::invalid_argument("monitoring point change refused: no point at the position");
      }
      const auto at = points_.begin() + static_cast<std::ptrdiff_t>(change.position);
      MonitorPoint removed = std::move(*at);
      points_.erase(at);
      ++revision_;
      return MonitorChange::insert(change.position, std::move(removed));
    }
    case MonitorChange::Kind::Rebuild: {
      // The old list becomes the inverse, so undoing a rebuild restores it whole.
      std::vector<MonitorPoint> before = std::exchange(points_, std::move(change.points));
      // Compares every field of every point, in order. A rebuild to an identical list keeps the
      // revision and returns an inverse marked as changing nothing.
      const bool changed = before != points_;
      if (changed) ++revision_;
      MonitorChange inverse = MonitorChange::rebuild(std::move(before));
      inverse.nothing = !changed;
      return inverse;
    }
  }
  // Reached only for a kind value outside the enum.
  throw std::invalid_argument("monitoring point change refused: unknown kind");
}

std::optional<std::string> monitorPointProblem(const MonitorPoint& point,
                                               const MonitorStore& others) {
  if (trimWhiteSpace(point.name).empty()) return "The monitoring point needs a name.";
  if (std::optional<std::string> problem = plainTextProblem(point.name, "name")) {
    std::string sentence = "The monitoring point's " + problem->substr(4) + ".";
    return sentence;
  }
  // `others` must not hold the point being checked, or its own name counts as taken.
  if (others.find(point.name)) {
    return "There is already a monitoring point named " + point.name + ".";
  }
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    return "The monitoring point's X and Y must be numbers.";
  }
  // Written as a negation so that a NaN limit is refused too.
  if (!(std::isfinite(point.ppvLimit) && point.ppvLimit > 0)) {
    return "The monitoring point's PPV limit must be a number above 0 mm/s.";
  }
  return std::nullopt;
}

std::string nextMonitorName(const MonitorStore& points) {
  // With M1 and M3 taken, the loop returns M2.
  for (std::size_t n = 1;; ++n) {
    std::string name = "M";
    name += std::to_string(n);
    if (!points.find(name)) return name;
  }
}

}  // namespace pelta
