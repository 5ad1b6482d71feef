/*
 * Keeps a scroll bar, its text and a double in step for each row of a dialog's table.
 * InitValueBars sets the ranges and must run first, ScrollValueBar passes one scroll message to
 * the matching row through StepBarValue, and ReadValueBars takes the values back from the texts.
 * They share no state beyond the caller's arrays, where values needs an entry for each bar.
 */
#include "framework/value_bars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace editor {

namespace {

using namespace plat;

constexpr int kValueTextLimit = 254;

// Rounded, since 0.57 * 100 falls just under 57 in binary and would truncate to 56.
int Position(const ValueBar& bar, double value) { return static_cast<int>(std::lround(value * bar.positionsPerUnit)); }

void ShowValue(HWND dialog, const ValueBar& bar, double value) {
  SetScrollPos(GetDlgItem(dialog, bar.bar), SB_CTL, Position(bar, value), TRUE);
  SetDlgItemText(dialog, bar.text, bar.show(value).c_str());
}

}  // namespace

double StepBarValue(const ValueBar& bar, double value, WORD code, int position, bool high) {
  const double r = bar.finer && high ? 10 : 1;
  double step = 0;
  switch (code) {
    case SB_LINEUP: step = -bar.line / r; break;
    case SB_LINEDOWN: step = bar.line / r; break;
    case SB_PAGEUP: step = -bar.page / r; break;
    case SB_PAGEDOWN: step = bar.page / r; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<double>(position) / bar.positionsPerUnit;
    default: return value;
  }
  return std::clamp(value + step, bar.low, bar.high);
}

void InitValueBars(HWND dialog, std::span<const ValueBar> bars, std::span<double* const> values) {
  for (size_t i = 0; i < bars.size(); ++i) {
    SetScrollRange(GetDlgItem(dialog, bars[i].bar), SB_CTL, Position(bars[i], bars[i].low),
                   Position(bars[i], bars[i].high), FALSE);
    ShowValue(dialog, bars[i], *values[i]);
  }
}

bool ScrollValueBar(HWND dialog, std::span<const ValueBar> bars, std::span<double* const> values, WPARAM wParam,
                    LPARAM lParam, bool high) {
  const HWND control = HwndFromParam(static_cast<uintptr_t>(lParam));
  const WORD code = LOWORD(wParam);
  // Signed, so 0xFFF6 is -10 on a bar whose low is negative.
  const int position = static_cast<int16_t>(HIWORD(wParam));
  for (size_t i = 0; i < bars.size(); ++i) {
    if (GetDlgItem(dialog, bars[i].bar) != control) continue;
    const double stepped = StepBarValue(bars[i], *values[i], code, position, high);
    // Already at the bound, or a code that moves nothing.
    if (stepped == *values[i]) return false;
    *values[i] = stepped;
    ShowValue(dialog, bars[i], stepped);
    return true;
  }
  return false;
}

void ReadValueBars(HWND dialog, std::span<const ValueBar> bars, std::span<double* const> values) {
  for (size_t i = 0; i < bars.size(); ++i) {
    char text[kValueTextLimit + 1] = {};
    // A text that holds no number reads as 0.
    GetDlgItemText(dialog, bars[i].text, text, kValueTextLimit + 1);
    *values[i] = std::strtod(text, nullptr);
  }
}

}  // namespace editor
