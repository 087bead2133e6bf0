/*
 * Renders a scene's plan into a raster image. `drawPlanFrame` sizes or reuses the image and hands
 * a QPainter canvas to the render pass. `drawPlanViewImage` calls it at ratio 1 with no layer
 * cache, and `planViewPng` encodes that image as PNG bytes.
 */
#include "render/plan_image.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>

#include "render/qpainter_canvas.h"

namespace pelta {

DrawResult drawPlanFrame(QImage& image, const Scene& scene, qreal ratio, CircleStamps* stamps,
                         LayerCache* layers, PassCheckpoint* checkpoint) {
  const double width = scene.view.surfaceWidth * ratio;
  const double height = scene.view.surfaceHeight * ratio;
  // The negated test also catches NaN. Outside 1 to 32767 device pixels a side, the image is made
  // null and nothing is drawn.
  if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) {
    image = QImage();
    return {};
  }
  const QSize size(static_cast<int>(width), static_cast<int>(height));
  // A same-sized image is kept to spare an allocation per frame; its old pixels are not cleared
  // here.
  if (image.size() != size || image.devicePixelRatio() != ratio) {
    image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
  }
  if (image.isNull()) return {};
  QPainter painter(&image);
  QPainterCanvas canvas(painter, stamps, layers);
  DrawOptions options;
  options.checkpoint = checkpoint;
  return drawData(canvas, scene, options);
}

QImage drawPlanViewImage(const Scene& scene, CircleStamps* stamps, DrawResult* result) {
  QImage image;
  const DrawResult drawn = drawPlanFrame(image, scene, 1, stamps, nullptr);
  if (!image.isNull() && result) *result = drawn;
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
