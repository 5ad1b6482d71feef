// Libraries opened at run time: an entry point looked up by name into a typed pointer.
#pragma once

#include <dlfcn.h>

namespace plat {

// function := the library's symbol name; false (function null) when it has none.
template <typename Function>
bool BindSymbol(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace plat
