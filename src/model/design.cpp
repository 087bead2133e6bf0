/*
 * Dispatches each change to the store it belongs to and builds undo and redo on that. While a
 * DesignRecording lives, the stores hand their inverses to a ChangeJournal, which drops or folds
 * redundant ones, and DesignHistory keeps each journal's list as a labelled step. Undoing or
 * redoing replays a step's list newest first, which yields the list for the opposite direction, so
 * each step moves between the two deques. Store revisions tell the history when the design moved
 * without it, and then every step goes; a byte count per step drives trimming.
 */
#include "model/design.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pelta {

// The variant holds exactly one of its three alternatives, so once holes and monitors are ruled
// out the std::get on the last line cannot throw.
DesignChange applyDesignChange(Design& design, DesignChange change) {
  if (HoleChange* holes = std::get_if<HoleChange>(&change)) {
    return design.points.apply(std::move(*holes));
  }
  if (MonitorChange* monitors = std::get_if<MonitorChange>(&change)) {
    return design.monitors.apply(std::move(*monitors));
  }
  return design.drawings.apply(std::move(std::get<DrawingChange>(change)));
}

namespace {

std::size_t changeSize(const DesignChange& change) {
  return std::visit([](const auto& c) { return c.bytes(); }, change);
}

}  // namespace

void ChangeJournal::add(DesignChange change) { changes_.push_back(std::move(change)); }

void ChangeJournal::recordHoleChange(HoleChange inverse) {
  if (inverse.changesNothing()) return;
  // Any kind but Replace may add, remove or reorder holes, which moves positions, so covered_ no
  // longer holds and the inverse is always kept.
  if (inverse.kind != HoleChange::Kind::Replace) {
    covered_.clear();
    add(std::move(inverse));
    return;
  }
  // Both ranges must be ascending for std::includes. When every position is covered, an earlier
  // kept inverse already puts those records back: undo applies inverses newest first, so that
  // older one runs last and wins. Example: covered_ {2,5,7} drops a replacement of {5}.
  if (std::includes(covered_.begin(), covered_.end(), inverse.positions.begin(),
                    inverse.positions.end())) {
    return;
  }
  std::vector<std::size_t> covered;
  covered.reserve(covered_.size() + inverse.positions.size());
  std::set_union(covered_.begin(), covered_.end(), inverse.positions.begin(),
                 inverse.positions.end(), std::back_inserter(covered));
  covered_ = std::move(covered);
  add(std::move(inverse));
}

void ChangeJournal::recordDrawingChange(DrawingChange inverse) {
  using Kind = DrawingChange::Kind;
  if (inverse.changesNothing()) return;
  // Folding only looks at the latest entry, and only when it is a drawing change of the same
  // store.
  if (!changes_.empty()) {
    if (auto* last = std::get_if<DrawingChange>(&changes_.back());
        last != nullptr && last->store == inverse.store) {
      const bool oneAtTheEnd = inverse.positions.size() == 1;
      // A vertex appended to an entity this journal takes away whole needs nothing more.
      if (inverse.kind == Kind::RemoveVertices && last->kind == Kind::RemoveEntities &&
          std::binary_search(last->positions.begin(), last->positions.end(), inverse.entity)) {
        return;
      }
      // Vertices appended one after another, or entities added one after another, are
      // taken away together.
      if (oneAtTheEnd && inverse.kind == last->kind &&
          (inverse.kind == Kind::RemoveVertices || inverse.kind == Kind::RemoveEntities) &&
          (inverse.kind == Kind::RemoveEntities || inverse.entity == last->entity) &&
          inverse.positions.front() == last->positions.back() + 1) {
        // Example: a last entry removing vertex {4} of entity 2 and a new one removing {5} of
        // entity 2 become one entry removing {4,5}.
        last->positions.push_back(inverse.positions.front());
        return;
      }
    }
  }
  add(std::move(inverse));
}

void ChangeJournal::recordMonitorChange(MonitorChange inverse) {
  if (inverse.changesNothing()) return;
  add(std::move(inverse));
}

std::vector<DesignChange> ChangeJournal::take() {
  // Moving out leaves changes_ valid but unspecified, hence the clear; covered_ is emptied so
  // later replacements are not skipped against inverses this journal no longer holds.
  std::vector<DesignChange> taken = std::move(changes_);
  changes_.clear();
  covered_.clear();
  return taken;
}

void ChangeJournal::append(std::vector<DesignChange> changes) {
  // Each change goes through the record functions, so the same skipping and folding applies as if
  // it had been made here.
  for (DesignChange& change : changes) {
    if (HoleChange* holes = std::get_if<HoleChange>(&change)) {
      recordHoleChange(std::move(*holes));
    } else if (MonitorChange* monitors = std::get_if<MonitorChange>(&change)) {
      recordMonitorChange(std::move(*monitors));
    } else {
      recordDrawingChange(std::move(std::get<DrawingChange>(change)));
    }
  }
}

// The recorders the stores had are kept and put back by the destructor, so recordings nest when
// destroyed in reverse order of construction.
DesignRecording::DesignRecording(Design& design, ChangeJournal& journal)
    : design_(design),
      holesBefore_(design.points.recorder()),
      drawingsBefore_(design.drawings.recorder()),
      monitorsBefore_(design.monitors.recorder()) {
  design.points.setRecorder(&journal);
  design.drawings.setRecorder(&journal);
  design.monitors.setRecorder(&journal);
}

DesignRecording::~DesignRecording() {
  design_.points.setRecorder(holesBefore_);
  design_.drawings.setRecorder(drawingsBefore_);
  design_.monitors.setRecorder(monitorsBefore_);
}

// Example: [a,b,c] applies c, b, a and returns [c',b',a']; reverting that list applies a', b', c',
// redoing in the original order.
std::vector<DesignChange> revertChanges(Design& design, std::vector<DesignChange> changes) {
  std::vector<DesignChange> redo;
  redo.reserve(changes.size());
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    redo.push_back(applyDesignChange(design, std::move(*it)));
  }
  return redo;
}

std::size_t changeBytes(const std::vector<DesignChange>& changes) {
  std::size_t total = 0;
  for (const DesignChange& change : changes) total += changeSize(change);
  return total;
}

DesignRevisions revisionsOf(const Design& design) {
  return {design.points.revision(), design.drawings.revision(), design.monitors.revision()};
}

void DesignHistory::push(const Design& design, DesignRevisions before, std::string label,
                         std::vector<DesignChange> changes) {
  // A `before` that differs from seen_ means the design moved outside the history since it last
  // looked, so the old steps no longer fit it.
  if (seen_ && *seen_ != before) clear();
  if (changes.empty()) {
    // Nothing to keep; the design may still have moved on.
    if (seen_ && *seen_ != revisionsOf(design)) clear();
    return;
  }
  for (const DesignStep& step : redo_) bytes_ -= step.bytes;
  redo_.clear();
  DesignStep step{std::move(label), std::move(changes), 0};
  step.bytes = changeBytes(step.changes) + step.label.capacity();
  bytes_ += step.bytes;
  undo_.push_back(std::move(step));
  seen_ = revisionsOf(design);
  trim();
}

std::optional<std::string> DesignHistory::move(Design& design, std::deque<DesignStep>& from,
                                               std::deque<DesignStep>& to) {
  if (seen_ && *seen_ != revisionsOf(design)) {
    // The design changed outside the steps: none of them fits it any more.
    clear();
    return std::nullopt;
  }
  if (from.empty()) return std::nullopt;
  DesignStep step = std::move(from.back());
  from.pop_back();
  // Bytes are counted again because the changes that replace the step's list can differ in size
  // from it.
  bytes_ -= step.bytes;
  step.changes = revertChanges(design, std::move(step.changes));
  step.bytes = changeBytes(step.changes) + step.label.capacity();
  bytes_ += step.bytes;
  std::string label = step.label;
  to.push_back(std::move(step));
  seen_ = revisionsOf(design);
  trim();
  return label;
}

std::optional<std::string> DesignHistory::undo(Design& design) {
  return move(design, undo_, redo_);
}

std::optional<std::string> DesignHistory::redo(Design& design) {
  return move(design, redo_, undo_);
}

void DesignHistory::clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  seen_.reset();
}

void DesignHistory::trim() {
  // The oldest undo steps go first, then the farthest redo steps; the next step to
  // undo and the next to redo stay.
  while (bytes_ > maxBytes_ && (undo_.size() > 1 || redo_.size() > 1)) {
    // Example: three undo and two redo steps over the limit lose the two oldest undo steps, then
    // the farthest redo step, stopping sooner once under the limit.
    std::deque<DesignStep>& from = undo_.size() > 1 ? undo_ : redo_;
    bytes_ -= from.front().bytes;
    from.pop_front();
  }
}

std::optional<std::string> DesignHistory::undoLabel() const {
  if (undo_.empty()) return std::nullopt;
  // The back of each deque is the step undo or redo acts on next.
  return undo_.back().label;
}

std::optional<std::string> DesignHistory::redoLabel() const {
  if (redo_.empty()) return std::nullopt;
  return redo_.back().label;
}

}  // namespace pelta
