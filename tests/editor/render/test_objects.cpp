/*
 * Builds path blocks and object records in memory and renders them to a bitmap or an EPS file, so
 * that tests need no document on disk. The path builders append segments one after another,
 * Stroked and Filled wrap a path in a record with its blocks filled in, and FixturePages combines
 * them into named pages. RenderObjects and WriteObjectsEps each start an engine context, draw the
 * objects in list order and quit the context again. GStateDepth works on the caller's context and
 * leaves its level as it was.
 */
#include "test_objects.h"

#include <cmath>

#include "framework/colors.h"
#include "render/handlers.h"
#include "render/object_render.h"
#include "render/path_transforms.h"
#include "vxcore.h"

namespace editor::testing {

namespace {

PathSegment Segment(uint16_t kind, Point p1 = {}, Point p2 = {}, Point p3 = {}) { return {p1, p2, p3, kind}; }

// Segments are numbered from 1, so the count is raised first and then serves as the index of the
// new segment.
void Append(PathBlock& path, const PathSegment& segment) { path.segment(++path.count) = segment; }

// The number of nested saves that GStateDepth takes as a full stack.
constexpr int16_t kMaxLevel = 32;

}  // namespace

PathBlock Polyline(std::initializer_list<Point> points, bool closed) {
  PathBlock path;
  path.kind = kPlainPath;
  bool first = true;
  for (const Point& p : points) {
    Append(path, Segment(first ? kMoveTo : kLineTo, p));
    first = false;
  }
  if (closed) Append(path, Segment(kClosePath));
  return path;
}

PathBlock Curve(Point from, Point c1, Point c2, Point to) {
  PathBlock path;
  path.kind = kPlainPath;
  Append(path, Segment(kMoveTo, from));
  Append(path, Segment(kCurveTo, c1, c2, to));
  return path;
}

PathBlock Circle(Point c, double r) {
  // The usual distance of the control points for a quarter circle drawn as one cubic curve, 4/3 *
  // (sqrt 2 - 1) times the radius. For a radius of 45 it is about 24.85.
  const double k = r * 0.5522847498307936;
  PathBlock path;
  path.kind = kPlainPath;
  Append(path, Segment(kMoveTo, {c.x + r, c.y}));
  Append(path, Segment(kCurveTo, {c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r}));
  Append(path, Segment(kCurveTo, {c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y}));
  Append(path, Segment(kCurveTo, {c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r}));
  Append(path, Segment(kCurveTo, {c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y}));
  Append(path, Segment(kClosePath));
  return path;
}

PathBlock Square(Point origin, double width, double height, double rotation) {
  // The four corners start on one spot as placeholders. ApplyBoxFrame lays them out from the
  // frame, and since the frame starts as 1 by 1, the scale factors passed in become the width and
  // height.
  PathBlock path = Polyline({origin, origin, origin, origin}, true);
  path.kind = kSquarePath;
  path.frame.width = 1, path.frame.height = 1;
  // ApplyBoxFrame needs an engine context and the callers have none to offer, so one is started
  // just for this layout.
  int16_t ctx = 0;
  VX_START(&ctx);
  ApplyBoxFrame(ctx, path, origin.x, origin.y, width, height, 0, 0, rotation);
  VX_QUIT(&ctx);
  return path;
}

ObjectRecord Filled(const PathBlock& path, double red, double green, double blue, double strokeWidth) {
  ObjectRecord object = Stroked(path, strokeWidth);
  object.fillType = 1;
  SetFillDefaults(1, object.fill, ColorSettings{kModelRgb, kRangeUnit});
  // Has to follow SetFillDefaults, which fills in the same block and would otherwise put the
  // default colour back.
  WriteColor(object.fill, 2, ColorStruct{red, green, blue, 0, kModelRgb, kRangeUnit});
  return object;
}

ObjectRecord Stroked(const PathBlock& path, double strokeWidth) {
  ObjectRecord object;
  object.path = path;
  // A width of 0 leaves strokeType at its initial value, so the object has no stroke and its block
  // stays without defaults.
  if (strokeWidth > 0) {
    object.strokeType = 1;
    SetStrokeDefaults(1, object.stroke, ColorSettings{});
    WriteReal(object.stroke, 36, strokeWidth);
  }
  return object;
}

std::pair<ObjectRecord, ObjectRecord> HeadlineAndBareObjects() {
  ObjectRecord headline = Stroked(Polyline({{10, 10}, {90, 10}}, false), 1);
  headline.effectType = 1;
  SetEffectDefaults(1, headline.effect, EffectDefaultsInput{"Liberation Serif", true});
  WriteText(headline.effect, 290, "Hello");
  ObjectRecord bare = Stroked(Polyline({{10, 50}, {90, 50}}, false), 1);
  bare.effect = headline.effect;
  return {headline, bare};
}

EffectBlock HeaderDefaults(std::string_view fontName) {
  EffectBlock block{};
  SetEffectHeaderDefaults(block, fontName);
  return block;
}

// The names become the file names of the golden pictures, and the pixel tests pick pages by
// position, with the curve at index 1 and the circle at index 3. A new page therefore belongs at
// the end.
std::vector<NamedPage> FixturePages() {
  return {
      {"line", {Stroked(Polyline({{10, 10}, {150, 110}}, false), 3)}},
      {"curve", {Filled(Curve({10, 20}, {40, 130}, {120, -30}, {150, 100}), 0, 0, 1, 2)}},
      {"square", {Filled(Square({40, 20}, 80, 60, 20), 1, 0.5, 0, 4)}},
      {"circle", {Filled(Circle({80, 60}, 45), 0, 0.6, 0.2, 1.5)}},
      {"closed", {Filled(Polyline({{20, 20}, {140, 30}, {90, 100}, {60, 50}, {30, 90}}, true), 0.8, 0.1, 0.5, 2.5),
                  Stroked(Polyline({{5, 60}, {155, 60}}, false), 1)}},
  };
}

std::unique_ptr<plat::Surface> RenderObjects(const std::vector<ObjectRecord>& objects, int dpi) {
  const BitmapSize size = PageBitmapSize(DisplayedPageSize(1, kPageWidth, kPageHeight), dpi);
  PageBitmap bitmap(size);
  int16_t ctx = 0;
  // The bitmap is tested first, so no context has been started when it is not ready, and this
  // return has nothing to quit.
  if (!bitmap.ready() || VX_START(&ctx) != 0) return nullptr;
  const Matrix page = SetUpPageDevice(ctx, size, dpi);
  RenderPageObjects(ctx, bitmap.dc(), page, size, 2, static_cast<uint32_t>(objects.size()),
                    [&](uint32_t i, ObjectRecord& out) {
                      // The page renderer numbers objects from 1, while the vector starts at 0.
                      out = objects[i - 1];
                      return true;
                    });
  VX_QUIT(&ctx);
  return bitmap.pixels();
}

bool WriteObjectsEps(const std::vector<ObjectRecord>& objects, const std::string& path) {
  int16_t ctx = 0;
  if (VX_START(&ctx) != 0) return false;
  const IntRect bounds{0, 0, kPageWidth, kPageHeight};
  VX_AUTOSETUP(ctx, plat::HWND{}, plat::HDC{}, 0, 0, 1, &bounds, 0, 0);
  bool ok = VX_OUTPUTEPSFILE(ctx, path.c_str(), 0, 0, 0, kPageWidth, kPageHeight, nullptr, nullptr, nullptr, 2) == 0;
  for (const ObjectRecord& object : objects)
    if (ok) RenderObject(RenderTarget{ctx, plat::HDC{}}, object, nullptr);
  // The call stands before the && so that the output is ended even when opening it failed. Its own
  // result still counts towards ok.
  ok = VX_ENDEPSOUTPUT(ctx, 1, 0) == 0 && ok;
  VX_QUIT(&ctx);
  return ok;
}

// Saves until the engine refuses and takes the number of saves from the maximum: at level 2, 30
// more fit and 32 - 30 = 2. The restores then undo exactly the saves that succeeded.
int GStateDepth(int16_t ctx) {
  int saved = 0;
  while (saved < kMaxLevel && VX_GSAVE(ctx) == 0) ++saved;
  for (int i = 0; i < saved; ++i) VX_GRESTORE(ctx);
  return kMaxLevel - saved;
}

}  // namespace editor::testing
