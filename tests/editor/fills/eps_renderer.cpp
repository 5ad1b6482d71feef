/*
 * Runs a single fill or stroke renderer by its code and returns what it wrote as a parsed EPS
 * body, so tests can check paints instead of pixels. A test takes a default block, changes a few
 * values through the Put functions and passes it to one of the Render functions. Each of those
 * draws in a fresh context and a temporary file that are gone when it returns. Drawing is in
 * points but the file is in device units, which AnchorCentres converts back before points are
 * compared.
 */
#include "fills/eps_renderer.h"

#include <gtest/gtest.h>

#include "framework/block_fields.h"
#include "render/handlers.h"
#include "support/temp_folder.h"
#include "vxcore.h"

namespace editor::testing {

namespace {

constexpr ColorSettings kRgbUnit{kModelRgb, kRangeUnit};

// Starts EPS output with ten device units per point, runs draw, answers the body.
template <typename Draw>
testing_support::EpsBody RenderEps(Draw draw) {
  // The folder has to live until the file has been parsed, which happens in the return statement,
  // after the output has been ended and the context closed.
  testing_support::TempFolder folder;
  const std::string path = folder.file("out.eps");
  int16_t ctx = 0;
  if (VX_START(&ctx) != 0) return {};
  VX_INITMATRIX(ctx);
  // The scale is set before the output opens, so draw can work in points while coordinates in the
  // file come out ten times larger.
  VX_SCALE(ctx, kDeviceUnitsPerPoint, kDeviceUnitsPerPoint, nullptr);
  if (VX_OUTPUTEPSFILE(ctx, path.c_str(), 0, 0, 0, 2000, 2000, nullptr, nullptr, nullptr, 3) == 0) {
    draw(RenderTarget{ctx, plat::HDC{}});
    VX_ENDEPSOUTPUT(ctx, 0, 0);
  }
  VX_QUIT(&ctx);
  return testing_support::ReadEpsFile(path);
}

}  // namespace

// The block is zeroed first, so any byte the defaults don't write is 0 and two calls with the same
// code can be compared.
std::array<uint8_t, 512> FillDefaults(int code) {
  std::array<uint8_t, 512> block{};
  SetFillDefaults(code, block, kRgbUnit);
  return block;
}

std::array<uint8_t, 512> StrokeDefaults(int code) {
  std::array<uint8_t, 512> block{};
  SetStrokeDefaults(code, block, kRgbUnit);
  return block;
}

void PutWord(std::array<uint8_t, 512>& block, size_t offset, uint16_t value) { WriteWord(block, offset, value); }
void PutReal(std::array<uint8_t, 512>& block, size_t offset, double value) { WriteReal(block, offset, value); }
void PutRgb(std::array<uint8_t, 512>& block, size_t offset, double r, double g, double b) {
  WriteColor(block, offset, ColorStruct{r, g, b, 0, kModelRgb, kRangeUnit});
}

testing_support::EpsBody RenderFillEps(int code, const std::array<uint8_t, 512>& block, std::array<double, 4> box,
                                       bool callerSaved, double* widthAfter) {
  // An unknown code, or a type without a renderer, gives an empty body and not a failure, so a
  // caller sees it as missing paints.
  const FillType* type = FillHandlers.Find(code);
  if (!type || !type->render) return {};
  return RenderEps([&](const RenderTarget& target) {
    // A distinctive width is set before rendering and read back afterwards through widthAfter,
    // which shows whether the renderer changed the caller's line width. Pass null if that is of no
    // interest.
    VX_SETLINEWIDTH(target.ctx, 0.3);
    type->render(target, CornersOfBox(box[0], box[1], box[2], box[3]), callerSaved, block);
    if (widthAfter) VX_CURRENTLINEWIDTH(target.ctx, widthAfter);
  });
}

testing_support::EpsBody RenderStrokeEps(int code, const std::array<uint8_t, 512>& block, bool consume,
                                         bool strokeAgain) {
  const StrokeType* type = StrokeHandlers.Find(code);
  if (!type || !type->render) return {};
  return RenderEps([&](const RenderTarget& target) {
    VX_NEWPATH(target.ctx);
    VX_MOVETO(target.ctx, 10, 10);
    VX_LINETO(target.ctx, 90, 10);
    type->render(target, consume, block);
    // A second stroke at width 0.1 reveals whether the renderer left the path in place: if it did,
    // the line from (10, 10) to (90, 10) appears once more with that width.
    if (strokeAgain) {
      VX_SETLINEWIDTH(target.ctx, 0.1);
      VX_STROKE(target.ctx, target.dc);
    }
  });
}

testing_support::EpsBody RenderStrokeEpsAlong(int code, const std::array<uint8_t, 512>& block,
                                              const std::vector<testing_support::EpsPoint>& points, bool closed) {
  const StrokeType* type = StrokeHandlers.Find(code);
  // An empty list is turned away here because the first point is read without a further check.
  if (!type || !type->render || points.empty()) return {};
  return RenderEps([&](const RenderTarget& target) {
    VX_NEWPATH(target.ctx);
    VX_MOVETO(target.ctx, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) VX_LINETO(target.ctx, points[i].x, points[i].y);
    if (closed) VX_CLOSEPATH(target.ctx);
    type->render(target, true, block);
  });
}

std::vector<testing_support::EpsPoint> AnchorCentres(const std::vector<testing_support::EpsPaint>& paints) {
  std::vector<testing_support::EpsPoint> centres;
  for (const auto& paint : paints) {
    const auto box = paint.anchorBox();
    // Halves the sum of opposite edges and divides by the device units in a point: edges at 100
    // and 300 give a centre at 20 points.
    centres.push_back({(box[0] + box[2]) / 2 / kDeviceUnitsPerPoint, (box[1] + box[3]) / 2 / kDeviceUnitsPerPoint});
  }
  return centres;
}

void ExpectPointsNear(const std::vector<testing_support::EpsPoint>& got,
                      const std::vector<testing_support::EpsPoint>& want, double tolerance, const std::string& what) {
  // Unequal lengths end this function before the loop could index past the shorter list. The
  // calling test itself carries on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tolerance) << what << ", point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, tolerance) << what << ", point " << i;
  }
}

std::vector<double> Rgb(double r, double g, double b) { return {r, g, b}; }

void ExpectColor(const testing_support::EpsPaint& paint, const std::vector<double>& rgb, const char* what) {
  // The colour must have been set with the RGB operator; a grey of the same appearance fails. The
  // count is checked next so that the loop can index three components.
  ASSERT_EQ(paint.colorOp, "sr") << what;
  ASSERT_EQ(paint.color.size(), 3u) << what;
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(paint.color[i], rgb[i], 1e-7) << what << ", component " << i;
}

}  // namespace editor::testing
