// The fixed codes of deflate (RFC 1951, 3.2.6): each row is its filter byte and one zero
// as literals, then copies of the byte before, up to 258 bytes each, and the last one or
// two zeros as literals.
#include "gdi/zero_rows.h"

#include <algorithm>

namespace plat::gdi {

namespace {

constexpr uint32_t kLongestCopy = 258, kShortestCopy = 3;

// Bits packed least significant first, as deflate stores them.
class BitSink {
 public:
  explicit BitSink(std::vector<uint8_t>& out) : out_(out) {}
  void put(uint32_t value, int count) {
    bits_ |= static_cast<uint64_t>(value) << count_;
    count_ += count;
    for (; count_ >= 8; count_ -= 8, bits_ >>= 8) out_.push_back(static_cast<uint8_t>(bits_));
  }
  // Huffman codes go most significant bit first.
  void code(uint32_t value, int count) {
    uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed = reversed << 1 | ((value >> i) & 1);
    put(reversed, count);
  }
  void align() {
    if (count_ > 0) put(0, 8 - count_);
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

constexpr uint8_t kUpFilter = 2;  // PNG's row-above filter

// Bytes 0 to 143, which have codes of 8 bits.
void Literal(BitSink& bits, uint32_t byte) { bits.code(0x30 + byte, 8); }

struct LengthCode {
  uint32_t base;
  int extra;
};

// Lengths 3 to 258 by symbol, from 257.
constexpr LengthCode kLengths[] = {{3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},
                                   {11, 1},  {13, 1},  {15, 1},  {17, 1},  {19, 2},  {23, 2},  {27, 2},  {31, 2},
                                   {35, 3},  {43, 3},  {51, 3},  {59, 3},  {67, 4},  {83, 4},  {99, 4},  {115, 4},
                                   {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0}};

// A copy of `length` bytes from one byte back.
void CopyOfLastByte(BitSink& bits, uint32_t length) {
  uint32_t i = sizeof kLengths / sizeof kLengths[0] - 1;
  while (kLengths[i].base > length) --i;
  const uint32_t symbol = 257 + i;
  if (symbol < 280)
    bits.code(symbol - 256, 7);
  else
    bits.code(0xC0 + symbol - 280, 8);
  bits.put(length - kLengths[i].base, kLengths[i].extra);
  bits.code(0, 5);  // distance 1
}

void ZeroRow(BitSink& bits, size_t rowBytes) {
  Literal(bits, kUpFilter);
  if (rowBytes < 2) return;
  Literal(bits, 0);
  size_t zeros = rowBytes - 2;
  while (zeros >= kShortestCopy) {
    const size_t length = std::min<size_t>(zeros, kLongestCopy);
    CopyOfLastByte(bits, static_cast<uint32_t>(length));
    zeros -= length;
  }
  for (; zeros > 0; --zeros) Literal(bits, 0);
}

}  // namespace

void AppendZeroRows(std::vector<uint8_t>& out, size_t rowBytes, int64_t rows) {
  BitSink bits(out);
  bits.put(0, 1);  // not the last block
  bits.put(1, 2);  // fixed codes
  for (int64_t i = 0; i < rows; ++i) ZeroRow(bits, rowBytes);
  bits.code(0, 7);  // end of block
  bits.put(0, 3);   // a stored block, not the last, of no bytes
  bits.align();
  out.insert(out.end(), {uint8_t{0x00}, uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0xFF}});
}

}  // namespace plat::gdi
