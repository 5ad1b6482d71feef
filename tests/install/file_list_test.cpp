// The distribution's file list: splitting lines, reading the file, choosing by kind,
// and where the names may lead.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "install/installer.h"
#include "plat/directories.h"
#include "support/temp_folder.h"

namespace {

using install::FileListLine;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// A field that is left out takes the value of the one before it, so README.TXT alone becomes kind,
// source and destination. Blanks at both ends are dropped and a run of blanks between the first
// fields counts as one. The destination is the rest of the line, so blanks inside it survive, as
// in "two  blanks".
TEST(FileListLines, SplitIntoKindSourceAndDestination) {
  const struct {
    const char* line;
    FileListLine expected;
  } cases[] = {
      {"PROGRAM_FILE GLYPHWIN.EX_ GLYPHWIN.EXE", {"PROGRAM_FILE", "GLYPHWIN.EX_", "GLYPHWIN.EXE"}},
      {"COLOR_FILE SAMPLE.CLR", {"COLOR_FILE", "SAMPLE.CLR", "SAMPLE.CLR"}},
      {"README.TXT", {"README.TXT", "README.TXT", "README.TXT"}},
      {"  SHAPE_FILE    A.GEO     B.GEO   ", {"SHAPE_FILE", "A.GEO", "B.GEO"}},
      {"SAMPLE_FILE S.GY_ My Sample File.gyf", {"SAMPLE_FILE", "S.GY_", "My Sample File.gyf"}},
      {"SAMPLE_FILE S.GY_   two  blanks  ", {"SAMPLE_FILE", "S.GY_", "two  blanks"}},
      {"PROGRAM_FILE\tA B", {"PROGRAM_FILE\tA", "B", "B"}},  // a tab does not separate
      {"", {"", "", ""}},
      {"     ", {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const FileListLine got = install::SplitFileListLine(c.line);
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_EQ(got.source, c.expected.source);
    EXPECT_EQ(got.destination, c.expected.destination);
  }
}

// PROGRAM_FILE is chosen even with the three options off. Kinds must match in full and in case:
// COLOR_FILES and program_file are both refused.
TEST(FileListLines, KindsAreExactAndFollowTheSettings) {
  install::InstallSettings none;
  none.InstallColorFiles = none.InstallShapeLibraries = none.InstallSampleFiles = false;
  // The default settings have the three options on, which the loop below relies on.
  const install::InstallSettings all;
  EXPECT_TRUE(install::KindSelected("PROGRAM_FILE", none));
  for (const char* kind : {"COLOR_FILE", "SHAPE_FILE", "SAMPLE_FILE"}) {
    EXPECT_FALSE(install::KindSelected(kind, none)) << kind;
    EXPECT_TRUE(install::KindSelected(kind, all)) << kind;
  }
  for (const char* kind : {"program_file", "Program_File", "COLOR_FILES", "", "README"})
    EXPECT_FALSE(install::KindSelected(kind, all)) << kind;
}

// The first line is dropped whatever it holds, even a valid PROGRAM_FILE entry, and a byte 0x1A
// ends the list. The cases share one file name, so each write replaces the bytes of the case
// before.
TEST(FileListFile, ReadsLinesAfterTheFirst) {
  TempFolder folder;
  // The literal after \x1A is split because the C of COLOR_FILE is a hex digit and would otherwise
  // become part of the escape.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    // Set when a listed line reaches 256 characters; 255 still pass. The 400 characters of a
    // skipped first line do not set it.
    bool cut;
  } cases[] = {
      {"CR LF lines", "PROGRAM_FILE A A\r\nPROGRAM_FILE B B\r\n", {"PROGRAM_FILE B B"}, false},
      {"last line without CR LF", "header\r\nPROGRAM_FILE B\r\nCOLOR_FILE C", {"PROGRAM_FILE B", "COLOR_FILE C"}, false},
      {"DOS end-of-file mark", "header\r\nPROGRAM_FILE B\r\n\x1A" "COLOR_FILE X\r\n", {"PROGRAM_FILE B"}, false},
      {"only the first line", "PROGRAM_FILE A\r\n", {}, false},
      {"empty file", "", {}, false},
      {"a line of 255 characters", "h\r\n" + std::string(255, 'x') + "\r\n", {std::string(255, 'x')}, false},
      {"a line of 256 characters is cut", "h\r\n" + std::string(256, 'x') + "\r\n", {std::string(256, 'x')}, true},
      {"a long first line is never read", std::string(400, 'h') + "\r\nPROGRAM_FILE B\r\n", {"PROGRAM_FILE B"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(folder.file("D-1.DSK"), c.bytes);
    const auto list = install::ReadFileList(folder.file("D-1.DSK"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->lines, c.lines);
    EXPECT_EQ(list->cut, c.cut);
  }
  // A missing file gives no value, while an empty file gives a list without lines, so a caller can
  // tell them apart.
  EXPECT_FALSE(install::ReadFileList(folder.file("missing")).has_value());
}

// Lexical tricks and symlinks are both covered. A name need not exist to be placed: GLYPHWIN and
// sub/A.GEO are accepted though neither file is made here.
TEST(FileListNames, StayInsideTheirRoot) {
  TempFolder folder;
  const std::string root = folder.path() + "/root/";
  ::mkdir(root.c_str(), 0755);
  ::mkdir((root + "sub").c_str(), 0755);
  ::mkdir(folder.file("outside").c_str(), 0755);
  ASSERT_EQ(::symlink(folder.file("outside").c_str(), (root + "escape").c_str()), 0);
  testing_support::WriteFileBytes(folder.file("outside/file"), "x");
  // The links are asserted because without this one "link" would be just a new name inside the
  // root, like GLYPHWIN, and its case would test nothing.
  ASSERT_EQ(::symlink(folder.file("outside/file").c_str(), (root + "link").c_str()), 0);
  ASSERT_EQ(::symlink(folder.file("outside/missing").c_str(), (root + "dangling").c_str()), 0);
  ASSERT_EQ(::symlink((root + "sub").c_str(), (root + "inner").c_str()), 0);
  const struct {
    std::string name;
    bool inside;
  } cases[] = {
      {"GLYPHWIN", true},
      {"sub/A.GEO", true},
      {"sub\\A.GEO", true},
      {"inner/A.GEO", true},  // a symlink that stays inside
      {"..", false},
      {"../x", false},
      {"sub/../../x", false},
      {"..\\..\\X", false},
      {"/etc/passwd", false},
      {"\\X", false},
      {"C:\\X", false},
      {"C:X", false},
      {"c:", false},
      {"a//b", false},
      {"a/", false},
      {"escape/x", false},  // a folder symlink leading out
      {"link", false},      // a file symlink leading out
      {"dangling", false},  // a symlink to a file not yet made outside
      {std::string(300, 'n'), false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto placed = install::PlaceInside(root, c.name);
    EXPECT_EQ(placed.has_value(), c.inside);
    // The root is made canonical because onDisk has its symlinks resolved. The added slash keeps a
    // sibling such as "root2" from passing as a prefix.
    if (placed) {
      EXPECT_EQ(placed->onDisk.rfind(std::filesystem::canonical(root).string() + "/", 0), 0u);
    }
  }
}

TEST(FileListNames, LongPathsAreRefusedNotCut) {
  TempFolder folder;
  plat::SetDriveFolder('D', folder.path());
  const std::string dir = "D:\\" + std::string(200, 'A');
  ::mkdir((folder.path() + "/" + std::string(200, 'A')).c_str(), 0755);
  const std::string root = dir + "\\";
  // The root is 3 + 200 + 1 = 204 characters, so a name of 51 gives a path of 255, which is
  // accepted, and 52 gives 256, which is refused.
  EXPECT_TRUE(install::PlaceInside(root, std::string(255 - root.size(), 'n')).has_value());
  EXPECT_FALSE(install::PlaceInside(root, std::string(256 - root.size(), 'n')).has_value());
  // SUB does not exist, yet the name is placed. The shown path keeps its DOS form while the path
  // on disk has the drive's folder and forward slashes.
  const auto placed = install::PlaceInside(root, "SUB\\FILE.GYF");
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->shown, root + "SUB\\FILE.GYF");
  EXPECT_EQ(placed->onDisk, std::filesystem::canonical(folder.path()).string() + "/" + std::string(200, 'A') + "/SUB/FILE.GYF");
  // The drive mapping is not part of the test object, so it is cleared here before other tests
  // run.
  plat::SetDriveFolder('D', "");
}

}  // namespace
