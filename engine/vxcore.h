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

// ---- Rectangles ------------------------------------------------------------------
// In PS orientation y grows upwards (top >= bottom when normalised), in GDI
// orientation downwards (top <= bottom).

typedef struct IntRect {
  int16_t left, top, right, bottom;
} IntRect;

typedef struct RealRect {
  double left, top, right, bottom;
} RealRect;

VX_EXPORT void VX_PS_ZERONEGBBOX(IntRect* r);
VX_EXPORT void VX_PS_BBOXORIG(IntRect* r);
VX_EXPORT void VX_GDI_BBOXORIG(IntRect* r);
VX_EXPORT void VX_PS_RBBOXORIG(RealRect* r);
VX_EXPORT void VX_GDI_RBBOXORIG(RealRect* r);
VX_EXPORT void VX_PS_REVERSEBBOXORIGIN(IntRect* r);
// Widens r outward to multiples of 8; returns 0.
VX_EXPORT int16_t VX_PS_BYTEALIGNBBOX(IntRect* r);
VX_EXPORT void VX_PS_UNIONTRECT(const IntRect* a, const IntRect* b, IntRect* out);
VX_EXPORT void VX_GDI_UNIONTRECT(const IntRect* a, const IntRect* b, IntRect* out);
VX_EXPORT void VX_PS_UNIONRRECT(const RealRect* a, const RealRect* b, RealRect* out);
// The box of both rectangles, whatever their orientation.
VX_EXPORT void VX_GDI_UNIONRRECT(const RealRect* a, const RealRect* b, RealRect* out);
// Intersection of two GDI-oriented rectangles after raising negative fields to 0;
// rectangles that only touch give all zeros.
VX_EXPORT void VX_PS_INTERSECTRECTNONNEG(IntRect* out, const IntRect* a, const IntRect* b);
// 1 when two PS-oriented rectangles overlap or one contains the other, else 0.
VX_EXPORT int16_t VX_PS_ANYTRECTINTERSECT(const IntRect* a, const IntRect* b);

// ---- Colour records --------------------------------------------------------------
// Models: 1 gray (c1), 2 RGB (c1..c3), 3 CMYK (c1..c4). Range: 1 components on
// 0..255, 2 components on 0..1. Stored as four Real6 and two 16-bit words (28 bytes).

typedef struct ColorStruct {
  double c1, c2, c3, c4;
  int16_t model;
  int16_t range;
} ColorStruct;

// Answers non-zero when it has written a colour into the copy it was given.
typedef int16_t (*LoadColorProc)(void* dialog, ColorStruct* color, intptr_t loadColorData);

// The colour chooser's working record; the model conversions set sourceModel to the
// model the record had before.
typedef struct ColorStructEx {
  ColorStruct color;
  LoadColorProc loadColorProc;
  intptr_t loadColorData;
  int16_t sourceModel;
} ColorStructEx;

// out := v × 255 clamped to 0..255; out := v / 255 clamped to 0..1.
VX_EXPORT void VX_PS2GDICOLOR(double v, double* out);
VX_EXPORT void VX_GDI2PSCOLOR(double v, double* out);
VX_EXPORT void VX_PS2GDICOLORSTRUCT(ColorStruct* s);
VX_EXPORT void VX_GDI2PSCOLORSTRUCT(ColorStruct* s);
VX_EXPORT void VX_COLORSTRUCT2CMYK(ColorStructEx* s);
VX_EXPORT void VX_COLORSTRUCT2RGB(ColorStructEx* s);
VX_EXPORT void VX_COLORSTRUCT2GRAY(ColorStructEx* s);
// Moves the common gray part of c, m and y into k, keeping the colour's appearance.
VX_EXPORT void VX_COLORCORRECTCMYK(ColorStruct* s);

// ---- Numbers ---------------------------------------------------------------------

// text := x in fixed-point notation with the low byte of decimals (at most 11) as
// decimals and at most 11 significant digits, trailing zeros dropped, followed by one
// blank: a length byte and up to 255 characters (text holds 256 bytes).
VX_EXPORT void VX_R2S(double x, int16_t decimals, unsigned char* text);
VX_EXPORT void VX_RANGECHECKREAL(double* x, double lo, double hi);
VX_EXPORT double VX_MIN(double a, double b);
VX_EXPORT double VX_MAX(double a, double b);

// ---- Bits, bytes and hexadecimal -------------------------------------------------
// Byte arguments use the low 8 bits of their word; byte results are 0..255.

VX_EXPORT int16_t VX_GETHINIBBLE(int16_t b);
VX_EXPORT int16_t VX_GETLONIBBLE(int16_t b);
VX_EXPORT int16_t VX_SETHINIBBLE(int16_t b, int16_t n);
VX_EXPORT int16_t VX_SETLONIBBLE(int16_t b, int16_t n);
VX_EXPORT int16_t VX_SETHIBYTE(int16_t w, int16_t b);
VX_EXPORT int16_t VX_SETLOBYTE(int16_t w, int16_t b);
VX_EXPORT int32_t VX_SETHIWORD(int32_t l, int16_t w);
VX_EXPORT int32_t VX_SETLOWORD(int32_t l, int16_t w);
VX_EXPORT int16_t VX_SETBIT(int16_t b, int16_t bit, int16_t on);
VX_EXPORT int16_t VX_GETBIT(int16_t b, int16_t bit);
// High byte: the digit of b's high nibble; low byte: the digit of its low nibble.
VX_EXPORT int16_t VX_BYTE2HEX(int16_t b);
VX_EXPORT int16_t VX_HEX2BYTE(int16_t h);
// s (length-prefixed, at least 3 bytes) := the two digits of v's low byte.
VX_EXPORT void VX_BYTE2HEXSTR(unsigned char* s, int16_t v);
// Letters a-z of the length-prefixed string s become A-Z.
VX_EXPORT void VX_UPPERCASE(unsigned char* s);

// ---- Large memory blocks and files -----------------------------------------------

VX_EXPORT void* VX_GETBIGPOINTER(void* block, int16_t segment, int16_t offset);
// count, 0 for a count of 0, -1 for a null block or a negative count or offset.
VX_EXPORT int32_t VX_LHMEMCOPY(const void* src, int32_t srcOffset, void* dst, int32_t dstOffset, int32_t count);
VX_EXPORT int32_t VX_LHFILLCHAR(void* block, int32_t count, int32_t offset, int16_t value);
// The file's length, its position kept; -1 for a bad handle.
VX_EXPORT int32_t VX_LFILESIZE(int16_t file);
// The bytes of the steps of at most 16,384 bytes completed before a short one.
VX_EXPORT int32_t VX_LHREAD(int16_t file, void* block, int32_t count, int32_t offset);
VX_EXPORT int32_t VX_LHWRITE(int16_t file, const void* block, int32_t count, int32_t offset);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// ---- Stored forms of engine records (C++) -----------------------------------------
#include "plat/record.h"

namespace vx {

constexpr size_t kColorStructBytes = 28;

VX_EXPORT void WriteColorStruct(plat::RecordWriter& out, const ColorStruct& color);
VX_EXPORT ColorStruct ReadColorStruct(plat::RecordReader& in);

}  // namespace vx
#endif
