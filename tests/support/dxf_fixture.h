#pragma once

#include <string>
#include <string_view>

namespace pelta::testing {

// A DXF from one group per line, "code value": the file puts each on two lines.
inline std::string dxfGroups(std::string_view groups) {
  std::string dxf;
  std::size_t at = 0;
  while (at < groups.size()) {
    std::size_t end = groups.find('\n', at);
    if (end == std::string_view::npos) end = groups.size();
    std::string_view line = groups.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    dxf += line.substr(0, space);
    dxf += '\n';
    if (space != std::string_view::npos) dxf += line.substr(space + 1);
    dxf += '\n';
  }
  return dxf;
}

// A DXF of one entity of each kind the drawings take, and a few they do not, written
// by hand: feet in its header, a layer "Crest" coloured green (ACI 3), a block
// "Marker" of a unit circle and a ByBlock line, inserted twice as large and turned a
// quarter, a filled SOLID and a 3DFACE, and a line in paper space.
inline std::string everyKindDXF() {
  return dxfGroups(R"(
    0 SECTION
    2 HEADER
    9 $INSUNITS
    70 2
    0 ENDSEC
    0 SECTION
    2 TABLES
    0 TABLE
    2 LAYER
    0 LAYER
    2 Crest
    70 0
    62 3
    6 CONTINUOUS
    0 ENDTAB
    0 ENDSEC
    0 SECTION
    2 BLOCKS
    0 BLOCK
    8 0
    2 Marker
    70 0
    10 0
    20 0
    30 0
    0 CIRCLE
    8 0
    10 0
    20 0
    30 0
    40 1
    0 LINE
    8 0
    62 0
    10 0
    20 0
    30 0
    11 1
    21 0
    31 0
    0 ENDBLK
    0 ENDSEC
    0 SECTION
    2 ENTITIES
    0 POINT
    8 Survey
    62 1
    10 1
    20 2
    30 3
    0 POINT
    8 Survey
    420 1193046
    10 4
    20 5
    30 6
    0 LINE
    8 Crest
    10 0
    20 0
    30 5
    11 10
    21 0
    31 6
    0 LWPOLYLINE
    8 Crest
    90 3
    70 1
    38 100
    10 0
    20 0
    10 10
    20 0
    10 10
    20 10
    0 LWPOLYLINE
    8 Bulge
    90 2
    70 0
    10 0
    20 0
    42 1
    10 10
    20 0
    0 POLYLINE
    8 String
    66 1
    70 8
    10 0
    20 0
    30 0
    0 VERTEX
    8 String
    70 32
    10 0
    20 0
    30 1
    0 VERTEX
    8 String
    70 32
    10 5
    20 5
    30 2
    0 SEQEND
    0 CIRCLE
    8 Zone
    10 50
    20 50
    30 7
    40 5
    0 ARC
    8 Arc
    10 60
    20 60
    30 0
    40 5
    50 0
    51 90
    0 ELLIPSE
    8 Oval
    10 70
    20 70
    30 0
    11 4
    21 0
    31 0
    40 0.5
    41 0
    42 6.283185307179586
    0 SPLINE
    8 Spline
    70 8
    71 3
    72 8
    73 4
    40 0
    40 0
    40 0
    40 0
    40 1
    40 1
    40 1
    40 1
    10 0
    20 0
    30 0
    10 1
    20 2
    30 0
    10 3
    20 1
    30 0
    10 5
    20 5
    30 0
    0 TEXT
    8 Notes
    10 3
    20 4
    30 5
    40 1
    1 Hello
    0 MTEXT
    8 Notes
    10 6
    20 7
    30 8
    40 1
    1 {\fArial|b1;Bold}\PLine2
    0 INSERT
    8 Blocks
    62 5
    2 Marker
    10 100
    20 100
    30 10
    41 2
    42 2
    43 2
    50 90
    0 SOLID
    100 AcDbEntity
    8 Fill
    100 AcDbTrace
    10 0
    20 0
    11 1
    21 0
    12 0
    22 1
    13 0
    23 1
    0 3DFACE
    100 AcDbEntity
    8 Fill
    100 AcDbFace
    10 0
    20 0
    11 1
    21 0
    12 0
    22 1
    13 0
    23 1
    0 LINE
    8 Sheet
    67 1
    10 0
    20 0
    11 1
    21 1
    0 ENDSEC
    0 EOF
  )");
}

}  // namespace pelta::testing
