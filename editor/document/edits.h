// The edit commands on whole objects: the stacking moves, Delete and Duplicate. Each
// records exactly one undo, and only when it succeeded; a refused or failed command
// changes nothing.
#pragma once

#include <cstdint>

#include "document/document.h"

namespace editor {

// Object i one place up (refused for the last object); it stays current.
bool SwapWithNext(DocumentState& doc, uint32_t i);
// Object i one place down (refused for the first object).
bool SwapWithPrevious(DocumentState& doc, uint32_t i);
bool MoveToTop(DocumentState& doc, uint32_t i);
bool MoveToBottom(DocumentState& doc, uint32_t i);
// The last object becomes current; the selection is reset.
bool DeleteObject(DocumentState& doc, uint32_t i);
// A copy of object i, 18 points right and 18 points down, placed just above it; the
// copy becomes current with its first segment selected.
bool DuplicateObject(DocumentState& doc, uint32_t i);

// Moves every point of the path, and a Square's frame, by (dx, dy).
void TranslatePath(PathBlock& path, double dx, double dy);

}  // namespace editor
