// File handles and the POSIX descriptors behind them, for the kernel's own sources.
#pragma once

#include "plat/types.h"

namespace plat {

// The descriptor of an open file handle, or -1.
int Descriptor(HFILE file);
// A handle for an open descriptor (closed again when no handle is free).
HFILE Adopt(int fd);

// Asked at every _lclose with the descriptor about to be closed; false has the close
// report failure though the descriptor is closed all the same (tests stand in a device
// that reports a deferred write error so).
using CloseHook = bool (*)(int fd);
void SetCloseHook(CloseHook hook);

}  // namespace plat
