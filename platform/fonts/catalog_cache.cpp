/*
 * Keeps two records between runs: what was read from each font file, and the fontconfig
 * conditions, file list and choices behind a catalog. Each is encoded into a byte vector and
 * written as one file; reading decodes the whole file or yields nothing, and the catalog then does
 * the work again. The format has no field tags, so each writer and its reader must handle the same
 * fields in the same order. Stamps of size and modification time tell whether saved results still
 * apply.
 */
#include "fonts/catalog_cache.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "plat/kernel.h"
#include "plat/record.h"

namespace plat {

namespace {

constexpr uint32_t kMagic = 0x43465947;  // "GYFC"
// Raise this when WriteFace changes its layout, and also when the catalog derives names or metrics
// differently: faces of unchanged files come from the cache and would keep the old values.
constexpr uint32_t kVersion = 1;
constexpr uint32_t kSnapshotMagic = 0x53465947;  // "GYFS"
// Separate from kVersion, so a new snapshot layout does not discard the cached faces.
constexpr uint32_t kSnapshotVersion = 1;
// Beyond any real font folder; a larger count is damage.
constexpr uint32_t kMostFaces = 100000;
// Must stay within 16 bits, because WriteText stores the length as a u16.
constexpr uint16_t kMostText = 4096;

// What fontconfig reads from the environment: where its configuration and caches are,
// the home and XDG folders its configuration names, and the languages it prefers.
constexpr const char* kFontconfigEnvironment[] = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",         "LC_ALL",
    "LC_CTYPE",        "LANG",            "HOME",               "XDG_CONFIG_HOME", "XDG_DATA_HOME",
    "XDG_CACHE_HOME",
};

// Longer text is cut and the cut length stored: 5000 bytes become a length of 4096 and 4096 bytes,
// so the fields after it stay in step for the reader.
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

// Low half first. The unsigned copy keeps the bit pattern of negative values, so -1 is written as
// two words of 0xFFFFFFFF and comes back as -1.
void WriteI64(RecordWriter& out, int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  out.u32(static_cast<uint32_t>(bits));
  out.u32(static_cast<uint32_t>(bits >> 32));
}

int64_t ReadI64(RecordReader& in) {
  // Two statements, because the operands of a single expression could be read in either order and
  // swap the halves.
  const uint64_t low = in.u32();
  const uint64_t high = in.u32();
  return static_cast<int64_t>(low | high << 32);
}

void WriteStamp(RecordWriter& out, const FontFileStamp& stamp) {
  WriteI64(out, stamp.size);
  WriteI64(out, stamp.modifiedNs);
}

FontFileStamp ReadStamp(RecordReader& in) {
  FontFileStamp stamp;
  stamp.size = ReadI64(in);
  stamp.modifiedNs = ReadI64(in);
  return stamp;
}

void WriteFace(RecordWriter& out, const CachedFace& face) {
  const FontCatalogEntry& e = face.entry;
  WriteText(out, e.file);
  out.i32(e.faceIndex);
  WriteStamp(out, face.stamp);
  out.u8(face.usable ? 1 : 0);
  // An unusable face is still stored, with its path, index and stamp, so that an unchanged file
  // which is no usable font is not opened again on the next run.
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
  face.stamp = ReadStamp(in);
  face.usable = in.u8() != 0;
  if (!face.usable) return face;
  e.fullName = ReadText(in);
  e.familyName = ReadText(in);
  e.styleName = ReadText(in);
  // This list must keep the order of the one in WriteFace; as all seven are plain ints, a swap
  // would go unnoticed and mix up the metrics.
  for (int* value : {&e.weight, &e.unitsPerEm, &e.ascent, &e.descent, &e.lineGap, &e.averageWidth, &e.maxAdvance})
    *value = in.i32();
  e.italic = in.u8() != 0;
  e.symbol = in.u8() != 0;
  return face;
}

void WriteOptionalText(RecordWriter& out, const std::optional<std::string>& text) {
  out.u8(text ? 1 : 0);
  if (text) WriteText(out, *text);
}

// Keeps absent apart from empty: an environment variable that is unset differs from one set to an
// empty text.
std::optional<std::string> ReadOptionalText(RecordReader& in) {
  if (in.u8() == 0) return std::nullopt;
  return ReadText(in);
}

void WriteFaceName(RecordWriter& out, const std::pair<std::string, int>& face) {
  WriteText(out, face.first);
  out.i32(face.second);
}

std::pair<std::string, int> ReadFaceName(RecordReader& in) {
  std::string file = ReadText(in);
  return {std::move(file), in.i32()};
}

// A count of records that follow, each at least one byte long.
bool PlausibleCount(RecordReader& in, uint32_t count) { return in.ok() && count <= kMostFaces && count <= in.remaining(); }

// Reads count records with read into out; false when the reader failed on the way.
template <typename T, typename Read>
bool ReadRecords(RecordReader& in, std::vector<T>& out, Read read) {
  const uint32_t count = in.u32();
  // Refuses a damaged count before any record is read: 500 records cannot fit in 20 remaining
  // bytes.
  if (!PlausibleCount(in, count)) return false;
  for (uint32_t i = 0; i < count && in.ok(); ++i) out.push_back(read(in));
  return in.ok();
}

std::pair<std::string, std::optional<std::string>> ReadVariable(RecordReader& in) {
  std::string name = ReadText(in);
  return {std::move(name), ReadOptionalText(in)};
}

std::pair<std::string, FontFileStamp> ReadPathStamp(RecordReader& in) {
  std::string path = ReadText(in);
  return {std::move(path), ReadStamp(in)};
}

RememberedMatch ReadMatch(RecordReader& in) {
  RememberedMatch match;
  match.family = ReadText(in);
  match.weight = in.i32();
  match.italic = in.u8() != 0;
  // Without a face the match is still an answer: fontconfig had no font for this request.
  if (in.u8() != 0) match.face = ReadFaceName(in);
  return match;
}

// A path that cannot be examined gets the default stamp, so a missing path compares equal for as
// long as it stays missing.
FontFileStamp StampOf(const std::string& path, bool regularOnly) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || (regularOnly && !S_ISREG(info.st_mode))) return FontFileStamp{};
  // Seconds are widened to 64 bits before scaling: 2 s and 5 ns give 2000000005.
  return FontFileStamp{static_cast<int64_t>(info.st_size),
                       static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// A file that cannot be opened gives no bytes, which both decoders refuse just like damaged
// content.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

FontFileStamp StampOfFile(const std::string& file) { return StampOf(file, true); }

// Accepts folders too, since the watched paths include them; a folder's modification time moves
// when entries are added or removed.
FontFileStamp StampOfPath(const std::string& path) { return StampOf(path, false); }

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
  // All or nothing: a failed read or leftover bytes drop the faces already decoded, and the
  // catalog reads the font files instead.
  if (!in.ok() || in.remaining() != 0) return {};
  return faces;
}

std::vector<CachedFace> ReadFontCache(const std::string& path) { return DecodeFontCache(ReadBytes(path)); }

bool WriteFontCache(const std::string& path, const std::vector<CachedFace>& faces) {
  const std::vector<uint8_t> bytes = EncodeFontCache(faces);
  return ReplaceFileWith(path.c_str(), bytes.data(), bytes.size());
}

std::string ConfigSnapshotPath() { return JoinPath(CacheDirectory(), "fontconfig.snapshot"); }

// The order of variables and paths is part of the result, because SnapshotHolds compares these
// lists element by element.
ConfigSnapshot CurrentConditions(const std::vector<std::string>& paths) {
  ConfigSnapshot now;
  for (const char* name : kFontconfigEnvironment) {
    const char* value = std::getenv(name);
    now.environment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  now.version = FcGetVersion();
  for (const std::string& path : paths) now.stamps.emplace_back(path, StampOfPath(path));
  return now;
}

// Stamps the snapshot's own paths again, in their saved order. The font files' contents are not
// checked here; BuildFromSnapshot does that through the stamps of the cached faces.
bool SnapshotHolds(const ConfigSnapshot& snapshot) {
  std::vector<std::string> paths;
  for (const auto& [path, stamp] : snapshot.stamps) paths.push_back(path);
  const ConfigSnapshot now = CurrentConditions(paths);
  return now.environment == snapshot.environment && now.version == snapshot.version && now.stamps == snapshot.stamps;
}

// The sections follow the order in which DecodeConfigSnapshot reads them: environment, version,
// stamps, files, matches. Each list is preceded by its count.
std::vector<uint8_t> EncodeConfigSnapshot(const ConfigSnapshot& snapshot) {
  std::vector<uint8_t> bytes;
  RecordWriter out(bytes);
  out.u32(kSnapshotMagic);
  out.u32(kSnapshotVersion);
  out.u32(static_cast<uint32_t>(snapshot.environment.size()));
  for (const auto& [name, value] : snapshot.environment) {
    WriteText(out, name);
    WriteOptionalText(out, value);
  }
  out.i32(snapshot.version);
  out.u32(static_cast<uint32_t>(snapshot.stamps.size()));
  for (const auto& [path, stamp] : snapshot.stamps) {
    WriteText(out, path);
    WriteStamp(out, stamp);
  }
  out.u32(static_cast<uint32_t>(snapshot.files.size()));
  for (const auto& face : snapshot.files) WriteFaceName(out, face);
  out.u32(static_cast<uint32_t>(snapshot.matches.size()));
  for (const RememberedMatch& match : snapshot.matches) {
    WriteText(out, match.family);
    out.i32(match.weight);
    out.u8(match.italic ? 1 : 0);
    // ReadMatch reads this flag to know whether a file and index follow.
    out.u8(match.face ? 1 : 0);
    if (match.face) WriteFaceName(out, *match.face);
  }
  return bytes;
}

std::optional<ConfigSnapshot> DecodeConfigSnapshot(const std::vector<uint8_t>& bytes) {
  RecordReader in(bytes.data(), bytes.size());
  if (in.u32() != kSnapshotMagic || in.u32() != kSnapshotVersion) return std::nullopt;
  ConfigSnapshot snapshot;
  if (!ReadRecords(in, snapshot.environment, ReadVariable)) return std::nullopt;
  snapshot.version = in.i32();
  // The order of these calls is the file's layout, and || runs them left to right, stopping at the
  // first that fails.
  if (!ReadRecords(in, snapshot.stamps, ReadPathStamp) || !ReadRecords(in, snapshot.files, ReadFaceName) ||
      !ReadRecords(in, snapshot.matches, ReadMatch) || in.remaining() != 0)
    return std::nullopt;
  return snapshot;
}

std::optional<ConfigSnapshot> ReadConfigSnapshot(const std::string& path) {
  return DecodeConfigSnapshot(ReadBytes(path));
}

// Writes the whole snapshot each time; RememberChoice calls this for every choice it adds.
bool WriteConfigSnapshot(const std::string& path, const ConfigSnapshot& snapshot) {
  const std::vector<uint8_t> bytes = EncodeConfigSnapshot(snapshot);
  return ReplaceFileWith(path.c_str(), bytes.data(), bytes.size());
}

}  // namespace plat
