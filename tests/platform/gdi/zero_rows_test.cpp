#include "gdi/zero_rows.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

// The bytes of a raw deflate stream; empty unless it ends where the stream ends.
std::vector<uint8_t> Inflated(std::vector<uint8_t> stream, size_t expected) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return {};
  std::vector<uint8_t> out(expected + 1);
  z.next_in = stream.data();
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  const bool whole = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? out : std::vector<uint8_t>{};
}

// Every row size up to more than two of the longest copies, so that the zeros end in
// copies of every length and in literals; the blocks joined and ended by a last empty
// block inflate to exactly the rows.
TEST(ZeroRows, InflateToTheirRowsAtEverySize) {
  for (size_t rowBytes = 1; rowBytes <= 600; ++rowBytes) {
    for (const int64_t rows : {1, 5}) {
      std::vector<uint8_t> stream;
      plat::gdi::AppendZeroRows(stream, rowBytes, rows);
      plat::gdi::AppendZeroRows(stream, rowBytes, 1);
      stream.insert(stream.end(), {uint8_t{0x03}, uint8_t{0x00}});  // the last block, empty, in the fixed codes
      std::vector<uint8_t> expected;
      for (int64_t r = 0; r < rows + 1; ++r) {
        expected.push_back(2);
        expected.resize(expected.size() + rowBytes - 1, 0);
      }
      ASSERT_EQ(Inflated(stream, expected.size()), expected) << rowBytes << " bytes, " << rows << " rows";
    }
  }
}

}  // namespace
