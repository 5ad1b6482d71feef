// The small value dialogs the settings menus open: REALSCROLLER and INTSCROLLER (a value
// on a scroll bar), BTNBOX (one of two choices) and EDIT32STRING (a short text). Each
// edits its record in place and answers 1 for OK, 2 for Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "plat/user.h"

namespace editor {

struct RealScrollerParams {
  plat::UINT title = 0;  // string id
  double value = 0;
  int16_t minimum = 0;
  int16_t maximum = 0;
  int16_t scale = 1;  // scroll-bar units per 1.0
  double pageStep = 0;
  double lineStep = 0;
};

struct IntScrollerParams {
  plat::UINT title = 0;
  int16_t value = 0;
  int16_t minimum = 0;
  int16_t maximum = 0;
  int16_t pageStep = 0;
  int16_t lineStep = 0;
};

struct ButtonBoxParams {
  plat::UINT title = 0;
  plat::UINT firstChoice = 0;   // string ids of the two radio buttons
  plat::UINT secondChoice = 0;
  uint16_t spare = 0;
  int16_t selection = 1;  // 1 the first choice, 2 the second
};

// Counted strings: a length byte, then the characters.
struct EditStringParams {
  uint8_t* text = nullptr;
  int textCapacity = 0;  // bytes, length byte included
  const uint8_t* title = nullptr;
  int titleCapacity = 0;
};

// The arithmetic of the scrollers, for a scroll code and thumb position.
void StepRealScroller(RealScrollerParams& params, plat::WORD code, int position);
void StepIntScroller(IntScrollerParams& params, plat::WORD code, int position);
// The value as the dialog shows it: (scale div 10) decimals, no blanks.
std::string RealScrollerText(const RealScrollerParams& params);
int RealScrollerThumb(const RealScrollerParams& params);

int RunRealScroller(plat::HWND owner, RealScrollerParams& params);
int RunIntScroller(plat::HWND owner, IntScrollerParams& params);
int RunButtonBox(plat::HWND owner, ButtonBoxParams& params);
int RunEditString(plat::HWND owner, EditStringParams& params);

}  // namespace editor
