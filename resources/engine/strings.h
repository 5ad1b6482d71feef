// The engine module's string table.
#pragma once

#include "plat/kernel.h"

namespace vx::resources {

// Numbers of the EPS prolog's first and last lines.
constexpr plat::UINT kPrologFirst = 64;
constexpr plat::UINT kPrologLast = 151;

void RegisterEngineStrings(plat::HINSTANCE module);

}  // namespace vx::resources
