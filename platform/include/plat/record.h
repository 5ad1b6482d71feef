// Stored records: the 6-byte real and little-endian field readers and writers.
//
// Records whose bytes are stored are written and read field by field through these,
// never as memory images of structs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A 6-byte real: byte 0 the exponent biased by 129 (0 means the value 0), bytes 1-5
// a 39-bit fraction (byte 1 least significant) with the sign in the top bit of byte 5.
using Real6 = std::array<uint8_t, 6>;

// Rounds to the nearest representable value. Magnitudes below the smallest one become
// 0. Non-finite values and magnitudes above the largest one give 0 and false, so an
// out-of-range value is never stored as a different non-zero number.
bool EncodeReal6(double value, Real6& out);
double DecodeReal6(const Real6& in);

// The largest and smallest magnitudes a Real6 holds.
double Real6Max();
double Real6MinPositive();

// Appends little-endian fields to a byte vector. ok() stays false after any real that
// could not be represented.
class RecordWriter {
 public:
  explicit RecordWriter(std::vector<uint8_t>& out) : out_(out) {}

  void u8(uint8_t v) { out_.push_back(v); }
  void u16(uint16_t v);
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v);
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void real6(double v);
  void bytes(const void* data, size_t size);
  void zeros(size_t size) { out_.insert(out_.end(), size, 0); }
  // A length byte, then the characters, padded with zeros to a field of
  // 1 + capacity bytes; longer text is cut to capacity (at most 255).
  void countedString(std::string_view text, size_t capacity);

  bool ok() const { return ok_; }

 private:
  std::vector<uint8_t>& out_;
  bool ok_ = true;
};

// Little-endian fields at p.
inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Reads little-endian fields from a byte range. A read past the end yields zeros and
// makes ok() false; later reads yield zeros too.
class RecordReader {
 public:
  RecordReader(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  // The small field reads are inline: decoders call them per field.
  uint8_t u8() { return take(1) ? data_[pos_++] : 0; }
  uint16_t u16() {
    const uint8_t* p = span(2);
    return p ? LoadU16(p) : 0;
  }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() {
    const uint8_t* p = span(4);
    return p ? LoadU32(p) : 0;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  double real6();
  void bytes(void* out, size_t size);
  void skip(size_t size) { span(size); }
  // The next size bytes, read in one step: a run of fixed fields checked once. Null
  // past the end.
  const uint8_t* span(size_t size) {
    if (!take(size)) return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += size;
    return p;
  }
  // Reads a field of 1 + capacity bytes; a length byte above capacity makes ok() false.
  std::string countedString(size_t capacity);

  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool ok() const { return ok_; }

 private:
  bool take(size_t size) {
    if (ok_ && size <= size_ - pos_) return true;
    ok_ = false;
    return false;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace plat
