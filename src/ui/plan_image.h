#pragma once

#include <QByteArray>
#include <QImage>

#include "view/render_pass.h"

namespace pelta {

class CircleStamps;

// The plan view of a scene as an image of the scene's surface size, drawn by the
// render pass through the QPainter canvas. Needs a QGuiApplication (fonts).
QImage drawPlanViewImage(const Scene& scene, CircleStamps* stamps = nullptr,
                         DrawResult* result = nullptr);

// The same image as PNG bytes; empty when the image cannot be made.
QByteArray planViewPng(const Scene& scene);

}  // namespace pelta
