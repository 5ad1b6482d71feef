// The hourglass for as long as it lives; the cursor before it comes back.
#pragma once

#include "plat/user.h"

namespace editor {

struct BusyCursor {
  plat::HCURSOR previous = plat::SetCursor(plat::LoadCursor(plat::HINSTANCE{}, plat::IDC_WAIT));
  ~BusyCursor() { plat::SetCursor(previous); }
  BusyCursor() = default;
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace editor
