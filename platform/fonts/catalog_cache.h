// What the catalog read from each font file, kept between runs so that a start
// opens no face whose file has not changed. A record holds for a file of the same
// size and modification time only.
#pragma once

#include <cstdint>
#include <string>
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

// $XDG_CACHE_HOME/glyphora/fonts.cache
std::string FontCachePath();
// The records of a cache file's bytes; none when the bytes are not a whole cache.
std::vector<CachedFace> DecodeFontCache(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeFontCache(const std::vector<CachedFace>& faces);
std::vector<CachedFace> ReadFontCache(const std::string& path);
// Replaces the file whole; false when it could not be written.
bool WriteFontCache(const std::string& path, const std::vector<CachedFace>& faces);

}  // namespace plat
