// Loading the Qt backend's library beside this one and reaching it by its entry points.
#include "plat/qt_module.h"

#include <cstdio>
#include <string>

#include "base/shared_library.h"

namespace plat {

namespace {

constexpr const char* kLibraryName = "libplatform_qt.so";

struct QtEntryPoints {
  bool (*start)(int* argc, char** argv) = nullptr;
  void (*stop)() = nullptr;
};

// The folder holding this library, with its final slash; empty when unknown.
std::string ThisLibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&StartQtModule), &info) == 0 || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Loaded once; entry points left null when the library or one of them is missing. Bound
// lazily: the toolkit's libraries bind at load time on their own, and the many other
// libraries they bring in then bind only what start-up calls.
const QtEntryPoints& EntryPoints() {
  static const QtEntryPoints entries = [] {
    QtEntryPoints found;
    void* library = dlopen((ThisLibraryFolder() + kLibraryName).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library || !BindSymbol(library, "GlyphoraQtStart", found.start) ||
        !BindSymbol(library, "GlyphoraQtStop", found.stop)) {
      const char* why = dlerror();
      std::fprintf(stderr, "The window system's backend cannot be loaded: %s\n", why ? why : kLibraryName);
      return QtEntryPoints{};
    }
    return found;
  }();
  return entries;
}

}  // namespace

QtStart StartQtModule(int& argc, char** argv) {
  const QtEntryPoints& qt = EntryPoints();
  if (!qt.start) return QtStart::kNotLoaded;
  return qt.start(&argc, argv) ? QtStart::kStarted : QtStart::kNullChosen;
}

void StopQtModule() {
  if (const QtEntryPoints& qt = EntryPoints(); qt.stop) qt.stop();
}

}  // namespace plat
