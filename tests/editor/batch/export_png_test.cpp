// glyphwin --export-png run as a process on documents the editor saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/document_file.h"
#include "support/temp_folder.h"
#include "test_objects.h"

namespace editor {
namespace {

using testing_support::ReadFileBytes;

struct ProgramRun {
  int exitCode = -1;
  std::string errors;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

ProgramRun Glyphwin(const testing_support::TempFolder& folder, const std::string& arguments) {
  const std::string errors = folder.file("stderr.txt");
  const int status = std::system((Quoted(GLYPHWIN_PATH) + " " + arguments + " 2>" + Quoted(errors)).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(errors)};
}

bool SaveObjects(const std::vector<ObjectRecord>& objects, const PageLayout& page, const std::string& path) {
  DocumentState doc;
  if (!StartDocument(doc)) return false;
  NewDocument(doc, page);
  bool ok = true;
  for (const ObjectRecord& object : objects) ok = ok && AddObject(doc, object);
  ok = ok && SaveDocument(doc, path);
  EndDocument(doc);
  return ok;
}

const PageLayout kFixturePage{1, testing::kPageWidth, testing::kPageHeight};

// The PNG's width and height from its header chunk.
std::pair<int, int> PngSize(const std::string& png) {
  auto word = [&](size_t at) {
    int v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
    return v;
  };
  return png.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

TEST(ExportPng, EveryFixturePageComesOutAsItsGoldenPicture) {
  testing_support::TempFolder folder;
  for (const auto& page : testing::FixturePages()) {
    const std::string gyf = folder.file(page.name + ".gyf"), png = folder.file(page.name + ".png");
    ASSERT_TRUE(SaveObjects(page.objects, kFixturePage, gyf)) << page.name;
    const ProgramRun run = Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png));
    EXPECT_EQ(run.exitCode, 0) << page.name;
    EXPECT_EQ(run.errors, "") << page.name;
    const std::string golden = std::string(GLYPHORA_FIXTURES) + "/editor/render/" + page.name + ".png";
    EXPECT_TRUE(ReadFileBytes(png) == ReadFileBytes(golden)) << page.name << " differs from its golden picture";
  }
}

TEST(ExportPng, TheResolutionAndTheOrientationSizeThePicture) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("page.gyf"), png = folder.file("page.png");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[0].objects, PageLayout{2, 612, 792}, gyf));
  ASSERT_EQ(Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png) + " --dpi 36").exitCode, 0);
  EXPECT_EQ(PngSize(ReadFileBytes(png)), (std::pair{396, 306}));
  ASSERT_EQ(Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png) + " --dpi 150").exitCode, 0);
  EXPECT_EQ(PngSize(ReadFileBytes(png)), (std::pair{1650, 1275}));
}

TEST(ExportPng, FailuresSayWhyAndLeaveTheOutputAsItWas) {
  testing_support::TempFolder folder;
  const std::string good = folder.file("good.gyf"), bad = folder.file("bad.gyf"), out = folder.file("out.png");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, PageLayout{2, 612, 792}, good));
  testing_support::WriteFileBytes(bad, "GYWF but not a document");
  struct Case {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {"--export-png " + Quoted(bad) + " " + Quoted(out), 1, "Bad File Load"},
      {"--export-png " + Quoted(folder.file("missing.gyf")) + " " + Quoted(out), 1, "Bad File Load"},
      {"--export-png " + Quoted(good) + " " + Quoted(out) + " --dpi 0", 1, "Resolution Out Of Range"},
      {"--export-png " + Quoted(good) + " " + Quoted(out) + " --dpi 2400", 1, "Page Too Large For A Bitmap"},
      {"--export-png " + Quoted(good) + " " + Quoted(folder.file("no/such/folder.png")), 1, "Bitmap Export Failure"},
      {"--export-png " + Quoted(good) + " " + Quoted(out) + " --dpi 7x", 2, "usage: glyphwin"},
      {"--export-png " + Quoted(good), 2, "usage: glyphwin"},
      {"--print " + Quoted(good), 2, "usage: glyphwin"},
  };
  for (const Case& c : cases) {
    testing_support::WriteFileBytes(out, "the old picture");
    const ProgramRun run = Glyphwin(folder, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << ": " << run.errors;
    EXPECT_EQ(ReadFileBytes(out), "the old picture") << c.arguments;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("no/such/folder.png")));
}

}  // namespace
}  // namespace editor
