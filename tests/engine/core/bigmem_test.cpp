/*
 * Tests the helpers for memory blocks larger than 64K and for file transfers made in steps. Bytes
 * just outside each range are checked too, so a copy or fill that runs one too far shows up.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "plat/kernel.h"
#include "support/temp_folder.h"
#include "vxcore.h"

namespace {

TEST(BigMemory, PointersCopiesAndFills) {
  std::vector<uint8_t> block(3 * 65536);
  // 0x8001 is negative as an int16_t, so the offset must be read as unsigned: 2 × 65,536 + 32,769
  // = 163,841.
  EXPECT_EQ(VX_GETBIGPOINTER(block.data(), 2, static_cast<int16_t>(0x8001)), block.data() + 2 * 65536 + 0x8001);

  std::iota(block.begin(), block.begin() + 100000, 0);
  // The 0xEE filler marks the bytes on both sides of the copied range, 19 and 100,010, which must
  // survive.
  std::vector<uint8_t> copy(120000, 0xEE);
  EXPECT_EQ(VX_LHMEMCOPY(block.data(), 10, copy.data(), 20, 99990), 99990);
  EXPECT_TRUE(std::equal(block.begin() + 10, block.begin() + 100000, copy.begin() + 20));
  EXPECT_EQ(copy[19], 0xEE);
  EXPECT_EQ(copy[20 + 99990], 0xEE);
  EXPECT_EQ(VX_LHMEMCOPY(block.data(), 0, copy.data(), 0, 0), 0);
  EXPECT_EQ(VX_LHMEMCOPY(nullptr, 0, copy.data(), 0, 5), -1);
  EXPECT_EQ(VX_LHMEMCOPY(block.data(), 0, copy.data(), 0, -5), -1);

  // Only the low byte of 0x1AB is used, and the fill covers bytes 5 to 70,004. Byte 70,005 still
  // holds 107 from the copy above.
  EXPECT_EQ(VX_LHFILLCHAR(copy.data(), 70000, 5, 0x1AB), 70000);
  EXPECT_EQ(copy[4], 0xEE);
  EXPECT_EQ(copy[5], 0xAB);
  EXPECT_EQ(copy[70004], 0xAB);
  EXPECT_NE(copy[70005], 0xAB);
  EXPECT_EQ(VX_LHFILLCHAR(nullptr, 1, 0, 0), -1);
}

TEST(BigMemory, FileTransfersCountOnlyCompletedSteps) {
  testing_support::TempFolder folder;
  const std::string path = folder.file("data.bin");
  testing_support::WriteFileBytes(path, std::string(20000, 'q'));
  const plat::HFILE file = plat::_lopen(path.c_str(), plat::OF_READWRITE);
  ASSERT_GT(file, 0);
  const auto handle = static_cast<int16_t>(file);

  EXPECT_EQ(plat::_llseek(file, 123, plat::FILE_BEGIN), 123);
  EXPECT_EQ(VX_LFILESIZE(handle), 20000);
  EXPECT_EQ(plat::_llseek(file, 0, plat::FILE_CURRENT), 123) << "the position is kept";

  plat::_llseek(file, 0, plat::FILE_BEGIN);
  std::vector<uint8_t> block(50000, 0);
  // Data moves in steps of 16,384. The file has 20,000 bytes, so the second step gets only 3,616
  // and is left out of the count, though the first is kept.
  EXPECT_EQ(VX_LHREAD(handle, block.data(), 40000, 100), 16384) << "the second step is short";
  EXPECT_EQ(block[100], 'q');
  EXPECT_EQ(VX_LHREAD(handle, block.data(), 0, 0), 0);
  EXPECT_EQ(VX_LHREAD(-1, block.data(), 10, 0), -1);
  EXPECT_EQ(VX_LHREAD(handle, nullptr, 10, 0), -1);

  plat::_llseek(file, 0, plat::FILE_BEGIN);
  std::fill(block.begin(), block.end(), 'w');
  // The last step here asks for just 7,232 bytes and gets them all, so it counts as complete and
  // the total is 40,000.
  EXPECT_EQ(VX_LHWRITE(handle, block.data(), 40000, 0), 40000);
  EXPECT_EQ(VX_LFILESIZE(handle), 40000);
  plat::_lclose(file);
  EXPECT_EQ(testing_support::ReadFileBytes(path), std::string(40000, 'w'));
  EXPECT_EQ(VX_LFILESIZE(handle), -1) << "a closed handle";
}

}  // namespace
