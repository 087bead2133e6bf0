#pragma once

#include "formats/iredes_xml.h"
#include "model/blast_hole.h"

namespace pelta {

// The holes' order by hole ID in the user's locale collation (text order: "10"
// before "2"); holes with equal IDs keep their list order. Each hole's collation key
// is made once, so this stays quick for large lists.
HoleOrder sortHolesByLocaleCollation(const HoleList& points);

}  // namespace pelta
