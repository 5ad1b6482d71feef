#include <gtest/gtest.h>

#include <cstdint>

#include "plat/surface.h"

namespace {

bool OnHugePage(const plat::Pixel* p) { return reinterpret_cast<uintptr_t>(p) % plat::kHugePageBytes == 0; }

// Stores of a huge page or more start on a huge-page boundary and hold every pixel up to
// their last; growing one keeps its pixels.
TEST(PixelStore, LargeStoresStartOnAHugePageAndKeepTheirPixelsWhenTheyGrow) {
  constexpr size_t kPerHugePage = plat::kHugePageBytes / sizeof(plat::Pixel);
  const size_t sizes[] = {kPerHugePage - 1, kPerHugePage, kPerHugePage + 1, 6'000'000, 3 * kPerHugePage};
  for (const size_t count : sizes) {
    plat::PixelStore small(1000, 0x123456u);
    small.resize(count);
    for (size_t i = 1000; i < count; ++i) small[i] = static_cast<plat::Pixel>(i);
    if (count * sizeof(plat::Pixel) >= plat::kHugePageBytes) {
      EXPECT_TRUE(OnHugePage(small.data())) << count;
    }
    EXPECT_EQ(small[999], 0x123456u) << count;
    EXPECT_EQ(small[count - 1], static_cast<plat::Pixel>(count - 1)) << count;
    plat::PixelStore copy = small;
    EXPECT_EQ(copy, small) << count;
  }
}

}  // namespace
