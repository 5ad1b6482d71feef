// The lasso's list in the spare file: which points of which objects lie inside the
// lasso region, and the move of all of them together.
//
// A 16-byte header (the number of point records, the number of object records), then
// per object a 16-byte object record (index, path kind, its number of point records)
// followed by its 16-byte point records (index, path kind, segment, point 1..3). A
// Square has one record with segment and point 0 when any corner is inside: it moves
// whole, with its frame.
#pragma once

#include <cstdint>

#include "document/document.h"

namespace editor {

constexpr size_t kLassoRecordBytes = 16;

// Lists the points of every object but the region inside box (borders included);
// false when the list could not be written.
bool WriteLassoList(DocumentState& doc, uint32_t region, const PointBounds& box);
// Moves every listed point by (dx, dy); false when the list could not be read or an
// object not be written.
bool MoveLassoedPoints(DocumentState& doc, double dx, double dy);

}  // namespace editor
