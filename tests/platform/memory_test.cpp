/*
 * Checks the global heap calls: lock counting and freeing in one test, the process-wide memory
 * budget in the others. The fixture saves the budget, sets it to 1 MiB (1048576 bytes) and puts
 * the old value back afterwards. The exact free sizes expected here hold only if no other block is
 * live, so each test frees what it allocates.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plat/kernel.h"

using namespace plat;

namespace {

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GlobalMemoryBudget();
    SetGlobalMemoryBudget(1 << 20);
  }
  void TearDown() override { SetGlobalMemoryBudget(saved_); }
  uint64_t saved_ = 0;
};

TEST_F(Memory, ABlockIsLockedUnlockedAndFreed) {
  const HGLOBAL block = GlobalAlloc(GHND, 1000);
  ASSERT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), 1000u);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << "zero-initialised";
  EXPECT_EQ(GlobalLock(block), p);
  EXPECT_TRUE(GlobalUnlock(block));   // still locked once
  // GlobalFree gives null on success and the handle on refusal, so a true result here means the
  // block is still there.
  EXPECT_TRUE(GlobalFree(block));     // a locked block is not freed
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalFree(block));
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_TRUE(GlobalFree(block)) << "a freed handle is unknown";
}

TEST_F(Memory, TheBudgetBoundsAllocationAndCompactReportsTheLargestFreeBlock) {
  EXPECT_EQ(GlobalCompact(0), 1u << 20);
  const HGLOBAL big = GlobalAlloc(GMEM_MOVEABLE, 600 * 1024);
  ASSERT_TRUE(big);
  EXPECT_EQ(GlobalCompact(0), (1u << 20) - 600 * 1024);
  // 1048576 - 614400 leaves 434176 bytes, too few for a second block of 614400.
  EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 600 * 1024));
  const HGLOBAL rest = GlobalAlloc(GMEM_MOVEABLE, GlobalCompact(0));
  ASSERT_TRUE(rest);
  EXPECT_EQ(GlobalCompact(0), 0u);
  EXPECT_FALSE(GlobalFree(big));
  EXPECT_FALSE(GlobalFree(rest));
  EXPECT_EQ(GlobalCompact(0), 1u << 20);
}

TEST_F(Memory, TheDefaultBudgetIsFinite) {
  SetGlobalMemoryBudget(saved_);
  EXPECT_GT(GlobalCompact(0), 0u);
  EXPECT_LE(GlobalMemoryBudget(), uint64_t{1} << 30);
}

}  // namespace
