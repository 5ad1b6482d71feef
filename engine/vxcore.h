// vxcore: the imaging engine's exports.
//
// A C++ header: the exports take the platform's handle types (namespace plat) and
// have C linkage, so their names are the plain export names. 16-bit integers are
// int16_t, reals double, records are passed by pointer and results are int16_t codes
// (0 success, negative failure).
// Exports that take a context handle refuse one that was never started or was already
// quit: they change nothing and answer -1 (or null, or nothing when they answer nothing).
#pragma once

#include <stdint.h>

#include "plat/fonts.h"
#include "plat/record.h"
#include "plat/types.h"
#include "plat/user.h"

#if defined(VXCORE_BUILD)
#define VX_EXPORT __attribute__((visibility("default")))
#else
#define VX_EXPORT
#endif

extern "C" {

// ---- Result codes ----------------------------------------------------------------

static const int16_t VX_OK = 0;
static const int16_t VX_ERR_NOCONTEXT = -1;  // no context in the slot
static const int16_t VX_ERR_NOCURRENTPOINT = -2;
static const int16_t VX_ERR_LIMIT = -3;  // path store, clip store or graphics-state stack full
static const int16_t VX_ERR_PARALLELVERTICAL = -6;
static const int16_t VX_ERR_PARALLEL = -7;
static const int16_t VX_ERR_SINGULAR = -8;  // matrix cannot be inverted
static const int16_t VX_ERR_MEMORY = -9;    // out of memory, or a block could not be freed
static const int16_t VX_ERR_NOSLOT = -10;   // all 256 context slots in use
static const int16_t VX_ERR_RESTORE = -12;  // restore below level 1
static const int16_t VX_ERR_EPSFILE = -14;
static const int16_t VX_ERR_NOFONT = -15;  // the default font has no usable kind
static const int16_t VX_ERR_PASSTHROUGH = -17;  // the printer refused a pass-through packet

// ---- Colour models and fill rules ------------------------------------------------

static const int16_t VX_MODEL_GRAY = 1;  // one component: the gray level
static const int16_t VX_MODEL_RGB = 2;   // red, green, blue
static const int16_t VX_MODEL_CMYK = 3;  // cyan, magenta, yellow, black
static const int16_t VX_RULE_EVENODD = 1;
static const int16_t VX_RULE_WINDING = 2;  // non-zero winding

// ---- Records ---------------------------------------------------------------------

// A 3x3 real matrix, row by row: e[i][j] is m(i+1)(j+1).
typedef struct VxMat3 {
  double e[3][3];
} VxMat3;

// The engine's transformation: the transform M and its scale twin S, which gathers only
// the scale factors that went into M. Points are row vectors: (x, y) maps to
// (x·m11 + y·m21 + m31, x·m12 + y·m22 + m32).
typedef struct Matrix {
  VxMat3 M;
  VxMat3 S;
} Matrix;

// ---- Utilities -------------------------------------------------------------------

// v := the engine's version number.
VX_EXPORT void VX_VERSION(double* v);
// r := sin and cos of a degrees, magnitudes below 0.0000001 made 0.
VX_EXPORT void VX_SIN(double a, double* r);
VX_EXPORT void VX_COS(double a, double* r);
// r := tan of a radians (not degrees).
VX_EXPORT void VX_TAN(double a, double* r);
// r := the direction of the vector (den, num) in degrees, 0 <= r < 360.
VX_EXPORT void VX_ATAN(double num, double den, double* r);
// t := the whole milliseconds since the context started.
VX_EXPORT void VX_USERTIME(int16_t ctx, double* t);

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
typedef int16_t (*LoadColorProc)(plat::HWND dialog, ColorStruct* color, intptr_t loadColorData);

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

// ---- Current colour --------------------------------------------------------------
// scale = 1: the caller's components are on 0..255; any other value: on 0..1.

// result := a function of the black k (under-colour removal, black generation).
typedef void (*VxColorCurveProc)(int16_t ctx, double k, double* result, void* data);

VX_EXPORT void VX_SETGRAY(int16_t ctx, double g, int16_t scale);
VX_EXPORT void VX_SETRGBCOLOR(int16_t ctx, double r, double g, double b, int16_t scale);
VX_EXPORT void VX_SETCMYKCOLOR(int16_t ctx, double c, double m, double y, double k, int16_t scale);
// model 1 gray (c1), 2 RGB (c1..c3), 3 CMYK (c1..c4); another model changes nothing.
VX_EXPORT void VX_SETCOLOR(int16_t ctx, double c1, double c2, double c3, double c4, int16_t model, int16_t scale);
VX_EXPORT void VX_CURRENTGRAY(int16_t ctx, double* g, int16_t scale);
VX_EXPORT void VX_CURRENTRGBCOLOR(int16_t ctx, double* r, double* g, double* b, int16_t scale);
VX_EXPORT void VX_CURRENTCMYKCOLOR(int16_t ctx, double* c, double* m, double* y, double* k, int16_t scale);
VX_EXPORT void VX_SETUNDERCOLORREMOVAL(int16_t ctx, VxColorCurveProc proc, void* data);
VX_EXPORT VxColorCurveProc VX_CURRENTUNDERCOLORREMOVAL(int16_t ctx, void** data);
VX_EXPORT void VX_SETBLACKGENERATION(int16_t ctx, VxColorCurveProc proc, void* data);
VX_EXPORT VxColorCurveProc VX_CURRENTBLACKGENERATION(int16_t ctx, void** data);
// Conversions that leave the current colour exactly as it was.
VX_EXPORT void VX_CMYK2RGB(int16_t ctx, double c, double m, double y, double k, int16_t scale, double* r,
                           double* g, double* b);
VX_EXPORT void VX_GRAY2RGB(int16_t ctx, double gray, int16_t scale, double* r, double* g, double* b);
// Paints the colour chooser's hue strip into the window's client area.
VX_EXPORT void VX_PAINTRAINBOW(plat::HWND window, plat::HDC dc);

// ---- Painting and clipping -------------------------------------------------------
// Fill rules: 2 non-zero winding, 1 even-odd. Fill and stroke clear the path unless
// they keep it.

VX_EXPORT void VX_ERASEPAGE(int16_t ctx, plat::HDC dc);
VX_EXPORT void VX_FILL(int16_t ctx, plat::HDC dc);
VX_EXPORT void VX_EOFILL(int16_t ctx, plat::HDC dc);
VX_EXPORT void VX_FILL_KEEPPATH(int16_t ctx, plat::HDC dc, int16_t rule);
// Fills with the current colour and strokes with (c1..c4) in model, on 0..255 when
// range255 = 1, else on 0..1; clearPath = 1 empties the path afterwards.
VX_EXPORT void VX_FILL_STROKE(int16_t ctx, plat::HDC dc, int16_t rule, double c1, double c2, double c3, double c4,
                              int16_t model, int16_t range255, int16_t clearPath);
VX_EXPORT void VX_STROKE(int16_t ctx, plat::HDC dc);
VX_EXPORT void VX_STROKE_KEEPPATH(int16_t ctx, plat::HDC dc);
VX_EXPORT void VX_INITCLIP(int16_t ctx);
// Appends the clip path, or the surface rectangle without one, to the current path.
VX_EXPORT void VX_CLIPPATH(int16_t ctx, plat::HDC dc);
// Add the current path to the clip path with the non-zero or the even-odd rule; a path
// that does not fit the clip store is ignored.
VX_EXPORT void VX_CLIP(int16_t ctx);
VX_EXPORT void VX_EOCLIP(int16_t ctx);

// ---- Path boxes and device polygon lists ----------------------------------------

// Integer device polygons as the device's primitives take them.
enum { kDevicePolygonCounts = 256, kDevicePolygonPoints = 8061 };
typedef struct DevicePolygonPoint {
  int16_t x, y;
} DevicePolygonPoint;
typedef struct DevicePolygonList {
  int16_t counts[kDevicePolygonCounts];
  int16_t polygonCount;
  int16_t pointCount;
  DevicePolygonPoint points[kDevicePolygonPoints];
} DevicePolygonList;

// The user-space and the device-space box of the current path (control points
// included); an empty path leaves the four variables as they were.
VX_EXPORT void VX_PATHBBOX(int16_t ctx, double* llx, double* lly, double* urx, double* ury);
VX_EXPORT void VX_THEBOX(int16_t ctx, double* llx, double* lly, double* urx, double* ury);
// The box (top = greatest y) of the device polygons last painted, optionally grown by
// half the device line width; replaces r or is united with it.
VX_EXPORT void VX_LASTPATHDEVICEBBOX(int16_t ctx, IntRect* r, int16_t addLineWidth, int16_t replace);
// Every point shifted by (dx, dy) and limited to [lo, hi].
VX_EXPORT void VX_TRANSLATEPOLY(DevicePolygonList* poly, int16_t dx, int16_t dy, int16_t lo, int16_t hi);

// ---- EPS output and printers ----------------------------------------------------
// Between VX_OUTPUTEPSFILE and VX_ENDEPSOUTPUT the painting and image calls write EPS
// lines into the file instead of drawing.

// Starts EPS output: header (bounding box, title, date, comment; null texts count as
// empty) and prolog; digits (at most 15, else 2) decimals for coordinates. 0, or -14
// when the file cannot be opened or EPS output is already active.
VX_EXPORT int16_t VX_OUTPUTEPSFILE(int16_t ctx, const char* fileName, int16_t append, int16_t llx, int16_t lly,
                                   int16_t urx, int16_t ury, const char* title, const char* creationDate,
                                   const char* comment, int16_t digits);
// Writes text as one line: 0, or -14 when it cannot be written.
VX_EXPORT int16_t VX_COMMENT(int16_t ctx, const char* text);
// Writes the trailer and ends EPS output: 0, or -14 when any line could not be written,
// the file could not be closed, or no EPS output was active.
VX_EXPORT int16_t VX_ENDEPSOUTPUT(int16_t ctx, int16_t showpage, int16_t endOfTransmission);

// Answers non-zero to go on.
typedef int16_t (*VxAbortProc)(plat::HDC dc, int16_t code);

// 1 a PostScript printer taking EPS through pass-through, 2 a raster device taking
// bitmaps, 3 neither; offset := the printable area's offset (x, y).
VX_EXPORT int16_t VX_GETPRINTERTYPE(plat::HDC dc, int16_t* offset);
// Sends the file to the printer line by line, without "showpage" tokens and character 4:
// VX_OK when all of it went, VX_PASSTHROUGH_STOPPED when the abort procedure answered 0,
// VX_ERR_EPSFILE when the file could not be read, VX_ERR_PASSTHROUGH when the printer
// refused a packet.
static const int16_t VX_PASSTHROUGH_STOPPED = 1;
VX_EXPORT int16_t VX_PASSTHROUGHEPSFILE(int16_t ctx, plat::HDC dc, const char* fileName, VxAbortProc abortProc);
// Switches the driver's EPS printing on or off: 1 when it accepted.
VX_EXPORT int16_t VX_EPSPASSTHROUGHSETUP(int16_t ctx, plat::HDC dc);
VX_EXPORT int16_t VX_EPSPASSTHROUGHSHUTDOWN(int16_t ctx, plat::HDC dc);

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

// ---- Contexts and graphics state ------------------------------------------------

// handle := the first free slot 1..256 (0 on -9 and -10); 0, -9, -10 or -15.
VX_EXPORT int16_t VX_START(int16_t* handle);
// Frees the context: 0 and handle := 0; -1 for an empty slot; -9 when a block could not
// be freed (the handle is kept, and a later call finishes the job).
VX_EXPORT int16_t VX_QUIT(int16_t* handle);
// Line width 1, RGB black, CTM := default matrix, path and clip path emptied.
VX_EXPORT void VX_INITGRAPHICS(int16_t ctx);
// Pushes a copy of the current level: 0, or -3 at level 32 or with a full store.
VX_EXPORT int16_t VX_GSAVE(int16_t ctx);
// Pops one level (to level 1): 0, or -12 at level 1.
VX_EXPORT int16_t VX_GRESTORE(int16_t ctx);
VX_EXPORT int16_t VX_GRESTOREALL(int16_t ctx);
// Sets the whole graphics state up for a window, a device context or a bounds
// rectangle: origin at the bottom-left corner of the surface with y up (unless
// keepDeviceAxes), optionally square device units (correctAspect) and point units.
VX_EXPORT void VX_AUTOSETUP(int16_t ctx, plat::HWND window, plat::HDC dc, int16_t correctAspect,
                            int16_t pointUnits, int16_t keepDeviceAxes, const IntRect* bounds,
                            int16_t scrollX, int16_t scrollY);

// Line width clamped to [0, MaxInt]; flatness clamped to [0.0000001, 100].
VX_EXPORT void VX_SETLINEWIDTH(int16_t ctx, double w);
VX_EXPORT void VX_CURRENTLINEWIDTH(int16_t ctx, double* w);
VX_EXPORT void VX_SETFLAT(int16_t ctx, double f);
VX_EXPORT void VX_CURRENTFLAT(int16_t ctx, double* f);
VX_EXPORT void VX_SETINCREMENT(int16_t ctx, double d);
VX_EXPORT void VX_CURRENTINCREMENT(int16_t ctx, double* d);
VX_EXPORT void VX_SETMININT(int16_t ctx, int16_t v);
VX_EXPORT void VX_SETMAXINT(int16_t ctx, int16_t v);
VX_EXPORT int16_t VX_GETMININT(int16_t ctx);
VX_EXPORT int16_t VX_GETMAXINT(int16_t ctx);
VX_EXPORT void VX_SETGBUFFER(int16_t ctx, int16_t kb);
VX_EXPORT int16_t VX_CURRENTGBUFFER(int16_t ctx);
VX_EXPORT void VX_SETCLIPRECT(int16_t ctx, const IntRect* r);
VX_EXPORT void VX_GETCLIPRECT(int16_t ctx, IntRect* r);
// 32768: the byte budgets of the path store and of the clip store.
VX_EXPORT int32_t VX_GETGSTACKSIZE(int16_t ctx);
VX_EXPORT int32_t VX_GETCSTACKSIZE(int16_t ctx);
// PathEnd and ClipEnd of the current level.
VX_EXPORT int32_t VX_CURRENTGSTACKPTR(int16_t ctx);
VX_EXPORT int32_t VX_CURRENTCSTACKPTR(int16_t ctx);
// The context's own EngineContext record (engine/core/context.h), not a copy.
VX_EXPORT void* VX_GETBACKDOOR(int16_t ctx);

// Allocates and locks a block (retried once after compacting the heap): 0 or -9.
VX_EXPORT int16_t VX_ALLOCGLOBALMEM(plat::HGLOBAL* handle, void** ptr, int16_t flags, int32_t size);
// Unlocks and frees; both variables := 0; 0, or -9 when the free failed.
VX_EXPORT int16_t VX_DEALLOCGLOBALMEM(plat::HGLOBAL* handle, void** ptr);

// ---- Matrices --------------------------------------------------------------------
// The CTM operators put the new matrix on the left (CTM := N × CTM): it acts first, in
// the current user space. Given a matrix pointer they fill it instead and leave the CTM.

VX_EXPORT void VX_MATRIX(Matrix* m);
VX_EXPORT void VX_IDENTMATRIX(Matrix* m);
VX_EXPORT void VX_INITMATRIX(int16_t ctx);
VX_EXPORT void VX_DEFAULTMATRIX(int16_t ctx, Matrix* m);
VX_EXPORT void VX_SETDEFAULTMATRIX(int16_t ctx, const Matrix* m);
VX_EXPORT void VX_CURRENTMATRIX(int16_t ctx, Matrix* m);
VX_EXPORT void VX_SETMATRIX(int16_t ctx, const Matrix* m);
VX_EXPORT void VX_TRANSLATE(int16_t ctx, double tx, double ty, Matrix* m);
VX_EXPORT void VX_SCALE(int16_t ctx, double sx, double sy, Matrix* m);
VX_EXPORT void VX_ROTATE(int16_t ctx, double angle, Matrix* m);
VX_EXPORT void VX_SKEWX(int16_t ctx, double angle, Matrix* m);
VX_EXPORT void VX_SKEWY(int16_t ctx, double angle, Matrix* m);
VX_EXPORT void VX_CONCAT(int16_t ctx, const Matrix* m);
// c := a × b; c may be a or b.
VX_EXPORT void VX_CONCATMATRIX(const Matrix* a, const Matrix* b, Matrix* c);
// (xo, yo) := (x, y) through M of m, or of the CTM when m is null; the inverse forms
// use M itself when it cannot be inverted.
VX_EXPORT void VX_TRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m);
VX_EXPORT void VX_DTRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m);
VX_EXPORT void VX_ITRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m);
VX_EXPORT void VX_IDTRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m);
// b := the inverse of a (a singular twin leaves b's twin as it was): 0, or -8 when M of
// a cannot be inverted (b untouched).
VX_EXPORT int16_t VX_INVERTMATRIX(const Matrix* a, Matrix* b);

// ---- Path construction -----------------------------------------------------------
// Points are user coordinates, stored in device space through the CTM. An element that
// does not fit the path store is dropped and the path stays as it was.

typedef void (*VxPointProc)(int16_t ctx, double x, double y, void* data);
typedef void (*VxCurveProc)(int16_t ctx, double x1, double y1, double x2, double y2, double x3,
                            double y3, void* data);
typedef void (*VxCloseProc)(int16_t ctx, void* data);

VX_EXPORT void VX_NEWPATH(int16_t ctx);
// (x, y) := the current point in user space; nothing is written without one.
VX_EXPORT void VX_CURRENTPOINT(int16_t ctx, double* x, double* y);
VX_EXPORT void VX_MOVETO(int16_t ctx, double x, double y);
// Relative to the current point; on an empty path (dx, dy) is taken as a user point.
VX_EXPORT void VX_RMOVETO(int16_t ctx, double dx, double dy);
VX_EXPORT void VX_LINETO(int16_t ctx, double x, double y);
VX_EXPORT void VX_RLINETO(int16_t ctx, double dx, double dy);
VX_EXPORT void VX_CURVETO(int16_t ctx, double x1, double y1, double x2, double y2, double x3, double y3);
VX_EXPORT void VX_RCURVETO(int16_t ctx, double dx1, double dy1, double dx2, double dy2, double dx3,
                           double dy3);
VX_EXPORT void VX_CLOSEPATH(int16_t ctx);
// Counter-clockwise and clockwise arcs of Bézier segments of at most 90 degrees around
// (x, y); the start is joined to a current point by a lineto. Non-finite angles add nothing.
VX_EXPORT void VX_ARC(int16_t ctx, double x, double y, double r, double angle1, double angle2);
VX_EXPORT void VX_ARCN(int16_t ctx, double x, double y, double r, double angle1, double angle2);
// Rounds the corner current point -> (x1, y1) -> (x2, y2) with radius r; the tangent
// points are written out. 0, -2 (no current point), -3 (store full), -6 or -7 (parallel).
VX_EXPORT int16_t VX_ARCTO(int16_t ctx, double x1, double y1, double x2, double y2, double r,
                           double* xt1, double* yt1, double* xt2, double* yt2);
// Calls the procedures for the elements of the current path, in user space.
VX_EXPORT void VX_PATHFORALL(int16_t ctx, VxPointProc moveProc, VxPointProc lineProc,
                             VxCurveProc curveProc, VxCloseProc closeProc, void* data);

// ---- Flattening and traversal ----------------------------------------------------

typedef void (*VxIntPointProc)(int16_t ctx, int32_t x, int32_t y, void* data);
typedef void (*VxPlotProc)(int16_t ctx, double x0, double y0, double x1, double y1, double x2,
                           double y2, double x3, double y3, int16_t kind, void* data);

// Replaces every curveto of the current path by linetos (unchanged when the result
// would not fit the store).
VX_EXPORT void VX_FLATTENPATH(int16_t ctx);
// Reports (x0, y0) and the points of the flattened curve, as given (no matrix).
VX_EXPORT void VX_FLATTENCURVE(int16_t ctx, double x0, double y0, double x1, double y1, double x2,
                               double y2, double x3, double y3, VxPointProc proc, void* data);
// Reports every point of a 4-connected staircase from (x1, y1) to (x2, y2).
VX_EXPORT void VX_FLATTENLINE(int16_t ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              VxIntPointProc proc, void* data);
// One call per element: the previous point, the element's points (0 where it has
// none) and its kind, in user space.
VX_EXPORT void VX_PLOTPATH(int16_t ctx, VxPlotProc proc, void* data);
// Every integer user-space point along the flattened current path; the path is kept.
VX_EXPORT void VX_PATHTOPOINTS(int16_t ctx, VxIntPointProc proc, void* data);

// ---- Bitmap files and images ----------------------------------------------------
// A DibImage is two movable global blocks, unlocked while the caller holds them: the
// header (core or information header as in the file, then the colour table) and the
// pixel rows, bottom row first, each padded to a multiple of 4 bytes. The caller owns
// the blocks and the objects these exports return.

static const int16_t VX_ERR_BMPARGUMENT = -1;  // missing argument, or a block that cannot be locked
static const int16_t VX_ERR_BMPEMPTY = -13;    // empty bitmap, or the platform could not deliver its pixels
static const int16_t VX_ERR_BMPFILE = -14;     // the file cannot be opened, read, positioned or written
static const int16_t VX_ERR_BMPINVALID = -16;  // not a valid bitmap file or header

typedef struct DibImage {
  plat::HGLOBAL header;
  plat::HGLOBAL bits;
} DibImage;

// Handles are returned as the platform's typed 16-bit handles, which C callers see as
// a 16-bit integer.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

// Reads a bitmap file; on failure both handles are 0 and nothing stays allocated.
VX_EXPORT int16_t VX_READDIBFILE(const char* path, plat::HGLOBAL* header, plat::HGLOBAL* bits);
// A bitmap compatible with the screen, 0 on any failure.
VX_EXPORT plat::HBITMAP VX_READBITMAPFILE(const char* path);
// Writes the DibImage through a temporary file renamed into place, so that a failed
// write leaves an existing file as it was.
VX_EXPORT int16_t VX_WRITEDIBFILE(const char* path, plat::HGLOBAL header, plat::HGLOBAL bits);
// Writes the device bitmap as a 1-, 4-, 8- or 24-bit file of its depth.
VX_EXPORT int16_t VX_WRITEBITMAPFILE(plat::HDC dc, const char* path, plat::HBITMAP bitmap);
// A logical palette of the header block's colour table; 0 without one.
VX_EXPORT plat::HPALETTE VX_CREATEDIBPALETTE(plat::HGLOBAL header);
// The index of the whitest colour entry of a locked header block, -1 when there is none.
VX_EXPORT int32_t VX_GETDIBWHITESTINDEX(const void* header);
// Replaces a core-header block by an information-header block: 0, or -1.
VX_EXPORT int16_t VX_OS2TOWINHEADER(plat::HGLOBAL* header);

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Paint a device bitmap into the unit square of user space (top row at y = 1), or
// write it as image data while EPS output is active; both release the bitmap.
// mode (EPS only): 1 one bit, 2 grey, 3 colour. The mask paints the current colour
// where its bits are 1 (polarity 1) or 0 (polarity 0).
VX_EXPORT void VX_IMAGEWINBMP(int16_t ctx, plat::HDC dc, plat::HBITMAP bitmap, int16_t mode, plat::HPALETTE palette);
VX_EXPORT void VX_IMAGEMASKWINBMP(int16_t ctx, plat::HDC dc, plat::HBITMAP bitmap, int16_t polarity);

// ---- Fonts and text --------------------------------------------------------------
// Glyph space has 1000 units per em; FontMatrix maps it to user space and is the
// 1-unit font, scale(0.001, 0.001), after a selection (times the aspect correction of
// the measuring device for TrueType fonts). Texts are Windows-1252 characters with a
// 16-bit length; a negative length counts as 0. Names are compared exactly.

// index <= 0: the number of fonts; above it: -1. Otherwise the full name of font index
// (from 1) and a NUL when they fit into bufferSize bytes; its length in both cases.
VX_EXPORT int16_t VX_FONTDIRECTORY(int32_t index, char* buffer, int16_t bufferSize);
// bufferSize -1: the length of the current font's name; too small: 0, nothing copied;
// else the name and a NUL, and its length.
VX_EXPORT int16_t VX_CURRENTFONT(int16_t ctx, char* buffer, int16_t bufferSize);
// Selects the font of that full name (the default font for an unknown one), filled,
// at size 1; the current font only has its matrix reset. Names of 254 characters or
// more change nothing.
VX_EXPORT void VX_FINDFONTSETFONT(int16_t ctx, const char* name, int16_t nameLength);
// FontMatrix := scale(s, s) × FontMatrix.
VX_EXPORT void VX_SCALEFONT(int16_t ctx, double s);
// FontMatrix := FontMatrix × (*m, or [a b c d tx ty] whose scale twin holds the
// lengths of its axes).
VX_EXPORT void VX_MAKEFONT(int16_t ctx, double a, double b, double c, double d, double tx, double ty,
                           const Matrix* m);
VX_EXPORT void VX_CURRENTFONTMATRIX(int16_t ctx, Matrix* m);
VX_EXPORT void VX_SETFONTMATRIX(int16_t ctx, const Matrix* m);
// Paint type 1 fills the characters, any other strokes them FontStrokeWidth glyph
// units wide (clamped to [0, MaxInt]; kept when the type is 1, and reported as 0).
VX_EXPORT void VX_GETFONTPAINTTYPE(int16_t ctx, int16_t* paintType, double* strokeWidth);
VX_EXPORT void VX_SETFONTPAINTTYPE(int16_t ctx, int16_t paintType, double strokeWidth);
// Selects fontName at the size that makes the text width wide; size := that size (1
// for a text of no width, which stays at size 1).
VX_EXPORT void VX_SCALEFONTTOFIT(int16_t ctx, const char* text, int16_t textLength, const char* fontName,
                                 int16_t fontNameLength, double width, double* size);
// Scales the current font (keeping any slant) so that the text is width wide; a text
// of no width changes nothing.
VX_EXPORT void VX_RESCALEFONTTOFIT(int16_t ctx, const char* text, int16_t length, double width);

// Called between two characters by VX_KSHOW; typically moves the current point.
typedef void (*VxKshowProc)(int16_t ctx, int16_t previous, int16_t next, intptr_t data);

// Appends the characters' outlines at the current point to the path and moves the
// current point past them; flag is ignored. Nothing without a current point.
VX_EXPORT void VX_CHARPATH(int16_t ctx, const char* text, int16_t length, int16_t flag);
// Paints the characters from the current point, one filled (or stroked) path each, in
// the current colour, on dc or into the EPS output; only the current point changes,
// to the end of the text. Nothing without a current point, or when the graphics state
// cannot be saved (level 32, a full store).
VX_EXPORT void VX_SHOW(int16_t ctx, plat::HDC dc, const char* text, int16_t length);
// (ax, ay) more between characters.
VX_EXPORT void VX_ASHOW(int16_t ctx, plat::HDC dc, double ax, double ay, const char* text, int16_t length);
// (cx, cy) more at every occurrence of the character ch (low byte), itself included.
VX_EXPORT void VX_WIDTHSHOW(int16_t ctx, plat::HDC dc, double cx, double cy, int16_t ch, const char* text,
                            int16_t length);
VX_EXPORT void VX_AWIDTHSHOW(int16_t ctx, plat::HDC dc, double cx, double cy, int16_t ch, double ax, double ay,
                             const char* text, int16_t length);
// Shows one character at a time and calls proc(ctx, previous, next, data) between two.
VX_EXPORT void VX_KSHOW(int16_t ctx, plat::HDC dc, const char* text, int16_t length, VxKshowProc proc,
                        intptr_t data);
// width := the text's width from the measuring device's extent (and height := its cell
// height), through the font matrix; unchanged without an outline font.
VX_EXPORT void VX_FASTSTRINGWIDTH(int16_t ctx, const char* text, int16_t length, double* width);
VX_EXPORT void VX_FASTSTRINGWIDTHHEIGHT(int16_t ctx, const char* text, int16_t length, double* width,
                                        double* height);
// width := the sum of the characters' advances; height := the height of the union of
// their flattened outlines' boxes. Both unchanged when the state cannot be saved.
VX_EXPORT void VX_STRINGWIDTH(int16_t ctx, const char* text, int16_t length, double* width, double* height);
// The outline callbacks handed to ATM; data is the engine's own record. Each answers 1.
VX_EXPORT int16_t VX_ATMMOVETOFN(const plat::POINTFX* point, void* data);
VX_EXPORT int16_t VX_ATMLINETOFN(const plat::POINTFX* point, void* data);
VX_EXPORT int16_t VX_ATMCURVETOFN(const plat::POINTFX* point1, const plat::POINTFX* point2,
                                  const plat::POINTFX* point3, void* data);
VX_EXPORT int16_t VX_ATMCLOSEPATHFN(void* data);

// ---- Colour and font choosers ----------------------------------------------------
// Modal dialogs of the engine. Their window classes are registered while the library is
// loaded; the window procedures are exported for those classes.

// Runs the colour chooser on a copy of *color: 1 and *color updated when the user chose
// OK; 0 and *color untouched on Cancel, on closing and when the dialog cannot open.
// loadColor (or null) fills a copy of the colour on "Load Color...".
VX_EXPORT int16_t VX_SELECTCOLORDLG(plat::HWND owner, ColorStruct* color, LoadColorProc loadColor,
                                    intptr_t loadColorData);
// Applies one scroll message (code, thumb) to *component of the record: the bar, the
// value text textId and the sample sampleId of dialog follow it.
VX_EXPORT void VX_DOCOLORCONTROL(ColorStructEx* record, plat::HWND dialog, int16_t code, plat::HWND bar,
                                 int16_t thumb, int16_t textId, int16_t sampleId, double* component);
// Sets bar's range and position and the value text for a component v on range's scale.
VX_EXPORT void VX_INITCOLORSCROLLER(plat::HWND dialog, int16_t barId, int16_t textId, double v, int16_t range,
                                    int16_t redraw);
// Repaints the sample control at once without erasing it; the last three arguments are
// not used.
VX_EXPORT void VX_PAINTCOLORSTRUCTDIALOGSAMPLE(plat::HWND dialog, int16_t sampleId, int16_t unused1,
                                               int16_t unused2, int16_t unused3);
// The same for sample 100 of a colour chooser: 1.
VX_EXPORT int16_t VX_PAINTSAMPLEBOXINDIALOG(plat::HWND dialog, int16_t unused1, int16_t unused2);

// The font chooser's record: how the engine's text operators paint a font.
typedef struct FontChoice {
  int16_t PaintType;  // 1 fill the characters, 2 stroke their outlines
  ColorStruct TextColor;
  double MatrixA, MatrixB, MatrixC, MatrixD, MatrixTx, MatrixTy;  // multiplied onto the font matrix
  double SpacingX, SpacingY;                                      // the extra spacing of VX_ASHOW
  double OutlineWidth;  // for paint type 2; the stroke width is a thousandth of it
  char ChosenFontName[256];  // a FullName of the font list, NUL-terminated
} FontChoice;

// Runs the font chooser on a copy of *choice, with a sample painted through ctx: 1 and
// *choice updated when the user chose Ok; 0 and *choice untouched on Cancel, on
// closing, without a font list, for a context that is not started or whose graphics
// state cannot be saved, and when the dialog cannot open. ctx's graphics state is the
// same afterwards. loadColor and its data go to the colour chooser of "Change Color".
VX_EXPORT int16_t VX_SELECTFONTDLG(plat::HWND owner, int16_t ctx, FontChoice* choice, LoadColorProc loadColor,
                                   intptr_t loadColorData);

// Window procedures of "VxDialogClass", "VxRainbowBtnClass", "VxColorBtnClass",
// "VxColorSampleClass" and "VxFontSampleClass".
VX_EXPORT plat::LRESULT VX_DIALOGPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam,
                                      plat::LPARAM lParam);
VX_EXPORT plat::LRESULT VX_RAINBOWBTNPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam,
                                          plat::LPARAM lParam);
VX_EXPORT plat::LRESULT VX_COLORBTNPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam,
                                        plat::LPARAM lParam);
VX_EXPORT plat::LRESULT VX_COLORSAMPLEPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam,
                                           plat::LPARAM lParam);
VX_EXPORT plat::LRESULT VX_FONTSAMPLEPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam,
                                          plat::LPARAM lParam);

// ---- Path measurement and text on a path -----------------------------------------
// Lengths, points and angles are in user space; angles in degrees counterclockwise
// from the x axis, 0 <= angle < 360. The current path is flattened as for painting.

// Called by VX_TANGENTATPTINPATH at each target distance, one graphics-state level
// above the caller with an empty path. *distance and *goOn are the walk's own: raise
// *distance to move the walk on, set *goOn to 0 to stop it. (x, y) is the point on the
// path, in the caller's user space.
typedef void (*PathWalkProc)(int16_t ctx, double* distance, int16_t* goOn, double angle, double x, double y,
                             intptr_t data);
// Called by VX_CIRCLETEXT for each character (0..255), at its position from 1, with
// its width; the current point is where the character is to start.
typedef void (*CircleCharProc)(int16_t ctx, int16_t ch, int16_t position, double width, intptr_t data);

// length := the length of the current path, closes included (0 without a current point).
VX_EXPORT void VX_PATHDISTANCE(int16_t ctx, double* length);
// Walks the current path from distance on and calls proc at each target distance
// with the path's direction there; transform != 0 first moves the origin to the point
// and turns the x axis along the path. A target at the very end of the path is not
// served; a walk ends when a client has not moved the target on by 0.0000001 or more
// in 1000 calls in a row. The caller's path, CTM and level are kept.
VX_EXPORT void VX_TANGENTATPTINPATH(int16_t ctx, double distance, int16_t transform, PathWalkProc proc,
                                    intptr_t data);
// Places the characters round the circle of radius about the user-space origin,
// centred on angle: outside reading clockwise (below = 0) or inside reading
// counterclockwise, spaced as if size/4 further out or size/3 further in. For each
// character proc is called with the character's baseline along the circle. A
// negative length counts as 0; a radius or spacing radius of 0 places nothing.
VX_EXPORT void VX_CIRCLETEXT(int16_t ctx, double radius, double angle, double size, const char* text,
                             int16_t length, int16_t below, CircleCharProc proc, intptr_t data);

}  // extern "C"

// ---- Stored forms of engine records ------------------------------------------------

namespace vx {

constexpr size_t kColorStructBytes = 28;

VX_EXPORT void WriteColorStruct(plat::RecordWriter& out, const ColorStruct& color);
VX_EXPORT ColorStruct ReadColorStruct(plat::RecordReader& in);

}  // namespace vx
