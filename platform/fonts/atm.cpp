// Run-time modules: the one font driver a provider can stand in for.
#include "plat/atm.h"

#include <strings.h>

#include <cstring>

#include "base/copy_text.h"

namespace plat {

namespace {

// Run-time module handles lie far above the program's own modules.
constexpr HINSTANCE kAtmModule{0xF001};
// Win16 callers take a handle below 32 as an error code, so a failed load returns 2 rather than
// null.
constexpr HINSTANCE kFileNotFound{2};

struct AtmModuleState {
  const AtmProvider* provider = nullptr;
  // Counts successful LoadLibrary calls not yet freed; the provider's own systemUsage is kept
  // apart from it.
  int programLoads = 0;
};

AtmModuleState& Atm() {
  static AtmModuleState state;
  return state;
}

// Gate for the functions that take a handle: a null result covers both a foreign handle and no
// installed provider.
const AtmProvider* ProviderOf(HINSTANCE module) { return module == kAtmModule ? Atm().provider : nullptr; }

template <class Proc>
FARPROC AsFarProc(Proc proc) {
  return reinterpret_cast<FARPROC>(proc);
}

}  // namespace

// Keeps the pointer itself, so the provider must outlive its use here; null removes it. Loads
// counted for the previous provider are dropped.
void InstallAtmProvider(const AtmProvider* provider) { Atm() = AtmModuleState{provider, 0}; }

HINSTANCE FindLoadedModule(const char* name) {
  if (!name || !Atm().provider || ::strcasecmp(name, kAtmModuleName) != 0) return HINSTANCE{};
  return kAtmModule;
}

int GetModuleFileName(HINSTANCE module, char* out, int size) {
  const AtmProvider* provider = ProviderOf(module);
  return CopyCut(provider && provider->fileName ? provider->fileName : "", out, size);
}

// The file name must match exactly, case included, whereas FindLoadedModule ignores case and
// counts no load.
HINSTANCE LoadLibrary(const char* file) {
  const AtmProvider* provider = Atm().provider;
  if (!file || !provider || !provider->fileName || std::strcmp(file, provider->fileName) != 0)
    return kFileNotFound;
  ++Atm().programLoads;
  return kAtmModule;
}

void FreeLibrary(HINSTANCE module) {
  // Stops at zero: with systemUsage 1, two loads and three frees leave a usage of 1.
  if (ProviderOf(module) && Atm().programLoads > 0) --Atm().programLoads;
}

int GetModuleUsage(HINSTANCE module) {
  const AtmProvider* provider = ProviderOf(module);
  return provider ? provider->systemUsage + Atm().programLoads : 0;
}

FARPROC GetProcAddress(HINSTANCE module, const char* name) {
  const AtmProvider* provider = ProviderOf(module);
  if (!provider || !name) return nullptr;
  if (std::strcmp(name, kAtmFontAvailableName) == 0 && provider->fontAvailable)
    return AsFarProc(provider->fontAvailable);
  if (std::strcmp(name, kAtmGetOutlineName) == 0 && provider->getOutline)
    return AsFarProc(provider->getOutline);
  return nullptr;
}

}  // namespace plat
