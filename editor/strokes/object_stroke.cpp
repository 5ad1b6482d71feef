// Object stroke: pattern objects strung along the path. The run-time words of the
// block are stored as zeros and never written by a rendering, whose state lives in a
// walk of its own; ImportBox is left as found.
#include <algorithm>
#include <cmath>

#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "framework/pattern_menu.h"
#include "framework/pattern_objects.h"
#include "framework/stored_values.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;
constexpr size_t kObjectLineColor = 42;
constexpr size_t kObjectLineWidth = 70;
constexpr size_t kRunDevice = 76;
constexpr size_t kObjectLength = 78;
constexpr size_t kObjectSpacing = 84;
constexpr size_t kObjectRotation = 90;
constexpr size_t kObjectSkewX = 96;
constexpr size_t kObjectSkewY = 102;
constexpr size_t kObjectScaleX = 108;
constexpr size_t kObjectScaleY = 114;
constexpr size_t kObjectOffset = 120;
constexpr size_t kObjectKind = 126;
constexpr size_t kRunPathState = 128;  // path length, end placed, pass: 10 bytes
constexpr size_t kObjectFillColor = 138;
constexpr size_t kRunFirstPosition = 166;  // two reals
constexpr size_t kStayTangent = 178;
constexpr size_t kPatternFile = 180;
constexpr size_t kImportBox = 436;
constexpr size_t kPatternFileKind = 460;
constexpr size_t kImageMode = 462;

constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 1),
    RealDefault(kTotalWidth, 10.0),
    ColorDefault(kStrokeColor, kBlack),
    RealDefault(kStrokeWidth, 1.0),
    ColorDefault(kObjectLineColor, kBlack),
    RealDefault(kObjectLineWidth, 1.0),
    ZerosDefault(kRunDevice, 2),
    RealDefault(kObjectLength, 10.0),
    RealDefault(kObjectSpacing, 10.0),
    RealDefault(kObjectRotation, 0.0),
    RealDefault(kObjectSkewX, 0.0),
    RealDefault(kObjectSkewY, 0.0),
    RealDefault(kObjectScaleX, 1.0),
    RealDefault(kObjectScaleY, 1.0),
    RealDefault(kObjectOffset, 0.0),
    WordDefault(kObjectKind, 2),
    ZerosDefault(kRunPathState, 10),
    ColorDefault(kObjectFillColor, kPatternBlue),
    ZerosDefault(kRunFirstPosition, 12),
    WordDefault(kStayTangent, 1),
    ZerosDefault(kPatternFile, kTextFieldBytes),
    WordDefault(kPatternFileKind, 0),
    WordDefault(kImageMode, 3),
};

constexpr uint16_t kLines = 0, kSquares = 1, kCircles = 2, kCurlyQs = 3, kTriangles = 4, kGraphic = 5, kShape = 6;
constexpr PatternFields kPatternFields{kPatternFile, kImportBox, kPatternFileKind, kObjectKind, kImageMode,
                                       kGraphic, kShape};

// The ranges of the length and spacing dialogs.
constexpr double kMinSize = 1, kMaxSize = 255, kMaxOffset = 255;

constexpr uint16_t kLengthTitle = 194, kSpacingTitle = 195, kOffsetTitle = 201, kTangentTitle = 205;
constexpr uint16_t kFillColorCommand = 113;
constexpr std::array<SettingItem, 6> kLineItems{
    WidthItem(101, "Stroke LineWidth...", kStrokeWidth),
    ColorItem(102, "Stroke LineColor...", kStrokeColor),
    WidthItem(103, "Object LineWidth...", kObjectLineWidth),
    ColorItem(104, "Object LineColor...", kObjectLineColor),
    RealItem(105, "Object Length...", kObjectLength, {kLengthTitle, 1, 255}),
    RealItem(106, "Object Spacing...", kObjectSpacing, {kSpacingTitle, 1, 255}),
};
constexpr std::array<SettingItem, 9> kPlacementAndKindItems{
    RealItem(112, "Object Offset...", kObjectOffset, {kOffsetTitle, -255, 255}),
    ColorItem(kFillColorCommand, "Object Fill Color...", kObjectFillColor),
    SwitchItem(114, "Tangent Setting....", kStayTangent, kTangentTitle),
    FigureItem<kPatternFields, kLines>(115, "Lines"),
    FigureItem<kPatternFields, kSquares>(116, "Squares"),
    FigureItem<kPatternFields, kCircles>(117, "Circles"),
    FigureItem<kPatternFields, kTriangles>(118, "Triangles"),
    FigureItem<kPatternFields, kCurlyQs>(119, "Curly Q's"),
    ShapeFileItem<kPatternFields>(120),
};
constexpr auto kItems =
    MenuItems(MenuItems(MenuItems(kLineItems, TransformItems(107, kObjectRotation)), kPlacementAndKindItems),
              PictureItems<kPatternFields>(121, 122, 123));

bool IsLineKind(uint16_t kind) { return kind == kLines || kind == kCurlyQs; }

// Lines and Curly Q's are never filled.
void GreyItems(plat::HMENU popup, ConstBlockBytes block) {
  const bool unfilled = IsLineKind(ReadWord(block, kObjectKind));
  plat::EnableMenuItem(popup, kFillColorCommand, plat::MF_BYCOMMAND | (unfilled ? plat::MF_GRAYED : plat::MF_ENABLED));
}
constexpr SettingsMenu kMenu{"OBJECTSTROKEMENU", kItems, TotalWidthRule::None, GreyItems};
// A path no longer than this has nothing to place objects on.
constexpr double kShortestPath = 1e-7;
// The last object stands this far before the end of an open path; an object is placed
// before it only when it lies further than kEndMargin from the end.
constexpr double kEndGap = 0.01, kEndMargin = 0.1;

enum class Pass { Fill, Outline };

// One rendering's walk along the path.
struct StrokeWalk {
  RenderTarget target;
  uint16_t kind = kCircles;
  ObjectTransform transform;
  double length = 0;   // of the path
  double spacing = 0;  // the path divided evenly
  double size = 0;     // ObjectLength
  double offset = 0;
  bool stayTangent = true;
  double lineWidth = 0;  // of the objects' outlines, in object units
  ColorStruct fillColor{}, lineColor{};
  const PatternSource* source = nullptr;
  Pass pass = Pass::Fill;
  int placed = 0;  // objects placed before the end object
  bool endPlaced = false;
  PagePoint first;  // device position of the first object
};

bool IsFilledKind(uint16_t kind) { return kind == kSquares || kind == kCircles || kind == kTriangles || kind == kShape; }

void StrokeObjectLine(const StrokeWalk& walk) {
  VX_SETLINEWIDTH(walk.target.ctx, walk.lineWidth);
  SetStoredColor(walk.target.ctx, walk.lineColor);
  VX_STROKE(walk.target.ctx, walk.target.dc);
}

void AppendFilledObject(int16_t ctx, uint16_t kind, const PatternSource& source) {
  constexpr double kHalf = 0.5;
  if (kind == kShape)
    AppendPatternShape(ctx, source, kHalf);
  else
    AppendFigure(ctx, kind == kSquares ? Figure::Square : kind == kTriangles ? Figure::Triangle : Figure::Circle, kHalf);
}

// In object units: the path's direction along x, the object one unit long.
void DrawObject(const StrokeWalk& walk) {
  const int16_t ctx = walk.target.ctx;
  if (IsLineKind(walk.kind)) {
    VX_NEWPATH(ctx);
    VX_MOVETO(ctx, 0, 0);
    if (walk.kind == kLines)
      VX_LINETO(ctx, 0, 1);
    else
      VX_CURVETO(ctx, -0.5, 0.25, 0.5, 0.75, 0, 1);
    StrokeObjectLine(walk);
  } else if (walk.kind == kGraphic) {
    DrawPatternPicture(walk.target, *walk.source, 0.5);
  } else {
    AppendFilledObject(ctx, walk.kind, *walk.source);
    if (walk.pass == Pass::Outline) {
      StrokeObjectLine(walk);
    } else {
      SetStoredColor(ctx, walk.fillColor);
      VX_FILL(ctx, walk.target.dc);
    }
  }
}

PagePoint DeviceOrigin(int16_t ctx) {
  PagePoint p;
  VX_TRANSFORM(ctx, 0, 0, &p.x, &p.y, nullptr);
  return p;
}

// The end object of a closed path falls on the first one, to the device unit.
bool CoversFirst(const StrokeWalk& walk, PagePoint p) {
  return std::fabs(std::round(p.x) - std::round(walk.first.x)) < 1 &&
         std::fabs(std::round(p.y) - std::round(walk.first.y)) < 1;
}

// The next distance: one spacing on while that stays clear of the end, then the end
// object just before the end, then none.
bool Advance(StrokeWalk& walk, double* distance) {
  const double next = (walk.placed + 1) * walk.spacing;
  if (!walk.endPlaced && next < walk.length - kEndMargin) {
    ++walk.placed;
    *distance = next;
    return true;
  }
  if (walk.endPlaced) return false;
  walk.endPlaced = true;
  *distance = walk.length - kEndGap;
  return true;
}

void PlaceObject(int16_t ctx, double* distance, int16_t* goOn, double angle, double, double, intptr_t data) {
  StrokeWalk& walk = *reinterpret_cast<StrokeWalk*>(data);
  VX_NEWPATH(ctx);
  if (!walk.stayTangent) VX_ROTATE(ctx, -angle, nullptr);
  VX_TRANSLATE(ctx, 0, walk.offset, nullptr);
  ApplyObjectTransform(ctx, walk.transform);
  const PagePoint origin = DeviceOrigin(ctx);
  if (walk.placed == 0 && !walk.endPlaced) {
    walk.first = origin;
  } else if (walk.endPlaced && CoversFirst(walk, origin)) {
    *goOn = 0;
    *distance = walk.length;
    return;
  }
  Matrix object{};
  VX_CURRENTMATRIX(ctx, &object);
  VX_SCALE(ctx, walk.size, walk.size, nullptr);
  DrawObject(walk);
  VX_SETMATRIX(ctx, &object);
  *goOn = Advance(walk, distance) ? 1 : 0;
}

void Walk(StrokeWalk& walk, Pass pass) {
  walk.pass = pass;
  walk.placed = 0;
  walk.endPlaced = false;
  VX_TANGENTATPTINPATH(walk.target.ctx, 0, 1, PlaceObject, reinterpret_cast<intptr_t>(&walk));
}

StrokeWalk ReadWalk(const RenderTarget& target, ConstBlockBytes block) {
  StrokeWalk walk;
  walk.target = target;
  const uint16_t kind = ReadWord(block, kObjectKind);
  walk.kind = kind <= kShape ? kind : kCircles;
  walk.transform = ReadObjectTransform(block, kObjectRotation);
  walk.size = DrawableReal(ReadReal(block, kObjectLength), kMinSize, kMaxSize);
  walk.offset = DrawableReal(ReadReal(block, kObjectOffset), -kMaxOffset, kMaxOffset);
  walk.stayTangent = ReadWord(block, kStayTangent) != 0;
  walk.lineWidth = DrawableLineWidth(ReadReal(block, kObjectLineWidth)) / walk.size;
  walk.fillColor = DrawableColor(ReadColor(block, kObjectFillColor));
  walk.lineColor = DrawableColor(ReadColor(block, kObjectLineColor));
  return walk;
}

void Render(const RenderTarget& target, bool consume, ConstBlockBytes block) {
  const int16_t ctx = target.ctx;
  StrokeWalk walk = ReadWalk(target, block);
  VX_PATHDISTANCE(ctx, &walk.length);
  const double spacing = DrawableReal(ReadReal(block, kObjectSpacing), kMinSize, kMaxSize);
  const double count = std::min(std::round(walk.length / spacing), double{kMaxStrokeObjects});
  if (walk.length > kShortestPath && count >= 1) {
    walk.spacing = walk.length / count;
    StrokePlainLine(target, ReadPlainStroke(block), false);
    PatternSource source;
    LoadPatternSource(source, block, kPatternFields);
    walk.source = &source;
    if (IsFilledKind(walk.kind)) {
      Walk(walk, Pass::Fill);
      Walk(walk, Pass::Outline);
    } else {
      Walk(walk, Pass::Fill);
    }
  }
  if (consume) VX_NEWPATH(ctx);
}

}  // namespace

const StrokeType kObjectStroke{"Object Stroke", WriteDefaultsOf<kDefaults>, Render, &kMenu};

}  // namespace editor
