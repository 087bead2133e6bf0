#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/drawing_store.h"

namespace pelta {

// Drawing files (".pdw", and the same text as ".txt") hold one vertex per line:
//
//   name,point,pointID,X,Y,Z,colour
//   name,line,pointID,X,Y,Z,lineWidth,colour
//   name,poly,pointID,X,Y,Z,lineWidth,colour
//   name,circle,pointID,X,Y,Z,radius,lineWidth,colour
//   name,text,pointID,X,Y,Z,text,colour
//
// Lines of one entity follow each other in vertex order. Fields beyond a kind's last
// are ignored. The text fields (name, pointID, text, colour) cannot hold a comma or a
// line break as they stand, so this program writes those characters as the character
// references "&#44;", "&#10;" and "&#13;" (and the two characters "&#" of a text as
// "&#38;#"); its reader turns them back. Texts without them are written as they are.

// Adds the vertices of a drawing text to the stores; nothing they hold is replaced or
// removed, and a line naming an existing entity extends it. Lines are skipped without
// a message when their kind tag is not one of the five (in lower case), when they
// have fewer fields than their kind needs, or when their X or Y is not a number: such
// a vertex could be neither drawn nor picked. Every byte order mark (U+FEFF) is
// dropped first, so two files joined read as the two files read one after the other.
// Returns the number of vertices added.
std::size_t readDrawingText(std::string_view text, DrawingStores& stores);

// The drawing text of every vertex of the stores, points, polygons, lines, circles
// and texts in that order, each store's entities in the order they were added; every
// line ends with a line feed. Entities without vertices write nothing.
std::string drawingStoreText(const DrawingStores& stores);

// The suggested names of the two files the drawing export writes.
std::string pdwFileName(std::chrono::system_clock::time_point when);
std::string txtFileName(std::chrono::system_clock::time_point when);

// A text field as a drawing file carries it, and back.
void appendDrawingTextField(std::string& out, std::string_view text);
std::string readDrawingTextField(std::string_view field);

}  // namespace pelta
