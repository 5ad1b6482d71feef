/*
 * Supplies the image tests with corpus files, their expected pixels and ways to look into bitmaps
 * and header blocks. Pixels from every source end up as an RgbImage, top row first and red first,
 * so the tests can compare them with ==. The stored .rgb files and the output of a Pillow run
 * share one format, which ParseRgb decodes. The Le and Put helpers read and patch file bytes at a
 * given offset and leave bounds to the caller.
 */
#include "bitmap_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "plat/kernel.h"
#include "support/pillow.h"
#include "support/temp_folder.h"

namespace image_test {

namespace {

using testing_support::PillowPython;

// The format is width and height as 32-bit little-endian numbers, then the RGB bytes. Input under
// 8 bytes gives an empty image of width 0. The pixel bytes are taken as they come, so cut data
// shows up as an unequal image.
RgbImage ParseRgb(const std::string& bytes) {
  RgbImage image;
  if (bytes.size() < 8) return image;
  image.width = static_cast<int>(Le32(bytes, 0));
  image.height = static_cast<int>(Le32(bytes, 4));
  image.rgb.assign(bytes.begin() + 8, bytes.end());
  return image;
}

const std::string& CorpusFolder() {
  static const std::string folder = std::string(GLYPHORA_FIXTURES) + "/bmp";
  return folder;
}

}  // namespace

std::string CorpusFile(const std::string& name) { return CorpusFolder() + "/" + name; }

RgbImage CorpusPixels(const std::string& bmpName) {
  // Cuts the last four characters, so the name must carry its ending: "rle8.bmp" leads to
  // "rle8.rgb".
  const std::string rgbName = bmpName.substr(0, bmpName.size() - 4) + ".rgb";
  return ParseRgb(testing_support::ReadFileBytes(CorpusFile(rgbName)));
}

std::vector<std::string> CorpusNames() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(CorpusFolder().c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // The length check leaves out a file called just ".bmp", which would have no name left once
      // the ending is cut.
      if (name.size() > 4 && name.ends_with(".bmp")) names.push_back(name);
    }
    closedir(dir);
  }
  // readdir gives no fixed order; sorting keeps the order of the tests the same on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

RgbImage BitmapPixels(plat::HBITMAP bitmap) {
  plat::BITMAP size;
  // A handle that is no bitmap gives an empty image instead of a failure, so callers notice it by
  // the comparison.
  if (!plat::GetObject(bitmap, sizeof size, &size)) return {};
  RgbImage image{size.bmWidth, size.bmHeight, {}};
  plat::BITMAPINFO info{};
  info.bmiHeader.biWidth = size.bmWidth;
  info.bmiHeader.biHeight = -size.bmHeight;  // top-down rows
  info.bmiHeader.biBitCount = 24;
  // Rows come back padded to four bytes: 11 pixels take 33 bytes and are stored in 36. The loop
  // below steps by this length and copies only the pixels.
  const size_t rowBytes = (static_cast<size_t>(size.bmWidth) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(size.bmHeight));
  const plat::HDC dc = plat::CreateCompatibleDC(plat::HDC{});
  plat::GetDIBits(dc, bitmap, 0, static_cast<plat::UINT>(size.bmHeight), rows.data(), &info, plat::DIB_RGB_COLORS);
  plat::DeleteDC(dc);
  for (int y = 0; y < size.bmHeight; ++y)
    for (int x = 0; x < size.bmWidth; ++x) {
      const uint8_t* p = rows.data() + static_cast<size_t>(y) * rowBytes + 3 * static_cast<size_t>(x);
      // The rows hold blue, green, red; RgbImage wants red first.
      image.rgb.insert(image.rgb.end(), {p[2], p[1], p[0]});
    }
  return image;
}

OwnedDib::~OwnedDib() {
  plat::GlobalFree(header);
  plat::GlobalFree(bits);
}

// Returns a copy, so the block is unlocked again before the caller sees the bytes. A block that
// cannot be locked gives an empty vector.
std::vector<uint8_t> OwnedDib::headerBytes() const {
  const auto* p = static_cast<const uint8_t*>(plat::GlobalLock(header));
  if (!p) return {};
  std::vector<uint8_t> bytes(p, p + plat::GlobalSize(header));
  plat::GlobalUnlock(header);
  return bytes;
}

// The offset counts from the start of the header block and must leave four bytes within it, as
// Le32 does not check.
uint32_t OwnedDib::field32(size_t offset) const {
  const std::vector<uint8_t> bytes = headerBytes();
  return Le32(std::string(bytes.begin(), bytes.end()), offset);
}

bool PillowAvailable() { return PillowPython() != nullptr; }

// Gives nothing both when Pillow is missing and when its command fails. The temporary folder lasts
// until the function returns, so the output is parsed before it goes.
std::optional<RgbImage> PillowPixels(const std::string& path) {
  if (!PillowAvailable()) return std::nullopt;
  testing_support::TempFolder folder;
  const std::string out = folder.file("pixels.rgb");
  const std::string command = std::string(PillowPython()) +
                              " -c 'import sys, struct; from PIL import Image; "
                              "im = Image.open(sys.argv[1]).convert(\"RGB\"); "
                              "open(sys.argv[2], \"wb\").write(struct.pack(\"<II\", *im.size) + im.tobytes())' '" +
                              path + "' '" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return ParseRgb(testing_support::ReadFileBytes(out));
}

uint32_t Le32(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  // Starts at the highest byte. The cast to uint8_t keeps bytes from 0x80 up from being
  // sign-extended into the bits above.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
  return v;
}

void PutLe32(std::string& bytes, size_t offset, uint32_t v) {
  // Lowest byte first: 60000 is 0xEA60 and is stored as 60 EA 00 00. The string must already be
  // long enough, since nothing is appended.
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(v >> (8 * i));
}

void PutLe16(std::string& bytes, size_t offset, uint16_t v) {
  bytes[offset] = static_cast<char>(v);
  bytes[offset + 1] = static_cast<char>(v >> 8);
}

}  // namespace image_test
