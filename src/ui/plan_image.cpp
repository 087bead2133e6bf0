/*
 * Renders a scene's plan view offscreen. drawPlanViewImage sizes a premultiplied ARGB image from
 * the view's surface and draws the scene into it through a QPainter-backed canvas. planViewPng
 * encodes that image as PNG bytes held in memory.
 */
#include "ui/plan_image.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

#include "ui/qpainter_canvas.h"

namespace pelta {

QImage drawPlanViewImage(const Scene& scene, CircleStamps* stamps, DrawResult* result) {
  const double width = scene.view.surfaceWidth;
  const double height = scene.view.surfaceHeight;
  // The test is written negated so that NaN sizes are turned away too, since every comparison with
  // NaN is false.
  if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  QPainter painter(&image);
  QPainterCanvas canvas(painter, stamps);
  const DrawResult drawn = drawData(canvas, scene);
  if (result) *result = drawn;
  return image;
}

QByteArray planViewPng(const Scene& scene) {
  const QImage image = drawPlanViewImage(scene);
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace pelta
