// A stored path as engine path calls.
#pragma once

#include <cstdint>

#include "document/records.h"

namespace editor {

// The segments in order onto the current path; segments of an unknown kind are skipped.
void AppendPathSegments(int16_t ctx, const PathBlock& path);

}  // namespace editor
