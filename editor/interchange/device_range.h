// The engine's device range widened to sides of 32,000 pixels while a page renders on
// a large bitmap or a printer, and put back afterwards.
#pragma once

#include <cstdint>

#include "vxcore.h"

namespace editor {

constexpr int16_t kWideDeviceRange = 32000;

class WideDeviceRange {
 public:
  explicit WideDeviceRange(int16_t ctx) : ctx_(ctx), min_(VX_GETMININT(ctx)), max_(VX_GETMAXINT(ctx)) {
    VX_SETMININT(ctx_, -kWideDeviceRange);
    VX_SETMAXINT(ctx_, kWideDeviceRange);
  }
  ~WideDeviceRange() {
    VX_SETMININT(ctx_, min_);
    VX_SETMAXINT(ctx_, max_);
  }
  WideDeviceRange(const WideDeviceRange&) = delete;
  WideDeviceRange& operator=(const WideDeviceRange&) = delete;

 private:
  int16_t ctx_, min_, max_;
};

}  // namespace editor
