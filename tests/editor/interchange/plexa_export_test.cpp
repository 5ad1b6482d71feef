// The Plexa export: its bytes, the flatness frame, what it leaves behind, Ghostscript's
// reading of it and its failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/interchange/plexa_export.h"
#include "export_fixture.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"
#include "test_objects.h"

namespace {

using namespace editor;
namespace objects = editor::testing;
using export_test::FileLines;
using testing_support::ReadFileBytes;

constexpr size_t kPrologLines = 88;

const std::vector<std::string> kHeader = {"%!PS-Adobe-2.0 EPSF-1.2", "%%BoundingBox: 0 0 792 612",
                                          "%%Creator: Vellix Version 1.03", "%%EndComments"};

// The body: what follows the prolog, before "end".
std::vector<std::string> Body(const std::vector<std::string>& lines) {
  // The search for "end" starts at the prolog's last line, so an "end" inside the prolog cannot
  // cut the body short. If either marker is missing the body is empty, and callers check its size
  // before they look into it.
  const auto prologEnd = std::find(lines.begin(), lines.end(), "%Vellix E-ColorHeader End");
  const auto end = std::find(prologEnd, lines.end(), "end");
  if (prologEnd == lines.end() || end == lines.end()) return {};
  return {prologEnd + 1, end};
}

PathBlock FilledSquarePath() { return objects::Polyline({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true); }

class PlexaExportTest : public export_test::ExportTest {
 protected:
  testing_support::TempFolder out;
};

TEST_F(PlexaExportTest, AnEmptyDocumentIsTheHeaderThePrologAndTheTrailer) {
  // Orientation 2 swaps the sides, so 612 by 792 gives the 792 by 612 box of kHeader.
  page = {2, 612, 792};
  for (const bool print : {false, true}) {
    const std::string path = out.file(print ? "print.plx" : "import.plx");
    ASSERT_TRUE(ExportPlexaFile(plexa(path, print), doc));
    const std::string bytes = ReadFileBytes(path);
    const std::vector<std::string> lines = FileLines(path);
    // 4 + 88 + 1 = 93 lines for the import file, which closes with "end"; 95 for the print file,
    // which adds "showpage" and the 0x04 that stands as a last line without a line end.
    ASSERT_EQ(lines.size(), kHeader.size() + kPrologLines + (print ? 3 : 1)) << print;
    EXPECT_TRUE(std::equal(kHeader.begin(), kHeader.end(), lines.begin()));
    EXPECT_EQ(lines[kHeader.size()], "%Vellix E-ColorHeader Version 1.0 Start");
    EXPECT_EQ(lines[kHeader.size() + kPrologLines - 1], "%Vellix E-ColorHeader End");
    const std::string tail = print ? "%Vellix E-ColorHeader End\r\nend\r\nshowpage\r\n\x04"
                                   : "%Vellix E-ColorHeader End\r\nend\r\n";
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << print;
  }
}

TEST_F(PlexaExportTest, TheBoxIsThePageAsOriented) {
  struct Case {
    PageLayout page;
    const char* box;
  };
  const Case cases[] = {{{2, 612, 792}, "%%BoundingBox: 0 0 792 612"},
                        {{1, 612, 792}, "%%BoundingBox: 0 0 612 792"},
                        {{1, 1000, 72}, "%%BoundingBox: 0 0 1000 72"}};
  for (const Case& c : cases) {
    // Only the request's page changes here, not the document, so the box has to come from the
    // request.
    page = c.page;
    ASSERT_TRUE(ExportPlexaFile(plexa(out.file("box.plx")), doc));
    EXPECT_EQ(FileLines(out.file("box.plx"))[1], c.box);
  }
}

TEST_F(PlexaExportTest, PathsArePagePointsAndEveryObjectIsFramedByTheFlatnessLines) {
  page = {2, 612, 792};
  ObjectRecord empty = objects::Filled(FilledSquarePath(), 1, 0, 0, 0);
  // Keeps the fill but takes away the segments, to see what the export does with an object that
  // has nothing to draw.
  empty.path.count = 0;
  add({objects::Filled(FilledSquarePath(), 1, 0, 0, 0), empty, objects::Stroked(FilledSquarePath(), 2)});
  ASSERT_TRUE(ExportPlexaFile(plexa(out.file("objects.plx")), doc));
  const std::vector<std::string> body = Body(FileLines(out.file("objects.plx")));
  const std::string opening = "/oldsetflat currentflat def 2 setflat";
  ASSERT_GE(body.size(), 6u);
  // Three objects, three frames: the empty one is counted too.
  EXPECT_EQ(std::count(body.begin(), body.end(), opening), 3);
  EXPECT_EQ(std::count(body.begin(), body.end(), "oldsetflat setflat"), 3);
  EXPECT_EQ(body.front(), opening);
  EXPECT_EQ(body.back(), "oldsetflat setflat");
  const auto firstClose = std::find(body.begin(), body.end(), "oldsetflat setflat");
  // Searched up to the first closing line, so a match must come from the filled square and not
  // from the stroked one, which has the same corners.
  EXPECT_NE(std::find(body.begin(), firstClose, "100 100 mt"), firstClose) << "the square in page points";
  EXPECT_NE(std::find(body.begin(), firstClose, "200 200 ln"), firstClose);
  EXPECT_EQ(*(firstClose + 1), opening);
  EXPECT_EQ(*(firstClose + 2), "oldsetflat setflat") << "an object without segments: its frame only";
}

TEST_F(PlexaExportTest, TheDocumentTheFlagAndTheContextAreAsBefore) {
  add(objects::FixturePages()[3].objects);
  add(objects::FixturePages()[0].objects);
  ASSERT_TRUE(SwitchToObject(doc, 2));
  // Makes the object in memory differ from its stored record. An export that fetched the current
  // object back from the document would lose the 7 and fail the comparison below.
  doc.object.path.segment(2).p1.x += 7;  // an unsaved change of the current object
  const ObjectRecord current = doc.object;
  const Selection selection = doc.selection;
  ASSERT_TRUE(ExportPlexaFile(plexa(out.file("state.plx")), doc));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_TRUE(SameObject(doc.object, current)) << "the in-memory object is neither stored nor fetched back";
  EXPECT_EQ(doc.selection.segment, selection.segment);
  EXPECT_FALSE(epsOutput);
  // The depth of graphics states is back at 1, so what the export saved on the context it has also
  // restored.
  EXPECT_EQ(objects::GStateDepth(ctx), 1);
  EXPECT_NE(ReadFileBytes(out.file("state.plx")).find(" ln"), std::string::npos);
}

TEST_F(PlexaExportTest, GhostscriptReadsEveryFixtureLikeTheDeviceAt72Dpi) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  // At 72 dpi one pixel is one point, so both pictures have the page's own size and can be
  // compared pixel by pixel.
  page = {1, objects::kPageWidth, objects::kPageHeight};
  for (const auto& fixture : objects::FixturePages()) {
    // Starts over for each fixture, so that objects of the one before do not pile up, and gives
    // the document the page set above.
    NewDocument(doc, page);
    add(fixture.objects);
    for (const bool print : {false, true}) {
      const std::string plx = out.file(fixture.name + ".plx");
      ASSERT_TRUE(ExportPlexaFile(plexa(plx, print), doc));
      const auto gs = testing_support::RenderEpsWithGhostscript(plx, 72);
      EXPECT_EQ(gs.exitCode, 0) << fixture.name;
      EXPECT_EQ(gs.errors, "") << fixture.name;
      const auto device = objects::RenderObjects(fixture.objects, 72);
      // An ASSERT, because the lines below read through device.
      ASSERT_TRUE(device);
      ASSERT_EQ(gs.width, device->width) << fixture.name;
      ASSERT_EQ(gs.height, device->height) << fixture.name;
      EXPECT_EQ(testing_support::Disagreements(testing_support::FromSurface(*device),
                                               testing_support::FromGhostscript(gs)),
                0)
          << fixture.name << (print ? " print file" : " import file");
    }
  }
}

TEST_F(PlexaExportTest, AFailedExportLeavesTheOldFileAndTheFlagDown) {
  add(objects::FixturePages()[3].objects);
  // The helper calls this with paths of its own choosing and judges by the returned result; the
  // flag and the graphics state depth are checked on each call, whether the write worked or not.
  testing_support::ExpectSafeReplacement([&](const std::string& path) {
    const bool written = ExportPlexaFile(plexa(path), doc);
    EXPECT_FALSE(epsOutput);
    EXPECT_EQ(objects::GStateDepth(ctx), 1);
    return written;
  });
  // The folder "missing" does not exist, so the file cannot be created; the empty listing below
  // shows that the export did not make the folder either.
  EXPECT_FALSE(ExportPlexaFile(plexa(out.file("missing/folder.plx")), doc));
  EXPECT_EQ(testing_support::FolderEntries(out.path()), std::vector<std::string>{});
  ASSERT_TRUE(ExportPlexaFile(plexa(out.file("after.plx")), doc)) << "the context writes again";
}

}  // namespace
