/*
 * Computes where the main window's children go and how its scroll bars behave, from a LayoutInput
 * alone and without touching a window. ComputeLayout cuts the tool bar, status bar and rulers off
 * the client area, settles the zoom, converts the page to pixels, and only then decides on scroll
 * bars and the canvas. PagePixels is the one conversion used both for fitting and for the final
 * page size, so a zoom that FitZoom finds fitting raises no bars.
 */
#include "editor/shell/layout.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// Also bounds the scroll range, so that offsets fit the int16_t the main window keeps them in.
constexpr int kDeviceLimit = 16000;
constexpr double kMinimumZoom = 0.01;
constexpr double kPercentEpsilon = 1e-9;

bool Fits(double pageWidth, double pageHeight, double sx, double sy, int areaWidth, int areaHeight, double zoom) {
  return PagePixels(pageWidth, zoom, sx) <= areaWidth && PagePixels(pageHeight, zoom, sy) <= areaHeight;
}

// Steps and range of a bar over an area of extent along a page of page pixels.
ScrollSetup Steps(int extent, int page) {
  ScrollSetup s;
  s.shown = true;
  // One page step is the visible extent. An extent of 640 along a page of 1000 gives page step
  // 640, line step 40 and maximum 360. An extent of zero or less falls back to steps of 1.
  s.pageStep = extent > 0 && page > 0 ? extent : 1;
  s.lineStep = s.pageStep >= 16 ? s.pageStep / 16 : s.pageStep >= 8 ? s.pageStep / 8 : 1;
  s.lineStep = std::max(s.lineStep, 1);
  s.pageStep = std::max(s.pageStep, 1);
  s.maximum = std::max(page - s.pageStep, 0);
  return s;
}

}  // namespace

int PagePixels(double points, double zoom, double deviceScale) {
  const double pixels = std::round(points * zoom * deviceScale);
  return static_cast<int>(std::clamp(pixels, static_cast<double>(-kDeviceLimit), static_cast<double>(kDeviceLimit)));
}

double FitZoom(double pageWidth, double pageHeight, double sx, double sy, int areaWidth, int areaHeight,
               double zoom) {
  if (areaWidth <= 0 || areaHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return zoom;
  const double ratio = std::min(areaWidth / (pageWidth * sx), areaHeight / (pageHeight * sy));
  // The epsilon keeps a whole percent that computes a hair low, such as 56.99999999999999, from
  // dropping to 56. A 792 x 612 page at scale 1 in an 800 x 600 area has ratio 0.9804, so it gets
  // 0.98.
  double fitted = std::floor(ratio * 100 + kPercentEpsilon) / 100;
  while (fitted > kMinimumZoom && !Fits(pageWidth, pageHeight, sx, sy, areaWidth, areaHeight, fitted))
    fitted = std::round(fitted * 100 - 1) / 100;
  return std::max(fitted, kMinimumZoom);
}

Layout ComputeLayout(const LayoutInput& in) {
  // Rectangles of parts that are not shown stay all zero, which shrinks those children to nothing
  // when they are placed.
  const LayoutMetrics& m = in.metrics;
  Layout out;
  const int toolWidth = in.toolBarShown ? m.iconWidth : 0;
  if (in.toolBarShown) out.toolBar = {0, 0, toolWidth, in.height};
  const int statusHeight = in.statusBarShown ? m.captionHeight : 0;
  if (in.statusBarShown) out.statusBar = {toolWidth, in.height - statusHeight, in.width - toolWidth, statusHeight};
  const int rulerWidth = in.rulersShown ? m.iconWidth : 0;
  const int rulerHeight = in.rulersShown ? m.iconHeight : 0;
  if (in.rulersShown) {
    out.horzRuler = {toolWidth + rulerWidth, 0, in.width - toolWidth - rulerWidth, rulerHeight};
    out.vertRuler = {toolWidth, rulerHeight, rulerWidth, in.height - statusHeight - rulerHeight};
    out.rulerCorner = {toolWidth, 0, rulerWidth, rulerHeight};
  }
  int areaWidth = in.width - toolWidth - rulerWidth;
  int areaHeight = in.height - statusHeight - rulerHeight;
  out.areaWidth = areaWidth;
  out.areaHeight = areaHeight;

  out.zoom = in.fullPage ? FitZoom(in.pageWidth, in.pageHeight, in.deviceScaleX, in.deviceScaleY, areaWidth,
                                   areaHeight, in.zoom)
                         : in.zoom;
  out.pageWidthPx = PagePixels(in.pageWidth, out.zoom, in.deviceScaleX);
  out.pageHeightPx = PagePixels(in.pageHeight, out.zoom, in.deviceScaleY);

  // Both bars are decided against the full area, before either takes its share, so one bar's
  // thickness never brings up the other.
  const bool horz = out.pageWidthPx > areaWidth;
  const bool vert = out.pageHeightPx > areaHeight;
  if (vert) areaWidth -= m.vertBarWidth;
  if (horz) areaHeight -= m.horzBarHeight;
  const int areaX = toolWidth + rulerWidth;
  if (horz) {
    out.horzScroll = {areaX, in.height - statusHeight - m.horzBarHeight, areaWidth, m.horzBarHeight};
    out.horz = Steps(areaWidth, out.pageWidthPx);
  }
  if (vert) {
    out.vertScroll = {in.width - m.vertBarWidth, rulerHeight, m.vertBarWidth, areaHeight};
    out.vert = Steps(areaHeight, out.pageHeightPx);
  }
  if (horz && vert)
    out.scrollerCorner = {in.width - m.vertBarWidth, in.height - statusHeight - m.horzBarHeight, m.vertBarWidth,
                          m.horzBarHeight};
  // The canvas is no larger than the page, and never negative when the window is smaller than its
  // bars and rulers.
  out.canvas = {areaX, rulerHeight, std::max(std::min(out.pageWidthPx, areaWidth), 0),
                std::max(std::min(out.pageHeightPx, areaHeight), 0)};
  return out;
}

}  // namespace editor
