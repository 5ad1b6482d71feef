/*
 * Reports the engine's version number, 1.03, through the caller's pointer.
 */
#include "vxcore.h"

namespace {
constexpr double kEngineVersion = 1.03;
}

extern "C" void VX_VERSION(double* v) { *v = kEngineVersion; }
