/*
 * Draws one sample for a family into the user space of a preview control, and finds and paints the
 * stored code-0 images. SetUpSample has to run first on the context, because the extent it returns
 * places the paths of the draw functions. Stroke, fill and effect samples look their renderer up
 * by code and draw nothing when there is none; otherwise they build a path in the engine and hand
 * it the block. The engine context carries path, gray, flatness and translation from one call to
 * the next, so what a sample leaves there matters to the one after it.
 */
#include "apply/samples.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "effects/effect_header.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "render/handlers.h"
#include "render/object_path.h"
#include "resources/editor/strings.h"
#include "vxcore.h"

namespace editor {

namespace {

using namespace plat;

constexpr UINT kNoneText = 130;
constexpr double kSampleInset = 20;
constexpr double kBoxInset = 10;
constexpr double kNoneFlatness = 0.5;

int16_t Length(std::string_view text) { return static_cast<int16_t>(text.size()); }

// The box 10 units inside the control, as a Square's five segments and frame.
PathBlock SampleBox(const PathBlock& held, SampleExtent extent) {
  // For an extent of 100 by 60, right is 90 and top is 50, so the frame starts at (10, 10) and
  // measures 80 by 40.
  const double right = extent.x - kBoxInset, top = extent.y - kBoxInset;
  PathBlock box;
  box.kind = kSquarePath;
  box.count = kBoxSegments;
  box.segment(1) = MakeSegment(kMoveTo, {kBoxInset, kBoxInset});
  box.segment(2) = MakeSegment(kLineTo, {kBoxInset, top});
  box.segment(3) = MakeSegment(kLineTo, {right, top});
  box.segment(4) = MakeSegment(kLineTo, {right, kBoxInset});
  box.segment(5) = MakeSegment(kClosePath);
  box.frame.origin = {kBoxInset, kBoxInset};
  box.frame.width = right - kBoxInset;
  box.frame.height = top - kBoxInset;
  // Only the mirroring comes from the object's own frame; position and size belong to the control.
  if (held.hasFrame()) {
    box.frame.flipX = held.frame.flipX;
    box.frame.flipY = held.frame.flipY;
  }
  return box;
}

}  // namespace

SampleExtent SetUpSample(int16_t ctx, HWND control, HDC dc) {
  VX_AUTOSETUP(ctx, control, dc, 1, 0, 0, nullptr, 0, 0);
  RECT client{};
  GetClientRect(control, &client);
  SampleExtent extent;
  // The device point (client.right, 0) is the top right corner of the client area. With the user
  // origin at the bottom left, its user coordinates are the width and height themselves.
  VX_ITRANSFORM(ctx, client.right, 0, &extent.x, &extent.y, nullptr);
  return extent;
}

void DrawNoneSample(const RenderTarget& target, SampleExtent extent, std::string_view fontName) {
  const int16_t ctx = target.ctx;
  const std::string none = EditorString(kNoneText);
  const double middle = extent.y / 2;
  VX_NEWPATH(ctx);
  // This line is measured, not painted: its length is the width the word must fit. An extent of
  // 200 gives 160.
  VX_MOVETO(ctx, kSampleInset, middle);
  VX_LINETO(ctx, extent.x - kSampleInset, middle);
  double width = 0, size = 1;
  VX_PATHDISTANCE(ctx, &width);
  VX_SCALEFONTTOFIT(ctx, none.data(), Length(none), fontName.data(), Length(fontName), width, &size);
  VX_SETGRAY(ctx, 0, 0);
  // The context's flatness is kept here and put back after the show, so that 0.5 applies to this
  // word alone.
  double flatness = 0;
  VX_CURRENTFLAT(ctx, &flatness);
  VX_SETFLAT(ctx, kNoneFlatness);
  VX_NEWPATH(ctx);
  // Moves the origin to the start of the baseline: a middle of 60 and a size of 30 put it at y =
  // 50. The translation is still in force on return.
  VX_TRANSLATE(ctx, kSampleInset, middle - size / 3, nullptr);
  VX_MOVETO(ctx, 0, 0);
  VX_SHOW(ctx, target.dc, none.data(), Length(none));
  VX_SETFLAT(ctx, flatness);
}

void DrawStrokeSample(const RenderTarget& target, SampleExtent extent, int code, ConstBlockBytes stroke) {
  const StrokeRenderer render = RendererOf(StrokeHandlers, code);
  if (!render) return;
  const int16_t ctx = target.ctx;
  const double x = extent.x, y = extent.y;
  VX_NEWPATH(ctx);
  VX_MOVETO(ctx, kSampleInset, 10);
  // The offsets count from (20, 10). For an extent of 200 by 80 the controls are (200, 30) and
  // (200, 50), and the curve ends at (40, 70).
  VX_RCURVETO(ctx, x - 20, y / 4, x - 20, y / 2, 20, 3 * y / 4);
  render(target, true, stroke);
}

void DrawFillSample(const RenderTarget& target, SampleExtent extent, int code, ConstBlockBytes fill) {
  const FillRenderer render = RendererOf(FillHandlers, code);
  if (!render) return;
  const int16_t ctx = target.ctx;
  VX_NEWPATH(ctx);
  VX_MOVETO(ctx, 0, 0);
  VX_LINETO(ctx, 0, extent.y);
  VX_LINETO(ctx, extent.x, extent.y);
  VX_LINETO(ctx, extent.x, 0);
  VX_CLOSEPATH(ctx);
  render(target, CornersOfBox(0, 0, extent.x, extent.y), false, fill);
}

void DrawEffectSample(const RenderTarget& target, SampleExtent extent, const ObjectRecord& object) {
  const EffectRenderer render = RendererOf(EffectHandlers, object.effectType);
  if (!render) return;
  const int16_t ctx = target.ctx;
  // Works on a copy, since the text is replaced by "H" below and the object must keep its own.
  EffectBlock effect = object.effect;
  EffectRun run;
  run.path = &object.path;
  std::optional<PathBlock> box;  // made only when drawn: a path block is large
  if (IsBoxEffect(object.effectType)) {
    box = SampleBox(object.path, extent);
    BuildEnginePath(ctx, *box);
    // The run points into the local box, which therefore has to live until render returns.
    run.path = &*box;
  } else {
    WriteText(effect, effect_field::kText, "H");
    VX_NEWPATH(ctx);
    VX_MOVETO(ctx, kSampleInset, kSampleInset);
    VX_LINETO(ctx, extent.x - kSampleInset, kSampleInset);
  }
  run.target = target;
  run.target.printing = true;
  run.effect = effect;
  run.fill = RendererOf(FillHandlers, object.fillType);
  run.fillBlock = object.fill;
  run.stroke = RendererOf(StrokeHandlers, object.strokeType);
  run.strokeBlock = object.stroke;
  render(run);
  // Drops whatever path the effect left, so that it cannot join the next drawing.
  VX_NEWPATH(ctx);
}

bool IsBoxEffect(int code) {
  const int count = EffectHandlers.TypeCount();
  // Codes count from 1 and the box effects stand last: with 12 types and 3 box effects, 10 to 12
  // pass and 9 does not.
  return code > count - kBoxEffectCount && code <= count;
}

bool IsBoxObject(const PathBlock& path) { return path.kind == kSquarePath && path.count == kBoxSegments; }

PreviewFolders DefaultPreviewFolders(std::string programDirectory) {
  std::string data = ProgramDataDirectory();
  // File names are appended directly, so the separator must be there. An empty folder stays empty,
  // which FindNoneImage takes as no folder.
  if (!data.empty() && data.back() != '/') data += '/';
  return {std::move(data), std::move(programDirectory)};
}

std::string NoneImageName(Family family) {
  switch (family) {
    case Family::kEffect: return "0.EMP";
    case Family::kFill: return "0.FMP";
    default: return "0.SMP";
  }
}

std::string NoneImageToWrite(const PreviewFolders& folders, Family family) {
  return folders.data + NoneImageName(family);
}

std::string FindNoneImage(const PreviewFolders& folders, Family family) {
  // The data folder comes first, so an image written there wins over the program's own.
  for (const std::string* folder : {&folders.data, &folders.program}) {
    // An empty folder would leave a bare file name, looked up in the current directory.
    if (folder->empty()) continue;
    const std::string path = *folder + NoneImageName(family);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // Opening the file proves that it can be read, which stat does not tell.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
      std::fclose(file);
      return path;
    }
  }
  return {};
}

void PaintNoneImage(HDC dc, int width, int height, const std::string& path) {
  // White goes down first, so a missing image does not leave old pixels showing.
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  const HBITMAP image = path.empty() ? HBITMAP{} : VX_READBITMAPFILE(path.c_str());
  if (!image) return;
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, image);
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected, so the old one goes back before
  // DeleteObject.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(image);
}

}  // namespace editor
