// The library's load stages: each subsystem's set-up and take-down, in order.
#include "core/library.h"
#include "dialogs/chooser.h"
#include "resources/engine/strings.h"
#include "text/font_list.h"

namespace vx {
namespace {

bool RegisterEngineResources() {
  Library& lib = TheLibrary();
  lib.module = plat::RegisterModule("VXCORE");
  if (!lib.module) return false;
  resources::RegisterEngineStrings(lib.module);
  return true;
}

// The module's strings stay registered with the platform for the life of the process.
void KeepEngineResources() {}

struct LoadStage {
  bool (*load)();
  void (*unload)();
};

// In load order: the strings, the font list, the context table, the choosers' window classes.
constexpr LoadStage kLoadStages[] = {
    {RegisterEngineResources, KeepEngineResources},
    {LoadFontList, UnloadFontList},
    {AllocateContextTable, FreeContextTable},
    {dialogs::RegisterChooserClasses, dialogs::UnregisterChooserClasses},
};
constexpr int kStageCount = sizeof kLoadStages / sizeof kLoadStages[0];

void UnloadStages(int count) {
  for (int i = count - 1; i >= 0; --i) kLoadStages[i].unload();
}

// Loads the library when its image is loaded and unloads it when the image goes. The
// platform's heap is first used during this object's construction, so it outlives
// this object's destruction.
struct LibraryLifetime {
  LibraryLifetime() { LoadLibraryFrame(); }
  ~LibraryLifetime() { UnloadLibraryFrame(); }
  LibraryLifetime(const LibraryLifetime&) = delete;
  LibraryLifetime& operator=(const LibraryLifetime&) = delete;
};
const LibraryLifetime kLifetime;

}  // namespace

bool LoadLibraryFrame() {
  Library& lib = TheLibrary();
  if (lib.loaded) return true;
  for (int i = 0; i < kStageCount; ++i) {
    if (!kLoadStages[i].load()) {
      UnloadStages(i);
      return false;
    }
  }
  lib.loaded = true;
  return true;
}

void UnloadLibraryFrame() {
  Library& lib = TheLibrary();
  if (!lib.loaded) return;
  lib.loaded = false;
  UnloadStages(kStageCount);
}

}  // namespace vx
