// The font list built from the pinned Debian fonts: its records, the default font,
// the font directory, and what happens without fonts or without the file.
#include "text/font_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/library.h"
#include "plat/kernel.h"
#include "fonts/catalog.h"
#include "platform/fonts/pinned_fonts.h"
#include "support/temp_folder.h"
#include "text_fixture.h"

namespace text_test {
namespace {

using FontList = TextTest;

// Checks the font list file that loading the library frame writes, and the lookups that depend on
// it. A directory index counts from 1, so index i is the record at byte (i - 1) * 518 and the name
// kPinnedFonts[i - 1]. Some tests delete the file, unload the frame or change the font
// configuration for the whole process; they reload before they end, because later tests rely on
// the full list.
const std::vector<std::string>& kPinnedFonts = testing_support::PinnedFontNames();

// Also checks that the returned length matches the copied text, so each lookup made through this
// helper tests both.
std::string Directory(int32_t index) {
  char name[256] = {};
  const int16_t length = VX_FONTDIRECTORY(index, name, sizeof name);
  EXPECT_EQ(length, static_cast<int16_t>(std::string(name).size()));
  return name;
}

// The bytes go through uint8_t because a plain char of 0x80 or more could be negative and
// overwrite the high byte. Weight 700 is stored as BC 02 and read as 0xBC | 0x02 << 8.
int16_t Word(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// A counted name field of the record at offset at: length byte, text, NUL, zeros.
std::string CountedField(const std::string& bytes, size_t at) {
  // The whole field takes 256 bytes. With a name of 12 characters, the text ends at at + 12 and
  // the 243 bytes from at + 13 to at + 255 must be zero.
  const auto length = static_cast<uint8_t>(bytes[at]);
  EXPECT_EQ(bytes[at + 1 + length], '\0');
  EXPECT_EQ(bytes.substr(at + 1 + length, 255 - length), std::string(255 - length, '\0'));
  return bytes.substr(at + 1, length);
}

TEST_F(FontList, TheCatalogListsThePinnedTrueTypeFontsInOrder) {
  ASSERT_EQ(VX_FONTDIRECTORY(0, nullptr, 0), static_cast<int16_t>(kPinnedFonts.size()));
  std::vector<std::string> names;
  for (int32_t i = 1; i <= VX_FONTDIRECTORY(0, nullptr, 0); ++i) names.push_back(Directory(i));
  EXPECT_EQ(names, kPinnedFonts);
}

TEST_F(FontList, RecordsAre518BytesFieldByFieldLittleEndian) {
  const std::string bytes = testing_support::ReadFileBytes(vx::FontListPath());
  ASSERT_EQ(bytes.size(), kPinnedFonts.size() * 518);
  struct Expected {
    int index;
    int16_t weight, italic;
  };
  // Picks a bold, a regular and a bold italic font, so that both words take different values.
  for (const Expected& e : {Expected{2, 700, 0}, Expected{11, 400, 0}, Expected{18, 700, 1}}) {
    // Index 18, for example, starts at 17 * 518 = 8806.
    const size_t at = static_cast<size_t>(e.index - 1) * 518;
    const std::string& name = kPinnedFonts[static_cast<size_t>(e.index - 1)];
    // Two name fields of 256 bytes and three words at 512, 514 and 516 add up to the 518 bytes.
    EXPECT_EQ(CountedField(bytes, at), name) << "FaceName is the full name for TrueType";
    EXPECT_EQ(CountedField(bytes, at + 256), name);
    EXPECT_EQ(Word(bytes, at + 512), e.weight) << name;
    EXPECT_EQ(Word(bytes, at + 514), e.italic) << name;
    EXPECT_EQ(Word(bytes, at + 516), 2) << name;
  }
}

TEST_F(FontList, TheFileBelongsToThisProcessAndGoesWithTheLibrary) {
  const std::string path = vx::FontListPath();
  EXPECT_NE(path.find(std::to_string(::getpid()) + "-VXFONTE.LST"), std::string::npos) << path;
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  ASSERT_EQ(VX_QUIT(&ctx_), VX_OK);
  vx::UnloadLibraryFrame();
  EXPECT_NE(::stat(path.c_str(), &info), 0) << "deleted at unload";
  // Loading again writes the file under the same path and restores the frame for the tests that
  // follow.
  ASSERT_TRUE(vx::LoadLibraryFrame());
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
}

TEST_F(FontList, WithoutArialBoldFontconfigsChoiceForArialBoldIsTheDefault) {
  EXPECT_EQ(currentFont(), "Liberation Sans Bold");
  EXPECT_EQ(gstate().FontKind, 2);
  EXPECT_EQ(FontPaintType(ctx_), 1);
}

TEST_F(FontList, TheDirectoryCopiesANameOnlyWhenItAndItsNulFit) {
  const std::string first = kPinnedFonts[0];
  const auto length = static_cast<int16_t>(first.size());
  // A negative index asks for the count, just as 0 does, while one past the last font gives -1.
  EXPECT_EQ(VX_FONTDIRECTORY(-3, nullptr, 0), static_cast<int16_t>(kPinnedFonts.size()));
  EXPECT_EQ(VX_FONTDIRECTORY(static_cast<int32_t>(kPinnedFonts.size()) + 1, nullptr, 0), -1);

  std::string exact(first.size() + 1, 'x');
  EXPECT_EQ(VX_FONTDIRECTORY(1, exact.data(), static_cast<int16_t>(exact.size())), length);
  EXPECT_EQ(exact, first + '\0');

  // One byte too short for the NUL: the buffer stays untouched but the length is still returned,
  // so a caller must compare it with the buffer's size to know whether the name was copied.
  std::string shortBuffer(first.size(), 'x');
  EXPECT_EQ(VX_FONTDIRECTORY(1, shortBuffer.data(), length), length);
  EXPECT_EQ(shortBuffer, std::string(first.size(), 'x'));
}

TEST_F(FontList, WhenTheFileIsGoneEveryLookupYieldsTheDefault) {
  ASSERT_EQ(::unlink(vx::FontListPath().c_str()), 0);
  // The count survives the loss of the file; only the names need it.
  EXPECT_EQ(VX_FONTDIRECTORY(0, nullptr, 0), static_cast<int16_t>(kPinnedFonts.size()));
  EXPECT_EQ(Directory(1), "Liberation Sans Bold");
  EXPECT_EQ(Directory(18), "Liberation Sans Bold");
  select("DejaVu Serif");
  EXPECT_EQ(currentFont(), "Liberation Sans Bold");
  // The context ends before the reload, which writes the list anew for later tests.
  ASSERT_EQ(VX_QUIT(&ctx_), VX_OK);
  ReloadEngine();
}

// A full temporary folder: a list shorter than its count would have selections fall
// back to the default font unnoticed, so the load fails and contexts cannot start.
TEST(FontListShortWrite, FailsTheLoadAndLeavesNoFile) {
  UsePinnedEngineFonts();
  // The limit lets three records and part of a fourth be written, so the write fails midway and
  // not at the start.
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(vx::kFontListEntryBytes * 3 + 100, [] {
    vx::Fonts().listPath.clear();  // the parent's list is not the child's to delete
    vx::UnloadLibraryFrame();
    const bool loaded = vx::LoadLibraryFrame();
    int16_t ctx = 0;
    struct stat info {};
    // The failed start gives no handle here, unlike a start without fonts, which returns one that
    // must still be quit.
    return !loaded && VX_START(&ctx) == VX_ERR_MEMORY && ctx == 0 &&
           ::stat(plat::ProcessFilePath("VXFONTE.LST").c_str(), &info) != 0;
  }));
  EXPECT_EQ(VX_FONTDIRECTORY(0, nullptr, 0), static_cast<int16_t>(kPinnedFonts.size())) << "the parent keeps its list";
}

TEST(FontListWithoutFonts, ContextsCannotStartButKeepTheirHandle) {
  UsePinnedEngineFonts();
  testing_support::TempFolder folder;
  // The configuration names only the temporary folder, which holds no font, so the catalog comes
  // out empty.
  testing_support::WriteFileBytes(folder.file("empty.conf"),
                                  "<?xml version=\"1.0\"?><fontconfig><dir>" + folder.path() + "</dir></fontconfig>");
  {
    testing_support::ScopedEnv config("FONTCONFIG_FILE", folder.file("empty.conf"));
    // The catalog goes first, since the engine builds its list from it.
    plat::ReloadFontCatalog();
    ReloadEngine();
    EXPECT_EQ(VX_FONTDIRECTORY(0, nullptr, 0), 0);
    EXPECT_EQ(VX_FONTDIRECTORY(1, nullptr, 0), -1);
    int16_t ctx = 0;
    EXPECT_EQ(VX_START(&ctx), VX_ERR_NOFONT);
    EXPECT_NE(ctx, 0);
    char name[8] = "x";
    EXPECT_EQ(VX_CURRENTFONT(ctx, name, sizeof name), 0);
    EXPECT_EQ(VX_QUIT(&ctx), VX_OK);
  }
  // The scope above has ended and put the environment variable back, so this catalog finds the
  // pinned fonts again.
  plat::ReloadFontCatalog();
  ReloadEngine();
  EXPECT_EQ(VX_FONTDIRECTORY(0, nullptr, 0), static_cast<int16_t>(kPinnedFonts.size()));
}

}  // namespace
}  // namespace text_test
