// Fuzz target: a drawing file read as the program reads one, drawn, written, and read
// back.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/drawing_file.h"
#include "fuzz_check.h"
#include "model/utf8_text.h"
#include "view/drawing_layer.h"
#include "view/recording_canvas.h"

namespace {

using pelta::DrawingEntity;
using pelta::DrawingKind;
using pelta::DrawingStores;
using pelta::DrawingVertex;
using pelta::fuzz::check;

// Every line ends with a line feed and has the fields of its kind.
bool linesHaveTheirFields(std::string_view text) {
  // Commas are counted across a line and reset at each line feed; the second field names the kind,
  // which fixes the expected count: 7 for point, 9 for circle, 8 for any other.
  std::size_t commas = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',') {
      ++commas;
    } else if (text[i] == '\n') {
      const std::string_view line = text.substr(start, i - start);
      const std::size_t second = line.find(',');
      const std::string_view tag = line.substr(second + 1, line.find(',', second + 1) - second - 1);
      const std::size_t fields = tag == "point" ? 7 : tag == "circle" ? 9 : 8;
      if (commas + 1 != fields) return false;
      commas = 0;
      start = i + 1;
    }
  }
  // No comma may follow the last line feed, and the text must be empty or end in one.
  return commas == 0 && (text.empty() || text.back() == '\n');
}

// Counts two NaNs as equal, so NaN fields compare as unchanged.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Compares every stored vertex field, the numbers through sameNumber.
bool sameVertex(const DrawingVertex& a, const DrawingVertex& b) {
  return a.entityName == b.entityName && a.entityType == b.entityType && a.pointID == b.pointID &&
         a.text == b.text && a.colour == b.colour &&
         sameNumber(a.pointXLocation, b.pointXLocation) &&
         sameNumber(a.pointYLocation, b.pointYLocation) &&
         sameNumber(a.pointZLocation, b.pointZLocation) && sameNumber(a.radius, b.radius) &&
         sameNumber(a.lineWidth, b.lineWidth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes go through UTF-8 decoding before they are read.
  const std::string text =
      pelta::decodeUtf8Text(std::string_view(reinterpret_cast<const char*>(data), size));
  DrawingStores stores;
  const std::size_t read = pelta::readDrawingText(text, stores);
  // The returned count must match what the stores hold.
  check(read == stores.vertexCount(), "every vertex read is counted");

  pelta::ViewState view;
  view.surfaceWidth = 200;
  view.surfaceHeight = 100;
  pelta::RecordingCanvas canvas;
  // Drawing what was read onto a recording canvas, with a fixed random unit, checks only that
  // drawing completes.
  pelta::drawDrawings(canvas, stores, std::nullopt, view, {}, [] { return 0.5; });

  const std::string written = pelta::drawingStoreText(stores);
  check(linesHaveTheirFields(written), "each line of the drawing file has its kind's fields");
  DrawingStores back;
  // Reading the written text into a fresh store must give the same vertex count.
  check(pelta::readDrawingText(written, back) == read, "the drawing file reads back every vertex");
  for (const DrawingKind kind : pelta::kDrawingWriteOrder) {
    const auto& before = stores.map(kind).entities();
    const auto& after = back.map(kind);
    // next walks the read-back entities in step, since empty entities leave nothing in the text.
    std::size_t next = 0;
    for (const DrawingEntity& entity : before) {
      if (entity.data.empty()) continue;  // written as nothing
      check(next < after.size(), "every entity with vertices comes back");
      const DrawingEntity& again = after.entities()[next++];
      check(again.entityName == entity.entityName, "the entities come back in their order");
      check(again.data.size() == entity.data.size(), "an entity comes back with its vertices");
      for (std::size_t i = 0; i < entity.data.size(); ++i) {
        // Any vertex the reader kept must have finite x and y.
        check(std::isfinite(entity.data[i].pointXLocation) &&
                  std::isfinite(entity.data[i].pointYLocation),
              "every vertex read has a position");
        check(sameVertex(entity.data[i], again.data[i]), "a vertex comes back as it was");
      }
    }
    check(next == after.size(), "no entity is made up");
  }
  // Writing the read-back stores must reproduce the text byte for byte.
  check(pelta::drawingStoreText(back) == written, "the drawing file is written again");
  pelta::readDrawingText(written, back);
  // Reading into a store that already holds the file appends rather than replaces, doubling the
  // count.
  check(back.vertexCount() == 2 * read, "reading a file again adds its vertices again");
  return 0;
}
