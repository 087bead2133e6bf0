/*
 * Carries out each Command alternative on the design. runCommand visits the variant with a Runner,
 * whose operator() for each command follows the same steps. It resolves hole handles to positions
 * in the HoleStore and builds the step label from the holes' keys before anything changes. It then
 * runs the command's own check and edits the stores. A refusal returns with its label, and the
 * caller undoes whatever the stores recorded, so some edits run first and are refused afterwards
 * when they give a non-finite result. Commands that delete holes also clear the picks that could
 * name them.
 */
#include "app/commands.h"

#include <cmath>
#include <span>

#include "app/file_loading.h"
#include "app/timing_check_panel.h"
#include "design/hole_deletion.h"
#include "design/hole_edits.h"
#include "timing/connectors.h"
#include "view/view_state.h"

namespace pelta {

namespace {

// A missing handle and a handle whose hole has left the store both give nullopt, so callers treat
// them alike.
std::optional<std::size_t> positionOf(const HoleStore& points,
                                      const std::optional<HoleHandle>& hole) {
  return hole ? points.positionOf(*hole) : std::nullopt;
}

// Handles of holes that have gone are dropped without notice, so the result can be shorter than
// the input; the order follows the input.
std::vector<std::size_t> positionsOf(const HoleStore& points, std::span<const HoleHandle> holes) {
  std::vector<std::size_t> positions;
  positions.reserve(holes.size());
  for (const HoleHandle hole : holes) {
    if (const std::optional<std::size_t> at = points.positionOf(hole)) positions.push_back(*at);
  }
  return positions;
}

// Checks the nine geometry values. A NaN or infinity in any one of them refuses the hole, for
// example a length edit that leaves an infinite end Z.
bool finiteGeometry(const BlastHole& h) {
  for (const double value :
       {h.startXLocation, h.startYLocation, h.startZLocation, h.endXLocation, h.endYLocation,
        h.endZLocation, h.holeLengthCalculated, h.holeAngle, h.holeBearing}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

FieldRefusal notFinite(const BlastHole& hole) {
  return FieldRefusal{"Invalid Result",
                      "The hole " + combinedHoleID(hole) +
                          " would get a coordinate, length, angle or bearing that is not a "
                          "finite number. Nothing was changed."};
}

// The first hole of these whose geometry an edit has made infinite or not a number.
std::optional<FieldRefusal> firstNotFinite(const HoleStore& points,
                                           std::span<const std::size_t> positions) {
  // Stops at the first failing position in the order given, so only that hole is named in the
  // refusal.
  for (const std::size_t at : positions) {
    if (!finiteGeometry(points[at])) return notFinite(points[at]);
  }
  return std::nullopt;
}

std::optional<FieldRefusal> firstNotFinite(const HoleList& holes) {
  for (const BlastHole& hole : holes) {
    if (!finiteGeometry(hole)) return notFinite(hole);
  }
  return std::nullopt;
}

// countText(1, "hole", "holes") gives "1 hole"; a count of 0 or 3 takes the plural, as in "0
// holes" or "3 holes".
std::string countText(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The bearing case breaks out of the switch to the final return, which is also reached by any
// value the cases do not list.
std::string_view sliderNoun(HoleSlider slider) {
  switch (slider) {
    case HoleSlider::easting:
      return "easting";
    case HoleSlider::northing:
      return "northing";
    case HoleSlider::elevation:
      return "elevation";
    case HoleSlider::diameter:
      return "diameter";
    case HoleSlider::length:
      return "length";
    case HoleSlider::angle:
      return "angle";
    case HoleSlider::bearing:
      break;
  }
  return "bearing";
}

std::string_view kindNoun(DrawingKind kind, bool plural) {
  switch (kind) {
    case DrawingKind::Point:
      return plural ? "points" : "point";
    case DrawingKind::Line:
      return plural ? "lines" : "line";
    case DrawingKind::Poly:
      return plural ? "polygons" : "polygon";
    case DrawingKind::Circle:
      return plural ? "circles" : "circle";
    case DrawingKind::Text:
      break;
  }
  return plural ? "texts" : "text";
}

// The picks that name a hole the command took away.
void forgetDeletedPicks(AppState& state) {
  // Both picks are cleared whichever hole was deleted, not only when they named it.
  state.selectedHole.reset();
  state.fromHoleStore.reset();
}

// Borrows the design and state for the one visit runCommand makes, with one operator() for each
// alternative of Command.
struct Runner {
  Design& design;
  AppState& state;
  // Declared after `design`, so the reference is bound after `design` has been set.
  HoleStore& points = design.points;

  CommandRun operator()(const AddHoleCommand& c) {
    // The hole is built and checked before it is appended, so a non-finite hole is refused without
    // touching the store.
    const BlastHole hole =
        makeHole(newHoleFromEntries(c.entries, c.collar.x, c.collar.y), points.size());
    if (!finiteGeometry(hole)) return {notFinite(hole), ""};
    points.append(hole);
    return {std::nullopt, "add hole " + combinedHoleID(points.back())};
  }

  CommandRun operator()(const AddPatternCommand& c) {
    // Its size multiplies everything after: checked before a hole is made.
    if (std::optional<FieldRefusal> refused = patternSizeRefusal(c.entries)) return {refused, ""};
    // The whole list is laid out and checked before any of it is appended, so one bad hole refuses
    // the entire pattern.
    HoleList holes = layOutPattern(c.entries, points.size());
    if (std::optional<FieldRefusal> refused = firstNotFinite(holes)) return {refused, ""};
    // The count uses the singular for exactly one hole, giving "(1 hole)", and the plural
    // otherwise, as in "(12 holes)".
    const std::string label = "add pattern " + std::string(placedBlastName(c.entries.blastName)) +
                              " (" + countText(holes.size(), "hole", "holes") + ")";
    points.appendAll(std::move(holes));
    return {std::nullopt, label};
  }

  CommandRun operator()(const EditBlastNameCommand& c) {
    const std::optional<std::size_t> at = points.positionOf(c.hole);
    // A handle whose hole has gone gives an empty run: no refusal and an empty label.
    if (!at) return {};
    // Built before the edit, so the label names the hole and blast as they were. applyToAll
    // chooses between renaming the whole blast and moving one hole to another blast.
    const std::string label = c.applyToAll
                                  ? "rename blast " + points[*at].entityName.str() + " to " + c.name
                                  : "move " + combinedHoleID(points[*at]) + " to blast " + c.name;
    // The collision check comes before editBlastName, so a refused rename has not changed the
    // store.
    if (std::optional<FieldRefusal> refused =
            blastNameCollision(points, *at, c.name, c.applyToAll)) {
      return {refused, label};
    }
    editBlastName(points, *at, c.name, c.applyToAll);
    return {std::nullopt, label};
  }

  CommandRun operator()(const EditLengthCommand& c) {
    const std::optional<std::size_t> at = points.positionOf(c.hole);
    if (!at) return {};
    const std::string label = "edit the length of " + combinedHoleID(points[*at]);
    // The length is written first and checked after. A non-finite result comes back as the
    // refusal, and the caller reverts the recorded edit.
    editHoleLength(points, *at, c.length);
    return {firstNotFinite(points, std::span(&*at, 1)), label};
  }

  CommandRun operator()(const EditTypeCommand& c) {
    const std::optional<std::size_t> at = points.positionOf(c.hole);
    if (!at) return {};
    // The type takes no check here and cannot be refused.
    editHoleType(points, *at, c.type);
    return {std::nullopt, "edit the type of " + combinedHoleID(points[*at])};
  }

  CommandRun operator()(const MeasureCommand& c) {
    const std::optional<std::size_t> at = points.positionOf(c.hole);
    if (!at) return {};
    const std::string key = combinedHoleID(points[*at]);
    // A comment needs no numeric check and returns early; only a length or a mass goes through
    // measuredNumberRefusal.
    if (c.kind == Measurement::Comment) {
      recordMeasuredComment(points, *at, c.comment, c.stamp);
      return {std::nullopt, "record a comment on " + key};
    }
    std::string label =
        std::string(c.kind == Measurement::Length ? "record the measured length of "
                                                  : "record the measured mass of ") +
        key;
    // The label is moved into the result on both paths, so a refusal names the same measurement as
    // a success would.
    if (std::optional<FieldRefusal> refused = measuredNumberRefusal(c.kind, c.value)) {
      return {std::move(refused), std::move(label)};
    }
    recordMeasuredNumber(points, *at, c.kind, c.value, c.stamp);
    return {std::nullopt, std::move(label)};
  }

  CommandRun operator()(const SlideCommand& c) {
    // The selected hole and the multiple selection are resolved on their own; handles of holes
    // that have gone simply fall away.
    const std::optional<std::size_t> selected = positionOf(points, c.selected);
    const std::vector<std::size_t> multiple = positionsOf(points, c.multiple);
    std::vector<std::size_t> moved;
    // Collar sliders move the single selected hole when there is one and then ignore the multiple
    // selection; only without a selected hole do they shift the multiple selection.
    if (movesCollar(c.slider)) {
      if (selected) {
        moveHoleCollar(points, *selected, c.slider, c.value);
        moved = {*selected};
      } else {
        shiftSelectedCollars(points, multiple, c.slider, c.value);
        moved = multiple;
      }
    } else if (c.acts) {
      // Other sliders change nothing unless `acts` is set. They set the property on the selected
      // hole and then on each hole of the multiple selection, so a hole that is in both is set and
      // listed twice.
      if (selected) {
        setSelectedProperty(points, std::span(&*selected, 1), c.slider, c.value);
        moved.push_back(*selected);
      }
      if (!multiple.empty()) {
        setSelectedProperty(points, multiple, c.slider, c.value);
        moved.insert(moved.end(), multiple.begin(), multiple.end());
      }
    }
    std::string label = "slide the " + std::string(sliderNoun(c.slider)) + " of ";
    // One moved hole is named by its key; any other count, including 0 when nothing moved, is
    // written as a count, as in "slide the angle of 0 holes".
    if (moved.size() == 1) {
      label += combinedHoleID(points[moved.front()]);
    } else {
      label += countText(moved.size(), "hole", "holes");
    }
    // Only the moved holes are checked; the first non-finite one becomes the refusal, and the
    // caller reverts the slide.
    return {firstNotFinite(points, moved), label};
  }

  CommandRun operator()(const DeleteHoleCommand& c) {
    const std::optional<std::size_t> at = positionOf(points, c.hole);
    // A missing or gone hole still gets a label rather than an empty run, because the caller reads
    // the hole list back after any delete command.
    if (!at) return {std::nullopt, "refresh the hole list"};
    // Copied before deleteHole, while the hole's entry is certain to exist.
    const std::string blast = points[*at].entityName.str();
    std::string label = "delete hole " + combinedHoleID(points[*at]);
    if (c.renumberFrom) label += " and renumber " + blast;
    // The handle is dereferenced only after `at` has shown that the hole is present.
    deleteHole(points, *c.hole, c.renumberFrom);
    forgetDeletedPicks(state);
    return {std::nullopt, label};
  }

  CommandRun operator()(const DeletePatternCommand& c) {
    const std::optional<std::size_t> at = positionOf(points, c.hole);
    if (!at) return {std::nullopt, "refresh the hole list"};
    const std::string label = "delete pattern " + points[*at].entityName.str();
    deletePattern(points, *c.hole);
    forgetDeletedPicks(state);
    return {std::nullopt, label};
  }

  CommandRun operator()(const DeleteAllCommand&) {
    // Empties the store without a check; readsBackHoles is false for this command, so no read-back
    // follows.
    points.clear();
    forgetDeletedPicks(state);
    return {std::nullopt, "delete all holes"};
  }

  CommandRun operator()(const TieCommand& c) {
    const std::optional<std::size_t> from = points.positionOf(c.from);
    const std::optional<std::size_t> to = points.positionOf(c.to);
    if (!from || !to) return {};
    // A tie from a hole to itself is labelled as making a start hole, and writeTies still receives
    // it with the hole's own key as the source.
    const std::string label = *from == *to ? "make " + combinedHoleID(points[*to]) + " a start hole"
                                           : "tie " + combinedHoleID(points[*from]) + " to " +
                                                 combinedHoleID(points[*to]);
    // The tie is written on the `to` hole and names the `from` hole by its key, with the command's
    // delay and colour.
    writeTies(points, {{*to, {combinedHoleID(points[*from]), c.delay, c.colour}}});
    return {std::nullopt, label};
  }

  CommandRun operator()(const TieLineCommand& c) {
    const std::optional<std::size_t> from = points.positionOf(c.from);
    const std::optional<std::size_t> to = points.positionOf(c.to);
    if (!from || !to) return {};
    const std::string label = "tie in a line from " + combinedHoleID(points[*from]) + " to " +
                              combinedHoleID(points[*to]);
    // The holes are gathered from the two end holes and connectAmount, and are then turned into
    // ties that share one delay and colour and are written together.
    writeTies(points,
              connectPointsInLine(points, getPointsInLine(points, *from, *to, c.connectAmount),
                                  c.delay, c.colour));
    return {std::nullopt, label};
  }

  CommandRun operator()(const DrawVertexCommand& c) {
    // The click becomes the world position before the vertex is added.
    state.worldPosition = c.at;
    const DrawingVertexRef added =
        addDrawingVertex(design.drawings, state.drawingTools, c.kind, c.at.x, c.at.y, c.fields);
    return {std::nullopt,
            "draw " + std::string(kindNoun(c.kind, false)) + " " + added.entityName()};
  }

  CommandRun operator()(const RemoveDrawingCommand& c) {
    DrawingToolState& tools = state.drawingTools;
    const DrawingEntity* entity = design.drawings.entityOf(c.vertex);
    // When the vertex's entity is gone, the name is taken from the reference itself.
    const std::string name = entity != nullptr ? entity->entityName : c.vertex.entityName();
    if (entity == nullptr) {
      // The picked vertex has gone: only the pick goes with it.
      if (c.removal != DrawingRemoval::Point) tools.selectedPoint.reset();
      return {std::nullopt, "remove " + name};
    }
    switch (c.removal) {
      case DrawingRemoval::Point:
        // The pick is cleared only when deletePointInMap reports that it removed the vertex.
        if (deletePointInMap(design.drawings, c.kind, c.vertex)) tools.selectedPoint.reset();
        return {std::nullopt, "remove a vertex of " + name};
      case DrawingRemoval::Object:
        deleteObjectInMap(design.drawings, c.kind, c.vertex);
        tools.selectedPoint.reset();
        return {std::nullopt, "remove " + name};
      case DrawingRemoval::All:
        break;
    }
    // All leaves the switch here and empties the whole store of that kind.
    deleteAllInMap(design.drawings, c.kind);
    tools.selectedPoint.reset();
    return {std::nullopt, "remove all " + std::string(kindNoun(c.kind, true))};
  }

  CommandRun operator()(const LoadHolesCommand& c) {
    points.appendAll(c.holes);
    // The view recentres on the holes once they have been appended.
    recentreOnHoles(state);
    return {std::nullopt, "load " + c.source};
  }

  CommandRun operator()(const LoadDrawingsCommand& c) {
    mergeDrawings(design.drawings, c.drawings);
    // Passing {} for the holes centres the view on the drawings alone.
    updateCentroids(state.view, {}, state.drawings);
    return {std::nullopt, "load " + c.source};
  }

  // Changes nothing by itself; readsBackHoles makes the controller save the hole list and read it
  // back afterwards.
  CommandRun operator()(const ReadBackCommand&) { return {std::nullopt, "refresh the hole list"}; }

  CommandRun operator()(const AddMonitorCommand& c) {
    const std::string label = "place monitoring point " + c.point.name;
    // A problem with the name, position or limit refuses the point before it is added, with the
    // problem text as the message.
    if (const std::optional<std::string> problem = monitorPointProblem(c.point, design.monitors)) {
      return {FieldRefusal{std::string(kMonitorPointTitle), *problem}, label};
    }
    design.monitors.add(c.point);
    return {std::nullopt, label};
  }

  CommandRun operator()(const RemoveMonitorCommand& c) {
    const std::string label = "remove monitoring point " + c.name;
    // An unknown name is refused with a message, rather than returning an empty run.
    const std::optional<std::size_t> at = design.monitors.find(c.name);
    if (!at) {
      return {FieldRefusal{std::string(kMonitorPointTitle),
                           "No monitoring point is named \"" + c.name + "\"."},
              label};
    }
    design.monitors.apply(MonitorChange::remove(*at));
    return {std::nullopt, label};
  }

  CommandRun operator()(const RecoverDesignCommand& c) {
    points.appendAll(c.holes);
    mergeDrawings(design.drawings, c.drawings);
    for (const MonitorPoint& recovered : c.monitors) {
      MonitorPoint point = recovered;
      // Tries 2, 3, and so on until no monitor has the name, always building from the recovered
      // name. With "A" and "A (2)" already taken, a recovered "A" becomes "A (3)".
      for (int n = 2; design.monitors.find(point.name); ++n) {
        point.name = recovered.name + " (" + std::to_string(n) + ")";
      }
      // A point the design could not have placed stays out, as a file's would.
      if (!monitorPointProblem(point, design.monitors)) design.monitors.add(std::move(point));
    }
    // Unlike a file load, recovery recentres the view on the holes and the drawings together.
    updateCentroids(state.view, state.points, state.drawings);
    return {std::nullopt, std::string(kRecoverDesignLabel)};
  }
};

}  // namespace

// True only for deleting a hole, deleting a pattern, and the plain read-back; these are the
// commands after which the controller saves the hole list and reads it back.
bool readsBackHoles(const Command& command) {
  return std::holds_alternative<DeleteHoleCommand>(command) ||
         std::holds_alternative<DeletePatternCommand>(command) ||
         std::holds_alternative<ReadBackCommand>(command);
}

CommandRun runCommand(Design& design, AppState& state, const Command& command) {
  // A fresh Runner is made for each call, so nothing carries over from one command to the next.
  return std::visit(Runner{design, state}, command);
}

// Gives an empty string for a handle whose hole has gone.
std::string holeKeyText(const HoleStore& points, HoleHandle hole) {
  const BlastHole* found = points.find(hole);
  return found != nullptr ? combinedHoleID(*found) : std::string();
}

}  // namespace pelta
