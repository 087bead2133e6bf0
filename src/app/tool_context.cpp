/*
 * Makes each pick for a click lazily. pick first normalises the kind, then looks in a cache with
 * one slot per kind and calls make only when that slot is empty, so every tool on the same click
 * gets the same result. make converts the plan-view pixel position to world metres and fills in
 * reach and hole according to the kind. A context built without a click returns an empty pick for
 * every kind.
 */
#include "app/tool_context.h"

#include "app/picking.h"

namespace pelta {

ToolContext::ToolContext(AppState& state, UiPort& ui, KeyValueStore& store, ToolHost& host,
                         SurfacePoint at)
    : state_(state), ui_(ui), store_(store), host_(host), at_(at) {}

ToolContext::ToolContext(AppState& state, UiPort& ui, KeyValueStore& store, ToolHost& host)
    : state_(state), ui_(ui), store_(store), host_(host) {}

const ToolPick& ToolContext::pick(PickKind kind) {
  // The cache needs one slot per kind. If a kind is added after DrawingVertex, this stops
  // compiling until picks_ is made larger.
  static_assert(static_cast<std::size_t>(PickKind::DrawingVertex) + 1 ==
                std::tuple_size_v<decltype(picks_)>);
  // Outside multiple selection, HoleOrToggle is treated exactly as Hole, so both use the Hole slot
  // and share its hole.
  if (kind == PickKind::HoleOrToggle && !state_.modes.selectionMode) kind = PickKind::Hole;
  std::optional<ToolPick>& made = picks_[static_cast<std::size_t>(kind)];
  if (!made) made = make(kind);
  return *made;
}

ToolPick ToolContext::make(PickKind kind) {
  ToolPick pick;
  if (!at_) return pick;
  const SurfacePoint at = *at_;
  pick.at = at;
  pick.world = surfaceToWorld(state_.view, at.x, at.y);
  switch (kind) {
    case PickKind::None:
    case PickKind::Position:
      break;
    case PickKind::Hole:
      pick.reach = pickTolerance(state_.view.currentScale);
      pick.hole = getClickedHole(state_, at.x, at.y);
      break;
    case PickKind::HoleOrToggle:
      pick.reach = pickTolerance(state_.view.currentScale);
      // The selection is toggled here, and the cached pick makes sure it happens only once per
      // click.
      getMultipleClickedHoles(state_, ui_, at.x, at.y);
      pick.toggled = true;
      break;
    case PickKind::DrawingVertex:
      pick.reach = drawingPickRadius(state_.view.currentScale);
      break;
  }
  return pick;
}

}  // namespace pelta
