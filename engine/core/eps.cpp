// EPS output: the header, the prolog, the body lines of the painting calls, and the
// trailer.
#include "core/eps.h"

#include <cstring>
#include <string>

#include "core/color.h"
#include "core/library.h"
#include "core/numbers.h"
#include "core/output.h"
#include "core/path.h"
#include "core/polygons.h"
#include "plat/kernel.h"
#include "plat/textfile.h"
#include "resources/engine/strings.h"

namespace vx {

namespace {

// Turns a context's painting calls into PostScript lines in its EpsFile. Starting an output
// attaches a buffer, opens the file, writes header and prolog, and last points the context's
// Output at the EPS routines. Those read the current graphics state and the path and clip stores,
// and write one short operator line per element or setting. Ending switches back to raster output,
// writes the trailer, closes the file and gives the buffer up. The open file is itself the mark of
// an active output.
constexpr size_t kMaxStartText = 192;
constexpr size_t kMaxComment = 254;
constexpr uint32_t kEpsBufferBytes = 32768;
constexpr int kMaxEpsDigits = 15;
constexpr int kDefaultEpsDigits = 2;

// A null text gives an empty string, which the header takes as a line to leave out. strnlen stops
// at the limit, so a longer text is cut (a 300-character title keeps 192) and never read past it.
std::string Cut(const char* text, size_t limit) {
  if (!text) return {};
  return std::string(text, strnlen(text, limit));
}

std::string ColorNumber(double v) { return NumberText(v, kColorDecimals); }

// The engine version as the header names it: 8 decimals, trailing zeros dropped while
// the character before the last is not the point.
std::string VersionText() {
  double version = 0;
  VX_VERSION(&version);
  char text[32];
  std::snprintf(text, sizeof text, "%.8f", version);
  // "2.50000000" ends as "2.5", and "3.00000000" as "3.0": one digit stays after the point.
  std::string s = text;
  while (s.size() >= 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  return s;
}

void WriteHeader(EngineContext& c, const IntRect& box, const std::string& title, const std::string& date,
                 const std::string& comment) {
  EpsLine(c, "%!PS-Adobe-2.0 EPSF-1.2");
  // The format reads these numbers as the lower left and then the upper right corner, so top
  // stands for the lower y here.
  EpsLine(c, "%%BoundingBox: " + std::to_string(box.left) + " " + std::to_string(box.top) + " " +
                 std::to_string(box.right) + " " + std::to_string(box.bottom));
  EpsLine(c, "%%Creator: Vellix Version " + VersionText());
  if (!title.empty()) EpsLine(c, "%%Title: " + title);
  if (!date.empty()) EpsLine(c, "%%CreationDate: " + date);
  EpsLine(c, "%%EndComments");
  // Written after %%EndComments with a single %, so it is a plain PostScript comment and not a
  // header entry.
  if (!comment.empty()) EpsLine(c, "%" + comment);
}

// The prolog's strings have consecutive ids, the last included, and each becomes one line. A new
// string must keep the range unbroken and fit the line buffer.
void WriteProlog(EngineContext& c) {
  char line[256];
  for (plat::UINT id = resources::kPrologFirst; id <= resources::kPrologLast; ++id) {
    const int length = plat::LoadString(TheLibrary().module, id, line, sizeof line);
    EpsLine(c, std::string_view(line, static_cast<size_t>(length)));
  }
}

// Gives the EPS file the 32 KB buffer when it can be had; the file's own otherwise.
void AttachBuffer(EngineContext& c) {
  if (AllocateLocked(plat::GMEM_MOVEABLE | plat::GMEM_ZEROINIT, kEpsBufferBytes, &c.EpsFileBuffer) == VX_OK) {
    plat::TextSetBuffer(c.EpsFile, static_cast<char*>(c.EpsFileBuffer.data), kEpsBufferBytes);
  } else {
    plat::TextSetBuffer(c.EpsFile, nullptr, 0);
  }
}

// The file lets go of the buffer before the memory is freed; otherwise it would keep a pointer
// into a dead block. A second call finds no block and frees nothing, which the failing path of
// VX_ENDEPSOUTPUT relies on.
void ReleaseBuffer(EngineContext& c) {
  plat::TextSetBuffer(c.EpsFile, nullptr, 0);
  if (c.EpsFileBuffer.data) FreeLocked(&c.EpsFileBuffer);
}

}  // namespace

void AbandonEpsOutput(EngineContext& c) {
  if (plat::IsOpen(c.EpsFile)) {
    // Marked before the close, since it is the close that decides whether the written text is
    // kept.
    c.EpsFile.failed = true;
    plat::TextClose(c.EpsFile);
  }
  ReleaseBuffer(c);
  c.Output = &kRasterOutput;
}

namespace {

// Each coordinate brings its own trailing blank, so an operator name can be appended directly.
std::string PointText(const EngineContext& c, Point p) { return EpsCoordinate(c, p.x) + EpsCoordinate(c, p.y); }

void WriteEpsElement(EngineContext& c, const ElementStore& store, int at) {
  const uint8_t kind = store.bytes[at];
  if (kind == kClipNonZero || kind == kClipEvenOdd) {
    EpsLine(c, kind == kClipNonZero ? "zc" : "ec");
    // PostScript's clip leaves the current path in place; without this the clip outline would run
    // into the next path.
    EpsLine(c, "newpath");
    return;
  }
  const PathElement e = store.read(at);
  switch (e.kind) {
    case kMoveTo: EpsLine(c, PointText(c, e.points[0]) + "mt"); break;
    case kLineTo: EpsLine(c, PointText(c, e.points[0]) + "ln"); break;
    case kCurveTo:
      EpsLine(c, PointText(c, e.points[0]) + PointText(c, e.points[1]) + PointText(c, e.points[2]) + "ct");
      break;
    case kClosePath: EpsLine(c, "cp"); break;
    default: break;
  }
}

// A colour line: its components followed by "sg", "sr" or "sc"; nothing for an
// unknown model.
void WriteColorLine(EngineContext& c, const Color& color) {
  static constexpr const char* kOperators[] = {"sg", "sr", "sc"};
  static constexpr int kComponents[] = {1, 3, 4};
  if (color.model < VX_MODEL_GRAY || color.model > VX_MODEL_CMYK) return;
  // Indexes both tables, so the three models must be consecutive and in table order: RGB gives 1,
  // hence three components and "sr".
  const int model = color.model - VX_MODEL_GRAY;
  std::string line;
  for (int i = 0; i < kComponents[model]; ++i) line += ColorNumber(color.c[i]);
  EpsLine(c, line + kOperators[model]);
}

}  // namespace

bool EpsActive(const EngineContext& c) { return plat::IsOpen(c.EpsFile); }

void EpsLine(EngineContext& c, std::string_view line) { plat::TextWriteLine(c.EpsFile, line); }

std::string EpsCoordinate(const EngineContext& c, double v) {
  const GState& g = c.current();
  return NumberText(LimitToDevice(v, g.MinInt, g.MaxInt), c.EpsDigits);
}

bool HasClipPath(const GState& g) { return g.ClipEnd != g.ClipStart; }

void WriteEpsRun(EngineContext& c, const ElementStore& store, int16_t start, int16_t end) {
  int at = start + 1;
  while (at <= end) {
    const int cost = ElementCost(store.bytes[at]);
    // An element reaching past end stops the walk. With start 0 and end 26, a moveto at 1 and a
    // lineto at 14 (14 + 13 - 1 = 26) are both written, then at is 27 and the loop ends.
    if (at + cost - 1 > end) return;
    WriteEpsElement(c, store, at);
    at += cost;
  }
}

void WriteEpsPath(EngineContext& c) {
  const GState& g = c.current();
  WriteEpsRun(c, c.PathStore, g.PathStart, g.PathEnd);
}

void WriteEpsClipPath(EngineContext& c) {
  const GState& g = c.current();
  WriteEpsRun(c, c.clips(), g.ClipStart, g.ClipEnd);
}

void WriteEpsColor(EngineContext& c) {
  const GState& g = c.current();
  // Gray and CMYK keep their own components; every other model is written as RGB.
  if (g.ColorModel == VX_MODEL_GRAY || g.ColorModel == VX_MODEL_CMYK) {
    WriteColorLine(c, CurrentColor(g));
  } else {
    const Rgb v = CurrentRgb(g);
    WriteColorLine(c, {VX_MODEL_RGB, {v.r, v.g, v.b}});
  }
}

void WriteEpsLineWidth(EngineContext& c, double lineWidth) {
  EpsLine(c, std::to_string(DeviceLineWidth(c.current(), lineWidth)) + " sl");
}

namespace {

// With a clip path: "gs" and the clip path, answering whether a "gr" must follow.
bool OpenClipGroup(EngineContext& c) {
  if (!HasClipPath(c.current())) return false;
  // Clipping in PostScript can only shrink the region, so the clip is set inside a group whose
  // closing "gr" takes it back for later painting.
  EpsLine(c, "gs");
  WriteEpsClipPath(c);
  return true;
}

void WriteFill(EngineContext& c, int rule, bool withStroke) {
  WriteEpsColor(c);
  Path path(c);
  // Nothing left to paint: the colour line is already out, but no group has been opened that would
  // need closing.
  if (!path.dropTrailingMoveTo()) return;
  path.close();  // as the device fill closes it: a kept path is the same in both outputs
  // The clip has to come before the path, because the "newpath" after each clip marker would wipe
  // a path already written.
  const bool clipped = OpenClipGroup(c);
  WriteEpsPath(c);
  EpsLine(c, rule == VX_RULE_EVENODD ? "ef" : "fl");
  if (withStroke) {
    WriteEpsLineWidth(c, c.StrokeLineWidth);
    WriteColorLine(c, RememberedStroke(c));
    // Filling uses up the current path in PostScript, so the stroke needs it written again.
    WriteEpsPath(c);
    EpsLine(c, "st");
  }
  if (clipped) EpsLine(c, "gr");
}

}  // namespace

void WriteEpsFill(EngineContext& c, plat::HDC, int16_t rule) { WriteFill(c, rule, false); }

void WriteEpsFillStroke(EngineContext& c, plat::HDC, int16_t rule) { WriteFill(c, rule, true); }

void WriteEpsErasePage(EngineContext& c, plat::HDC) { EpsLine(c, "erasepage"); }

// Unlike the fill, the stroke does not close the path, so open subpaths stay open. Width and
// colour go out even when no path follows.
void WriteEpsStroke(EngineContext& c, plat::HDC) {
  WriteEpsLineWidth(c, c.current().LineWidth);
  WriteEpsColor(c);
  if (!Path(c).dropTrailingMoveTo()) return;
  const bool clipped = OpenClipGroup(c);
  WriteEpsPath(c);
  EpsLine(c, "st");
  if (clipped) EpsLine(c, "gr");
}

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_OUTPUTEPSFILE(int16_t ctx, const char* fileName, int16_t append, int16_t llx, int16_t lly, int16_t urx,
                         int16_t ury, const char* title, const char* creationDate, const char* comment,
                         int16_t digits) {
  EngineContext* c = ContextOf(ctx);
  if (!c || EpsActive(*c) || !fileName) return VX_ERR_EPSFILE;
  AttachBuffer(*c);
  try {
    // The whole name: a prefix of it would be another file.
    const bool opened =
        append != 0 ? plat::TextAppend(c->EpsFile, fileName) : plat::TextRewrite(c->EpsFile, fileName);
    if (!opened) {
      ReleaseBuffer(*c);
      return VX_ERR_EPSFILE;
    }
    // 15 decimals are kept as asked; 16 falls back to 2 rather than to the limit.
    c->EpsDigits = static_cast<uint8_t>(digits <= kMaxEpsDigits ? digits : kDefaultEpsDigits);
    WriteHeader(*c, IntRect{llx, lly, urx, ury}, Cut(title, kMaxStartText), Cut(creationDate, kMaxStartText),
                Cut(comment, kMaxStartText));
    WriteProlog(*c);
  } catch (const std::bad_alloc&) {
    // Running out of memory must not leave a C export as an exception, so the half-written output
    // is dropped and reported as an error.
    AbandonEpsOutput(*c);
    return VX_ERR_EPSFILE;
  }
  // Set last, so painting reaches the file only after a complete header and prolog.
  c->Output = &kEpsOutput;
  return VX_OK;
}

// The text is written as given, cut to 254 characters, with no % put before it.
int16_t VX_COMMENT(int16_t ctx, const char* text) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !EpsActive(*c)) return VX_ERR_EPSFILE;
  bool written = false;
  PaintOrRunShort(ctx, [&] { written = plat::TextWriteLine(c->EpsFile, Cut(text, kMaxComment)); });
  return written ? VX_OK : VX_ERR_EPSFILE;
}

int16_t VX_ENDEPSOUTPUT(int16_t ctx, int16_t showpage, int16_t endOfTransmission) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return VX_ERR_EPSFILE;
  if (!EpsActive(*c)) {
    ReleaseBuffer(*c);
    return VX_ERR_EPSFILE;
  }
  // Switched back before the trailer, so the context paints to the raster again even if the close
  // fails.
  c->Output = &kRasterOutput;
  EpsLine(*c, "end");
  if (showpage != 0) EpsLine(*c, "showpage");
  if (endOfTransmission != 0) plat::TextWrite(c->EpsFile, "\x04");
  bool written = false;
  try {
    // Write errors of earlier lines are only remembered, so this result answers for the whole
    // output.
    written = plat::TextClose(c->EpsFile);
  } catch (const std::bad_alloc&) {
    AbandonEpsOutput(*c);
  }
  ReleaseBuffer(*c);
  return written ? VX_OK : VX_ERR_EPSFILE;
}

}  // extern "C"
