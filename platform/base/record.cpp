/*
 * Converts doubles to and from a six-byte real, and writes and reads record fields, numbers low
 * byte first. The writer appends to a buffer, while the reader moves a position through its data.
 * A value that does not fit clears ok_ instead of stopping the work, so a run of fields can be
 * handled before the flag is looked at. When too few bytes are left, the reads here give zeros or
 * empty text.
 */
#include "plat/record.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

constexpr int kExponentBias = 129;
// Five bytes hold 40 bits: 39 of fraction and the sign on top. The leading one of the mantissa is
// implied, not stored.
constexpr int kFractionBits = 39;
constexpr uint64_t kFractionOne = uint64_t{1} << kFractionBits;
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleFractionBits = 52;

}  // namespace

// False for an infinity, a NaN or a magnitude too large, with out left all zero. A magnitude too
// small is stored as zero and counts as success.
bool EncodeReal6(double value, Real6& out) {
  out.fill(0);
  if (!std::isfinite(value)) return false;
  if (value == 0) return true;

  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // Doubling the mantissa and taking off 1 drops the implied one. For -2.5, frexp gives 0.625 and
  // 2, so the fraction is 0.25, the exponent byte 2 - 1 + 129 = 130, and the bytes are 82 00 00 00
  // 00 A0.
  uint64_t fraction = static_cast<uint64_t>(std::llround(std::ldexp(2 * mantissa - 1, kFractionBits)));
  int biased = exponent - 1 + kExponentBias;
  if (fraction == kFractionOne) {  // rounding carried into the exponent
    fraction = 0;
    ++biased;
  }
  if (biased < 1) return true;  // below the smallest magnitude: 0
  if (biased > 255) return false;

  out[0] = static_cast<uint8_t>(biased);
  for (int i = 1; i <= 5; ++i) out[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  // The fraction is below 2^39, so the top bit of the last byte is still free for the sign.
  if (std::signbit(value)) out[5] |= 0x80;
  return true;
}

// Every value a Real6 holds is a normal double: its bits are put together directly.
double DecodeReal6(const Real6& in) {
  // A zero exponent byte means 0, whatever the other bytes hold.
  if (in[0] == 0) return 0;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | in[i];
  const uint64_t sign = fraction >> kFractionBits;
  fraction &= kFractionOne - 1;
  // Exponent bytes 1 to 255 become 895 to 1149, inside the range of normal doubles.
  const auto exponent = static_cast<uint64_t>(in[0] + kDoubleExponentBias - kExponentBias);
  return std::bit_cast<double>(sign << 63 | exponent << kDoubleFractionBits |
                               fraction << (kDoubleFractionBits - kFractionBits));
}

double Real6Max() { return std::ldexp(2 - std::ldexp(1.0, -kFractionBits), 255 - kExponentBias); }

double Real6MinPositive() { return std::ldexp(1.0, 1 - kExponentBias); }

// ---- RecordWriter ----------------------------------------------------------------

void RecordWriter::u16(uint16_t v) {
  out_.push_back(static_cast<uint8_t>(v));
  out_.push_back(static_cast<uint8_t>(v >> 8));
}

void RecordWriter::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void RecordWriter::real6(double v) {
  Real6 bytes;
  // Six zero bytes are still written for a refused value, so the fields after it keep their
  // places.
  if (!EncodeReal6(v, bytes)) ok_ = false;
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void RecordWriter::bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), p, p + size);
}

// Fills 1 + capacity bytes whatever the text's length: "AB" with capacity 4 gives 02 41 42 00 00.
// Longer text is cut, and the capacity is held to 255 because the length takes one byte.
void RecordWriter::countedString(std::string_view text, size_t capacity) {
  if (capacity > 255) capacity = 255;
  const size_t length = text.size() < capacity ? text.size() : capacity;
  u8(static_cast<uint8_t>(length));
  bytes(text.data(), length);
  zeros(capacity - length);
}

// ---- RecordReader ----------------------------------------------------------------

double RecordReader::real6() {
  Real6 bytes{};
  if (!take(bytes.size())) return 0;
  std::memcpy(bytes.data(), data_ + pos_, bytes.size());
  pos_ += bytes.size();
  return DecodeReal6(bytes);
}

void RecordReader::bytes(void* out, size_t size) {
  if (!take(size)) {
    // Cleared so that the caller does not go on with what its buffer held before.
    std::memset(out, 0, size);
    return;
  }
  std::memcpy(out, data_ + pos_, size);
  pos_ += size;
}

std::string RecordReader::countedString(size_t capacity) {
  if (capacity > 255) capacity = 255;
  if (!take(1 + capacity)) return {};
  const size_t length = data_[pos_];
  // A length beyond the field's capacity marks the data as bad; the position then stays at the
  // start of the field.
  if (length > capacity) {
    ok_ = false;
    return {};
  }
  std::string text(reinterpret_cast<const char*>(data_ + pos_ + 1), length);
  pos_ += 1 + capacity;
  return text;
}

}  // namespace plat
