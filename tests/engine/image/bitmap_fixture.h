// Bitmap files and pixels for the image tests: the corpus, DibImages owned by a test,
// device bitmaps read back as RGB, and Pillow as an independent reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "vxcore.h"

namespace image_test {

// RGB pixels, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// A file of the bitmap corpus.
std::string CorpusFile(const std::string& name);
// The pixels Pillow read from a corpus file (NAME.rgb beside NAME.bmp).
RgbImage CorpusPixels(const std::string& bmpName);
// Every .bmp of the corpus.
std::vector<std::string> CorpusNames();

// The pixels of a device bitmap.
RgbImage BitmapPixels(plat::HBITMAP bitmap);

// A DibImage the test owns; its blocks are freed with it.
struct OwnedDib {
  plat::HGLOBAL header;
  plat::HGLOBAL bits;

  OwnedDib() = default;
  OwnedDib(const OwnedDib&) = delete;
  OwnedDib& operator=(const OwnedDib&) = delete;
  ~OwnedDib();

  int16_t read(const std::string& path) { return VX_READDIBFILE(path.c_str(), &header, &bits); }
  // The header block's bytes.
  std::vector<uint8_t> headerBytes() const;
  uint32_t field32(size_t offset) const;
};

// A device bitmap the test owns, deleted with it.
struct OwnedBitmap {
  plat::HBITMAP bitmap;
  explicit OwnedBitmap(plat::HBITMAP b) : bitmap(b) {}
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  ~OwnedBitmap() { plat::DeleteObject(bitmap); }
};

// The pixels Pillow reads from a file, or nothing when Pillow failed.
std::optional<RgbImage> PillowPixels(const std::string& path);
bool PillowAvailable();

#define SKIP_WITHOUT_PILLOW()                                                                  \
  do {                                                                                         \
    if (!::image_test::PillowAvailable())                                                      \
      GTEST_SKIP() << "python3 with PIL (python3-pil) is not installed: Pillow's check skipped"; \
  } while (0)

// Little-endian fields of a byte string.
uint32_t Le32(const std::string& bytes, size_t offset);
void PutLe32(std::string& bytes, size_t offset, uint32_t v);
void PutLe16(std::string& bytes, size_t offset, uint16_t v);

}  // namespace image_test
