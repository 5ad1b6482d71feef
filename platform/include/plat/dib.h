// Device-independent bitmap data in memory: the header's fields and the codes of
// run-length pixel data. Each user applies its own checks to what these read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

constexpr uint32_t kDibCoreHeaderBytes = 12;
constexpr uint32_t kDibInfoHeaderBytes = 40;

struct DibHeader {
  uint32_t size = 0;  // 12 core, 40 or more information
  int64_t width = 0;
  int64_t height = 0;  // negative: rows top-down
  uint32_t planes = 0;
  uint32_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;

  bool core() const { return size == kDibCoreHeaderBytes; }
  bool compressed() const { return compression != 0; }
  uint64_t rows() const { return static_cast<uint64_t>(height < 0 ? -height : height); }
  // Bytes of one colour entry: blue, green, red (and a reserved byte in information headers).
  uint32_t entryBytes() const { return core() ? 3 : 4; }
};

// The header at the start of a block of `bytes` bytes; false when its size is neither a
// core header's nor at least an information header's, or the block is too short for the
// fields read. Header is left alone on false.
bool ReadDibHeader(const uint8_t* block, size_t bytes, DibHeader* header);
// The 40 bytes of an information header with the header's fields (resolutions 0).
std::vector<uint8_t> DibInfoHeaderBytes(const DibHeader& h);

// ((bits × width + 31) div 32) × 4.
inline uint64_t DibRowBytes(uint64_t width, uint32_t bitCount) { return (bitCount * width + 31) / 32 * 4; }

// One code of RLE8 or RLE4 data other than the end of the bitmap.
struct RleCode {
  enum Kind { Run, EndOfLine, Delta, Literal };
  Kind kind = Run;
  uint64_t x = 0, y = 0;         // where the code starts, rows counted from the bottom
  uint32_t count = 0;            // pixels of a run or of a literal stretch
  uint8_t value = 0;             // a run's byte: one 8-bit pixel or two 4-bit pixels
  const uint8_t* pixels = nullptr;  // a literal stretch's bytes, `present` of `needed` in the data
  size_t present = 0, needed = 0;
  uint32_t dx = 0, dy = 0;       // a delta's move
};

// Reads run-length codes in order and keeps the position they move to.
class RleWalker {
 public:
  RleWalker(const uint8_t* data, size_t size, bool fourBits) : data_(data), size_(size), fourBits_(fourBits) {}

  // The next code; false at the end of the data, at the end of the bitmap, and when the
  // data ends inside a code (then truncated()). A literal stretch cut short by the end
  // of the data is returned with present < needed; the walk ends after it.
  bool next(RleCode& code) {
    if (done_ || pos_ >= size_) return false;
    if (pos_ + 2 > size_) return stop(true);
    const uint32_t count = data_[pos_], second = data_[pos_ + 1];
    pos_ += 2;
    code.x = x_, code.y = y_;
    if (count > 0) {
      code.kind = RleCode::Run, code.count = count, code.value = static_cast<uint8_t>(second);
      x_ += count;
    } else if (second == 0) {
      code.kind = RleCode::EndOfLine;
      x_ = 0, ++y_;
    } else if (second == 1) {
      return stop(false);
    } else if (second == 2) {
      if (pos_ + 2 > size_) return stop(true);
      code.kind = RleCode::Delta, code.dx = data_[pos_], code.dy = data_[pos_ + 1];
      pos_ += 2;
      x_ += code.dx, y_ += code.dy;
    } else {
      code.kind = RleCode::Literal, code.count = second, code.pixels = data_ + pos_;
      code.needed = fourBits_ ? (second + 1) / 2 : second;
      code.present = code.needed < size_ - pos_ ? code.needed : size_ - pos_;
      pos_ += (code.needed + 1) / 2 * 2;
      x_ += second;
    }
    return true;
  }

  bool truncated() const { return truncated_; }
  uint64_t y() const { return y_; }

 private:
  bool stop(bool truncated) {
    done_ = true, truncated_ = truncated;
    return false;
  }

  const uint8_t* data_;
  size_t size_;
  bool fourBits_;
  size_t pos_ = 0;
  uint64_t x_ = 0, y_ = 0;
  bool done_ = false, truncated_ = false;
};

}  // namespace plat
