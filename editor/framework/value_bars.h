// Value bars: a dialog's horizontal scroll bars, each with a text beside it showing its
// value, described by a table of rows that the dialog indexes by its own enum.
#pragma once

#include <span>
#include <string>

#include "plat/user.h"

namespace editor {

struct ValueBar {
  int bar, text;  // the scroll bar's and the value text's ids
  double low, high;
  double line, page;     // steps at "Low" resolution
  int positionsPerUnit;  // thumb positions per 1.0 of the value
  bool finer;            // "High" divides the steps by 10
  std::string (*show)(double value);
};

// The value after one scroll message: line and page steps clamped to the bounds, the
// thumb at position / positionsPerUnit, other codes nothing.
double StepBarValue(const ValueBar& bar, double value, plat::WORD code, int position, bool high);

// values[i] is the value of bars[i].
// Each bar's range set and its value shown.
void InitValueBars(plat::HWND dialog, std::span<const ValueBar> bars, std::span<double* const> values);
// Steps the value of the bar that sent the WM_HSCROLL of wParam and lParam and shows it;
// true when the value changed.
bool ScrollValueBar(plat::HWND dialog, std::span<const ValueBar> bars, std::span<double* const> values,
                    plat::WPARAM wParam, plat::LPARAM lParam, bool high);
// The values as their texts show them.
void ReadValueBars(plat::HWND dialog, std::span<const ValueBar> bars, std::span<double* const> values);

}  // namespace editor
