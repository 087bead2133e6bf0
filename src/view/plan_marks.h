#pragma once

#include <string_view>

#include "view/canvas.h"
#include "view/theme.h"
#include "view/view_state.h"

namespace pelta {

// The outline of a rectangle, 1 pixel wide.
void strokeRectangle(Canvas& canvas, const SurfaceRect& rect, const Colour& colour);

// The panel under marks drawn over the plan (the map legends, the playback clock): the
// theme's background, a little translucent, outlined in its outline colour, so that
// they read over holes and maps in either theme.
void drawBacking(Canvas& canvas, const SurfaceRect& rect, const ThemeColours& theme);
// The faint outline colour of that panel, also for marks inside it.
Colour backingOutline(const ThemeColours& theme);

// The playback's clock while the playback runs: `text` in 18-pixel Arial in the theme's
// outline colour, on a backing, at the top right of the part of the plan that shows,
// level with the captions of a selection at the top left.
void drawPlaybackClock(Canvas& canvas, const ViewState& view, std::string_view text, bool dark);

}  // namespace pelta
