// Font list files from anywhere: every record either reads to an entry that writes
// back to a record reading the same, or is refused; lookups over the file never fail.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plat/kernel.h"
#include "text/font_list.h"

namespace {

bool Same(const vx::FontListEntry& a, const vx::FontListEntry& b) {
  return a.FaceName == b.FaceName && a.FullName == b.FullName && a.Weight == b.Weight && a.Italic == b.Italic &&
         a.Kind == b.Kind;
}

void CheckRecord(const uint8_t* bytes) {
  const std::optional<vx::FontListEntry> entry = vx::ParseFontListEntry(bytes);
  if (!entry) return;
  if (entry->FaceName.size() > vx::kFontNameCapacity || entry->FullName.size() > vx::kFontNameCapacity) std::abort();
  std::vector<uint8_t> again;
  vx::WriteFontListEntry(again, *entry);
  if (again.size() != static_cast<size_t>(vx::kFontListEntryBytes)) std::abort();
  const std::optional<vx::FontListEntry> reread = vx::ParseFontListEntry(again.data());
  if (!reread || !Same(*entry, *reread)) std::abort();
}

// The bytes as this process's font list, its records counted as the load stage would.
void LookUpThroughTheFile(const uint8_t* data, size_t size) {
  vx::FontState& state = vx::Fonts();
  const std::string path = state.listPath;
  const int32_t count = state.FontCount;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  state.FontCount = static_cast<int32_t>(size / vx::kFontListEntryBytes) + 1;
  for (int32_t i = 0; i <= state.FontCount + 1; ++i) vx::ReadFontListRecord(i);
  vx::FindFontEntry("DejaVu Sans");
  state.FontCount = count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + vx::kFontListEntryBytes <= size; at += vx::kFontListEntryBytes) CheckRecord(data + at);
  LookUpThroughTheFile(data, size);
  return 0;
}
