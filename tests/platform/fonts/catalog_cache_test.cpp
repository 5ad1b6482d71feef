// The font cache: its records, its damage, and the catalog taking unchanged files from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fonts/catalog.h"
#include "fonts/catalog_cache.h"
#include "platform/fonts/pinned_fonts.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;

std::vector<CachedFace> SampleFaces() {
  CachedFace usable;
  usable.entry.file = "/fonts/Sample Sans.ttf";
  usable.entry.faceIndex = 2;
  usable.entry.fullName = "Sample Sans Bold Italic";
  usable.entry.familyName = "Sample Sans";
  usable.entry.styleName = "Bold Italic";
  usable.entry.weight = 700;
  usable.entry.italic = true;
  usable.entry.symbol = true;
  usable.entry.unitsPerEm = 2048;
  usable.entry.ascent = 1901;
  usable.entry.descent = 483;
  usable.entry.lineGap = 67;
  usable.entry.averageWidth = 1176;
  usable.entry.maxAdvance = 4096;
  usable.stamp = FontFileStamp{123456789, -5'000'000'123};
  usable.usable = true;
  CachedFace unusable;
  unusable.entry.file = "/fonts/bitmap.ttf";
  unusable.stamp = FontFileStamp{1, 1LL << 40};
  return {usable, unusable};
}

void ExpectSameFaces(const std::vector<CachedFace>& got, const std::vector<CachedFace>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const FontCatalogEntry& a = got[i].entry;
    const FontCatalogEntry& b = want[i].entry;
    EXPECT_EQ(got[i].usable, want[i].usable);
    EXPECT_EQ(got[i].stamp, want[i].stamp);
    EXPECT_EQ(std::tie(a.file, a.faceIndex, a.fullName, a.familyName, a.styleName, a.weight, a.italic, a.symbol),
              std::tie(b.file, b.faceIndex, b.fullName, b.familyName, b.styleName, b.weight, b.italic, b.symbol));
    EXPECT_EQ(std::tie(a.unitsPerEm, a.ascent, a.descent, a.lineGap, a.averageWidth, a.maxAdvance),
              std::tie(b.unitsPerEm, b.ascent, b.descent, b.lineGap, b.averageWidth, b.maxAdvance));
  }
}

TEST(FontCache, RecordsComeBackFieldForField) {
  ExpectSameFaces(DecodeFontCache(EncodeFontCache(SampleFaces())), SampleFaces());
}

TEST(FontCache, DamagedBytesGiveNoRecords) {
  const std::vector<uint8_t> whole = EncodeFontCache(SampleFaces());
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_TRUE(DecodeFontCache(std::vector<uint8_t>(whole.begin(), whole.begin() + size)).empty()) << size;
  struct Damage {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  const Damage damages[] = {
      {"another file's magic", 0, 'X'},
      {"another version", 4, 2},
      {"a count beyond any folder", 11, 0x7F},
      {"a count one too many", 8, 3},
      {"a text longer than the file", 12, 0xFF},
  };
  for (const Damage& damage : damages) {
    std::vector<uint8_t> bytes = whole;
    bytes[damage.offset] = damage.value;
    EXPECT_TRUE(DecodeFontCache(bytes).empty()) << damage.what;
  }
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  EXPECT_TRUE(DecodeFontCache(longer).empty()) << "a byte after the last record";
}

// A folder with one copied font, its own fontconfig configuration and cache folder.
class CatalogCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = folder_.file("Sans.ttf");
    testing_support::WriteFileBytes(
        font_, testing_support::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    testing_support::WriteFileBytes(folder_.file("fonts.conf"),
                                    "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder_.path() +
                                        "</dir><cachedir>" + folder_.file("fc") + "</cachedir></fontconfig>\n");
    config_.emplace("FONTCONFIG_FILE", folder_.file("fonts.conf"));
    cache_.emplace("XDG_CACHE_HOME", folder_.path());
    ReloadFontCatalog();
  }
  void TearDown() override {
    config_.reset();
    cache_.reset();
    testing_support::UsePinnedFonts();
  }

  static void Rename(std::vector<CachedFace>& faces, const std::string& name) {
    ASSERT_EQ(faces.size(), 1u);
    faces[0].entry.fullName = name;
    faces[0].entry.familyName = name;
  }

  testing_support::TempFolder folder_;
  std::string font_;
  std::optional<testing_support::ScopedEnv> config_;
  std::optional<testing_support::ScopedEnv> cache_;
};

TEST_F(CatalogCacheTest, ABuildLeavesEveryFaceInTheCache) {
  EXPECT_EQ(FontCachePath(), folder_.file("glyphora/fonts.cache"));
  const std::vector<CachedFace> faces = ReadFontCache(FontCachePath());
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(faces[0].usable);
  EXPECT_EQ(faces[0].entry.file, font_);
  EXPECT_EQ(faces[0].entry.fullName, "DejaVu Sans");
  EXPECT_EQ(faces[0].stamp, StampOfFile(font_));
  ASSERT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
  EXPECT_EQ(FindCatalogFont("DejaVu Sans")->unitsPerEm, faces[0].entry.unitsPerEm);
}

TEST_F(CatalogCacheTest, AnUnchangedFileIsTakenFromTheCacheAndAChangedOneIsReadAgain) {
  std::vector<CachedFace> faces = ReadFontCache(FontCachePath());
  Rename(faces, "Cached Sans");
  ASSERT_TRUE(WriteFontCache(FontCachePath(), faces));
  ReloadFontCatalog();
  EXPECT_NE(FindCatalogFont("Cached Sans"), nullptr) << "the face was opened again";

  struct stat info {};
  ASSERT_EQ(::stat(font_.c_str(), &info), 0);
  const timespec times[2] = {info.st_atim, timespec{info.st_mtim.tv_sec + 10, info.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, font_.c_str(), times, 0), 0);
  ReloadFontCatalog();
  EXPECT_EQ(FindCatalogFont("Cached Sans"), nullptr) << "a changed file was taken from the cache";
  EXPECT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
  const std::vector<CachedFace> rewritten = ReadFontCache(FontCachePath());
  ASSERT_EQ(rewritten.size(), 1u);
  EXPECT_EQ(rewritten[0].stamp, StampOfFile(font_));
  EXPECT_EQ(rewritten[0].entry.fullName, "DejaVu Sans");
}

TEST_F(CatalogCacheTest, ADamagedCacheIsReadPastAndWrittenAgain) {
  testing_support::WriteFileBytes(FontCachePath(), "GYFC\x01\0\0\0garbage");
  ReloadFontCatalog();
  EXPECT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
  EXPECT_EQ(ReadFontCache(FontCachePath()).size(), 1u);
}

TEST_F(CatalogCacheTest, AnUnwritableCacheFolderStillGivesTheCatalog) {
  cache_.emplace("XDG_CACHE_HOME", "/proc/glyphora-nowhere");
  ReloadFontCatalog();
  EXPECT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
}

}  // namespace
