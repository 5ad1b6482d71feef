/*
 * Builds effect objects in memory and renders one through its registered handler, with spy
 * callbacks standing in for the fill and stroke. ProbeEffect points g_probe at its local result,
 * and the spies append to it while the handler runs. Positions come back in page points because
 * the page matrix is kept in g_page before the handler changes the transform. The state is
 * file-wide, so probes must run one at a time.
 */
#include "effect_objects.h"

#include "effects/effects.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "render/handlers.h"
#include "render/object_path.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor::testing {

namespace {

constexpr ColorSettings kRgbUnit{kModelRgb, kRangeUnit};

ProbeRun* g_probe = nullptr;
Matrix g_page{};
char g_probeChar = 'W';

// Goes to device space through the current matrix and back through g_page, which leaves only what
// the effect itself added to the transform.
PagePoint ToPage(int16_t ctx, double x, double y) {
  double dx = 0, dy = 0;
  VX_TRANSFORM(ctx, x, y, &dx, &dy, nullptr);
  PagePoint p;
  VX_ITRANSFORM(ctx, dx, dy, &p.x, &p.y, &g_page);
  return p;
}

PagePoint Minus(PagePoint a, PagePoint b) { return {a.x - b.x, a.y - b.y}; }

void SpyStroke(const RenderTarget& target, bool consume, ConstBlockBytes) {
  GlyphProbe probe;
  probe.origin = ToPage(target.ctx, 0, 0);
  // Subtracting the origin drops the translation, so an axis holds direction and scale alone.
  probe.xAxis = Minus(ToPage(target.ctx, 1, 0), probe.origin);
  probe.yAxis = Minus(ToPage(target.ctx, 0, 1), probe.origin);
  VX_FASTSTRINGWIDTH(target.ctx, &g_probeChar, 1, &probe.probeWidth);
  // Pairs the stroke with the latest fill; without a spy fill the corners stay zero.
  if (!g_probe->fillCorners.empty()) probe.corners = g_probe->fillCorners.back();
  g_probe->glyphs.push_back(probe);
  if (consume) VX_NEWPATH(target.ctx);
}

void SpyFill(const RenderTarget& target, const BoxCorners& corners, bool consume, ConstBlockBytes) {
  BoxCorners page{};
  for (size_t i = 0; i < corners.size(); ++i) page[i] = ToPage(target.ctx, corners[i].x, corners[i].y);
  g_probe->fillCorners.push_back(page);
  if (consume) VX_NEWPATH(target.ctx);
}

}  // namespace

ObjectRecord EffectObject(int effect, const PathBlock& path, const std::string& text, int fillCode,
                          int strokeCode) {
  ObjectRecord object;
  object.path = path;
  object.effectType = static_cast<uint16_t>(effect);
  SetEffectDefaults(effect, object.effect, EffectDefaultsInput{kEffectFont, true});
  // Written after the defaults, which fill the same block.
  WriteText(object.effect, 290, text);
  if (fillCode) {
    object.fillType = static_cast<uint16_t>(fillCode);
    SetFillDefaults(fillCode, object.fill, kRgbUnit);
  }
  if (strokeCode) {
    object.strokeType = static_cast<uint16_t>(strokeCode);
    SetStrokeDefaults(strokeCode, object.stroke, kRgbUnit);
  }
  return object;
}

ProbeRun ProbeEffect(const ObjectRecord& object, bool spyFill, char probeChar, bool printing, double zoom) {
  ProbeRun run;
  g_probe = &run;
  g_probeChar = probeChar;
  const BitmapSize size = PageBitmapSize(DisplayedPageSize(1, kPageWidth, kPageHeight), 72);
  PageBitmap bitmap(size);
  int16_t ctx = 0;
  if (!bitmap.ready() || VX_START(&ctx) != 0) return run;
  g_page = SetUpPageDevice(ctx, size, 72);
  VX_SCALE(ctx, zoom, zoom, nullptr);
  // Taken after the zoom, so recorded positions do not depend on it.
  VX_CURRENTMATRIX(ctx, &g_page);
  std::array<uint8_t, 512> patterned{};
  WriteWord(patterned, 0, 1);
  EffectRun effect;
  effect.target = RenderTarget{ctx, bitmap.dc(), printing};
  effect.effect = object.effect;
  effect.path = &object.path;
  effect.fill = spyFill ? SpyFill : nullptr;
  effect.fillBlock = patterned;
  effect.stroke = SpyStroke;
  effect.strokeBlock = patterned;
  BuildEnginePath(ctx, object.path);
  EffectHandlers.Find(object.effectType)->render(effect);
  run.stringBox = effect.stringBox;
  VX_QUIT(&ctx);
  g_probe = nullptr;
  return run;
}

}  // namespace editor::testing
