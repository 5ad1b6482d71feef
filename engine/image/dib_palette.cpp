// The colour tables of DibImages: the core-to-information header conversion, logical
// palettes and the whitest entry.
#include <cstring>
#include <vector>

#include "image/dib.h"
#include "image/held_block.h"
#include "plat/gdi.h"
#include "plat/record.h"
#include "vxcore.h"

namespace vx {

namespace {

// Logical palettes take at most the 256 entries of an 8-bit table.
constexpr uint32_t kMostPaletteEntries = 256;

struct Bgr {
  uint8_t blue, green, red;
};

// Steps by the header's own entry size, so core and information tables are read alike. The index
// is not checked; callers keep it below the table's entry count.
Bgr EntryOf(const uint8_t* block, const DibHeader& h, uint32_t index) {
  const uint8_t* e = block + h.size + static_cast<size_t>(index) * h.entryBytes();
  return {e[0], e[1], e[2]};
}

// The header of a block whose colour table lies inside it.
bool HeaderWithTable(const HeldBlock& block, DibHeader* h) {
  // The product is taken in 64 bits: a count of 2^30 at 4 bytes an entry would wrap to 0 in 32
  // bits and pass as a table that fits.
  return ReadCoreOrInfoHeader(block.data(), block.size(), h) &&
         h->size + static_cast<uint64_t>(TableEntries(*h)) * h->entryBytes() <= block.size();
}

// The table is written in full for the depth, behind the header: an 8-bit image gets 256 entries
// of 4 bytes, a 24-bit one none.
std::vector<uint8_t> InfoHeaderFromCore(const uint8_t* block, const DibHeader& core) {
  std::vector<uint8_t> out = plat::DibInfoHeaderBytes(UncompressedInfoHeader(core.width, core.height, core.bitCount));
  plat::RecordWriter w(out);
  for (uint32_t i = 0; i < FullTableEntries(core.bitCount); ++i) {
    const Bgr e = EntryOf(block, core, i);
    w.u8(e.blue), w.u8(e.green), w.u8(e.red), w.u8(0);
  }
  return out;
}

// The entries VX_GETDIBWHITESTINDEX looks at: a colours-used count beyond the depth's
// table counts as the full table.
uint32_t EntriesToSearch(const DibHeader& h) {
  const uint32_t full = FullTableEntries(h.bitCount);
  return !h.core() && h.colorsUsed > 0 && h.colorsUsed <= full ? h.colorsUsed : full;
}

bool AtLeastAsWhite(const Bgr& a, const Bgr& b) { return a.red >= b.red && a.green >= b.green && a.blue >= b.blue; }

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_OS2TOWINHEADER(plat::HGLOBAL* header) {
  if (!header) return VX_ERR_BMPARGUMENT;
  HeldBlock converted;
  {
    // Lives in an inner scope so that it is gone before the old handle is freed below. Until then
    // the caller's handle is unchanged, so a failed conversion leaves it the old block.
    HeldBlock old;
    DibHeader h;
    if (!old.borrow(*header) || !HeaderWithTable(old, &h) || !h.core() || !IsValidDibHeader(h))
      return VX_ERR_BMPARGUMENT;
    const std::vector<uint8_t> bytes = InfoHeaderFromCore(old.data(), h);
    if (converted.allocate(static_cast<uint32_t>(bytes.size())) != VX_OK) return VX_ERR_BMPARGUMENT;
    std::memcpy(converted.data(), bytes.data(), bytes.size());
  }
  // Other copies of the old handle are dead from here on.
  plat::GlobalFree(*header);
  *header = converted.handOut();
  return VX_OK;
}

plat::HPALETTE VX_CREATEDIBPALETTE(plat::HGLOBAL header) {
  HeldBlock block;
  DibHeader h;
  if (!block.borrow(header) || !HeaderWithTable(block, &h)) return plat::HPALETTE{};
  const uint32_t entries = TableEntries(h);
  // A 24-bit header with no colours used has no entries and so gets no palette.
  if (entries == 0 || entries > kMostPaletteEntries) return plat::HPALETTE{};
  HeldBlock logical;
  if (logical.allocate(static_cast<uint32_t>(sizeof(plat::LOGPALETTE) + entries * sizeof(plat::PALETTEENTRY))) != VX_OK)
    return plat::HPALETTE{};
  auto* palette = reinterpret_cast<plat::LOGPALETTE*>(logical.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<plat::WORD>(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    const Bgr e = EntryOf(block.data(), h, i);
    // Table bytes run blue, green, red, while a palette entry takes red first.
    palette->palPalEntry[i] = plat::PALETTEENTRY{e.red, e.green, e.blue, 0};
  }
  return plat::CreatePalette(palette);
}

// The block's size is not known here, so the caller must pass one that holds its header and the
// entries searched.
int32_t VX_GETDIBWHITESTINDEX(const void* header) {
  DibHeader h;
  const auto* block = static_cast<const uint8_t*>(header);
  if (!ReadCoreOrInfoHeader(block, kInfoHeaderBytes, &h)) return -1;
  const uint32_t entries = EntriesToSearch(h);
  if (entries == 0) return -1;
  uint32_t best = 0;
  for (uint32_t i = 1; i < entries; ++i) {
    const Bgr e = EntryOf(block, h, i);
    if (e.red == 255 && e.green == 255 && e.blue == 255) return static_cast<int32_t>(i);
    // An entry replaces the best only when no channel is lower, and among equals the later one
    // wins. With 200, 200, 200 as the best, 255, 255, 199 is passed over although its sum is
    // larger.
    if (AtLeastAsWhite(e, EntryOf(block, h, best))) best = i;
  }
  return static_cast<int32_t>(best);
}

}  // extern "C"
