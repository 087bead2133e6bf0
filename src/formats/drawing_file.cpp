/*
 * Reads and writes the comma-separated drawing text. readDrawingText splits each line into at most
 * nine fields, picks the layout by the kind tag in the second field and appends the vertex to the
 * stores under its entity name. drawingStoreText walks the stores in kDrawingWriteOrder and writes
 * each vertex through appendRow. Text fields pass through appendDrawingTextField on the way out
 * and readDrawingTextField on the way in; both use the kEscapes table, which keeps the two
 * inverse.
 */
#include "formats/drawing_file.h"

#include <cmath>

#include "formats/text_lines.h"
#include "model/number_text.h"
#include "model/time_stamp.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

constexpr std::size_t kMostFields = 9;  // a circle's

// Fields each kind needs, by DrawingKind.
constexpr std::size_t kFieldsNeeded[] = {7, 8, 8, 9, 8};

struct Escape {
  char character;
  std::string_view reference;
};
// The two characters "&#" themselves come first: what they start must be ours.
constexpr Escape kEscapes[] = {{'&', "&#38;"}, {',', "&#44;"}, {'\n', "&#10;"}, {'\r', "&#13;"}};

// A lone '&' not followed by '#' cannot be mistaken for a reference, so it alone does not force
// escaping.
bool needsEscape(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',' || c == '\n' || c == '\r') return true;
    if (c == '&' && i + 1 < text.size() && text[i + 1] == '#') return true;
  }
  return false;
}

void appendRow(std::string& out, std::string_view name, const DrawingVertex& v, DrawingKind kind) {
  appendDrawingTextField(out, name);
  out.push_back(',');
  appendDrawingTextField(out, v.entityType);
  out.push_back(',');
  appendDrawingTextField(out, v.pointID);
  // All three coordinates use the same number writer, including a Z that was not a number when
  // read.
  for (const double value : {v.pointXLocation, v.pointYLocation, v.pointZLocation}) {
    out.push_back(',');
    appendNumberText(out, value);
  }
  out.push_back(',');
  // Each kind's extra fields end with their own comma, so the colour always comes last and a point
  // has nothing between Z and colour.
  switch (kind) {
    case DrawingKind::Point:
      break;
    case DrawingKind::Line:
    case DrawingKind::Poly:
      appendNumberText(out, v.lineWidth);
      out.push_back(',');
      break;
    case DrawingKind::Circle:
      appendNumberText(out, v.radius);
      out.push_back(',');
      appendNumberText(out, v.lineWidth);
      out.push_back(',');
      break;
    case DrawingKind::Text:
      appendDrawingTextField(out, v.text);
      out.push_back(',');
      break;
  }
  appendDrawingTextField(out, v.colour);
  out.push_back('\n');
}

// Whether a field holds a character reference to turn back. Fields are short: a
// plain loop beats a library search here.
bool holdsReference(std::string_view field) {
  for (std::size_t i = 0; i + 1 < field.size(); ++i) {
    if (field[i] == '&' && field[i + 1] == '#') return true;
  }
  return false;
}

// A text field read into a vertex, without a copy when it holds no reference.
CompactString compactField(std::string_view field) {
  if (!holdsReference(field)) return CompactString(field);
  return CompactString(readDrawingTextField(field));
}

}  // namespace

void appendDrawingTextField(std::string& out, std::string_view text) {
  if (!needsEscape(text)) {
    out += text;
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // An '&' without '#' after it is copied as is. "&#" becomes "&#38;" followed by a plain '#',
    // so "a&#b" is written "a&#38;#b" and reads back as "a&#b".
    if (c == '&' && (i + 1 == text.size() || text[i + 1] != '#')) {
      out.push_back(c);
      continue;
    }
    bool escaped = false;
    for (const Escape& e : kEscapes) {
      if (c == e.character) {
        out += e.reference;
        escaped = true;
        break;
      }
    }
    if (!escaped) out.push_back(c);
  }
}

std::string readDrawingTextField(std::string_view field) {
  if (!holdsReference(field)) return std::string(field);
  std::string text;
  text.reserve(field.size());
  std::size_t i = 0;
  while (i < field.size()) {
    bool replaced = false;
    if (field[i] == '&') {
      for (const Escape& e : kEscapes) {
        // Only the four exact references are turned back; any other "&#..." text, such as "&#45;",
        // is copied character by character.
        if (field.substr(i).starts_with(e.reference)) {
          text.push_back(e.character);
          i += e.reference.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) text.push_back(field[i++]);
  }
  return text;
}

std::size_t readDrawingText(std::string_view text, DrawingStores& stores) {
  // A byte order mark where files were joined would stay in a name or a text and make
  // "Pit" two entities; it is dropped wherever it stands.
  if (const std::optional<std::string> clean = withoutByteOrderMarks(text)) {
    return readDrawingText(*clean, stores);
  }
  std::size_t added = 0;
  // Reused for each line whose name holds a reference; name points into it, so it must stay
  // unchanged until appendVertex below has run.
  std::string decodedName;
  forEachLineFields<kMostFields>(text, [&](const std::string_view* fields, std::size_t count) {
    // The kind tag sits in the second field, so a line with fewer than two fields is dropped
    // before that field is read.
    if (count < 2) return;
    const std::optional<DrawingKind> kind = drawingKindOf(fields[1]);
    if (!kind || count < kFieldsNeeded[static_cast<std::size_t>(*kind)]) return;
    DrawingVertex v;
    v.pointXLocation = readLeadingDecimal(fields[3]);
    v.pointYLocation = readLeadingDecimal(fields[4]);
    // Only X and Y must parse; Z is stored as read, even when it is not a number.
    if (std::isnan(v.pointXLocation) || std::isnan(v.pointYLocation)) return;
    v.pointZLocation = readLeadingDecimal(fields[5]);
    v.pointID = compactField(fields[2]);
    std::string_view colour;
    switch (*kind) {
      case DrawingKind::Point:
        colour = fields[6];
        break;
      case DrawingKind::Line:
      case DrawingKind::Poly:
        v.lineWidth = readLeadingDecimal(fields[6]);
        colour = fields[7];
        break;
      case DrawingKind::Circle:
        v.radius = readLeadingDecimal(fields[6]);
        v.lineWidth = readLeadingDecimal(fields[7]);
        colour = fields[8];
        break;
      case DrawingKind::Text:
        v.text = compactField(fields[6]);
        colour = fields[7];
        break;
    }
    v.colour = compactField(colour);
    std::string_view name = fields[0];
    if (holdsReference(name)) {
      decodedName = readDrawingTextField(name);
      name = decodedName;
    }
    stores.appendVertex(*kind, name, std::move(v));
    ++added;
  });
  return added;
}

std::string drawingStoreText(const DrawingStores& stores) {
  std::string text;
  for (const DrawingKind storeKind : kDrawingWriteOrder) {
    for (const DrawingEntity& entity : stores.map(storeKind)) {
      // The entity's kind chooses the layout; one of no known kind is not written.
      const std::optional<DrawingKind> kind = drawingKindOf(trimWhiteSpace(entity.entityType));
      if (!kind) continue;
      for (const DrawingVertex& vertex : entity.data) {
        appendRow(text, entity.entityName, vertex, *kind);
      }
    }
  }
  return text;
}

std::string pdwFileName(std::chrono::system_clock::time_point when) {
  // Both names share fileNameStamp, so exports made at the same moment differ only in prefix and
  // ending.
  return "PDW_EXPORT" + fileNameStamp(when) + ".pdw";
}

std::string txtFileName(std::chrono::system_clock::time_point when) {
  return "TXT_EXPORT" + fileNameStamp(when) + ".txt";
}

}  // namespace pelta
