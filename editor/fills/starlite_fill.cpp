// StarLite fill: rays from a centre over a background.
#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "fills/graded_layouts.h"
#include "framework/colors.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

// Byte offsets into the stored block. A colour takes 28 bytes and a real 6, so 2 + 28 = 30, 30 +
// 28 = 58 and 62 + 6 = 68; moving one field makes blocks already stored read wrongly.
constexpr size_t kFillColor = 2;
constexpr size_t kRayColor = 30;
constexpr size_t kGraduations = 58;  // the number of rays
constexpr size_t kDirection = 60;
constexpr size_t kRayWidth = 62;
constexpr size_t kFillSwitch = 68;

constexpr DefaultField kDefaults[] = {
    WordDefault(0, 1),
    ColorDefault(kFillColor, kFillBlue),
    ColorDefault(kRayColor, kYellow),
    WordDefault(kGraduations, 36),
    WordDefault(kDirection, kDirectionCenter),
    RealDefault(kRayWidth, 1.0),
    WordDefault(kFillSwitch, 1),
};

constexpr std::array<SettingItem, 5> kOwnItems{
    ColorItem(101, "Line Color...", kRayColor), WidthItem(113, "LineWidth...", kRayWidth),
    ColorItem(102, "Fill Color...", kFillColor), SwitchItem(114, kFillSwitch),
    GraduationsItem(103, kGraduations, kMaxStarLiteRays)};
constexpr auto kItems = MenuItems(kOwnItems, PointDirectionItems(kDirection));
constexpr SettingsMenu kMenu{"STARLTFILLMENU", kItems};

// A path never holds more rays than this.
constexpr int kRaysPerStroke = 181;

// Moves the origin to the centre and turns the axes, so that the ray is simply the line from (0,
// 0) to (radius, 0). The saved matrix is put back at the end; without that the next ray's shift
// and angle would add to this one's.
void AppendRay(int16_t ctx, const DirectionCentre& at, double angle) {
  Matrix saved;
  VX_CURRENTMATRIX(ctx, &saved);
  VX_TRANSLATE(ctx, at.centre.x, at.centre.y, nullptr);
  VX_ROTATE(ctx, angle, nullptr);
  VX_MOVETO(ctx, 0, 0);
  VX_LINETO(ctx, at.radius, 0);
  VX_SETMATRIX(ctx, &saved);
}

// rays + 1 rays: the last repeats the first.
void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const int rays = DrawableGraduations(ReadWord(block, kGraduations), kMaxStarLiteRays);
  const DirectionCentre at = PointDirectionCentre(box, ReadWord(block, kDirection), kDirectionCenter);
  // Leaves before the bracket opens and before the path is replaced, so a vanishing radius draws
  // nothing, not even the background.
  if (at.radius <= kVanishing) return;
  StateBracket bracket(target.ctx, callerSaved);
  VX_NEWPATH(target.ctx);
  if (ReadWord(block, kFillSwitch) != 0) FillBackground(target, box, DrawableColor(ReadColor(block, kFillColor)));
  VX_SETLINEWIDTH(target.ctx, DrawableLineWidth(ReadReal(block, kRayWidth)));
  SetStoredColor(target.ctx, DrawableColor(ReadColor(block, kRayColor)));
  // With 36 rays the step is 10 degrees, and i runs from 0 to 36, which is 360 degrees.
  const double step = 360.0 / rays;
  int inPath = 0;
  for (int i = 0; i <= rays; ++i) {
    AppendRay(target.ctx, at, i * step);
    if (++inPath == kRaysPerStroke) {
      VX_STROKE(target.ctx, target.dc);
      inPath = 0;
    }
  }
  // Strokes what the loop left over. 180 rays append 181 lines, which the loop strokes itself, so
  // inPath is 0 here and no empty path is stroked.
  if (inPath > 0) VX_STROKE(target.ctx, target.dc);
}

}  // namespace

const FillType kStarLiteFill{"StarLite Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
