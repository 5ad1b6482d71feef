/*
 * Works out zoom and scroll values from plain arguments, keeping no state. The upper limit from
 * OtherSizeLimit is the one ParseZoomPercent expects, and its percentage divided by 100 is the
 * zoom that ZoomMenuItem compares with the presets.
 */
#include "view/zoom_scroll.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace editor {

namespace {

constexpr double kSameZoom = 0.0000001;
constexpr plat::UINT kFullPageItem = 40;
constexpr plat::UINT kOtherSizeItem = 47;
constexpr double kDeviceLimit = 16000;
constexpr int kBarLimit = 30000;
constexpr int kLimitStep = 100;

}  // namespace

plat::UINT ZoomMenuItem(bool fullPage, double zoom) {
  if (fullPage) return kFullPageItem;
  for (size_t i = 0; i < std::size(kZoomPresets); ++i)
    if (std::fabs(zoom - kZoomPresets[i]) < kSameZoom) return static_cast<plat::UINT>(kFullPageItem + 1 + i);
  return kOtherSizeItem;
}

int OtherSizeLimit(double pageWidth, double pageHeight, int logPixelsX, int logPixelsY) {
  const double side = std::max(pageWidth / 72 * logPixelsX, pageHeight / 72 * logPixelsY);
  // Also catches a NaN side, which would fail any plain comparison.
  if (!(side > 0)) return kBarLimit;
  double limit = std::floor(kDeviceLimit / side * 100);
  // A side of 48 pixels gives 33333; the excess of 3333 rounds up to 34 steps, leaving 29933.
  if (limit > kBarLimit) limit -= std::ceil((limit - kBarLimit) / kLimitStep) * kLimitStep;
  return static_cast<int>(limit);
}

std::optional<int> ParseZoomPercent(const std::string& text, int limit) {
  std::string digits;
  for (char c : text) {
    if (c == '%' || c == ' ') continue;
    // At most seven digits get through, so std::stoi cannot overflow.
    if (!std::isdigit(static_cast<unsigned char>(c)) || digits.size() > 6) return std::nullopt;
    digits += c;
  }
  if (digits.empty()) return std::nullopt;
  const int n = std::stoi(digits);
  if (n < 1 || n > limit - 2) return std::nullopt;
  return n;
}

std::string ZoomPercentText(int percent) { return std::to_string(percent) + " %"; }

int ZoomPercent(double zoom) { return static_cast<int>(std::lround(zoom * 100)); }

int16_t ScrolledOffset(int16_t offset, plat::WORD code, int thumb, int line, int page, int maximum) {
  int next = offset;
  switch (code) {
    case plat::SB_LINEUP: next -= line; break;
    case plat::SB_LINEDOWN: next += line; break;
    case plat::SB_PAGEUP: next -= page; break;
    case plat::SB_PAGEDOWN: next += page; break;
    case plat::SB_THUMBPOSITION: next = thumb; break;
    default: return offset;
  }
  // The sum is made in int and clamped before narrowing, so a large step cannot wrap; a negative
  // maximum counts as 0.
  return static_cast<int16_t>(std::clamp(next, 0, std::max(maximum, 0)));
}

}  // namespace editor
