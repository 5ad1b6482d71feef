// An engine context for the life of a benchmark.
#pragma once

#include "report.h"
#include "vxcore.h"

namespace bench {

class Context {
 public:
  Context() { Require(VX_START(&ctx_) == VX_OK, "VX_START failed"); }
  ~Context() { VX_QUIT(&ctx_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  int16_t handle() const { return ctx_; }

 private:
  int16_t ctx_ = 0;
};

}  // namespace bench
