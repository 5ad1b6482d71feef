// Reading bitmap files into DibImages and device bitmaps. The file is outside input:
// every size, offset and count of its headers is checked against the file and the
// depth before anything is allocated or read.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "image/dib.h"
#include "image/held_block.h"
#include "plat/dib.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "plat/record.h"
#include "vxcore.h"

namespace vx {

namespace {

constexpr uint32_t kBitmapType = 0x4D42;  // "BM"
constexpr int32_t kShortestFile = 29;
// A run-length image may cover more pixels than this only in proportion to its data:
// one run of two bytes covers at most 255 pixels.
constexpr uint64_t kFreeRlePixels = uint64_t{1} << 24;
constexpr uint64_t kRlePixelsPerByte = 128;
// Bytes of pixel rows read at a time into a device bitmap.
constexpr uint64_t kBandBytes = uint64_t{1} << 20;

class ReadFile {
 public:
  explicit ReadFile(const char* path) : file_(plat::_lopen(path, plat::OF_READ)) {}
  ~ReadFile() {
    if (isOpen()) plat::_lclose(file_);
  }
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;

  bool isOpen() const { return file_ != plat::HFILE_ERROR; }
  // The file's length, -1 when it cannot be positioned.
  int64_t size() const { return plat::_llseek(file_, 0, plat::FILE_END); }
  bool readAt(int64_t offset, void* out, uint64_t count) const {
    return plat::_llseek(file_, static_cast<int32_t>(offset), plat::FILE_BEGIN) == offset &&
           plat::_lread(file_, out, static_cast<uint32_t>(count)) == static_cast<int32_t>(count);
  }

 private:
  plat::HFILE file_;
};

// Where the parts of a checked file lie and how large the DibImage blocks are.
struct FileLayout {
  DibHeader header;
  uint64_t tableBytes = 0;  // colour-table bytes kept in the header block
  uint64_t headerBlockBytes = 0;
  uint64_t imageSize = 0;
  int64_t pixelOffset = 0;
};

bool CoversTooManyPixels(const DibHeader& h, uint64_t imageSize) {
  const uint64_t pixels = static_cast<uint64_t>(h.width) * h.rows();
  return h.compressed() && pixels > kFreeRlePixels && pixels / kRlePixelsPerByte > imageSize;
}

// Reads and checks the file and bitmap headers: 0, -14 or -16.
int16_t PlanLayout(const ReadFile& file, int64_t fileSize, FileLayout* layout) {
  uint8_t fileHeader[kFileHeaderBytes];
  uint8_t header[kInfoHeaderBytes];
  if (!file.readAt(0, fileHeader, sizeof fileHeader)) return VX_ERR_BMPFILE;
  if (plat::RecordReader(fileHeader, 2).u16() != kBitmapType) return VX_ERR_BMPINVALID;
  if (!file.readAt(kFileHeaderBytes, header, kCoreHeaderBytes)) return VX_ERR_BMPFILE;
  const uint32_t headerBytes = LoadU32(header);
  if (headerBytes != kCoreHeaderBytes && headerBytes != kInfoHeaderBytes) return VX_ERR_BMPINVALID;
  if (headerBytes == kInfoHeaderBytes && !file.readAt(kFileHeaderBytes, header, headerBytes)) return VX_ERR_BMPFILE;
  DibHeader& h = layout->header;
  if (!ReadCoreOrInfoHeader(header, headerBytes, &h) || !IsValidDibHeader(h)) return VX_ERR_BMPINVALID;

  // A table of a 24-bit file is only a display hint; it is skipped.
  const uint64_t fileTableBytes = uint64_t{TableEntries(h)} * h.entryBytes();
  layout->tableBytes = h.bitCount == 24 ? 0 : fileTableBytes;
  layout->headerBlockBytes = h.size + uint64_t{FullTableEntries(h.bitCount)} * h.entryBytes() + 4;
  layout->imageSize = h.compressed() ? h.imageSize : ComputedImageSize(h);
  layout->pixelOffset = std::max<int64_t>(LoadU32(fileHeader + 10), kFileHeaderBytes + h.size + fileTableBytes);
  if (static_cast<uint64_t>(layout->pixelOffset) + layout->imageSize > static_cast<uint64_t>(fileSize))
    return VX_ERR_BMPINVALID;
  if (CoversTooManyPixels(h, layout->imageSize)) return VX_ERR_BMPINVALID;
  return VX_OK;
}

// Walks run-length data: false when a run or a delta leaves its row or the image, or
// the data ends inside a code.
bool IsWellFormedRle(const uint8_t* data, uint64_t size, const DibHeader& h) {
  const uint64_t width = static_cast<uint64_t>(h.width), rows = h.rows();
  plat::RleWalker rle(data, static_cast<size_t>(size), h.compression == kRleCompression4);
  plat::RleCode code;
  while (rle.next(code)) {
    switch (code.kind) {
      case plat::RleCode::Run:
        if (code.y >= rows || code.x + code.count > width) return false;
        break;
      case plat::RleCode::EndOfLine: break;
      case plat::RleCode::Delta:
        if (code.x + code.dx > width || code.y + code.dy >= rows) return false;
        break;
      case plat::RleCode::Literal:
        if (code.y >= rows || code.x + code.count > width || code.present < code.needed) return false;
        break;
    }
  }
  return !rle.truncated();
}

void ReverseRows(uint8_t* bits, uint64_t rowBytes, uint64_t rows) {
  std::vector<uint8_t> spare(rowBytes);
  for (uint64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = bits + top * rowBytes;
    uint8_t* b = bits + bottom * rowBytes;
    std::memcpy(spare.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, spare.data(), rowBytes);
  }
}

bool HasWhiteEntry(const uint8_t* table, uint32_t entries) {
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* e = table + 4 * i;
    if (e[0] == 255 && e[1] == 255 && e[2] == 255) return true;
  }
  return false;
}

// Pure white is made available: a table of colours used with a free slot and no white
// entry gets one after its last used entry.
void AddWhiteEntry(uint8_t* block, const DibHeader& h) {
  if (h.core() || h.colorsUsed == 0 || h.colorsUsed >= FullTableEntries(h.bitCount)) return;
  if (h.bitCount != 4 && h.bitCount != 8) return;
  uint8_t* table = block + h.size;
  if (HasWhiteEntry(table, h.colorsUsed)) return;
  std::memset(table + 4 * h.colorsUsed, 255, 3);
  StoreU32(block + kColorsUsedField, h.colorsUsed + 1);
  if (h.colorsImportant != 0) StoreU32(block + kColorsImportantField, h.colorsImportant + 1);
}

// An information header as the rest of the engine takes it: the image size recorded, a
// positive height (the rows turned bottom-up apart), no table count at 24 bits, white
// available.
void NormaliseHeader(uint8_t* block, const FileLayout& layout) {
  const DibHeader& h = layout.header;
  StoreU32(block + kImageSizeField, static_cast<uint32_t>(layout.imageSize));
  if (h.height < 0) StoreU32(block + kHeightField, static_cast<uint32_t>(h.rows()));
  if (h.bitCount == 24) {
    StoreU32(block + kColorsUsedField, 0);
    StoreU32(block + kColorsImportantField, 0);
  }
  AddWhiteEntry(block, h);
}

void NormaliseImage(uint8_t* block, uint8_t* bits, const FileLayout& layout) {
  const DibHeader& h = layout.header;
  if (h.core()) return;
  NormaliseHeader(block, layout);
  if (h.height < 0) ReverseRows(bits, DibRowBytes(h), h.rows());
}

// The checked layout of the file at path: 0 or the reading error.
int16_t OpenLayout(const char* path, const ReadFile& file, FileLayout* layout) {
  if (!path) return VX_ERR_BMPARGUMENT;
  if (!file.isOpen()) return VX_ERR_BMPFILE;
  const int64_t fileSize = file.size();
  if (fileSize < 0) return VX_ERR_BMPFILE;
  if (fileSize < kShortestFile) return VX_ERR_BMPINVALID;
  return PlanLayout(file, fileSize, layout);
}

int16_t ReadDib(const char* path, DibImage* image) {
  const ReadFile file(path);
  FileLayout layout;
  if (const int16_t result = OpenLayout(path, file, &layout); result != VX_OK) return result;

  HeldBlock header, bits;
  if (header.allocate(static_cast<uint32_t>(layout.headerBlockBytes)) != VX_OK ||
      bits.allocate(static_cast<uint32_t>(layout.imageSize)) != VX_OK)
    return VX_ERR_MEMORY;
  if (!file.readAt(kFileHeaderBytes, header.data(), layout.header.size + layout.tableBytes) ||
      !file.readAt(layout.pixelOffset, bits.data(), layout.imageSize))
    return VX_ERR_BMPFILE;
  if (layout.header.compressed() && !IsWellFormedRle(bits.data(), layout.imageSize, layout.header))
    return VX_ERR_BMPINVALID;
  NormaliseImage(header.data(), bits.data(), layout);
  image->header = header.handOut();
  image->bits = bits.handOut();
  return VX_OK;
}

void FreeDib(DibImage& image) {
  plat::GlobalFree(image.header);
  plat::GlobalFree(image.bits);
}

bool IsCoreHeader(plat::HGLOBAL handle) {
  HeldBlock header;
  return header.borrow(handle) && header.size() >= 4 && LoadU32(header.data()) == kCoreHeaderBytes;
}

// The platform's bitmap compatible with the screen, from an information header.
plat::HBITMAP ScreenBitmap(const DibImage& image) {
  HeldBlock header, bits;
  if (!header.borrow(image.header) || !bits.borrow(image.bits)) return plat::HBITMAP{};
  const auto* info = reinterpret_cast<const plat::BITMAPINFO*>(header.data());
  return plat::CreateDIBitmap(plat::HDC{}, &info->bmiHeader, plat::CBM_INIT, bits.data(), info,
                              plat::DIB_RGB_COLORS);
}

// Bands of pixel rows read from a file for the platform to decode.
struct FileRows {
  const ReadFile& file;
  const FileLayout& layout;
  uint64_t rowBytes;
  std::vector<uint8_t> band;
};

const void* ReadFileRows(void* context, plat::UINT first, plat::UINT count) {
  auto* rows = static_cast<FileRows*>(context);
  const int64_t offset = rows->layout.pixelOffset + static_cast<int64_t>(first * rows->rowBytes);
  return rows->file.readAt(offset, rows->band.data(), count * rows->rowBytes) ? rows->band.data() : nullptr;
}

// An uncompressed file with an information header read straight into a screen bitmap,
// a band of rows at a time; 0 when it cannot be read.
plat::HBITMAP ReadRowsIntoBitmap(const ReadFile& file, const FileLayout& layout) {
  const DibHeader& h = layout.header;
  HeldBlock header;
  if (header.allocate(static_cast<uint32_t>(layout.headerBlockBytes)) != VX_OK ||
      !file.readAt(kFileHeaderBytes, header.data(), h.size + layout.tableBytes))
    return plat::HBITMAP{};
  NormaliseHeader(header.data(), layout);
  // The rows keep the file's order: top row first for a negative height.
  if (h.height < 0) StoreU32(header.data() + kHeightField, static_cast<uint32_t>(h.height));
  const uint64_t rowBytes = DibRowBytes(h);
  const uint64_t bandRows = std::clamp<uint64_t>(kBandBytes / rowBytes, 1, h.rows());
  FileRows rows{file, layout, rowBytes, std::vector<uint8_t>(static_cast<size_t>(bandRows * rowBytes))};
  return plat::CreateDIBitmapFromRows(plat::HDC{}, reinterpret_cast<const plat::BITMAPINFO*>(header.data()),
                                      static_cast<plat::UINT>(bandRows), ReadFileRows, &rows);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_READDIBFILE(const char* path, plat::HGLOBAL* header, plat::HGLOBAL* bits) {
  if (!header || !bits) return VX_ERR_BMPARGUMENT;
  DibImage image{};
  const int16_t result = ReadDib(path, &image);
  *header = image.header;
  *bits = image.bits;
  return result;
}

plat::HBITMAP VX_READBITMAPFILE(const char* path) {
  {
    const ReadFile file(path);
    FileLayout layout;
    if (OpenLayout(path, file, &layout) != VX_OK) return plat::HBITMAP{};
    if (!layout.header.core() && !layout.header.compressed()) return ReadRowsIntoBitmap(file, layout);
  }
  DibImage image{};
  if (ReadDib(path, &image) != VX_OK) return plat::HBITMAP{};
  plat::HBITMAP bitmap;
  if (!IsCoreHeader(image.header) || VX_OS2TOWINHEADER(&image.header) == VX_OK) bitmap = ScreenBitmap(image);
  FreeDib(image);
  return bitmap;
}

}  // extern "C"
