// Object fill: a grid of pattern objects over a background. ImportBox is left as found.
#include <algorithm>
#include <cmath>

#include "fills/fills.h"
#include "fills/graded_fill.h"
#include "framework/default_fields.h"
#include "framework/pattern_menu.h"
#include "framework/pattern_objects.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

// Byte offsets into the stored block, after the word at 0. A colour takes 28 bytes, a real 6 and a
// word 2, so a field that is moved or resized shifts all that follow and misreads blocks already
// stored.
constexpr size_t kFillColor = 2;
constexpr size_t kObjectFillColor = 30;
constexpr size_t kObjectStrokeColor = 58;
constexpr size_t kObjectStrokeWidth = 86;
constexpr size_t kObjectWidth = 92;
constexpr size_t kObjectSpacing = 98;
constexpr size_t kObjectKind = 104;
constexpr size_t kOffsetOddRows = 106;
constexpr size_t kObjectRotation = 108;
constexpr size_t kObjectSkewX = 114;
constexpr size_t kObjectSkewY = 120;
constexpr size_t kObjectScaleX = 126;
constexpr size_t kObjectScaleY = 132;
constexpr size_t kPatternFile = 138;
constexpr size_t kImportBox = 394;
constexpr size_t kPatternFileKind = 418;
constexpr size_t kFillSwitch = 420;
constexpr size_t kImageMode = 422;

constexpr DefaultField kDefaults[] = {
    WordDefault(0, 1),
    ColorDefault(kFillColor, kFillBlue),
    ColorDefault(kObjectFillColor, kMidGray),
    ColorDefault(kObjectStrokeColor, kBlack),
    RealDefault(kObjectStrokeWidth, 1.0),
    RealDefault(kObjectWidth, 50.0),
    RealDefault(kObjectSpacing, 50.0),
    WordDefault(kObjectKind, 0),
    WordDefault(kOffsetOddRows, 0),
    RealDefault(kObjectRotation, 0.0),
    RealDefault(kObjectSkewX, 0.0),
    RealDefault(kObjectSkewY, 0.0),
    RealDefault(kObjectScaleX, 1.0),
    RealDefault(kObjectScaleY, 1.0),
    ZerosDefault(kPatternFile, kTextFieldBytes),
    WordDefault(kPatternFileKind, 0),
    WordDefault(kFillSwitch, 1),
    WordDefault(kImageMode, 3),
};

// kShape has to stay the highest kind, since DrawableKind accepts everything up to it.
constexpr uint16_t kCircles = 0, kSquares = 1, kTriangles = 2, kGraphic = 3, kShape = 4;
constexpr PatternFields kPatternFields{kPatternFile, kImportBox, kPatternFileKind, kObjectKind, kImageMode,
                                       kGraphic, kShape};

// The ranges of the width and spacing dialogs.
constexpr double kMinSize = 1, kMaxSize = 1024;

constexpr uint16_t kWidthTitle = 211, kSpacingTitle = 210, kOffsetRowsTitle = 209;
// The 1 and 1024 below repeat kMinSize and kMaxSize, which MakeGrid uses when it reads the same
// two fields; change them together.
constexpr std::array<SettingItem, 8> kOwnItems{
    ColorItem(101, "Fill Color...", kFillColor),
    SwitchItem(102, kFillSwitch),
    ColorItem(103, "Object Fill Color...", kObjectFillColor),
    ColorItem(104, "Object Stroke Color...", kObjectStrokeColor),
    WidthItem(105, "Object Stroke Width...", kObjectStrokeWidth),
    RealItem(106, "Object Width...", kObjectWidth, {kWidthTitle, 1, 1024}),
    RealItem(107, "Object Spacing...", kObjectSpacing, {kSpacingTitle, 1, 1024}),
    SwitchItem(108, "Odd Row Offset...", kOffsetOddRows, kOffsetRowsTitle),
};
constexpr std::array<SettingItem, 4> kKindItems{
    FigureItem<kPatternFields, kSquares>(201, "Squares"),
    FigureItem<kPatternFields, kCircles>(202, "Circles"),
    FigureItem<kPatternFields, kTriangles>(203, "Triangles"),
    ShapeFileItem<kPatternFields>(401),
};
constexpr auto kItems = MenuItems(MenuItems(MenuItems(kOwnItems, TransformItems(109, kObjectRotation)), kKindItems),
                                  PictureItems<kPatternFields>(301, 302, 304));
constexpr SettingsMenu kMenu{"OBJECTFILLMENU", kItems};

// Grid points lie spacing apart from half a width below and left of the box, up to half
// a spacing beyond it; every second row may start half a spacing further left.
struct ObjectGrid {
  double left = 0, bottom = 0, right = 0, top = 0;
  // Half the object width, which is both the grid's margin and the scale of the unit-sized
  // objects, and the distance between grid points.
  double half = 0, spacing = 0;
  bool offsetOddRows = false;
};

bool IsFinite(const ObjectGrid& grid) {
  return std::isfinite(grid.left) && std::isfinite(grid.right) && std::isfinite(grid.bottom) &&
         std::isfinite(grid.top) && std::isfinite(grid.spacing);
}

// No fewer than the grid's cells along one side, from low to high.
double CellsAlong(double low, double high, const ObjectGrid& grid) {
  // The span runs from half a width, and in shifted rows another half spacing, before low to half
  // a spacing past high. For a side of 100 with width and spacing 50 this gives 175 / 50 + 1 =
  // 4.5, and 4 points are visited.
  return (high - low + grid.half + grid.spacing) / grid.spacing + 1;
}

double CellCount(const ObjectGrid& grid) {
  return CellsAlong(grid.left, grid.right, grid) * CellsAlong(grid.bottom, grid.top, grid);
}

// A box too large for its spacing gets its cells spread further apart.
void BoundCells(ObjectGrid& grid) {
  // The loop below ends because each side's count falls towards 2 as the spacing grows. A box
  // 20000 square with width and spacing 50 has about 402.5 * 402.5 cells, over the limit; at
  // spacing 100 it has about 202 * 202 and passes. The objects keep their size.
  if (!IsFinite(grid)) return;
  while (CellCount(grid) > kMaxFillCells) grid.spacing *= 2;
}

// Bounded by all four corners, which come turned when the caller's frame is.
ObjectGrid MakeGrid(const BoxCorners& corners, ConstBlockBytes block) {
  ObjectGrid grid;
  // The braces select the std::minmax that takes a list and returns values, so no reference to the
  // temporary list remains.
  const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  grid.left = minX, grid.right = maxX, grid.bottom = minY, grid.top = maxY;
  // Half and spacing must be above zero, as Render and CellsAlong divide by them and the grid
  // loops advance by the spacing; the lower limit passed here has to stay positive.
  grid.half = DrawableReal(ReadReal(block, kObjectWidth), kMinSize, kMaxSize) / 2;
  grid.spacing = DrawableReal(ReadReal(block, kObjectSpacing), kMinSize, kMaxSize);
  grid.offsetOddRows = ReadWord(block, kOffsetOddRows) != 0;
  // Comes last, because the count needs the bounds, the half width and the spacing.
  BoundCells(grid);
  return grid;
}

// Nothing for a box that is not finite.
template <typename Visit>
void ForEachGridPoint(const ObjectGrid& grid, Visit visit) {
  // The loops end only when a coordinate passes a bound, which a comparison with NaN or with an
  // infinite upper bound never reports.
  if (!IsFinite(grid)) return;
  const double s = grid.half, S = grid.spacing;
  for (int row = 0;; ++row) {
    // Worked out from the row number, so rounding errors do not add up. From 0 to 100 with half 25
    // and spacing 50 the rows lie at -25, 25, 75 and 125; 175 is past the limit of 125.
    const double y = grid.bottom - s + row * S;
    if (y > grid.top + S / 2) break;
    // Rows count from 0 at the bottom, so the second, fourth and so on are shifted: in the same
    // example they start at -50 instead of -25.
    const double start = grid.left - s - (grid.offsetOddRows && row % 2 == 1 ? S / 2 : 0);
    for (int column = 0;; ++column) {
      const double x = start + column * S;
      if (x > grid.right + S / 2) break;
      visit(x, y);
    }
  }
}

// Objects are drawn at size 1, since Render has already scaled the frame by half the object width.
// A picture returns early and gets neither the fill nor the outline done here for shapes and
// figures.
void DrawObject(const RenderTarget& target, uint16_t kind, const PatternSource& source, const ColorStruct& outline) {
  if (kind == kGraphic) return DrawPatternPicture(target, source, 1);
  if (kind == kShape)
    AppendPatternShape(target.ctx, source, 1);
  else
    AppendFigure(target.ctx, kind == kSquares ? Figure::Square : kind == kTriangles ? Figure::Triangle : Figure::Circle, 1);
  FillAndOutline(target, outline);
}

// An unknown kind draws circles.
uint16_t DrawableKind(uint16_t stored) { return stored <= kShape ? stored : kCircles; }

void Render(const RenderTarget& target, const BoxCorners& box, bool callerSaved, ConstBlockBytes block) {
  const int16_t ctx = target.ctx;
  const ObjectGrid grid = MakeGrid(box, block);
  const uint16_t kind = DrawableKind(ReadWord(block, kObjectKind));
  const ObjectTransform transform = ReadObjectTransform(block, kObjectRotation);
  const ColorStruct outline = DrawableColor(ReadColor(block, kObjectStrokeColor));
  // Everything that changes the graphics state comes after this line, so the bracket can undo it.
  StateBracket bracket(ctx, callerSaved);
  VX_NEWPATH(ctx);
  if (ReadWord(block, kFillSwitch) != 0) FillBackground(target, box, DrawableColor(ReadColor(block, kFillColor)));
  // Has to follow the background, which sets a colour of its own.
  SetStoredColor(ctx, DrawableColor(ReadColor(block, kObjectFillColor)));
  PatternSource source;
  // Loaded once, ahead of the loop, and shared by all cells.
  LoadPatternSource(source, block, kPatternFields);
  // Divided by half because the cells are scaled up by it: a width of 1 with half 25 is set as
  // 0.04, and the scale brings it back to 1 before the object's own scale.
  VX_SETLINEWIDTH(ctx, DrawableLineWidth(ReadReal(block, kObjectStrokeWidth)) / grid.half);
  Matrix cell{};
  ForEachGridPoint(grid, [&](double x, double y) {
    // Each cell starts from the same saved matrix; without the restore at its end the moves and
    // scales would pile up from cell to cell.
    VX_CURRENTMATRIX(ctx, &cell);
    VX_TRANSLATE(ctx, x, y, nullptr);
    // Applied after the move to the grid point, so each object turns and skews about its own point
    // and the grid stays straight.
    ApplyObjectTransform(ctx, transform);
    VX_SCALE(ctx, grid.half, grid.half, nullptr);
    DrawObject(target, kind, source, outline);
    VX_SETMATRIX(ctx, &cell);
  });
}

}  // namespace

const FillType kObjectFill{"Object Fill", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
