// The main window's layout: where its nine children go, which scroll bars show, their
// steps and ranges, and the zoom a full-page view fits to. Computed afresh at every
// paint of the main window from the sizes alone.
#pragma once

#include "view/zoom_scroll.h"

namespace editor {

struct ChildRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ChildRect&, const ChildRect&) = default;
};

struct LayoutMetrics {
  int iconWidth = 32;  // tool bar and vertical ruler thickness
  int iconHeight = 32;  // horizontal ruler thickness
  int captionHeight = 20;  // status bar height
  int horzBarHeight = 17;
  int vertBarWidth = 17;
};

struct LayoutInput {
  int width = 0;  // the main window's client area
  int height = 0;
  bool toolBarShown = true;
  bool statusBarShown = false;
  bool rulersShown = true;
  double pageWidth = 792;  // points, as displayed (orientation applied)
  double pageHeight = 612;
  double zoom = 1.0;
  bool fullPage = true;
  double deviceScaleX = 1.0;  // pixels per point
  double deviceScaleY = 1.0;
  LayoutMetrics metrics;
};

struct ScrollSetup {
  bool shown = false;
  int lineStep = 1;
  int pageStep = 1;
  int maximum = 0;  // range 0 .. maximum
};

struct Layout {
  ChildRect toolBar, statusBar, horzRuler, vertRuler, rulerCorner, horzScroll, vertScroll, scrollerCorner, canvas;
  ScrollSetup horz, vert;
  double zoom = 1.0;  // fitted when the input asks for the full page
  int pageWidthPx = 0;
  int pageHeightPx = 0;
  int areaWidth = 0;  // before the scroll bars take their part
  int areaHeight = 0;
};

// The page's extent in pixels at a zoom: rounded and kept within the device range.
int PagePixels(double points, double zoom, double deviceScale);

// The largest whole-percent zoom, at least 1 %, at which the page fits the area; the
// given zoom when the area has no room.
double FitZoom(double pageWidth, double pageHeight, double deviceScaleX, double deviceScaleY, int areaWidth,
               int areaHeight, double zoom);

Layout ComputeLayout(const LayoutInput& input);

}  // namespace editor
