// Modules by name and their numbered string tables.
#include <strings.h>

#include <map>
#include <string>
#include <vector>

#include "base/copy_text.h"
#include "plat/codepage.h"
#include "plat/kernel.h"

namespace plat {

namespace {

struct Module {
  std::string name;
  std::map<UINT, std::string> strings;  // Windows-1252
};

// A handle's id is the position here plus one, so entries must not be removed or reordered. Id 0
// stands for no module.
std::vector<Module>& Modules() {
  static std::vector<Module> modules;
  return modules;
}

bool SameName(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// The pointer leads into the vector, and a later RegisterModule may move the entries, so it must
// not be kept.
Module* Find(HINSTANCE module) {
  auto& modules = Modules();
  if (module.id == 0 || module.id > modules.size()) return nullptr;
  return &modules[module.id - 1];
}

}  // namespace

HINSTANCE GetModuleHandle(const char* name) {
  if (!name) return HINSTANCE{};
  const auto& modules = Modules();
  for (size_t i = 0; i < modules.size(); ++i)
    if (SameName(modules[i].name, name)) return HINSTANCE{static_cast<uint16_t>(i + 1)};
  return HINSTANCE{};
}

// A name already known, whatever its case, gets its existing handle back, so its tables add up in
// one module.
HINSTANCE RegisterModule(const char* name) {
  if (!name) return HINSTANCE{};
  if (const HINSTANCE known = GetModuleHandle(name)) return known;
  auto& modules = Modules();
  // Keeps the highest id within the 16 bits of a handle.
  if (modules.size() >= 0xFFFF) return HINSTANCE{};
  modules.push_back(Module{name, {}});
  return HINSTANCE{static_cast<uint16_t>(modules.size())};
}

// Text is converted once here, so LoadString only copies. An id registered again replaces the
// earlier text; an unknown module is ignored.
void RegisterStringTable(HINSTANCE module, const StringEntry* entries, size_t count) {
  Module* target = Find(module);
  if (!target) return;
  for (size_t i = 0; i < count; ++i) target->strings[entries[i].id] = Utf8ToCp1252(entries[i].text);
}

int LoadString(HINSTANCE module, UINT id, char* out, int size) {
  if (const Module* source = Find(module)) {
    const auto it = source->strings.find(id);
    if (it != source->strings.end()) return CopyCut(it->second, out, size);
  }
  // An unknown module or id is handled as an empty string, so callers cannot tell it from an empty
  // entry.
  return CopyCut("", out, size);
}

}  // namespace plat
