#pragma once

#include <QByteArray>
#include <QImage>

#include "view/render_pass.h"

namespace pelta {

class CircleStamps;
class LayerCache;

// Draws a scene's plan into `image`, made (or kept when it fits) at the scene's surface
// size times `ratio` device pixels per pixel, as the plan view shows it. The image is
// null when the surface is too small or too large for one.
DrawResult drawPlanFrame(QImage& image, const Scene& scene, qreal ratio, CircleStamps* stamps,
                         LayerCache* layers, PassCheckpoint* checkpoint = nullptr);

// The plan view of a scene as an image of the scene's surface size, drawn by the
// render pass through the QPainter canvas. Needs a QGuiApplication (fonts).
QImage drawPlanViewImage(const Scene& scene, CircleStamps* stamps = nullptr,
                         DrawResult* result = nullptr);

// The same image as PNG bytes; empty when the image cannot be made.
QByteArray planViewPng(const Scene& scene);

}  // namespace pelta
