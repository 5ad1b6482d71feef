// Paths written as text for the tests: "M x y", "L x y", "C x1 y1 x2 y2 x3 y3", "Z",
// after an optional "square" (a Square, shown with its frame's flip factors).
#pragma once

#include <string>

#include "document/records.h"

namespace editor::testing {

PathBlock ParsePath(const std::string& text);
// Numbers to six significant digits; only the points each kind uses.
std::string Describe(const PathBlock& path);

}  // namespace editor::testing
