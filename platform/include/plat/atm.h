// The Adobe Type Manager seam. ATM is a font driver that a program finds at run time:
// a loaded module named "ATM" whose file can be loaded again, with a usage count and
// the entry points "ATMFontAvailable" and "ATMGetOutline". The layer ships no ATM; a
// provider (tests install a fake one) is installed as that module.
#pragma once

#include <cstdint>

#include "plat/fonts.h"
#include "plat/types.h"

namespace plat {

// Outline callbacks; each answers 1 to go on. data is the caller's pointer.
using ATMMoveToProc = int16_t (*)(const POINTFX* point, void* data);
using ATMLineToProc = int16_t (*)(const POINTFX* point, void* data);
using ATMCurveToProc = int16_t (*)(const POINTFX* control1, const POINTFX* control2, const POINTFX* end,
                                   void* data);
using ATMClosePathProc = int16_t (*)(void* data);

// Non-zero when ATM serves the font; flag is filled by ATM and means nothing to callers.
using ATMFontAvailableProc = int16_t (*)(const char* name, int16_t weight, BYTE italic, BYTE underline,
                                         BYTE strikeOut, int16_t* flag);
// The outline of ch in the font selected into dc, placed by matrix (six 16.16 numbers
// a b c d tx ty), reported in outline order: move, lines and curves, close per
// contour. 0 on success.
using ATMGetOutlineProc = int16_t (*)(HDC dc, BYTE ch, const int32_t* matrix, ATMMoveToProc moveTo,
                                      ATMLineToProc lineTo, ATMCurveToProc curveTo,
                                      ATMClosePathProc closePath, void* data);

constexpr const char* kAtmModuleName = "ATM";
constexpr const char* kAtmFontAvailableName = "ATMFontAvailable";
constexpr const char* kAtmGetOutlineName = "ATMGetOutline";

struct AtmProvider {
  const char* fileName = nullptr;  // what GetModuleFileName reports; LoadLibrary takes it
  int systemUsage = 1;             // loads held by the rest of the system
  ATMFontAvailableProc fontAvailable = nullptr;  // null: the entry point is missing
  ATMGetOutlineProc getOutline = nullptr;
};

// Makes provider the loaded module "ATM"; null unloads it. The provider stays the
// caller's and must outlive its installation; loads still held are dropped.
void InstallAtmProvider(const AtmProvider* provider);

// ---- Run-time modules ---------------------------------------------------------------

using FARPROC = void (*)();

// The loaded run-time module of that name (case ignored), or null.
HINSTANCE FindLoadedModule(const char* name);
// The module's file name, cut to size - 1; its length, 0 for an unknown module.
int GetModuleFileName(HINSTANCE module, char* out, int size);
// Loads the module of that file once more: its handle, above 32; 2 (file not found)
// when no run-time module has that file.
HINSTANCE LoadLibrary(const char* file);
// Releases one load made with LoadLibrary.
void FreeLibrary(HINSTANCE module);
// Loads of the module, the system's and this program's; 0 for an unknown module.
int GetModuleUsage(HINSTANCE module);
// The named entry point, or null.
FARPROC GetProcAddress(HINSTANCE module, const char* name);

}  // namespace plat
