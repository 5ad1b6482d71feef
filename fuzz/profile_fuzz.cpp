// Profile text: parsing keeps every byte, lookups and edits never fail on any input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/profile_text.h"

// Parses the input as profile text, requires it to serialize back unchanged, looks up each listed
// key, then edits the same profile in memory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  plat::ProfileText profile = plat::ParseProfile(bytes);
  if (plat::SerializeProfile(profile) != bytes) std::abort();
  for (const auto& section : plat::ProfileSections(profile))
    for (const auto& key : plat::ProfileKeys(profile, section))
      if (!plat::ProfileValue(profile, section, key)) std::abort();
  plat::ProfileSet(profile, "Installation", "Mode", "24");
  // Set and read back in different letter case, so section and key names must match without regard
  // to case.
  if (plat::ProfileValue(profile, "installation", "MODE") != "24") std::abort();
  plat::ProfileSet(profile, "Installation", "Mode", std::nullopt);
  plat::ProfileRemoveSection(profile, "ColorFile");
  return 0;
}
