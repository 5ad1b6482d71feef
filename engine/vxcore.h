// vxcore: the imaging engine's exports.
//
// Every export is a C function. 16-bit integers are int16_t, reals double, records
// are passed by pointer and results are int16_t codes (0 success, negative failure).
#pragma once

#include <stdint.h>

#if defined(VXCORE_BUILD)
#define VX_EXPORT __attribute__((visibility("default")))
#else
#define VX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Utilities -------------------------------------------------------------------

// v := the engine's version number.
VX_EXPORT void VX_VERSION(double* v);

#ifdef __cplusplus
}
#endif
