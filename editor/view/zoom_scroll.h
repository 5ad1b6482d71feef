// Zoom and scrolling as pure functions: the menu's zoom item, the Other Size range and
// its text, and a scroll bar's move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plat/user.h"

namespace editor {

// The zoom presets of commands 41 … 46.
constexpr double kZoomPresets[] = {1.0, 2.0, 0.75, 0.5, 0.25, 0.1};

// The checked zoom item: 40 at Full Page, 41 … 46 for a preset, else 47.
plat::UINT ZoomMenuItem(bool fullPage, double zoom);

// The top of the Other Size bar, in percent: 16,000 pixels over the page's larger side
// at 100 % in logical pixels, lowered by 100 while above 30,000. Values run
// 1 … limit − 2.
int OtherSizeLimit(double pageWidth, double pageHeight, int logPixelsX, int logPixelsY);
// The percentage a text gives ("150 %", " 75%"): blanks and "%" are ignored; nothing
// unless it is a whole number in 1 … limit − 2.
std::optional<int> ParseZoomPercent(const std::string& text, int limit);
std::string ZoomPercentText(int percent);
int ZoomPercent(double zoom);

// A scroll bar's code applied to an offset: lines and pages towards 0 stop at 0,
// forward at maximum; the thumb's end position sets it; anything else leaves it.
int16_t ScrolledOffset(int16_t offset, plat::WORD code, int thumb, int line, int page, int maximum);

}  // namespace editor
