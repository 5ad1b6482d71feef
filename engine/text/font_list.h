// The engine's font list: the catalog of TrueType and ATM fonts built when the
// library loads, kept in a file of fixed records for as long as the process runs, and
// the engine-wide font state that goes with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/atm.h"
#include "vxcore.h"

namespace vx {

constexpr int16_t kAtmFont = 1;
constexpr int16_t kTrueTypeFont = 2;

// Names of 254 characters or more are neither listed nor selected.
constexpr size_t kFontNameLimit = 254;
constexpr size_t kFontNameCapacity = 255;
// Two counted names of 1 + 255 bytes, then Weight, Italic and Kind.
constexpr int32_t kFontListEntryBytes = 518;

struct FontListEntry {
  std::string FaceName;  // handed to the device font and to ATM
  std::string FullName;  // listed and selected by
  int16_t Weight = 0;
  int16_t Italic = 0;
  int16_t Kind = 0;  // 1 ATM, 2 TrueType, 0 none
};

inline bool IsOutlineFontKind(int kind) { return kind == kAtmFont || kind == kTrueTypeFont; }

struct FontState {
  std::string listPath;  // this process's font list file; empty when none could be made
  int32_t FontCount = 0;
  FontListEntry DefaultFontEntry;
  bool AtmAvailable = false;
  plat::HINSTANCE atmLoad;  // the engine's own load of ATM, released at unload
  plat::ATMGetOutlineProc ATMGetOutline = nullptr;
  plat::ATMFontAvailableProc ATMFontAvailable = nullptr;
};

FontState& Fonts();

// Writes one record: both names as counted fields of 255 characters, then the three
// 16-bit words, little-endian.
void WriteFontListEntry(std::vector<uint8_t>& out, const FontListEntry& entry);

// One record's 518 bytes; nothing when it is malformed.
std::optional<FontListEntry> ParseFontListEntry(const uint8_t* bytes);

// Record number index (from 1) of the font list file; nothing when the file cannot be
// opened, positioned or read, or the record is malformed.
std::optional<FontListEntry> ReadFontListRecord(int32_t index);

// The first record whose FullName is name exactly, else the default entry; nothing
// when the list cannot be read through.
std::optional<FontListEntry> FindFontEntry(std::string_view name);

// The library load stage: detects ATM, builds the font list file and joins the font
// subsystem to the frame (without fonts contexts cannot start). It fails, leaving no
// file, when the list cannot be written whole. The unload stage releases ATM and
// deletes the file.
bool LoadFontList();
void UnloadFontList();

// The path of the font list file of this process (for tests).
std::string FontListPath();

}  // namespace vx
