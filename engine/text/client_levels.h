// The graphics-state levels on which the path walk and the circle text call their
// client procedures.
//
// The caller's path is set aside in a private store for the length of the call: the
// levels pushed for the clients copy an empty path, so the clients have the path store
// for their own drawing, and what is walked is out of their reach. When the object
// goes, the stack is back at the caller's level and the caller's path is back in place.
#pragma once

#include <cstdint>
#include <memory>

#include "core/context.h"
#include "core/path.h"

namespace vx {

class ClientLevels {
 public:
  ClientLevels(int16_t ctx, EngineContext& c);
  ~ClientLevels();
  ClientLevels(const ClientLevels&) = delete;
  ClientLevels& operator=(const ClientLevels&) = delete;

  // False when the private store could not be had; then nothing was changed.
  bool ready() const { return aside_ != nullptr; }
  // The caller's path as the run 0..pathEnd() of the private store.
  const ElementStore& path() const { return *aside_; }
  int16_t pathEnd() const { return asideEnd_; }

  // Saves the graphics state once more; false at the stack's limit or when a client
  // has quit the context.
  bool push();
  // Restores down to depth levels above the caller's; false when a client has quit
  // the context or restored below that depth.
  bool returnTo(int depth);

 private:
  bool alive() const { return ContextOf(ctx_) == &c_; }

  int16_t ctx_;
  EngineContext& c_;
  uint8_t callerLevel_;
  std::unique_ptr<ElementStore> aside_;
  int16_t asideEnd_ = 0;
  PathMark asideEnds_;
};

}  // namespace vx
