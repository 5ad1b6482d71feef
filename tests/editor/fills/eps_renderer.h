// A fill or stroke renderer run with EPS output on, read back line by line: the box and
// widths in points, ten device units per point, so widths keep a decimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/colors.h"
#include "framework/type_rows.h"
#include "support/eps_lines.h"

namespace editor::testing {

constexpr double kDeviceUnitsPerPoint = 10;

// A block of one type with its defaults, RGB on 0..1.
std::array<uint8_t, 512> FillDefaults(int code);
std::array<uint8_t, 512> StrokeDefaults(int code);
void PutWord(std::array<uint8_t, 512>& block, size_t offset, uint16_t value);
void PutReal(std::array<uint8_t, 512>& block, size_t offset, double value);
void PutRgb(std::array<uint8_t, 512>& block, size_t offset, double r, double g, double b);

// The fill of code over the box (llx, lly)-(urx, ury), the caller's state saved or not;
// widthAfter receives the line width in force after it (set to 0.3 before).
testing_support::EpsBody RenderFillEps(int code, const std::array<uint8_t, 512>& block, std::array<double, 4> box,
                                       bool callerSaved = true, double* widthAfter = nullptr);
// The stroke of code along a line from (10, 10) to (90, 10); after it, with
// strokeAgain, one more plain stroke of whatever path is left.
testing_support::EpsBody RenderStrokeEps(int code, const std::array<uint8_t, 512>& block, bool consume,
                                         bool strokeAgain = false);
// The stroke of code along the lines through the points, closed or not, consumed.
testing_support::EpsBody RenderStrokeEpsAlong(int code, const std::array<uint8_t, 512>& block,
                                              const std::vector<testing_support::EpsPoint>& points, bool closed);

// The centres of the paints' anchor boxes, in points.
std::vector<testing_support::EpsPoint> AnchorCentres(const std::vector<testing_support::EpsPaint>& paints);
// Both lists point by point within tolerance.
void ExpectPointsNear(const std::vector<testing_support::EpsPoint>& got,
                      const std::vector<testing_support::EpsPoint>& want, double tolerance, const std::string& what);

// Components of an RGB paint, for comparing.
std::vector<double> Rgb(double r, double g, double b);
void ExpectColor(const testing_support::EpsPaint& paint, const std::vector<double>& rgb, const char* what);

}  // namespace editor::testing
