#include "fonts/catalog_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "plat/kernel.h"
#include "plat/record.h"

namespace plat {

namespace {

constexpr uint32_t kMagic = 0x43465947;  // "GYFC"
constexpr uint32_t kVersion = 1;
// Beyond any real font folder; a larger count is damage.
constexpr uint32_t kMostFaces = 100000;
constexpr uint16_t kMostText = 4096;

void WriteText(RecordWriter& out, const std::string& text) {
  const auto length = static_cast<uint16_t>(std::min<size_t>(text.size(), kMostText));
  out.u16(length);
  out.bytes(text.data(), length);
}

std::string ReadText(RecordReader& in) {
  const uint16_t length = in.u16();
  if (length > in.remaining()) {
    in.skip(length);  // fails the reader
    return {};
  }
  std::string text(length, '\0');
  in.bytes(text.data(), length);
  return text;
}

void WriteI64(RecordWriter& out, int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  out.u32(static_cast<uint32_t>(bits));
  out.u32(static_cast<uint32_t>(bits >> 32));
}

int64_t ReadI64(RecordReader& in) {
  const uint64_t low = in.u32();
  const uint64_t high = in.u32();
  return static_cast<int64_t>(low | high << 32);
}

void WriteFace(RecordWriter& out, const CachedFace& face) {
  const FontCatalogEntry& e = face.entry;
  WriteText(out, e.file);
  out.i32(e.faceIndex);
  WriteI64(out, face.stamp.size);
  WriteI64(out, face.stamp.modifiedNs);
  out.u8(face.usable ? 1 : 0);
  if (!face.usable) return;
  WriteText(out, e.fullName);
  WriteText(out, e.familyName);
  WriteText(out, e.styleName);
  for (const int value : {e.weight, e.unitsPerEm, e.ascent, e.descent, e.lineGap, e.averageWidth, e.maxAdvance})
    out.i32(value);
  out.u8(e.italic ? 1 : 0);
  out.u8(e.symbol ? 1 : 0);
}

CachedFace ReadFace(RecordReader& in) {
  CachedFace face;
  FontCatalogEntry& e = face.entry;
  e.file = ReadText(in);
  e.faceIndex = in.i32();
  face.stamp.size = ReadI64(in);
  face.stamp.modifiedNs = ReadI64(in);
  face.usable = in.u8() != 0;
  if (!face.usable) return face;
  e.fullName = ReadText(in);
  e.familyName = ReadText(in);
  e.styleName = ReadText(in);
  for (int* value : {&e.weight, &e.unitsPerEm, &e.ascent, &e.descent, &e.lineGap, &e.averageWidth, &e.maxAdvance})
    *value = in.i32();
  e.italic = in.u8() != 0;
  e.symbol = in.u8() != 0;
  return face;
}

}  // namespace

FontFileStamp StampOfFile(const std::string& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FontFileStamp{};
  return FontFileStamp{static_cast<int64_t>(info.st_size),
                       static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::string FontCachePath() { return JoinPath(CacheDirectory(), "fonts.cache"); }

std::vector<uint8_t> EncodeFontCache(const std::vector<CachedFace>& faces) {
  std::vector<uint8_t> bytes;
  RecordWriter out(bytes);
  out.u32(kMagic);
  out.u32(kVersion);
  out.u32(static_cast<uint32_t>(faces.size()));
  for (const CachedFace& face : faces) WriteFace(out, face);
  return bytes;
}

std::vector<CachedFace> DecodeFontCache(const std::vector<uint8_t>& bytes) {
  RecordReader in(bytes.data(), bytes.size());
  if (in.u32() != kMagic || in.u32() != kVersion) return {};
  const uint32_t count = in.u32();
  if (!in.ok() || count > kMostFaces) return {};
  std::vector<CachedFace> faces;
  for (uint32_t i = 0; i < count && in.ok(); ++i) faces.push_back(ReadFace(in));
  if (!in.ok() || in.remaining() != 0) return {};
  return faces;
}

std::vector<CachedFace> ReadFontCache(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return DecodeFontCache(bytes);
}

bool WriteFontCache(const std::string& path, const std::vector<CachedFace>& faces) {
  const std::vector<uint8_t> bytes = EncodeFontCache(faces);
  return ReplaceFileWith(path.c_str(), bytes.data(), bytes.size());
}

}  // namespace plat
