// glyphwin's command-line exports run as a process on documents the editor saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch/document_export.h"
#include "document/document_file.h"
#include "support/pictures.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"
#include "test_objects.h"

namespace editor {
namespace {

using testing_support::ReadFileBytes;

// What a run of the program left behind. The tests check the exit code together with the text from
// stderr, so a refusal must also give its reason.
struct ProgramRun {
  // Glyphwin fills in -1 when the process did not exit normally, a value that matches none of the
  // codes 0, 1 and 2 the tests expect.
  int exitCode = -1;
  std::string errors;
};

// The single quotes make the shell take spaces, dollar signs and percent signs literally, as in
// '50% page.pdf'. The text itself must hold no single quote, which would end the quoting early.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs glyphwin with the arguments, its environment changed by the assignments in env.
ProgramRun Glyphwin(const testing_support::TempFolder& folder, const std::string& arguments,
                    const std::string& env = "") {
  // The file lies in the test's own folder, so the folder listings checked by the PDF tests have
  // to count stderr.txt among the entries. The next run in the same folder overwrites it.
  const std::string errors = folder.file("stderr.txt");
  // The assignments go through env, called by its absolute path, so they reach glyphwin and its
  // children but not the test process. With PATH=/nonexistent, env itself is still found.
  const std::string program = (env.empty() ? "" : "/usr/bin/env " + env + " ") + Quoted(GLYPHWIN_PATH);
  const int status = std::system((program + " " + arguments + " 2>" + Quoted(errors)).c_str());
  // std::system returns a wait status, not an exit code, so the code has to be unpacked, and only
  // after WIFEXITED has confirmed a normal exit.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(errors)};
}

// Builds a document with the editor's own functions and saves it, so the program under test reads
// a file as the editor writes it. False means that the start, an add or the save failed.
bool SaveObjects(const std::vector<ObjectRecord>& objects, const PageLayout& page, const std::string& path) {
  DocumentState doc;
  if (!StartDocument(doc)) return false;
  NewDocument(doc, page);
  bool ok = true;
  // Once an add has failed, the short circuit skips the remaining adds and the save, but control
  // still reaches EndDocument, which must follow a successful start.
  for (const ObjectRecord& object : objects) ok = ok && AddObject(doc, object);
  ok = ok && SaveDocument(doc, path);
  EndDocument(doc);
  return ok;
}

// Orientation 1 with the size of the fixture pictures. The exports below show it as 160 by 120
// points, which is also 160 pixels wide at the default resolution.
const PageLayout kFixturePage{1, testing::kPageWidth, testing::kPageHeight};

// The PNG's width and height from its header chunk.
std::pair<int, int> PngSize(const std::string& png) {
  // Reads four bytes with the highest first, as PNG stores its numbers: 00 00 01 8C gives 1 * 256
  // + 140 = 396.
  auto word = [&](size_t at) {
    int v = 0;
    // Without the cast, a byte above 127 would be negative where char is signed, and its sign bits
    // would overwrite the bytes already gathered.
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(png[at + i]);
    return v;
  };
  // The signature, chunk length and chunk type take 16 bytes, then come width and height. Anything
  // shorter than 24 bytes gives 0 by 0, so a missing picture fails the size comparison instead of
  // being read past its end.
  return png.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

// Takes the fixture objects through a saved document and a separate process to a picture, so
// storing, loading and drawing are covered at once. No --dpi is given, so the golden pictures also
// pin the default resolution.
TEST(ExportPng, EveryFixturePageComesOutAsItsGoldenPicture) {
  testing_support::TempFolder folder;
  for (const auto& page : testing::FixturePages()) {
    const std::string gyf = folder.file(page.name + ".gyf"), png = folder.file(page.name + ".png");
    // A fatal check, since a run on a document that was not saved would say nothing about the
    // export.
    ASSERT_TRUE(SaveObjects(page.objects, kFixturePage, gyf)) << page.name;
    const ProgramRun run = Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png));
    EXPECT_EQ(run.exitCode, 0) << page.name;
    EXPECT_EQ(run.errors, "") << page.name;
    const std::string golden = std::string(GLYPHORA_FIXTURES) + "/editor/render/" + page.name + ".png";
    EXPECT_TRUE(testing_support::SamePngPixels(png, golden)) << page.name << " differs from its golden picture";
  }
}

TEST(ExportPng, TheResolutionAndTheOrientationSizeThePicture) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("page.gyf"), png = folder.file("page.png");
  // Orientation 2 turns the stored 612 by 792 page on its side, so the picture is 792 by 612
  // points before the resolution is applied.
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[0].objects, PageLayout{2, 612, 792}, gyf));
  ASSERT_EQ(Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png) + " --dpi 36").exitCode, 0);
  // At 36 dots per inch, 792 * 36 / 72 = 396 and 612 * 36 / 72 = 306.
  EXPECT_EQ(PngSize(ReadFileBytes(png)), (std::pair{396, 306}));
  ASSERT_EQ(Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png) + " --dpi 150").exitCode, 0);
  // At 150 dots per inch, 792 * 150 / 72 = 1650 and 612 * 150 / 72 = 1275. The output path is the
  // same as before, so this also shows that an existing picture is replaced.
  EXPECT_EQ(PngSize(ReadFileBytes(png)), (std::pair{1650, 1275}));
}

TEST(ExportPng, FailuresSayWhyAndLeaveTheOutputAsItWas) {
  testing_support::TempFolder folder;
  const std::string good = folder.file("good.gyf"), bad = folder.file("bad.gyf"), out = folder.file("out.png");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, PageLayout{2, 612, 792}, good));
  testing_support::WriteFileBytes(bad, "GYWF but not a document");
  // One command line that must fail, with its exit code and a part of the message. The environment
  // stays empty except where a case needs a broken TMPDIR.
  struct Case {
    std::string arguments;
    int exitCode;
    std::string message;
    std::string environment = "";
  };
  // Code 1 stands for an export or print that failed, 2 for a command line that was not
  // understood. So --dpi 0 is a number that the export refuses with 1, while 7x is not a number
  // and brings the usage text with 2. At 2400 dots per inch the page would need 26400 by 20400
  // pixels.
  const Case cases[] = {
      {"--export-png " + Quoted(bad) + " " + Quoted(out), 1, "Bad File Load"},
      {"--export-png " + Quoted(folder.file("missing.gyf")) + " " + Quoted(out), 1, "Bad File Load"},
      {"--export-png " + Quoted(good) + " " + Quoted(out) + " --dpi 0", 1, "Resolution Out Of Range"},
      {"--export-png " + Quoted(good) + " " + Quoted(out) + " --dpi 2400", 1, "Page Too Large For A Bitmap"},
      {"--export-png " + Quoted(good) + " " + Quoted(folder.file("no/such/folder.png")), 1, "Bitmap Export Failed"},
      {"--export-png " + Quoted(good) + " " + Quoted(out), 1, "Work File Error",
       "TMPDIR=" + Quoted(folder.file("no/such/folder"))},
      {"--export-png " + Quoted(good) + " " + Quoted(out) + " --dpi 7x", 2, "usage: glyphwin"},
      {"--export-png " + Quoted(good), 2, "usage: glyphwin"},
      {"--export-png", 2, "usage: glyphwin"},
      {"--print", 2, "usage: glyphwin"},
      {"--print " + Quoted(good) + " --printer", 2, "usage: glyphwin"},
      {"--print " + Quoted(good) + " --printer " + Quoted("file:" + folder.file("no/such/folder.pdf")), 1,
       "Init Print Failure"},
  };
  for (const Case& c : cases) {
    // Written afresh for each case, so that damage done by one command cannot show up as the
    // failure of the next.
    testing_support::WriteFileBytes(out, "the old picture");
    const ProgramRun run = Glyphwin(folder, c.arguments, c.environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << ": " << run.errors;
    EXPECT_EQ(ReadFileBytes(out), "the old picture") << c.arguments;
  }
  // The failed export must not have created the missing folders on its way either.
  EXPECT_FALSE(std::filesystem::exists(folder.file("no/such/folder.png")));
}

// The export loads as the editor opens: an object without an effect gets the common
// header's defaults with the engine's current font, not the bytes another object left.
TEST(ExportPng, TheLoadGivesObjectsWithoutEffectTheHeaderDefaults) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("effects.gyf");
  const auto [headline, bare] = testing::HeadlineAndBareObjects();
  ASSERT_TRUE(SaveObjects({headline, bare}, kFixturePage, gyf));
  // The load is called in this process rather than through glyphwin, because the test looks at the
  // objects in memory. It therefore has to start the engine itself.
  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), 0);
  char font[256] = {};
  // Asked before the load, so that the expected defaults are built from the font that is current
  // when the load asks the engine.
  VX_CURRENTFONT(ctx, font, static_cast<int16_t>(sizeof font));
  DocumentState doc;
  ASSERT_TRUE(StartDocument(doc));
  EXPECT_TRUE(LoadExportDocument(doc, ctx, gyf));
  ObjectRecord first, second;
  EXPECT_TRUE(ReadObject(doc, 1, first));
  EXPECT_TRUE(ReadObject(doc, 2, second));
  EXPECT_TRUE(SameObject(first, headline)) << "an object with an effect is kept as stored";
  // After the load the last object is current, here the second. Its stored record and the copy in
  // doc.object must have received the same defaults.
  EXPECT_TRUE(SameObject(second, doc.object));
  EXPECT_EQ(second.effect, testing::HeaderDefaults(font));
  EndDocument(doc);
  VX_QUIT(&ctx);
}

TEST(ExportPlexa, TheCommandLineWritesWhatTheMenuCommandWrites) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("page.gyf");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
  // The same document is exported in both forms. They share the opening and the flatness setting
  // but end differently, so the tail tells whether --print-file took effect.
  for (const bool print : {false, true}) {
    const std::string plx = folder.file(print ? "print.plx" : "import.plx");
    const ProgramRun run =
        Glyphwin(folder, "--export-plx " + Quoted(gyf) + " " + Quoted(plx) + (print ? " --print-file" : ""));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    const std::string bytes = ReadFileBytes(plx);
    // A reverse search that may start no later than position 0 finds the text only at the very
    // beginning, so this is a starts-with check.
    EXPECT_EQ(bytes.rfind("%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: 0 0 160 120\r\n", 0), 0u);
    EXPECT_NE(bytes.find("/oldsetflat currentflat def 2 setflat\r\n"), std::string::npos);
    // The print form ejects the page with showpage and ends with the byte 4, the end-of-job mark
    // on a PostScript serial line. The other form restores the old flatness and leaves the page to
    // the program that embeds it.
    const std::string tail = print ? "end\r\nshowpage\r\n\x04" : "oldsetflat setflat\r\nend\r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail) << print;
  }
}

TEST(ExportBmp, MonoGivesOneBitAndTheResolutionTheSize) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("page.gyf"), bmp = folder.file("page.bmp");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
  struct Case {
    std::string options;
    int width, bits;
  };
  // The page is 160 points wide, so 144 dots per inch doubles the width to 320 and 36 halves it to
  // 80. The bits depend on --mono alone.
  const Case cases[] = {{"", 160, 24}, {" --dpi 144", 320, 24}, {" --mono", 160, 1}, {" --mono --dpi 36", 80, 1}};
  for (const Case& c : cases) {
    const ProgramRun run = Glyphwin(folder, "--export-bmp " + Quoted(gyf) + " " + Quoted(bmp) + c.options);
    EXPECT_EQ(run.exitCode, 0) << c.options;
    const std::string bytes = ReadFileBytes(bmp);
    // Guards the reads of bytes 18, 19 and 28 below.
    ASSERT_GT(bytes.size(), 30u) << c.options;
    // A BMP header keeps the width at offset 18, lowest byte first. The two low bytes are enough
    // here: 320 is stored as 40 01 in hex, 64 + 256. Offset 28 holds the bits per pixel.
    EXPECT_EQ(static_cast<uint8_t>(bytes[18]) | static_cast<uint8_t>(bytes[19]) << 8, c.width) << c.options;
    EXPECT_EQ(bytes[28], c.bits) << c.options;
  }
}

// The shell returns a nonzero status when it cannot find gs, so a missing program and one that
// fails both count as not installed.
bool GhostscriptInstalled() { return std::system("gs --version > /dev/null 2>&1") == 0; }

TEST(ExportPdf, GhostscriptTurnsThePlexaFileIntoAPdfOfThePage) {
  if (!GhostscriptInstalled()) GTEST_SKIP() << "Ghostscript (gs) is not installed: the PDF export is not run";
  testing_support::TempFolder folder;
  // Ghostscript reads a percent sign in an output name as the start of a page number format, and a
  // space would split an unquoted argument. The file must still come out under exactly this name.
  const std::string gyf = folder.file("page.gyf"), pdf = folder.file("50% page.pdf");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
  const ProgramRun run = Glyphwin(folder, "--export-pdf " + Quoted(gyf) + " " + Quoted(pdf));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  const std::string bytes = ReadFileBytes(pdf);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("/MediaBox [0 0 160 120]"), std::string::npos) << "the page is the bounding box";
  // The exact listing proves that no intermediate file stays beside the PDF.
  EXPECT_EQ(testing_support::FolderEntries(folder.path()),
            (std::vector<std::string>{"50% page.pdf", "page.gyf", "stderr.txt"}));
}

TEST(ExportPdf, WithoutGhostscriptItSaysSoAndLeavesTheOldFile) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("page.gyf"), pdf = folder.file("page.pdf");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
  testing_support::WriteFileBytes(pdf, "the old pdf");
  // The empty search path hides an installed Ghostscript, so this test needs no skip and runs
  // alike on machines with and without it.
  const ProgramRun run = Glyphwin(folder, "--export-pdf " + Quoted(gyf) + " " + Quoted(pdf), "PATH=/nonexistent");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Ghostscript Not Installed"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFileBytes(pdf), "the old pdf");
  EXPECT_EQ(testing_support::FolderEntries(folder.path()),
            (std::vector<std::string>{"page.gyf", "page.pdf", "stderr.txt"}));
}

TEST(ExportPdf, AGhostscriptThatFailsIsReportedAndLeavesTheOldFile) {
  struct Failure {
    const char* what;
    const char* script;
  };
  // Each script stands in for gs. The second finds the path in its -sOutputFile= argument and
  // writes one byte there before failing, so an export that let gs write straight onto the target
  // would lose the old PDF. The third kills its own shell and so leaves no exit status.
  const Failure failures[] = {
      {"an exit status of 1", "exit 1"},
      {"a half-written output and an exit status of 1", "for a; do case $a in -sOutputFile=*) o=${a#-sOutputFile=};; esac; done; printf x > \"$o\"; exit 1"},
      {"death by a signal", "kill -9 $$"},
  };
  for (const Failure& failure : failures) {
    testing_support::TempFolder folder;
    const std::string gyf = folder.file("page.gyf"), pdf = folder.file("page.pdf");
    ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
    testing_support::WriteFileBytes(pdf, "the old pdf");
    std::filesystem::create_directory(folder.file("bin"));
    // The interpreter is named by absolute path and the scripts use just commands built into the
    // shell, because PATH will hold nothing but this folder.
    testing_support::WriteFileBytes(folder.file("bin/gs"), std::string("#!/bin/sh\n") + failure.script + "\n");
    std::filesystem::permissions(folder.file("bin/gs"), std::filesystem::perms::owner_all);
    const ProgramRun run = Glyphwin(folder, "--export-pdf " + Quoted(gyf) + " " + Quoted(pdf), "PATH=" + folder.file("bin"));
    EXPECT_EQ(run.exitCode, 1) << failure.what;
    EXPECT_NE(run.errors.find("PDF Export Failed"), std::string::npos) << failure.what << ": " << run.errors;
    EXPECT_EQ(ReadFileBytes(pdf), "the old pdf") << failure.what;
    EXPECT_EQ(testing_support::FolderEntries(folder.path()),
              (std::vector<std::string>{"bin", "page.gyf", "page.pdf", "stderr.txt"}))
        << failure.what;
  }
}

TEST(CommandLine, OptionsAnExportDoesNotTakeAreRefused) {
  testing_support::TempFolder folder;
  const std::string gyf = folder.file("page.gyf"), out = folder.file("out");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
  // Four of these give an option that belongs to another export, one leaves --dpi without its
  // value, and one names an export that does not exist.
  for (const std::string& arguments :
       {"--export-png " + Quoted(gyf) + " " + Quoted(out) + " --mono",
        "--export-plx " + Quoted(gyf) + " " + Quoted(out) + " --dpi 72",
        "--export-bmp " + Quoted(gyf) + " " + Quoted(out) + " --print-file",
        "--export-pdf " + Quoted(gyf) + " " + Quoted(out) + " --mono",
        "--export-bmp " + Quoted(gyf) + " " + Quoted(out) + " --dpi",
        "--export-svg " + Quoted(gyf) + " " + Quoted(out)}) {
    const ProgramRun run = Glyphwin(folder, arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.errors.find("glyphwin --export-plx DOC.gyf OUT.plx"), std::string::npos) << arguments;
    EXPECT_FALSE(std::filesystem::exists(out)) << arguments;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// When true, the two tests of the loaded libraries are skipped, since their premise does not hold
// in such a build.
constexpr bool kQtLinkedAtStart = true;  // see editor/CMakeLists.txt
#else
constexpr bool kQtLinkedAtStart = false;
#endif

// What the dynamic loader maps for the program, as ldd lists it.
std::string LoadedLibraries(const std::string& program, const std::string& env = "") {
  std::string listed;
  // The assignments stand before the command, so they apply to ldd alone. Its error output is
  // merged in, which puts the reason into the test's message.
  FILE* ldd = popen((env + " ldd " + Quoted(program) + " 2>&1").c_str(), "r");
  if (!ldd) return listed;
  char line[512];
  while (std::fgets(line, sizeof line, ldd)) listed += line;
  pclose(ldd);
  return listed;
}

// The exports start without the window system's toolkit and the print service's
// library: the editor's window and printing load them when they need them.
TEST(CommandLine, TheExportsStartWithoutQtOrThePrintServicesLibrary) {
  if (kQtLinkedAtStart) GTEST_SKIP() << "sanitizer builds load the Qt backend at start";
  const std::string libraries = LoadedLibraries(GLYPHWIN_PATH);
  // Must come before the checks for absent libraries: if ldd failed, its output would lack those
  // names too and they would pass for nothing.
  ASSERT_NE(libraries.find("libplatform.so"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libQt6"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libplatform_qt"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libcups"), std::string::npos) << libraries;
}

// Without the Qt backend's library beside the platform's, the exports still run and the
// editor says what is missing instead of starting without a window.
TEST(CommandLine, WithoutTheQtBackendTheExportsRunAndTheEditorSaysWhy) {
  if (kQtLinkedAtStart) GTEST_SKIP() << "sanitizer builds load the Qt backend at start";
  testing_support::TempFolder folder;
  // Copies the platform and engine libraries but not the Qt backend into a folder of their own.
  for (const char* library : {PLATFORM_LIBRARY, VXCORE_LIBRARY})
    std::filesystem::copy_file(library, folder.file(std::filesystem::path(library).filename()));
  const std::string env = "LD_LIBRARY_PATH=" + Quoted(folder.path());
  // Makes sure the loader takes the copy. If it still used the library in the build folder, a Qt
  // backend beside that one could be found and the test would prove nothing.
  ASSERT_NE(LoadedLibraries(GLYPHWIN_PATH, env).find(folder.file("libplatform.so")), std::string::npos);
  const std::string gyf = folder.file("page.gyf"), png = folder.file("page.png");
  ASSERT_TRUE(SaveObjects(testing::FixturePages()[3].objects, kFixturePage, gyf));
  const ProgramRun exported = Glyphwin(folder, "--export-png " + Quoted(gyf) + " " + Quoted(png), env);
  EXPECT_EQ(exported.exitCode, 0) << exported.errors;
  EXPECT_TRUE(std::filesystem::exists(png));
  // The offscreen setting keeps Qt from needing a display if the backend were loaded after all, so
  // the missing library stays the one expected reason for the failure.
  const ProgramRun editor = Glyphwin(folder, Quoted(gyf), env + " QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(editor.exitCode, 1);
  EXPECT_NE(editor.errors.find("libplatform_qt.so"), std::string::npos) << editor.errors;
}

}  // namespace
}  // namespace editor
