#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/drawing_store.h"
#include "model/hole_store.h"
#include "model/monitor_store.h"

namespace pelta {

// The design: what the user makes and what undo and redo cover. Everything else the
// program holds is either computed from it (firing times, contours, maps) or belongs
// to the session (the view, the picks, the modes, the panels).
struct Design {
  HoleStore points;
  DrawingStores drawings;
  MonitorStore monitors;  // where ground vibration is predicted
};

// One change of the design, of whichever part.
using DesignChange = std::variant<HoleChange, DrawingChange, MonitorChange>;

// Applies one change to the design and returns the change that undoes it (or, while
// the design records, hands that to the recorder and returns an empty change).
DesignChange applyDesignChange(Design& design, DesignChange change);

// The inverses of the changes made while it records, in the order they were made:
// undoing them means applying them in reverse order. Changes that change nothing are
// left out, and so is a replacement of hole records whose every position an earlier
// replacement kept here covers, with no hole added, removed or reordered since (the
// earlier ones put those records back as they were before): a slider dragged through a
// hundred steps keeps one copy of the records it moved.
class ChangeJournal final : public HoleChangeRecorder,
                            public DrawingChangeRecorder,
                            public MonitorChangeRecorder {
 public:
  void recordHoleChange(HoleChange inverse) override;
  void recordDrawingChange(DrawingChange inverse) override;
  void recordMonitorChange(MonitorChange inverse) override;

  bool empty() const { return changes_.empty(); }
  const std::vector<DesignChange>& changes() const { return changes_; }
  std::vector<DesignChange> take();
  // Records changes another journal took, in their order, as if made here.
  void append(std::vector<DesignChange> changes);

 private:
  void add(DesignChange change);

  std::vector<DesignChange> changes_;
  // The positions whose records a replacement kept here puts back, while no hole was
  // added, removed or reordered since; ascending.
  std::vector<std::size_t> covered_;
};

// Sends every change of the design's stores to `journal` for as long as it lives.
class DesignRecording {
 public:
  DesignRecording(Design& design, ChangeJournal& journal);
  ~DesignRecording();
  DesignRecording(const DesignRecording&) = delete;
  DesignRecording& operator=(const DesignRecording&) = delete;

 private:
  Design& design_;
  HoleChangeRecorder* holesBefore_;
  DrawingChangeRecorder* drawingsBefore_;
  MonitorChangeRecorder* monitorsBefore_;
};

// Undoes recorded changes: applies them in reverse order and returns, in the order
// they were applied, the changes that redo them.
std::vector<DesignChange> revertChanges(Design& design, std::vector<DesignChange> changes);

// The memory a list of changes holds.
std::size_t changeBytes(const std::vector<DesignChange>& changes);

// What the history keeps by default: beyond it the oldest steps are dropped, though the
// next step to undo and the next to redo stay whatever their size.
inline constexpr std::size_t kDefaultHistoryBytes = std::size_t{512} << 20;

// One step the user can undo or redo: the name it is shown by and the changes that
// undo (or redo) it, in the order they were recorded.
struct DesignStep {
  std::string label;
  std::vector<DesignChange> changes;
  std::size_t bytes = 0;
};

// Where the design stands, by the revisions of its stores: any change moves it.
struct DesignRevisions {
  std::uint64_t holes = 0;
  std::uint64_t drawings = 0;
  std::uint64_t monitors = 0;
  bool operator==(const DesignRevisions&) const = default;
};
DesignRevisions revisionsOf(const Design& design);

// The undo and redo stacks of the design. They keep the changes that undo each step,
// never copies of the design.
class DesignHistory {
 public:
  explicit DesignHistory(std::size_t maxBytes = kDefaultHistoryBytes) : maxBytes_(maxBytes) {}

  // A step just made on `design`, which stood at `before` when the step began; the
  // steps that could be redone are dropped. When the design had changed since the
  // history last saw it, without a step, the older steps no longer fit it and go.
  void push(const Design& design, DesignRevisions before, std::string label,
            std::vector<DesignChange> changes);
  // Undoes the last step on `design`; nothing when there is none, or when the design
  // has changed without a step since the history last saw it (the history is then
  // emptied). Returns the label of the step undone.
  std::optional<std::string> undo(Design& design);
  std::optional<std::string> redo(Design& design);
  void clear();

  std::optional<std::string> undoLabel() const;
  std::optional<std::string> redoLabel() const;
  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::size_t maxBytes() const { return maxBytes_; }

 private:
  std::optional<std::string> move(Design& design, std::deque<DesignStep>& from,
                                  std::deque<DesignStep>& to);
  void trim();

  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::deque<DesignStep> undo_;
  std::deque<DesignStep> redo_;
  // Where the design stood when the history last changed it or took a step.
  std::optional<DesignRevisions> seen_;
};

}  // namespace pelta
