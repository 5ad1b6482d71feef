// File handles and the POSIX descriptors behind them, for the kernel's own sources.
#pragma once

#include "plat/types.h"

namespace plat {

// The descriptor of an open file handle, or -1.
int Descriptor(HFILE file);
// A handle for an open descriptor (closed again when no handle is free).
HFILE Adopt(int fd);

}  // namespace plat
