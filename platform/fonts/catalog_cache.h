// What the catalog read from each font file, kept between runs so that a start
// opens no face whose file has not changed. A record holds for a file of the same
// size and modification time only. Beside it, a snapshot of what fontconfig gave (its
// font files and its choices) lets a start whose configuration is unchanged go
// without reading fontconfig's configuration at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fonts/catalog.h"

namespace plat {

struct FontFileStamp {
  int64_t size = -1;
  int64_t modifiedNs = 0;
  bool operator==(const FontFileStamp&) const = default;
};

struct CachedFace {
  FontCatalogEntry entry;  // file and faceIndex name the face
  FontFileStamp stamp;
  bool usable = false;     // false: not a TrueType outline font with a name
};

// The file's stamp; size -1 when it cannot be read.
FontFileStamp StampOfFile(const std::string& file);
// The stamp of a file or folder of any kind; size -1 when there is none.
FontFileStamp StampOfPath(const std::string& path);

// $XDG_CACHE_HOME/glyphora/fonts.cache
std::string FontCachePath();
// The records of a cache file's bytes; none when the bytes are not a whole cache.
std::vector<CachedFace> DecodeFontCache(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeFontCache(const std::vector<CachedFace>& faces);
std::vector<CachedFace> ReadFontCache(const std::string& path);
// Replaces the file whole; false when it could not be written.
bool WriteFontCache(const std::string& path, const std::vector<CachedFace>& faces);

// fontconfig's choice for a request; no file when it gave none the catalog holds.
struct RememberedMatch {
  std::string family;
  int weight = 0;
  bool italic = false;
  std::optional<std::pair<std::string, int>> face;  // file and face index
};

// What fontconfig said under one configuration: what decides its answers (the
// environment it reads, its version, the stamps of its configuration files and
// folders and of the font folders), its TrueType files in its order, and its choices.
struct ConfigSnapshot {
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  int32_t version = 0;
  std::vector<std::pair<std::string, FontFileStamp>> stamps;
  std::vector<std::pair<std::string, int>> files;
  std::vector<RememberedMatch> matches;
};

// $XDG_CACHE_HOME/glyphora/fontconfig.snapshot
std::string ConfigSnapshotPath();
// The environment and stamps as they are now, for the paths the snapshot names.
ConfigSnapshot CurrentConditions(const std::vector<std::string>& paths);
// True when the environment, version and every stamp are as the snapshot has them.
bool SnapshotHolds(const ConfigSnapshot& snapshot);
// The snapshot of a cache file's bytes; nullopt when the bytes are not a whole one.
std::optional<ConfigSnapshot> DecodeConfigSnapshot(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeConfigSnapshot(const ConfigSnapshot& snapshot);
std::optional<ConfigSnapshot> ReadConfigSnapshot(const std::string& path);
bool WriteConfigSnapshot(const std::string& path, const ConfigSnapshot& snapshot);

}  // namespace plat
