// The font cache and the fontconfig snapshot: their records, their damage, and the
// catalog taking unchanged files and unchanged configurations from them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fonts/catalog.h"
#include "fonts/catalog_cache.h"
#include "fonts/match.h"
#include "platform/fonts/pinned_fonts.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;

// Puts two binary formats, the font cache and the fontconfig snapshot, through encode and decode
// in memory, then through files written by a real catalog build. The in-memory tests take fixed
// samples and check that whole bytes come back equal and damaged ones come back as nothing. The
// fixture tests start from a catalog built over one copied font, with both files in a temporary
// folder. They then alter a record, a time stamp or the environment, load again, and tell from the
// names or matches whether the catalog answered from the stored file or from the fonts.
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
  // The second number is negative and below the 32-bit minimum of -2,147,483,648, so a field
  // stored unsigned or in four bytes would not come back equal.
  usable.stamp = FontFileStamp{123456789, -5'000'000'123};
  usable.usable = true;
  // Just the file and the stamp are set, so the names and metrics go through the format with their
  // default values.
  CachedFace unusable;
  unusable.entry.file = "/fonts/bitmap.ttf";
  unusable.stamp = FontFileStamp{1, 1LL << 40};
  return {usable, unusable};
}

void ExpectSameFaces(const std::vector<CachedFace>& got, const std::vector<CachedFace>& want) {
  // The loop indexes both vectors by the length of the first, so a difference in length has to end
  // the comparison here.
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
  // Tries each proper prefix, from no bytes to one short of the whole, so a cut inside any field
  // or between two records has to be noticed. The failing length is printed.
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_TRUE(DecodeFontCache(std::vector<uint8_t>(whole.begin(), whole.begin() + size)).empty()) << size;
  struct Damage {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  // Numbers are stored low byte first. The sample has two records, so 3 at offset 8 is one too
  // many, while 0x7F at offset 11 turns the count into 0x7F000002, over two billion. At offset 12
  // the first text's length becomes at least 255, more than the text really has.
  const Damage damages[] = {
      {"another file's magic", 0, 'X'},
      {"another version", 4, 2},
      {"a count beyond any folder", 11, 0x7F},
      {"a count one too many", 8, 3},
      {"a text longer than the file", 12, 0xFF},
  };
  for (const Damage& damage : damages) {
    // Each case damages a fresh copy, so a refusal comes from that one byte and not from an
    // earlier case.
    std::vector<uint8_t> bytes = whole;
    bytes[damage.offset] = damage.value;
    EXPECT_TRUE(DecodeFontCache(bytes).empty()) << damage.what;
  }
  // Decoding has to use up the input exactly; leftover bytes spoil the records before them too.
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  EXPECT_TRUE(DecodeFontCache(longer).empty()) << "a byte after the last record";
}

ConfigSnapshot SampleSnapshot() {
  ConfigSnapshot snapshot;
  // An unset variable is kept as nullopt, which is distinct from a variable set to an empty text.
  snapshot.environment = {{"LANG", std::string("de_DE.UTF-8")}, {"FC_LANG", std::nullopt}};
  snapshot.version = 21400;
  // The long value needs more than 53 bits, so passing through a double would change its last
  // digits. The default stamp beside it has to come back as well.
  snapshot.stamps = {{"/etc/fonts/fonts.conf", FontFileStamp{2048, 1'700'000'000'123'456'789}},
                     {"/home/someone/.fonts", FontFileStamp{}}};
  snapshot.files = {{"/fonts/Sample Sans.ttf", 0}, {"/fonts/Sample Sans.ttc", 3}};
  // The second match remembers a question that was answered with no font, which differs from a
  // question that was not asked.
  snapshot.matches = {RememberedMatch{"sans-serif", 400, false, std::make_pair("/fonts/Sample Sans.ttf", 0)},
                      RememberedMatch{"Nothing Like It", 700, true, std::nullopt}};
  return snapshot;
}

TEST(FontconfigSnapshot, RecordsComeBackFieldForField) {
  const std::optional<ConfigSnapshot> back = DecodeConfigSnapshot(EncodeConfigSnapshot(SampleSnapshot()));
  ASSERT_TRUE(back);
  const ConfigSnapshot want = SampleSnapshot();
  EXPECT_EQ(back->environment, want.environment);
  EXPECT_EQ(back->version, want.version);
  EXPECT_EQ(back->stamps, want.stamps);
  EXPECT_EQ(back->files, want.files);
  // The sizes have to agree before the loop reads the decoded matches by the wanted list's index.
  ASSERT_EQ(back->matches.size(), want.matches.size());
  for (size_t i = 0; i < want.matches.size(); ++i)
    EXPECT_EQ(std::tie(back->matches[i].family, back->matches[i].weight, back->matches[i].italic, back->matches[i].face),
              std::tie(want.matches[i].family, want.matches[i].weight, want.matches[i].italic, want.matches[i].face));
}

TEST(FontconfigSnapshot, DamagedBytesGiveNoSnapshot) {
  const std::vector<uint8_t> whole = EncodeConfigSnapshot(SampleSnapshot());
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(DecodeConfigSnapshot(std::vector<uint8_t>(whole.begin(), whole.begin() + size))) << size;
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  EXPECT_FALSE(DecodeConfigSnapshot(longer)) << "a byte after the last record";
  std::vector<uint8_t> counted = whole;
  // This is the count's high byte, so the decoder is told of over two billion variables where the
  // sample has two.
  counted[11] = 0x7F;  // the environment's count
  EXPECT_FALSE(DecodeConfigSnapshot(counted)) << "a count beyond the bytes";
  std::vector<uint8_t> face = whole;
  face[0] = 'X';
  EXPECT_FALSE(DecodeConfigSnapshot(face)) << "another file's magic";
  // These bytes are a complete, valid file of the other format, so the two decoders cannot be fed
  // each other's files.
  EXPECT_FALSE(DecodeConfigSnapshot(EncodeFontCache(SampleFaces()))) << "the font cache";
}

// A font folder with one copied font beside its own fontconfig configuration and cache
// folder.
class CatalogCacheTest : public ::testing::Test {
 protected:
  // Builds the folder, the font and the configuration first, then points the environment at them,
  // and reloads last because the build reads all of these. The reload leaves a font cache and a
  // snapshot on disk, which the tests start from.
  void SetUp() override {
    fonts_ = folder_.file("fonts");
    ASSERT_EQ(::mkdir(fonts_.c_str(), 0755), 0);
    font_ = fonts_ + "/Sans.ttf";
    // A copy lets the tests change the file's time and its folder without touching the installed
    // fonts.
    testing_support::WriteFileBytes(
        font_, testing_support::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // This configuration names one font folder, so the catalog holds exactly one face and whatever
    // fontconfig matches can be predicted.
    testing_support::WriteFileBytes(folder_.file("fonts.conf"),
                                    "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts_ + "</dir><cachedir>" +
                                        folder_.file("fc") + "</cachedir></fontconfig>\n");
    config_.emplace("FONTCONFIG_FILE", folder_.file("fonts.conf"));
    cache_.emplace("XDG_CACHE_HOME", folder_.path());
    ReloadFontCatalog();
  }
  // Drops both overrides before loading the pinned fonts; in the other order the catalog would be
  // loaded under this test's configuration.
  void TearDown() override {
    config_.reset();
    cache_.reset();
    testing_support::UsePinnedFonts();
  }

  // Gives the cached record a name that the font file does not contain. Finding that name in the
  // catalog later proves that the record was used and the file was not read.
  static void Rename(std::vector<CachedFace>& faces, const std::string& name) {
    ASSERT_EQ(faces.size(), 1u);
    faces[0].entry.fullName = name;
    faces[0].entry.familyName = name;
  }

  // Declared first and so destroyed last, after the environment overrides that point into it.
  testing_support::TempFolder folder_;
  std::string fonts_;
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
  // The stored stamp equals one taken now, which is what lets a later build accept the record.
  EXPECT_EQ(faces[0].stamp, StampOfFile(font_));
  ASSERT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
  EXPECT_EQ(FindCatalogFont("DejaVu Sans")->unitsPerEm, faces[0].entry.unitsPerEm);
}

TEST_F(CatalogCacheTest, AnUnchangedFileIsTakenFromTheCacheAndAChangedOneIsReadAgain) {
  std::vector<CachedFace> faces = ReadFontCache(FontCachePath());
  Rename(faces, "Cached Sans");
  // The stamp in the record is left as it was, so the cache still counts as current for the font
  // file.
  ASSERT_TRUE(WriteFontCache(FontCachePath(), faces));
  ReloadFontCatalog();
  EXPECT_NE(FindCatalogFont("Cached Sans"), nullptr) << "the face was opened again";

  struct stat info {};
  ASSERT_EQ(::stat(font_.c_str(), &info), 0);
  // Moves the modification time on by ten seconds and keeps the access time. Content and size stay
  // the same, so the time alone has to mark the file as changed.
  const timespec times[2] = {info.st_atim, timespec{info.st_mtim.tv_sec + 10, info.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, font_.c_str(), times, 0), 0);
  ReloadFontCatalog();
  EXPECT_EQ(FindCatalogFont("Cached Sans"), nullptr) << "a changed file was taken from the cache";
  EXPECT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
  // The second reload must also replace the stale record; otherwise the file would be read again
  // at each start.
  const std::vector<CachedFace> rewritten = ReadFontCache(FontCachePath());
  ASSERT_EQ(rewritten.size(), 1u);
  EXPECT_EQ(rewritten[0].stamp, StampOfFile(font_));
  EXPECT_EQ(rewritten[0].entry.fullName, "DejaVu Sans");
}

// A cache that cannot be decoded counts as empty: the reload reads the font itself and leaves a
// good cache with its one face.
TEST_F(CatalogCacheTest, ADamagedCacheIsReadPastAndWrittenAgain) {
  testing_support::WriteFileBytes(FontCachePath(), "GYFC\x01\0\0\0garbage");
  ReloadFontCatalog();
  EXPECT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
  EXPECT_EQ(ReadFontCache(FontCachePath()).size(), 1u);
}

TEST_F(CatalogCacheTest, AnUnwritableCacheFolderStillGivesTheCatalog) {
  // Replaces the override from SetUp. No folder can be created under /proc, even by root, so
  // writing fails whatever the user's rights are.
  cache_.emplace("XDG_CACHE_HOME", "/proc/glyphora-nowhere");
  ReloadFontCatalog();
  EXPECT_NE(FindCatalogFont("DejaVu Sans"), nullptr);
}

TEST_F(CatalogCacheTest, AStartWithAnUnchangedConfigurationTakesTheSnapshot) {
  const std::optional<ConfigSnapshot> snapshot = ReadConfigSnapshot(ConfigSnapshotPath());
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(ConfigSnapshotPath(), folder_.file("glyphora/fontconfig.snapshot"));
  EXPECT_EQ(snapshot->files, (std::vector<std::pair<std::string, int>>{{font_, 0}}));
  EXPECT_TRUE(SnapshotHolds(*snapshot));
  // Loading a snapshot replaces the catalog, so the generation has to change just as it does for a
  // full build. The test asks for a different number, not for the next one.
  const unsigned before = FontCatalogGeneration();
  ASSERT_TRUE(LoadFontCatalogSnapshot());
  EXPECT_NE(FontCatalogGeneration(), before);
  ASSERT_EQ(FontCatalog().size(), 1u);
  EXPECT_EQ(FontCatalog()[0].fullName, "DejaVu Sans");
  EXPECT_EQ(FontCatalog()[0].file, font_);
  // A question the snapshot has no answer for starts fontconfig after all.
  const FontCatalogEntry* serif = MatchCatalogFont("serif", 400, false);
  ASSERT_NE(serif, nullptr);
  EXPECT_EQ(serif->file, font_);
}

TEST_F(CatalogCacheTest, EveryChangeFontconfigWouldSeeMakesTheSnapshotStale) {
  // The user configuration folder is moved into the temporary folder, where the last change can
  // create it without touching the real home.
  testing_support::ScopedEnv userConfig("XDG_CONFIG_HOME", folder_.file("config"));
  ReloadFontCatalog();
  // Moves a file's modification time on by ten seconds and leaves its content alone. A failed
  // ASSERT here leaves the lambda, not the whole test.
  const auto later = [](const std::string& path) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
    const timespec times[2] = {info.st_atim, timespec{info.st_mtim.tv_sec + 10, info.st_mtim.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  };
  // Kept outside the table so that the changed language lasts beyond the call that sets it, until
  // the test ends.
  std::optional<testing_support::ScopedEnv> language;
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes pile up: each is made on top of the earlier ones and judged against a snapshot
  // taken just before it.
  const Change changes[] = {
      {"the configuration file edited", [&] { later(folder_.file("fonts.conf")); }},
      {"a font file replaced in place", [&] { later(font_); }},
      {"a font added to the font folder",
       [&] {
         testing_support::WriteFileBytes(
             fonts_ + "/Serif.ttf",
             testing_support::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
       }},
      {"another language", [&] { language.emplace("LANG", "ja_JP.UTF-8"); }},
      {"a user configuration folder made", [&] { ASSERT_EQ(::mkdir(folder_.file("config/fontconfig").c_str(), 0755), 0); }},
  };
  // The parent folder is made before the loop, so the last change creates just the fontconfig
  // folder inside it.
  ASSERT_EQ(::mkdir(folder_.file("config").c_str(), 0755), 0);
  for (const Change& change : changes) {
    // Takes a new snapshot that includes the earlier changes. Without it, the second and later
    // cases would find a snapshot that was already stale. The load that follows shows it still
    // holds, so the refusal afterwards comes from the change.
    ReloadFontCatalog();
    ASSERT_TRUE(LoadFontCatalogSnapshot()) << "before " << change.what;
    change.make();
    EXPECT_FALSE(LoadFontCatalogSnapshot()) << change.what;
  }
}

TEST_F(CatalogCacheTest, FontconfigsChoicesAreRememberedAndTakenFromTheSnapshot) {
  // Asking the question is enough to store its answer in the snapshot on disk; no reload is needed
  // before it is read back.
  const FontCatalogEntry* asked = MatchCatalogFont("sans-serif", 700, true);
  ASSERT_NE(asked, nullptr);
  std::optional<ConfigSnapshot> snapshot = ReadConfigSnapshot(ConfigSnapshotPath());
  ASSERT_TRUE(snapshot);
  ASSERT_EQ(snapshot->matches.size(), 1u);
  EXPECT_EQ(snapshot->matches[0].family, "sans-serif");
  EXPECT_EQ(snapshot->matches[0].weight, 700);
  EXPECT_TRUE(snapshot->matches[0].italic);
  EXPECT_EQ(snapshot->matches[0].face, std::make_optional(std::make_pair(font_, 0)));

  // What the snapshot says is the answer, where fontconfig would give the one font.
  snapshot->matches[0].face.reset();
  ASSERT_TRUE(WriteConfigSnapshot(ConfigSnapshotPath(), *snapshot));
  ASSERT_TRUE(LoadFontCatalogSnapshot());
  EXPECT_EQ(MatchCatalogFont("sans-serif", 700, true), nullptr);
  // This question is not in the snapshot, so fontconfig answers it, and the answer joins the
  // edited one on disk, making two.
  EXPECT_NE(MatchCatalogFont("sans-serif", 400, false), nullptr);
  EXPECT_EQ(ReadConfigSnapshot(ConfigSnapshotPath())->matches.size(), 2u);
}

}  // namespace
