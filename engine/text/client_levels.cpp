/*
 * Copies the current path aside before clearing it, and puts it back at destruction only if the
 * context is still alive and the stack can return to the caller's level.
 */
#include "text/client_levels.h"

#include <new>

#include "vxcore.h"

namespace vx {

ClientLevels::ClientLevels(int16_t ctx, EngineContext& c)
    : ctx_(ctx), c_(c), callerLevel_(c.Level), aside_(new (std::nothrow) ElementStore) {
  if (!aside_) return;
  GState& g = c.current();
  asideEnd_ = CopyRun(c.PathStore, g.PathStart, g.PathEnd, *aside_, 0);
  Path path(c);
  asideEnds_ = path.mark();
  path.clear();
}

ClientLevels::~ClientLevels() {
  if (!aside_ || !returnTo(0)) return;
  Path(c_).replace(*aside_, asideEnd_, asideEnds_);
}

bool ClientLevels::push() { return alive() && VX_GSAVE(ctx_) == VX_OK; }

bool ClientLevels::returnTo(int depth) {
  if (!alive()) return false;
  const int level = callerLevel_ + depth;
  while (c_.Level > level) VX_GRESTORE(ctx_);
  // Popping cannot raise a stack the client left too low.
  return c_.Level == level;
}

}  // namespace vx
