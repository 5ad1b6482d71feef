// The number text of the EPS body.
#pragma once

#include <string>

#include "vxcore.h"

namespace vx {

// x in fixed-point notation with decimals decimals (at most 11) and at most 11
// significant digits, trailing zeros dropped, followed by one blank.
std::string NumberText(double x, int decimals);

}  // namespace vx
