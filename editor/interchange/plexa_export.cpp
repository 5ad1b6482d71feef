/*
 * Walks the document's objects and renders each into an engine context, either onto a device or
 * into an EPS file the engine has open. ExportPlexaFile brackets the walk with the engine's start
 * and end calls; a caller that opens its own output uses WritePlexaObjects directly.
 */
#include "editor/interchange/plexa_export.h"

#include "editor/interchange/export_scope.h"
#include "render/object_render.h"

namespace editor {

namespace {

constexpr int16_t kEpsDigits = 2;
constexpr int16_t kOneBandGBuffer = -1;

void PrepareObject(int16_t ctx, const Matrix& ctm, const IntRect& page) {
  // The reset comes before the matrix and clip, so nothing the previous object left in the
  // graphics state carries over.
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  VX_SETMATRIX(ctx, &ctm);
  VX_SETCLIPRECT(ctx, &page);
  VX_SETGBUFFER(ctx, kOneBandGBuffer);
}

void ResetToPage(int16_t ctx, const IntRect& page) {
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(ctx, &identity);
  VX_SETCLIPRECT(ctx, &page);
}

}  // namespace

std::string OpeningFlatnessLine(int16_t printSetflat) {
  return "/oldsetflat currentflat def " + std::to_string(printSetflat) + " setflat";
}

IntRect PlexaPageRect(const PageLayout& page) {
  // Orientation 1 keeps the sides, anything else swaps them: 595 by 842 becomes (0, 0, 842, 595).
  const bool portrait = page.orientation == 1;
  const auto side = [](int32_t points) { return static_cast<int16_t>(points); };
  return IntRect{0, 0, side(portrait ? page.sizeX : page.sizeY), side(portrait ? page.sizeY : page.sizeX)};
}

bool WritePlexaObjects(int16_t ctx, plat::HDC dc, DocumentState& doc, int16_t printSetflat, bool flatnessLines,
                       const IntRect& page, VxAbortProc abort, plat::HDC abortDc) {
  Matrix ctm;
  // Taken once before the loop, because PrepareObject resets the graphics state and must reapply
  // the caller's matrix for each object.
  VX_CURRENTMATRIX(ctx, &ctm);
  const std::string opening = OpeningFlatnessLine(printSetflat);
  ObjectRecord object;
  for (uint32_t i = 1; i <= ObjectCount(doc); ++i) {
    // Skipping here also skips the abort call for that object.
    if (!ReadObject(doc, i, object)) continue;
    PrepareObject(ctx, ctm, page);
    double flatness = 1;
    VX_CURRENTFLAT(ctx, &flatness);
    VX_SETFLAT(ctx, printSetflat);
    if (flatnessLines) VX_COMMENT(ctx, opening.c_str());
    if (object.path.count > 0) RenderObject(RenderTarget{ctx, dc}, object, nullptr);
    VX_SETFLAT(ctx, flatness);
    if (flatnessLines) VX_COMMENT(ctx, kClosingFlatnessLine);
    if (abort && abort(abortDc, 0) == 0) return false;
  }
  return true;
}

bool ExportPlexaFile(const PlexaExport& job, DocumentState& doc) {
  const ExportScope scope(job.epsOutput);
  const IntRect page = PlexaPageRect(job.page);
  ResetToPage(job.ctx, page);
  const bool started = VX_OUTPUTEPSFILE(job.ctx, job.path.c_str(), 0, 0, 0, page.right, page.bottom, nullptr, nullptr,
                                        nullptr, kEpsDigits) == VX_OK;
  if (started) WritePlexaObjects(job.ctx, plat::HDC{}, doc, job.printSetflat, true, page);
  const int16_t flag = job.printFile ? 1 : 0;
  // Called even when the start failed; success needs VX_OK from both calls.
  const bool ended = VX_ENDEPSOUTPUT(job.ctx, flag, flag) == VX_OK;
  VX_GRESTOREALL(job.ctx);
  return started && ended;
}

}  // namespace editor
