#include "view/render_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "model/hole_key_index.h"
#include "model/number_text.h"
#include "model/tie_sources.h"
#include "view/drawing_layer.h"
#include "view/hole_glyphs.h"
#include "view/legends.h"
#include "view/surface_maps.h"
#include "view/theme.h"

namespace pelta {

namespace {

using enum DisplayOption;

constexpr int kCaptionPixelSize = 18;
constexpr double kCaptionX = 2;
constexpr double kCaptionY = 20;

constexpr std::size_t kDelayTextChars = 20;

// int(): the whole part of an offset. A value that is not a number (a hole whose
// diameter is not a number) gives no offset, so its labels and highlights still show.
double wholeOffset(double value) { return std::isfinite(value) ? std::trunc(value) : 0; }

// The sweep over every hole reads a part of each record (its position and diameter),
// which is bound by memory; asking for those bytes a few holes ahead keeps the loads
// overlapping.
constexpr std::size_t kPrefetchAhead = 24;

void prefetchBytes(const BlastHole& hole, std::size_t from, std::size_t to) {
#if defined(__GNUC__)
  const char* bytes = reinterpret_cast<const char*>(&hole);
  for (std::size_t offset = from; offset < to; offset += 64) __builtin_prefetch(bytes + offset);
  __builtin_prefetch(bytes + to - 1);
#else
  (void)hole;
  (void)from;
  (void)to;
#endif
}

// Whether the hole's length shows as 0.0 with one decimal: a collar point.
bool lengthShowsZero(double length) { return std::fabs(length) < 0.05; }

struct Box {
  double left;
  double top;
  double right;
  double bottom;
};

DrawResult cancelledPass() {
  DrawResult result;
  result.cancelled = true;
  return result;
}

// The ring of a hole picked on the time chart ("red") or fired in the playback
// (translucent orange, a little wider). `pixelsPerMillimetre` is the hole scale times
// the view's scale.
void drawTimingHighlight(GlyphPainter& glyphs, const SurfacePoint& collar, double diameter,
                         double pixelsPerMillimetre, bool isPlaying) {
  if (isPlaying) {
    glyphs.drawHiHole(collar.x, collar.y, 10 + wholeOffset(diameter / 400 * pixelsPerMillimetre),
                      colours::kPlaybackHighlight, colours::kPlaybackHighlight);
  } else {
    glyphs.drawHiHole(collar.x, collar.y, 10 + wholeOffset(diameter / 500 * pixelsPerMillimetre),
                      colours::kRed, colours::kRed);
  }
}

// Draws the holes, one after the other, each completely.
class HolePass {
 public:
  HolePass(Canvas& canvas, const Scene& scene, const ThemeColours& theme,
           const DrawOptions& options)
      : glyphs_(canvas),
        scene_(scene),
        view_(scene.view),
        display_(scene.display),
        theme_(theme),
        options_(options),
        labelSize_(labelPixelSize(scene.view.currentFontSize)),
        tieHalfWidth_(scene.sliders.connScale / 4 * scene.view.currentScale),
        multiple_(scene.selectedMultipleHoles),
        highlighted_(scene.timingWindowHolesSelected) {
    if (display_[display5A] || display_[display6]) {
      sources_ = scene.tieSources;
      if (sources_ == nullptr || sources_->size() != scene.points.size()) {
        ownSources_.resolve(scene.points);
        sources_ = &ownSources_;
      }
    }
    const bool labels = labelSize_ >= 1;
    rightNumbers_ = labels && (display_[display2A] || display_[display2]);
    leftNumbers_ = labels && (display_[display3] || display_[display4] || display_[display5] ||
                              display_[display6A] || display_[display9] || display_[display10] ||
                              display_[display11] || display_[display13] || display_[display14]);
    anyLabel_ = labels && (rightNumbers_ || leftNumbers_ || display_[display1] ||
                           display_[display12] || display_[display15]);
    diameterToPixels_ = scene.sliders.holeScale * scene.view.currentScale / 1000;
    fixedGlyphReach_ = std::max(
        {std::fabs(std::trunc(0.2 * scene.sliders.holeScale * scene.view.currentScale)) + 1, 6.0,
         std::fabs(scene.sliders.toeSize * scene.view.currentScale) + 1});
    halfWidth_ = scene.view.surfaceWidth / 2;
    halfHeight_ = scene.view.surfaceHeight / 2;
    if (labels) {
      rightNumberText_ = rightNumbers_ ? numberReach(kNumberTextChars, labelSize_) : 0;
      leftText_ = leftNumbers_ ? numberReach(kNumberTextChars, labelSize_) : 0;
      verticalText_ = std::fabs(scene.view.currentFontSize) + ascentReach(labelSize_) +
                      descentReach(labelSize_) + 2;
    }
    topRow_ = display_[display1] || display_[display3] || display_[display4] ||
              display_[display9] || display_[display14];
    middleRow_ = display_[display2A] || display_[display6A] || display_[display10] ||
                 display_[display12] || display_[display15];
    bottomRow_ =
        display_[display2] || display_[display5] || display_[display11] || display_[display13];
  }

  // The holes the last run drew, in list order.
  const std::vector<std::size_t>& drawn() const { return visible_; }

  DrawResult run() {
    DrawResult result;
    const std::span<const BlastHole> points = scene_.points;
    if (!sweep()) return cancelledPass();
    bool countDrawn = false;
    for (const std::size_t i : visible_) {
      if (!proceed()) return cancelledPass();
      // The count is drawn before every hole; only its last drawing, just before the
      // last hole, shows, so it is drawn once there.
      if (i + 1 == points.size() && options_.edgeTexts) {
        drawCount();
        countDrawn = true;
      }
      drawHole(i);
    }
    if (!points.empty() && !countDrawn && options_.edgeTexts) drawCount();
    result.holesDrawn = visible_.size();
    if (options_.drawnHoles != nullptr) *options_.drawnHoles = visible_;
    if (!points.empty()) {
      result.fontSliderValue = view_.currentFontSize;
      result.fontSliderCaption = "Font Size: " + fixedDecimals(view_.currentFontSize, 1) + "px";
    }
    return result;
  }

 private:
  void drawCount() {
    glyphs_.canvas().fillText(10, view_.surfaceHeight - 20,
                              holesDisplayedText(scene_.points.size()), kCaptionPixelSize,
                              colours::kRed);
  }

  bool proceed() const { return goesOn(options_.checkpoint); }

  // Decides which holes to draw, in list order; false when the checkpoint stopped it.
  bool sweep() {
    const std::span<const BlastHole> points = scene_.points;
    visible_.clear();
    // The sweep is cheap per hole: asking every few thousand holes is enough.
    constexpr std::size_t kCheckEvery = 4096;
    // The hole ID's length (its last byte) up to the diameter.
    const std::size_t from = offsetof(BlastHole, startXLocation) - 1;
    const std::size_t to = offsetof(BlastHole, holeType);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i % kCheckEvery == 0 && !proceed()) return false;
      if (i + kPrefetchAhead < points.size()) prefetchBytes(points[i + kPrefetchAhead], from, to);
      const BlastHole& hole = points[i];
      const SurfacePoint collar = collarOf(hole);
      if (!isFinite(collar)) continue;
      if (options_.skipHolesOffSurface && clearlyOffSurface(i, hole, collar)) {
        if (sources_ != nullptr && tieReachesSurface(i, collar)) visible_.push_back(i);
        continue;
      }
      if (!options_.skipHolesOffSurface || marksReachSurface(i, collar)) visible_.push_back(i);
    }
    return true;
  }

  // A first, loose test that most holes of a large list meet: the hole's own marks
  // (glyph, toe, highlights, labels) are farther from the surface than any of them
  // could reach. Holes that might be selected are left to the full test.
  bool clearlyOffSurface(std::size_t i, const BlastHole& hole, const SurfacePoint& collar) const {
    if (scene_.selectedHole == i || !multiple_.empty()) return false;
    const double toeX = (hole.endXLocation - view_.centroidX) * view_.currentScale + halfWidth_;
    const double toeY = (view_.centroidY - hole.endYLocation) * view_.currentScale + halfHeight_;
    const double d = hole.holeDiameter;
    const double o = (d == d ? std::fabs(d) * diameterToPixels_ : 0) + 1;
    double reach = std::max(o + 1, fixedGlyphReach_);
    if (!highlighted_.empty()) reach = std::max(reach, 10 + 2.5 * (o - 1) + 4.5);
    double right = reach;
    double left = reach;
    double vertical = reach;
    if (anyLabel_) {
      std::size_t bytes = 0;
      if (display_[display1]) bytes = hole.holeID.size();
      if (display_[display12]) bytes = std::max(bytes, hole.holeType.size());
      if (display_[display15]) bytes = std::max(bytes, hole.measuredComment.size());
      right = std::max(
          right,
          o + std::max(rightNumberText_, static_cast<double>(bytes) * (1.25 * labelSize_ + 1) + 2) +
              1);
      left = std::max(left, o + leftText_ + 1);
      vertical = std::max(vertical, o + verticalText_);
    }
    double minX = collar.x;
    double maxX = collar.x;
    double minY = collar.y;
    double maxY = collar.y;
    if (std::isfinite(toeX) && std::isfinite(toeY)) {
      minX = std::min(minX, toeX);
      maxX = std::max(maxX, toeX);
      minY = std::min(minY, toeY);
      maxY = std::max(maxY, toeY);
    }
    return maxX + right < 0 || minX - left > view_.surfaceWidth || maxY + vertical < 0 ||
           minY - vertical > view_.surfaceHeight;
  }

  // The tie source of a hole, found as a scan from the list's start would find it.
  std::optional<std::size_t> tieSource(std::size_t i) const {
    if (sources_ == nullptr) return std::nullopt;
    return sources_->sourceOf(i);
  }

  SurfacePoint collarOf(const BlastHole& hole) const {
    return worldToSurface(view_, hole.startXLocation, hole.startYLocation);
  }

  bool reachesSurface(const Box& box) const {
    return box.right >= 0 && box.left <= view_.surfaceWidth && box.bottom >= 0 &&
           box.top <= view_.surfaceHeight;
  }

  // Whether any mark of the hole can reach the surface.
  bool marksReachSurface(std::size_t i, const SurfacePoint& collar) {
    const BlastHole& hole = scene_.points[i];
    if (scene_.selectedHole == i) return true;  // its caption is at the top of the surface
    if (!multipleCaptionPlanned_ && multiple_.contains(hole)) {
      multipleCaptionPlanned_ = true;  // the first selected hole carries the caption
      return true;
    }
    const SurfacePoint toe = worldToSurface(view_, hole.endXLocation, hole.endYLocation);

    // Sizes from the diameter, by a product rather than the pass's quotients: the
    // extra pixel covers the difference.
    const double d = hole.holeDiameter;
    const double o = std::fabs(wholeOffset(d * diameterToPixels_)) + 1;
    double glyph = std::max(o + 1, fixedGlyphReach_);
    if (!highlighted_.empty() || !multiple_.empty()) {
      glyph = std::max(glyph, 10 + std::fabs(wholeOffset(2.5 * d * diameterToPixels_)) + 4.5);
    }
    Box box{std::min(collar.x, toe.x), std::min(collar.y, toe.y), std::max(collar.x, toe.x),
            std::max(collar.y, toe.y)};
    if (!isFinite(toe)) box = {collar.x, collar.y, collar.x, collar.y};
    double left = glyph;
    double right = glyph;
    double top = glyph;
    double bottom = glyph;
    if (reachesSurface({box.left - left, box.top - top, box.right + right, box.bottom + bottom})) {
      return true;
    }
    if (anyLabel_) {
      // Left-aligned labels start right of the collar, right-aligned ones end left of
      // it or of the toe; each sits on one of three rows.
      const int size = labelSize_;
      std::size_t rightBytes = 0;
      if (display_[display1]) rightBytes = std::max(rightBytes, hole.holeID.size());
      if (display_[display12]) rightBytes = std::max(rightBytes, hole.holeType.size());
      if (display_[display15]) rightBytes = std::max(rightBytes, hole.measuredComment.size());
      // Far from the surface by more than any text of that length could reach: done
      // without looking at the characters.
      const double roughRight = std::max(rightNumbers_ ? numberReach(kNumberTextChars, size) : 0.0,
                                         static_cast<double>(rightBytes) * (1.25 * size + 1) + 2);
      const double rough = std::max({roughRight, leftText_, verticalText_}) + o + 1;
      if (reachesSurface({box.left - left - rough, box.top - top - rough, box.right + right + rough,
                          box.bottom + bottom + rough})) {
        double rightText = rightNumbers_ ? numberReach(kNumberTextChars, size) : 0;
        if (display_[display1]) rightText = std::max(rightText, textReach(hole.holeID, size));
        if (display_[display12]) rightText = std::max(rightText, textReach(hole.holeType, size));
        if (display_[display15]) {
          rightText = std::max(rightText, textReach(hole.measuredComment, size));
        }
        right = std::max(right, o + rightText + 1);
        left = std::max(left, o + leftText_ + 1);
        const double halfF = std::trunc(view_.currentFontSize / 2);
        const double wholeF = std::trunc(view_.currentFontSize);
        const double ascent = ascentReach(size) + 1;
        const double descent = descentReach(size) + 1;
        if (topRow_) {
          top = std::max(top, o + ascent);
          bottom = std::max(bottom, descent - o);
        }
        if (middleRow_) {
          top = std::max(top, ascent - halfF);
          bottom = std::max(bottom, halfF + descent);
        }
        if (bottomRow_) {
          top = std::max(top, ascent - o - wholeF);
          bottom = std::max(bottom, o + wholeF + descent);
        }
      }
    }
    if (reachesSurface({box.left - left, box.top - top, box.right + right, box.bottom + bottom})) {
      return true;
    }
    return tieReachesSurface(i, collar);
  }

  // Whether the hole's tie (its line, head or house, and delay) can reach the surface.
  bool tieReachesSurface(std::size_t i, const SurfacePoint& collar) const {
    const std::optional<std::size_t> source = tieSource(i);
    if (!source) return false;
    const SurfacePoint from = collarOf(scene_.points[*source]);
    if (!isFinite(from)) return false;
    double reach = 2.5 * std::fabs(tieHalfWidth_) + 2;
    if (display_[display6] && labelSize_ >= 1) {
      reach += std::fabs(view_.currentFontSize) + 3 + numberReach(kDelayTextChars, labelSize_) +
               ascentReach(labelSize_);
    }
    return reachesSurface({std::min(from.x, collar.x) - reach, std::min(from.y, collar.y) - reach,
                           std::max(from.x, collar.x) + reach, std::max(from.y, collar.y) + reach});
  }

  const Colour& tieColour(const BlastHole& hole) {
    if (!tieColourText_ || *tieColourText_ != hole.colourHexDecimal.view()) {
      tieColourText_ = hole.colourHexDecimal.str();
      // A colour that cannot be read (it may come from a file) is drawn in the
      // theme's outline colour, which shows on either background.
      tieColour_ = colourOr(hole.colourHexDecimal, theme_.strokeColour);
    }
    return tieColour_;
  }

  void drawTie(const BlastHole& hole, const SurfacePoint& collar,
               const std::optional<std::size_t>& source, bool arrow) {
    if (!source) return;
    const SurfacePoint sourceCollar = collarOf(scene_.points[*source]);
    const SurfacePoint from{std::trunc(sourceCollar.x), std::trunc(sourceCollar.y)};
    const SurfacePoint to{std::trunc(collar.x), std::trunc(collar.y)};
    if (!isFinite(from) || !isFinite(to)) return;
    if (arrow) {
      glyphs_.drawArrow(from, to, tieColour(hole), tieHalfWidth_);
    } else {
      std::string delay;
      appendIntegerText(delay, hole.timingDelayMilliseconds);
      glyphs_.drawArrowDelayText(from, to, tieColour(hole), delay, view_.currentFontSize,
                                 labelSize_);
    }
  }

  void drawHole(std::size_t i) {
    const BlastHole& hole = scene_.points[i];
    const SurfacePoint collar = collarOf(hole);
    const SurfacePoint toe = worldToSurface(view_, hole.endXLocation, hole.endYLocation);

    const double scale = view_.currentScale;
    const double holeScale = scene_.sliders.holeScale;
    const double d = hole.holeDiameter;
    const bool collarPoint = lengthShowsZero(hole.holeLengthCalculated);

    // Track.
    if (hole.holeAngle > 0 && isFinite(toe)) glyphs_.drawTrack(collar, toe, theme_.strokeColour);

    // Playback or time chart highlight.
    if (!highlighted_.empty() && highlighted_.contains(hole)) {
      drawTimingHighlight(glyphs_, collar, d, holeScale * scale, scene_.isPlaying);
    }

    // Toe.
    if (!collarPoint && isFinite(toe)) {
      glyphs_.drawHoleToe(toe.x, toe.y, theme_.transparentFillColour, theme_.strokeColour,
                          scene_.sliders.toeSize * scale);
    }

    drawLabels(i, hole, collar, toe);

    drawSelection(i, hole, collar);

    // Collar glyph.
    if (collarPoint) {
      glyphs_.drawDummy(collar.x, collar.y, std::trunc(0.2 * holeScale * scale),
                        theme_.strokeColour);
    } else if (d == 0) {
      glyphs_.drawNoDiameterHole(collar.x, collar.y, 10, theme_.strokeColour);
    } else {
      glyphs_.drawHole(collar.x, collar.y, std::trunc(d / 1000 * scale * holeScale),
                       theme_.fillColour, theme_.strokeColour);
    }
  }

  void drawLabels(std::size_t i, const BlastHole& hole, const SurfacePoint& collar,
                  const SurfacePoint& toe) {
    const bool labels = labelSize_ >= 1;
    const bool ties = display_[display5A] || (display_[display6] && labels);
    if (!anyLabel_ && !ties) return;
    const int size = labelSize_;
    const double fontSize = view_.currentFontSize;
    const double o =
        wholeOffset(hole.holeDiameter / 1000 * scene_.sliders.holeScale * view_.currentScale);
    const double halfF = std::trunc(fontSize / 2);
    const double wholeF = std::trunc(fontSize);
    const double x = std::trunc(collar.x);
    const double tx = std::trunc(toe.x);
    const double rightX = x + o;
    const double leftX = x - o;
    const double top = std::trunc(collar.y - o);
    const double middle = std::trunc(collar.y + halfF);
    const double bottom = std::trunc(collar.y + o + wholeF);
    const double toeTop = std::trunc(toe.y - o);
    const double toeBottom = std::trunc(toe.y + o + wholeF);
    const auto left = [&](double ax, double ay, std::string_view text, const Colour& colour) {
      glyphs_.drawText(ax, ay, text, colour, size);
    };
    const auto right = [&](double ax, double ay, std::string_view text, const Colour& colour) {
      glyphs_.drawRightAlignedText(ax, ay, text, colour, size);
    };

    if (labels) {
      if (display_[display1]) left(rightX, top, hole.holeID, theme_.textFillColour);
      if (display_[display2A]) {
        left(rightX, middle, fixedDecimals(hole.holeDiameter, 0), colours::kGreen);
      }
      if (display_[display2]) {
        left(rightX, bottom, fixedDecimals(hole.holeLengthCalculated, 1), theme_.depthColour);
      }
      if (display_[display3]) {
        right(leftX, top, fixedDecimals(hole.holeAngle, 0), theme_.angleDipColour);
      }
      if (display_[display4]) {
        right(tx - o, toeTop, fixedDecimals(90 - std::round(hole.holeAngle), 0),
              theme_.angleDipColour);
      }
      if (display_[display5]) {
        right(tx - o, toeBottom, fixedDecimals(hole.holeBearing, 1), colours::kRed);
      }
      if (display_[display6A]) {
        std::string time = "null";
        if (hole.holeTime) {
          time.clear();
          appendIntegerText(time, *hole.holeTime);
        }
        right(leftX, middle, time, colours::kRed);
      }
    }
    if (ties) {
      const std::optional<std::size_t> source = tieSource(i);
      if (display_[display5A]) drawTie(hole, collar, source, true);
      if (display_[display6] && labels) drawTie(hole, collar, source, false);
    }
    if (!labels) return;
    if (display_[display9]) {
      right(leftX, top, fixedDecimals(hole.startXLocation, 2), theme_.textFillColour);
    }
    if (display_[display10]) {
      right(leftX, middle, fixedDecimals(hole.startYLocation, 2), theme_.textFillColour);
    }
    if (display_[display11]) {
      right(leftX, bottom, fixedDecimals(hole.startZLocation, 2), theme_.textFillColour);
    }
    if (display_[display12]) left(rightX, middle, hole.holeType, colours::kGreen);
    if (display_[display13]) {
      right(leftX, toeBottom, numberText(hole.measuredLength), colours::kMeasuredLength);
    }
    if (display_[display14]) {
      right(leftX, toeTop, numberText(hole.measuredMass), colours::kMeasuredMass);
    }
    if (display_[display15]) left(rightX, middle, hole.measuredComment, colours::kMeasuredComment);
  }

 public:
  // The selection's rings and caption alone, each hole's where the full pass puts it.
  void drawSelectionOnly() {
    const std::span<const BlastHole> points = scene_.points;
    const auto draw = [this](std::size_t i, const BlastHole& hole) {
      const SurfacePoint collar = collarOf(hole);
      if (isFinite(collar)) drawSelection(i, hole, collar);
    };
    if (!multiple_.empty()) {
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (scene_.selectedHole == i || multiple_.contains(points[i])) draw(i, points[i]);
      }
    } else if (scene_.selectedHole && *scene_.selectedHole < points.size()) {
      draw(*scene_.selectedHole, points[*scene_.selectedHole]);
    }
  }

 private:
  void drawSelection(std::size_t i, const BlastHole& hole, const SurfacePoint& collar) {
    const bool selected = scene_.selectedHole == i;
    if (!selected && (multiple_.empty() || !multiple_.contains(hole))) return;
    const double radius =
        10 + wholeOffset(hole.holeDiameter / 900 * scene_.sliders.holeScale * view_.currentScale);
    Canvas& canvas = glyphs_.canvas();
    const std::string where = hole.holeID.str() + " in: " + hole.entityName.str();
    if (selected) {
      if (scene_.tieSourcePending) {
        glyphs_.drawHiHole(collar.x, collar.y, radius, colours::kFirstSelectedFill,
                           colours::kFirstSelectedOutline);
        canvas.fillText(kCaptionX, kCaptionY, "1st Selected Hole: " + where, kCaptionPixelSize,
                        colours::kFirstSelectedOutline);
        return;
      }
      glyphs_.drawHiHole(collar.x, collar.y, radius, colours::kSelectedFill,
                         colours::kSelectedOutline);
      switch (scene_.selectionCaption) {
        case SelectionCaption::Editing:
          canvas.fillText(kCaptionX, kCaptionY, "Editing Selected Hole: " + where,
                          kCaptionPixelSize, colours::kSelectedOutline);
          break;
        case SelectionCaption::SecondHole:
          canvas.fillText(kCaptionX, kCaptionY, "2nd Selected Hole: " + where, kCaptionPixelSize,
                          colours::kSelectedOutline);
          break;
        case SelectionCaption::None:
          break;
      }
      return;
    }
    glyphs_.drawHiHole(collar.x, collar.y, radius, colours::kSelectedFill,
                       colours::kSelectedOutline);
    if (!multipleCaptionDrawn_) {
      // One caption for the whole selection: drawn once per selected hole at the same
      // place it would only grow more opaque with the number of holes.
      canvas.fillText(
          kCaptionX, kCaptionY,
          "Editing Selected Holes: " + std::to_string(scene_.selectedMultipleHoles.size()),
          kCaptionPixelSize, colours::kSelectedFill);
      multipleCaptionDrawn_ = true;
    }
  }

  GlyphPainter glyphs_;
  const Scene& scene_;
  const ViewState& view_;
  const DisplayOptions& display_;
  const ThemeColours& theme_;
  const DrawOptions& options_;
  const int labelSize_;
  const double tieHalfWidth_;
  HoleNameSet multiple_;
  HoleNameSet highlighted_;
  TieSources ownSources_;
  const TieSources* sources_ = nullptr;  // while ties or their delays are shown
  std::vector<std::size_t> visible_;
  bool multipleCaptionPlanned_ = false;
  bool rightNumbers_ = false;
  bool leftNumbers_ = false;
  bool anyLabel_ = false;
  double diameterToPixels_ = 0;  // collar radius per millimetre of diameter
  double fixedGlyphReach_ = 0;   // the reach of crosses, squares and toe circles
  double halfWidth_ = 0;
  double halfHeight_ = 0;
  double rightNumberText_ = 0;  // the reach of left-aligned number labels
  double leftText_ = 0;         // the reach of right-aligned (number) labels
  double verticalText_ = 0;     // the most a label reaches above or below its hole
  bool topRow_ = false;         // rows of the labels shown: above, beside and below the collar
  bool middleRow_ = false;
  bool bottomRow_ = false;
  bool multipleCaptionDrawn_ = false;
  std::optional<std::string> tieColourText_;
  Colour tieColour_;
};

void drawDirectionArrows(GlyphPainter& glyphs, const Scene& scene, const ThemeColours& theme) {
  const ViewState& view = scene.view;
  const double halfWidth = scene.sliders.firstMovementSize / 4 * view.currentScale;
  for (const DirectionArrow& arrow : scene.directionArrows) {
    const SurfacePoint start = worldToSurface(view, arrow.startX, arrow.startY);
    const SurfacePoint end = worldToSurface(view, arrow.endX, arrow.endY);
    if (!isFinite(start) || !isFinite(end)) continue;
    if (!segmentMayShow(view, start, end, std::fabs(halfWidth) + 2)) continue;
    glyphs.drawDirectionArrow(start, end, halfWidth, colourOr(arrow.colour, colours::kGoldenrod),
                              theme.strokeColour);
  }
}

void drawContours(Canvas& canvas, const Scene& scene) {
  const ViewState& view = scene.view;
  Path path;
  for (const std::vector<ContourSegment>& level : scene.contourLinesArray) {
    for (const ContourSegment& segment : level) {
      const SurfacePoint a = worldToSurface(view, segment.start.x, segment.start.y);
      const SurfacePoint b = worldToSurface(view, segment.end.x, segment.end.y);
      if (!isFinite(a) || !isFinite(b) || !segmentMayShow(view, a, b, 3)) continue;
      path.clear();
      path.moveTo(a.x, a.y).lineTo(b.x, b.y);
      canvas.strokePath(path, colours::kMagenta, 3);
    }
  }
}

// The legends of the maps shown, over everything, in the corner of the part of the
// plan that shows under which the fewest drawn holes lie.
void drawMapLegends(Canvas& canvas, const Scene& scene, const ThemeColours& theme,
                    std::span<const std::size_t> drawn) {
  const MapLegends legends(canvas, scene.display[display8A], scene.display[display8B],
                           shownArea(scene.view));
  if (legends.empty()) return;
  std::vector<SurfacePoint> collars;
  collars.reserve(drawn.size());
  for (const std::size_t i : drawn) {
    const BlastHole& hole = scene.points[i];
    collars.push_back(worldToSurface(scene.view, hole.startXLocation, hole.startYLocation));
  }
  legends.draw(canvas, legends.places()[leastCoveredPlace(legends.places(), collars)], theme);
}

// What the layers under the holes depend on, as bytes: the theme, the view, the maps
// shown and which maps they are, whether their legends are drawn, and the drawings
// with their picked vertex.
std::string underLayerKey(const Scene& scene, bool legends) {
  std::string bytes;
  const auto append = [&bytes](const auto& value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof raw);
  };
  const ViewState& view = scene.view;
  for (const double value : {view.centroidX, view.centroidY, view.currentScale,
                             view.currentFontSize, view.surfaceWidth, view.surfaceHeight}) {
    append(value);
  }
  append(reinterpret_cast<std::uintptr_t>(scene.surfaceMaps));
  append(scene.surfaceMaps->version);
  for (const bool flag :
       {scene.dark, scene.display[display8A], scene.display[display8B], legends}) {
    append(flag);
  }
  append(reinterpret_cast<std::uintptr_t>(scene.drawings));
  if (scene.drawings != nullptr) append(scene.drawings->revision());
  const PlanPoint picked =
      scene.pickedDrawingVertex.value_or(PlanPoint{std::numeric_limits<double>::quiet_NaN(), 0});
  append(picked.x);
  append(picked.y);
  return bytes;
}

}  // namespace

void drawTimingHighlights(Canvas& canvas, std::span<const BlastHole> points,
                          std::span<const std::size_t> holes, const ViewState& view,
                          double holeScale, bool isPlaying) {
  GlyphPainter glyphs(canvas);
  const double pixelsPerMillimetre = holeScale * view.currentScale;
  for (const std::size_t i : holes) {
    const BlastHole& hole = points[i];
    const SurfacePoint collar = worldToSurface(view, hole.startXLocation, hole.startYLocation);
    if (!isFinite(collar)) continue;
    // Rings off the surface leave no mark: the widest ring, its outline and a pixel.
    const double reach =
        10 + std::fabs(wholeOffset(hole.holeDiameter / 400 * pixelsPerMillimetre)) + 2.5 + 1;
    if (collar.x + reach < 0 || collar.x - reach > view.surfaceWidth || collar.y + reach < 0 ||
        collar.y - reach > view.surfaceHeight) {
      continue;
    }
    drawTimingHighlight(glyphs, collar, hole.holeDiameter, pixelsPerMillimetre, isPlaying);
  }
}

std::string holesDisplayedText(std::size_t count) {
  return "Holes Displayed: " + std::to_string(count);
}

DrawResult drawData(Canvas& canvas, const Scene& scene, const DrawOptions& options) {
  const auto stopped = [&options] { return !goesOn(options.checkpoint); };
  if (stopped()) return cancelledPass();
  const ThemeColours theme = themeColours(scene.dark);
  const ViewState& view = scene.view;
  // The layers under the holes; false when the checkpoint stopped a map.
  const auto underTheHoles = [&](Canvas& layer) {
    layer.clear(theme.background);
    if (scene.drawings != nullptr) {
      drawDrawings(layer, *scene.drawings, scene.pickedDrawingVertex, view, theme.strokeColour,
                   systemRandomUnit());
    }
    if (scene.display[display8A]) {
      if (scene.surfaceMaps && !drawDelauanySlopeMap(layer, *scene.surfaceMaps, view,
                                                     theme.strokeColour, options.checkpoint)) {
        return false;
      }
    }
    if (scene.display[display8B]) {
      if (scene.surfaceMaps && !drawDelauanyBurdenRelief(layer, *scene.surfaceMaps, view,
                                                         theme.strokeColour, options.checkpoint)) {
        return false;
      }
    }
    return true;
  };
  // A map of many triangles is worth keeping as a picture while nothing under the
  // holes changes (playback ticks, picks, label options).
  const bool whole = scene.surfaceMaps && scene.surfaceMaps->version != 0 &&
                             (scene.display[display8A] || scene.display[display8B])
                         ? canvas.drawLayer(underLayerKey(scene, options.edgeTexts), underTheHoles)
                         : underTheHoles(canvas);
  if (!whole || stopped()) return cancelledPass();
  GlyphPainter glyphs(canvas);
  if (scene.display[display8C]) drawDirectionArrows(glyphs, scene, theme);
  if (stopped()) return cancelledPass();
  if (scene.display[display8]) drawContours(canvas, scene);
  if (stopped()) return cancelledPass();
  HolePass holes(canvas, scene, theme, options);
  const DrawResult result = holes.run();
  if (!result.cancelled) {
    drawMonitorMarks(canvas, scene.monitors, view, theme);
    if (options.edgeTexts) drawMapLegends(canvas, scene, theme, holes.drawn());
  }
  return result;
}

void drawSelectionMarks(Canvas& canvas, const Scene& scene) {
  HolePass(canvas, scene, themeColours(scene.dark), {}).drawSelectionOnly();
}

}  // namespace pelta
