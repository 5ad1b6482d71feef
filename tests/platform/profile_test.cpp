/*
 * Checks reading and writing of INI profiles against real files in a temporary folder, plus the
 * parser and serializer below them. Both parameterized suites start from the same text, kSettings,
 * and each case gets a fresh copy of it. Reads go through the helper Get, which also checks the
 * returned length; writes are compared byte for byte, so that comments, unparsable lines and line
 * breaks must come through unchanged.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <string>

#include "kernel/profile_text.h"
#include "plat/kernel.h"
#include "support/temp_folder.h"

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

// Holds one of each thing a writer could damage: a comment, blanks around the equals sign, a
// quoted value, a line without equals and a blank line between sections. The expected texts below
// repeat it, so a change here must be made there too.
const std::string kSettings =
    "; settings\r\n"
    "[Installation]\r\n"
    "Mode = 24 \r\n"
    "Path=\"C:\\GLYPH\"\r\n"
    "garbage line without equals\r\n"
    "\r\n"
    "[colorfile]\r\n"
    "File=RGB.CLR\r\n";

std::string Get(const std::string& file, const char* section, const char* key, const char* fallback = "?",
                int size = 32) {
  // Filled with a visible character so that a missing terminator shows: the text would then run on
  // into the filler and its length would differ from the one returned.
  std::string out(static_cast<size_t>(size), '#');
  const int length = GetPrivateProfileString(section, key, fallback, out.data(), size, file.c_str());
  EXPECT_EQ(static_cast<size_t>(length), std::string(out.c_str()).size());
  return out.c_str();
}

struct ReadCase {
  const char* section;
  const char* key;
  int size;
  const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsValuesRegardlessOfCase) {
  TempFolder folder;
  const std::string file = folder.file("GLYPHWIN.INI");
  WriteFileBytes(file, kSettings);
  const auto& c = GetParam();
  EXPECT_EQ(Get(file, c.section, c.key, "?", c.size), c.expected);
}

// The quotes around the Path value are stripped and the blanks around 24 trimmed. Size 4 leaves
// room for three characters of RGB.CLR. A line without equals is not a key, and a key of one
// section is not found through another.
INSTANTIATE_TEST_SUITE_P(Table, ProfileRead,
                         ::testing::Values(ReadCase{"Installation", "Mode", 32, "24"},
                                           ReadCase{"INSTALLATION", "mode", 32, "24"},
                                           ReadCase{"Installation", "Path", 32, "C:\\GLYPH"},
                                           ReadCase{"ColorFile", "FILE", 32, "RGB.CLR"},
                                           ReadCase{"ColorFile", "File", 4, "RGB"},      // cut to size - 1
                                           ReadCase{"Installation", "Absent", 32, "?"},  // default
                                           ReadCase{"Absent", "Mode", 32, "?"},
                                           ReadCase{"Installation", "garbage line without equals", 32, "?"},
                                           ReadCase{"ColorFile", "Mode", 32, "?"}));  // other section

TEST(Profile, AMissingFileGivesTheDefault) {
  TempFolder folder;
  EXPECT_EQ(Get(folder.file("none.ini"), "A", "B", "dflt"), "dflt");
  // A null default reads as an empty string.
  EXPECT_EQ(Get(folder.file("none.ini"), "A", "B", nullptr), "");
  EXPECT_EQ(GetPrivateProfileInt("A", "B", 17, folder.file("none.ini").c_str()), 17u);
}

TEST(Profile, IntegersAreRead) {
  TempFolder folder;
  const std::string file = folder.file("x.ini");
  WriteFileBytes(file, kSettings);
  EXPECT_EQ(GetPrivateProfileInt("installation", "MODE", 0, file.c_str()), 24u);
}

// A null value removes the key; a null key as well removes the whole section. The name serves only
// as the label of the generated test.
struct WriteCase {
  const char* name;
  const char* section;
  const char* key;
  const char* value;
  std::string expected;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, KeepsEveryOtherLine) {
  TempFolder folder;
  const std::string file = folder.file("GLYPHWIN.INI");
  WriteFileBytes(file, kSettings);
  const auto& c = GetParam();
  ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str()));
  EXPECT_EQ(ReadFileBytes(file), c.expected);
}

// Replacing rewrites just the one line: the key stays spelled Mode although the caller asked for
// mode, but the blanks around its equals sign go. A new key is put after the last non-blank line
// of its section, so the blank line still separates it from the next one. Removing a section takes
// its trailing blank line along. Removing a key that is absent succeeds and leaves the bytes as
// they were.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWrite,
    ::testing::Values(
        WriteCase{"ReplaceKeepsTheKeySpelling", "INSTALLATION", "mode", "8",
                  "; settings\r\n[Installation]\r\nMode=8\r\nPath=\"C:\\GLYPH\"\r\n"
                  "garbage line without equals\r\n\r\n[colorfile]\r\nFile=RGB.CLR\r\n"},
        WriteCase{"NewKeyAfterTheSectionsLastLine", "Installation", "Dpi", "96",
                  "; settings\r\n[Installation]\r\nMode = 24 \r\nPath=\"C:\\GLYPH\"\r\n"
                  "garbage line without equals\r\nDpi=96\r\n\r\n[colorfile]\r\nFile=RGB.CLR\r\n"},
        WriteCase{"NewSectionAtTheEnd", "Fonts", "Arial", "1",
                  kSettings + "\r\n[Fonts]\r\nArial=1\r\n"},
        WriteCase{"RemoveKey", "colorfile", "FILE", nullptr,
                  "; settings\r\n[Installation]\r\nMode = 24 \r\nPath=\"C:\\GLYPH\"\r\n"
                  "garbage line without equals\r\n\r\n[colorfile]\r\n"},
        WriteCase{"RemoveSection", "Installation", nullptr, nullptr,
                  "; settings\r\n[colorfile]\r\nFile=RGB.CLR\r\n"},
        WriteCase{"RemoveAbsentKeyChangesNothing", "Fonts", "Arial", nullptr, kSettings}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Profile, AWriteIsVisibleAtOnceAndReadBack) {
  TempFolder folder;
  const std::string file = folder.file("new.ini");
  ASSERT_TRUE(WritePrivateProfileString("Installation", "Mode", "24", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("ColorFile", "File", "A.CLR", file.c_str()));
  EXPECT_EQ(Get(file, "installation", "mode"), "24");
  // The first write creates the file without a leading blank line; the second section gets one as
  // separator.
  EXPECT_EQ(ReadFileBytes(file), "[Installation]\r\nMode=24\r\n\r\n[ColorFile]\r\nFile=A.CLR\r\n");
}

TEST(Profile, GarbageLongLinesAndNoFinalBreakSurviveAWrite) {
  TempFolder folder;
  const std::string file = folder.file("odd.ini");
  // An opening bracket without a closing one is no section header, so this line must be carried
  // along as plain text, control and high bytes included.
  const std::string longLine = "[broken\x01\xFF" + std::string(5000, 'z');
  const std::string original = longLine + "\n=novalue\n[S]\nk=" + std::string(3000, 'v');
  WriteFileBytes(file, original);
  // A size of 8 cuts the 3000 character value to seven characters and the terminator.
  EXPECT_EQ(Get(file, "S", "k", "?", 8), "vvvvvvv");
  ASSERT_TRUE(WritePrivateProfileString("S", "n", "1", file.c_str()));
  // The last line had no break, so one is added before the new key. The added breaks are CR LF,
  // while the existing bare LF breaks stay.
  EXPECT_EQ(ReadFileBytes(file), original + "\r\nn=1\r\n");
}

TEST(Profile, NamesAndValuesThatWouldBreakTheirLineAreRefused) {
  TempFolder folder;
  const std::string file = folder.file("safe.ini");
  WriteFileBytes(file, kSettings);
  // A line break in the value would start a new line and so a new section, an equals sign in the
  // key would shift where the value begins, and a bracket in the section name would end the header
  // early. Each is refused before the file is touched.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "a\r\n[Evil]", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S", "k=x", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S]x", "k", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", file.c_str()));
  EXPECT_EQ(ReadFileBytes(file), kSettings);
}

TEST(Profile, AFailedWriteLeavesTheFileWhole) {
  TempFolder folder;
  const std::string file = folder.file("settings.ini");
  // The original is over 5000 bytes, and changing Mode from 24 to 8 barely shortens it, so the new
  // text is sure to hit the limit of 1000.
  const std::string original = kSettings + "[Big]\r\nData=" + std::string(5000, 'b') + "\r\n";
  WriteFileBytes(file, original);
  // Files may not grow beyond 1000 bytes, so the new text cannot be written.
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(
      1000, [&] { return !WritePrivateProfileString("Installation", "Mode", "8", file.c_str()); }))
      << "the failed write is reported";
  EXPECT_EQ(ReadFileBytes(file), original);
  // The folder held only the settings file, so a second entry would be a leftover of the failed
  // write.
  const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()),
                                     std::filesystem::directory_iterator());
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(Profile, SectionAndKeyListsEndInADoubleNull) {
  TempFolder folder;
  const std::string file = folder.file("list.ini");
  WriteFileBytes(file, kSettings);
  char out[64];
  // A null section asks for the section names, and a null key for the key names of one section.
  int length = GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, file.c_str());
  // The returned length leaves out the final null: 12 + 1 + 9 + 1 = 23, so one more byte is
  // compared. The expected string needs its explicit size of 24, since it would otherwise end at
  // the first null.
  EXPECT_EQ(std::string(out, static_cast<size_t>(length) + 1), std::string("Installation\0colorfile\0\0", 24));
  length = GetPrivateProfileString("Installation", nullptr, "", out, sizeof out, file.c_str());
  // The line without equals is missing from the key list; 4 + 1 + 4 + 1 and the final null make 11
  // bytes.
  EXPECT_EQ(std::string(out, static_cast<size_t>(length) + 1), std::string("Mode\0Path\0\0", 11));
}

TEST(Profile, ABareFileNameLivesInTheWindowsDirectory) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", folder.path());
  ASSERT_TRUE(WritePrivateProfileString("A", "B", "C", "TEST.INI"));
  EXPECT_EQ(ReadFileBytes(folder.file("glyphora/TEST.INI")), "[A]\r\nB=C\r\n");
  char dir[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), (folder.path() + "/glyphora").size());
  EXPECT_EQ(std::string(dir), folder.path() + "/glyphora");
}

TEST(ProfileText, SerializingAParsedFileGivesItsBytes) {
  // Covers the empty file, a lone break, mixed CR and LF, a last line without a break and an
  // embedded null, which needs the explicit size of 9.
  const std::string samples[] = {kSettings, "", "\n", "a\r\nb", "\r\r\n\n[x]\n", std::string("nul\0byte\n", 9)};
  for (const auto& bytes : samples) EXPECT_EQ(SerializeProfile(ParseProfile(bytes)), bytes);
}

}  // namespace
