/*
 * Checks how the engine reads a DIB's colour table: which entry it calls the whitest, and how many
 * entries the palette made from a header has. The first test builds headers in memory, the second
 * reads corpus files.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bitmap_fixture.h"

namespace image_test {
namespace {

struct Entry {
  uint8_t red, green, blue;
};

// An information (or core) header block with the given depth, colours-used count and
// table entries.
std::vector<uint8_t> HeaderBlock(uint16_t bits, uint32_t used, const std::vector<Entry>& table, bool core = false) {
  // The first field holds the header's own size, 12 or 40, which is what tells the two kinds
  // apart.
  std::string h(core ? 12 : 40, '\0');
  PutLe32(h, 0, static_cast<uint32_t>(h.size()));
  if (core) {
    // A core header has 16-bit sizes and no colours-used field, so the depth sits at offset 10
    // instead of 14 and `used` is ignored.
    PutLe16(h, 4, 1), PutLe16(h, 6, 1), PutLe16(h, 8, 1), PutLe16(h, 10, bits);
  } else {
    PutLe32(h, 4, 1), PutLe32(h, 8, 1), PutLe16(h, 12, 1), PutLe16(h, 14, bits), PutLe32(h, 32, used);
  }
  std::vector<uint8_t> block(h.begin(), h.end());
  for (const Entry& e : table) {
    // Entries are stored blue first, and only the 40-byte header's entries carry a fourth byte.
    block.insert(block.end(), {e.blue, e.green, e.red});
    if (!core) block.push_back(0);
  }
  block.resize(block.size() + 256 * 4);  // room for a full table
  return block;
}

struct WhitestCase {
  const char* name;
  std::vector<uint8_t> block;
  int32_t expected;
};

TEST(DibTables, TheWhitestEntry) {
  // In the second case (120, 60, 60) beats (100, 50, 50), but (250, 250, 0) loses on blue, 0
  // against 60, so the answer stays 1.
  const std::vector<WhitestCase> cases = {
      {"exact white ends the search", HeaderBlock(8, 4, {{10, 10, 10}, {255, 255, 255}, {255, 255, 255}, {9, 9, 9}}), 1},
      {"only an entry at least as light everywhere replaces the best",
       HeaderBlock(8, 3, {{100, 50, 50}, {120, 60, 60}, {250, 250, 0}}), 1},
      {"equal entries: the later one", HeaderBlock(4, 3, {{7, 7, 7}, {7, 7, 7}, {1, 1, 1}}), 1},
      {"a single entry", HeaderBlock(8, 1, {{0, 0, 0}}), 0},
      {"colours used beyond the depth: the full table", HeaderBlock(1, 9, {{5, 5, 5}, {6, 6, 6}}), 1},
      {"a core header's three-byte entries", HeaderBlock(1, 0, {{0, 0, 0}, {200, 201, 202}}, true), 1},
      {"24 bits have no table", HeaderBlock(24, 0, {}), -1},
  };
  for (const WhitestCase& c : cases) EXPECT_EQ(VX_GETDIBWHITESTINDEX(c.block.data()), c.expected) << c.name;
  EXPECT_EQ(VX_GETDIBWHITESTINDEX(nullptr), -1);
  std::vector<uint8_t> odd = HeaderBlock(8, 1, {{0, 0, 0}});
  // A size of 20 is neither 12 nor 40, so the block counts as no header.
  odd[0] = 20;
  EXPECT_EQ(VX_GETDIBWHITESTINDEX(odd.data()), -1);
}

int PaletteEntries(plat::HPALETTE palette) {
  plat::WORD count = 0;
  // For a palette GetObject stores the entry count as a WORD. The palette is deleted after that,
  // so the caller's handle is dead on return.
  if (!plat::GetObject(palette, sizeof count, &count)) return 0;
  plat::DeleteObject(palette);
  return count;
}

TEST(DibTables, PalettesHaveOneEntryPerColourOfTheTable) {
  OwnedDib palette8, core4, rgb;
  ASSERT_EQ(palette8.read(CorpusFile("pillow_palette8.bmp")), VX_OK);
  ASSERT_EQ(core4.read(CorpusFile("core_4bit.bmp")), VX_OK);
  ASSERT_EQ(rgb.read(CorpusFile("pillow_rgb24.bmp")), VX_OK);
  EXPECT_EQ(PaletteEntries(VX_CREATEDIBPALETTE(palette8.header)), 8) << "seven colours and the added white";
  EXPECT_EQ(PaletteEntries(VX_CREATEDIBPALETTE(core4.header)), 16);
  EXPECT_FALSE(VX_CREATEDIBPALETTE(rgb.header));
  EXPECT_FALSE(VX_CREATEDIBPALETTE(plat::HGLOBAL{}));
}

}  // namespace
}  // namespace image_test
