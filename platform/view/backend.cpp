// The backend in use: the null one until a program installs another.
#include "view/backend.h"

namespace plat::view {

namespace {

const Backend*& Installed() {
  static const Backend* backend = nullptr;
  return backend;
}

}  // namespace

const Backend& Current() {
  const Backend* backend = Installed();
  return backend ? *backend : NullBackend();
}

void Install(const Backend* backend) { Installed() = backend; }

}  // namespace plat::view
