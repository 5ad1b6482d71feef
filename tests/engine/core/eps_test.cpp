/*
 * Drives the engine's EPS output, its pass-through of EPS files to a printer, and its printer
 * classification. An output test starts a file in a temporary folder, paints through the ordinary
 * calls, ends the output and compares the bytes written; body() strips the header and prolog so
 * that only the painting is compared. Pass-through tests feed a file to a virtual printer and
 * inspect the packets it received. The classification table builds a virtual printer for each row
 * and needs no engine context.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>

#include "paint_fixture.h"
#include "plat/print.h"
#include "support/replace_cases.h"
#include "support/temp_folder.h"

namespace engine_test {
namespace {

using testing_support::ReadFileBytes;

// Supplies a temporary folder and helpers for one output file. Tests that use start() read the
// result back through path() with its default name, so both must keep naming the same file.
class Eps : public PaintTest {
 protected:
  std::string path(const char* name = "out.eps") const { return folder_.file(name); }
  // The lines written after the prolog, each without its CR LF.
  std::string body(const std::string& file) {
    const std::string text = ReadFileBytes(file);
    const size_t end = text.find("%Vellix E-ColorHeader End\r\n");
    // The marker is 25 characters plus CR LF, hence 27; the number must change with the marker
    // text. A file without the marker, a missing one included, gives "<no prolog>", which makes a
    // comparison fail with a readable value.
    return end == std::string::npos ? "<no prolog>" : text.substr(end + 27);
  }
  // Replaces the default file, with the bounding box 0 0 612 792, and returns the engine's code,
  // where 0 means the output has begun.
  int16_t start(int16_t digits = 2, const char* title = nullptr) {
    return VX_OUTPUTEPSFILE(ctx_, path().c_str(), 0, 0, 0, 612, 792, title, nullptr, nullptr, digits);
  }

  testing_support::TempFolder folder_;
};

TEST_F(Eps, ABlankPageIsTheHeaderTheProlog88LinesAndEnd) {
  ASSERT_EQ(start(), 0);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  EXPECT_EQ(ReadFileBytes(path()), ReadFileBytes(std::string(GLYPHORA_FIXTURES) + "/eps/blank-page.eps"));
}

TEST_F(Eps, PaintingGoesToTheDeviceAgainOnceTheOutputEnds) {
  const auto square = [this] {
    VX_MOVETO(ctx_, 10, 10);
    VX_LINETO(ctx_, 40, 10);
    VX_LINETO(ctx_, 40, 40);
    VX_FILL(ctx_, dc_);
  };
  ASSERT_EQ(start(), 0);
  square();
  VX_ERASEPAGE(ctx_, dc_);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  // Neither the fill nor the erase reached the device while the output was active, so the page is
  // still entirely white.
  EXPECT_EQ(count(kWhite), kWidth * kHeight);
  square();
  EXPECT_LT(count(kWhite), kWidth * kHeight);
  VX_ERASEPAGE(ctx_, dc_);
  EXPECT_EQ(count(kWhite), kWidth * kHeight);
  // The file is read after the second square, which shows that painting done after the end is not
  // added to it. The starting matrix flips y: 10 becomes 38 and 40 becomes 8, each pair adding up
  // to 48.
  EXPECT_EQ(body(path()), "0 0 0 sr\r\n10 38 mt\r\n40 38 ln\r\n40 8 ln\r\ncp\r\nfl\r\nerasepage\r\nend\r\n");
}

TEST_F(Eps, HeaderTextsAppearOnlyWhenGiven) {
  ASSERT_EQ(VX_OUTPUTEPSFILE(ctx_, path().c_str(), 0, -5, 0, 10, 20, "", "Tuesday", "made by a test", 2), 0);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  const std::string text = ReadFileBytes(path());
  EXPECT_EQ(text.find("%%Title"), std::string::npos) << "an empty title gives no line";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // fixes the order of the header lines as well as their text.
  EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: -5 0 10 20\r\n%%Creator: Vellix Version 1.03\r\n"
                       "%%CreationDate: Tuesday\r\n%%EndComments\r\n%made by a test\r\n%Vellix",
                       0),
            0u);
}

TEST_F(Eps, PathsAreWrittenInDeviceCoordinatesWithTheDigits) {
  // Without this the starting matrix would flip y; afterwards the coordinates in the file equal
  // those passed in.
  VX_INITMATRIX(ctx_);
  ASSERT_EQ(start(), 0);
  VX_SETRGBCOLOR(ctx_, 1, 0.5, 0, 0);
  VX_MOVETO(ctx_, 10, 20);
  VX_LINETO(ctx_, 30.5, 40.25);
  VX_LINETO(ctx_, 1.0 / 3, 2);
  VX_FILL(ctx_, dc_);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  // Digits limit the decimals without padding: 1/3 becomes 0.33, while 30.5 and 40.25 keep just
  // the decimals they have.
  EXPECT_EQ(body(path()), "1 0.5 0 sr\r\n10 20 mt\r\n30.5 40.25 ln\r\n0.33 2 ln\r\ncp\r\nfl\r\nend\r\n");
  EXPECT_EQ(count(kWhite), kWidth * kHeight) << "nothing is drawn on the device";
  EXPECT_EQ(vx::Path(context()).lastKind(), vx::kNoElement) << "the fill still clears the path";
}

TEST_F(Eps, DigitsAboveFifteenGiveTwoAndAtMostElevenAreWritten) {
  VX_INITMATRIX(ctx_);
  // 16 falls back to two decimals. 13 is accepted but only eleven are written, so the second
  // expected string has eleven threes.
  for (const auto& [digits, expected] : {std::pair{16, "0.33 0.33 mt\r\n"}, std::pair{13, "0.33333333333 0.33333333333 mt\r\n"}}) {
    ASSERT_EQ(start(static_cast<int16_t>(digits)), 0);
    VX_MOVETO(ctx_, 1.0 / 3, 1.0 / 3);
    VX_LINETO(ctx_, 1, 1);
    VX_STROKE(ctx_, dc_);
    ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
    EXPECT_NE(body(path()).find(expected), std::string::npos) << digits << "\n" << body(path());
  }
}

TEST_F(Eps, ClippedPaintingIsWrappedInASave) {
  VX_INITMATRIX(ctx_);
  ASSERT_EQ(start(), 0);
  rectangle(0, 0, 10, 10);
  VX_EOCLIP(ctx_);
  VX_NEWPATH(ctx_);
  // Set after the clip, yet written ahead of the gs line: the colour and width of a paint precede
  // its save.
  VX_SETGRAY(ctx_, 0.25, 0);
  VX_SETLINEWIDTH(ctx_, 3);
  VX_MOVETO(ctx_, 1, 1);
  VX_LINETO(ctx_, 5, 5);
  VX_STROKE(ctx_, dc_);
  VX_MOVETO(ctx_, 2, 2);
  VX_CURVETO(ctx_, 3, 3, 4, 4, 5, 2);
  VX_FILL_STROKE(ctx_, dc_, 1, 0, 1, 1, 0, 3, 0, 1);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  // The clip is repeated inside each save because gr discards it together with the rest of the
  // saved state. The combined fill and stroke shares one save, so its clip appears once, while the
  // path is written twice, for ef and for st. The stroke's own width and colour are set between
  // the two.
  const char* clip = "0 0 mt\r\n10 0 ln\r\n10 10 ln\r\n0 10 ln\r\ncp\r\nec\r\nnewpath\r\n";
  EXPECT_EQ(body(path()), std::string("3 sl\r\n0.25 sg\r\ngs\r\n") + clip + "1 1 mt\r\n5 5 ln\r\nst\r\ngr\r\n" +
                              "0.25 sg\r\ngs\r\n" + clip + "2 2 mt\r\n3 3 4 4 5 2 ct\r\ncp\r\nef\r\n" +
                              "3 sl\r\n0 1 1 0 sc\r\n2 2 mt\r\n3 3 4 4 5 2 ct\r\ncp\r\nst\r\ngr\r\nend\r\n");
}

// The device closes a filled path, kept or not; the EPS must stroke and keep the same path.
TEST_F(Eps, AKeptFillIsClosedAsOnTheDevice) {
  VX_INITMATRIX(ctx_);
  ASSERT_EQ(start(), 0);
  VX_MOVETO(ctx_, 1, 1);
  VX_LINETO(ctx_, 5, 1);
  VX_LINETO(ctx_, 5, 5);
  // The path has no closepath of its own. The fill adds one and keeps it, so the later stroke also
  // writes cp and draws the third side, from 5 5 back to 1 1.
  VX_FILL_KEEPPATH(ctx_, dc_, 2);
  EXPECT_EQ(vx::Path(context()).lastKind(), vx::kClosePath);
  VX_STROKE(ctx_, dc_);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  const char* path3 = "1 1 mt\r\n5 1 ln\r\n5 5 ln\r\ncp\r\n";
  EXPECT_EQ(body(path()), std::string("0 0 0 sr\r\n") + path3 + "fl\r\n1 sl\r\n0 0 0 sr\r\n" + path3 + "st\r\nend\r\n");
}

// Coordinates pass the device's limits: what the device clamps the EPS clamps alike,
// and no number grows a line past the 255 characters a reader takes.
TEST_F(Eps, CoordinatesBeyondTheDeviceRangeAreLimitedAsOnTheDevice) {
  VX_INITMATRIX(ctx_);
  ASSERT_EQ(start(11), 0);
  const double inf = std::numeric_limits<double>::infinity();
  VX_MOVETO(ctx_, 1e300, -1e300);
  VX_LINETO(ctx_, inf, -inf);
  // The last point shows both cases: 12.5 is in range and written as it is, while -16000.5 is cut
  // to -16000.
  VX_CURVETO(ctx_, 1e300, 1e300, -1e300, -1e300, 12.5, -16000.5);
  VX_LINETO(ctx_, std::nan(""), 0);
  VX_STROKE(ctx_, dc_);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  // Infinities meet zeros in the CTM's products: NaN, limited to MaxInt like every NaN.
  EXPECT_EQ(body(path()), "1 sl\r\n0 0 0 sr\r\n16000 -16000 mt\r\n16000 16000 ln\r\n"
                          "16000 16000 -16000 -16000 12.5 -16000 ct\r\n16000 16000 ln\r\nst\r\nend\r\n");
}

TEST_F(Eps, ColourLinesFollowTheModel) {
  ASSERT_EQ(start(), 0);
  VX_SETCMYKCOLOR(ctx_, 0.1, 0.2, 0.3, 0.4, 0);
  VX_FILL(ctx_, dc_);  // an empty path: only the colour line
  // Setting a colour writes nothing by itself. The line comes out with the next fill, so erasepage
  // precedes it in the file although the gray was set first.
  VX_SETGRAY(ctx_, 1.0 / 3, 0);
  VX_ERASEPAGE(ctx_, dc_);
  VX_FILL(ctx_, dc_);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  // Colours do not follow the two digits asked for at the start: a third is written with eight
  // decimals.
  EXPECT_EQ(body(path()), "0.1 0.2 0.3 0.4 sc\r\nerasepage\r\n0.33333333 sg\r\nend\r\n");
}

TEST_F(Eps, AppendKeepsTheOldContentAndTheTrailerCanEndThePage) {
  testing_support::WriteFileBytes(path(), "old content\r\n");
  ASSERT_EQ(VX_OUTPUTEPSFILE(ctx_, path().c_str(), 1, 0, 0, 1, 1, nullptr, nullptr, nullptr, 2), 0);
  ASSERT_EQ(VX_COMMENT(ctx_, "%a comment line"), 0);
  // The two flags add the showpage line and the closing character 4, which has no CR LF after it.
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 1, 1), 0);
  const std::string text = ReadFileBytes(path());
  EXPECT_EQ(text.rfind("old content\r\n%!PS-Adobe-2.0 EPSF-1.2\r\n", 0), 0u);
  EXPECT_EQ(body(path()), "%a comment line\r\nend\r\nshowpage\r\n\x04");
  // Appending needs an existing file; an absent one is refused with -14 and not created afresh as
  // a plain output would be.
  EXPECT_EQ(VX_OUTPUTEPSFILE(ctx_, path("absent.eps").c_str(), 1, 0, 0, 1, 1, nullptr, nullptr, nullptr, 2), -14);
}

TEST_F(Eps, AFailedStartLeavesTheContextPaintingOnTheDevice) {
  EXPECT_EQ(VX_OUTPUTEPSFILE(ctx_, "/nonexistent/folder/x.eps", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, 2), -14);
  // With no output active, writing a comment and ending the output both answer -14, the code the
  // failed start gave.
  EXPECT_EQ(VX_COMMENT(ctx_, "x"), -14);
  EXPECT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), -14);
  rectangle(0, 0, 10, 10);
  VX_FILL(ctx_, dc_);
  EXPECT_EQ(at(5, 5), kBlack);
  EXPECT_EQ(context().EpsFileBuffer.data, nullptr);
}

TEST_F(Eps, ASecondStartWhileActiveIsRefused) {
  ASSERT_EQ(start(), 0);
  // The refusal must come before the second file is touched, and the first output must stay
  // usable: it still ends with its complete trailer.
  EXPECT_EQ(VX_OUTPUTEPSFILE(ctx_, path("second.eps").c_str(), 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, 2), -14);
  EXPECT_EQ(ReadFileBytes(path("second.eps")), "<missing>");
  EXPECT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  EXPECT_EQ(ReadFileBytes(path()).substr(ReadFileBytes(path()).size() - 5), "end\r\n");
}

TEST_F(Eps, AFullDiskIsReportedWhenTheOutputEnds) {
  testing_support::WriteFileBytes(path(), "the previous picture");
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(20000, [&] {
    if (start() != 0) return false;
    // Each comment is 40 characters plus CR LF, so 2000 of them make 84000 bytes, well over the
    // limit of 20000. Their results are ignored because the failure is expected from the call that
    // ends the output.
    for (int i = 0; i < 2000; ++i) VX_COMMENT(ctx_, "% filling the buffer until it is written");
    // The order of these terms matters. The first end reports the failure and releases the buffer,
    // the second finds no active output, and only then can a new output start, short enough to fit
    // the limit.
    return VX_ENDEPSOUTPUT(ctx_, 0, 0) == -14 && context().EpsFileBuffer.data == nullptr &&  // released
           VX_ENDEPSOUTPUT(ctx_, 0, 0) == -14 &&                                              // ended
           start() == 0 && VX_ENDEPSOUTPUT(ctx_, 0, 0) == 0;                                  // starts again
  }));
}

TEST_F(Eps, AContextQuitWhileWritingLeavesTheFileAsItWas) {
  testing_support::WriteFileBytes(path(), "the previous picture");
  ASSERT_EQ(start(), 0);
  rectangle(0, 0, 10, 10);
  VX_FILL(ctx_, dc_);
  ASSERT_EQ(VX_QUIT(&ctx_), 0);
  EXPECT_EQ(ReadFileBytes(path()), "the previous picture");
  // Quitting must also leave no temporary file behind, so the folder holds just the earlier
  // picture.
  EXPECT_EQ(testing_support::FolderEntries(folder_.path()), std::vector<std::string>{"out.eps"});
  // TearDown works on ctx_, so the test hands it a started context again.
  ASSERT_EQ(VX_START(&ctx_), 0);
}

TEST_F(Eps, OutputReplacesItsFileSafely) {
  testing_support::ExpectSafeReplacement([&](const std::string& file) {
    // The helper decides the file name and the conditions; this callback only has to report
    // whether the whole output, from start to end, succeeded.
    if (VX_OUTPUTEPSFILE(ctx_, file.c_str(), 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, 2) != 0) return false;
    return VX_ENDEPSOUTPUT(ctx_, 1, 0) == 0;
  });
}

// A name is used whole: a prefix of it names another file.
TEST_F(Eps, ALongFileNameIsUsedWhole) {
  const std::string name = path((std::string(240, 'n') + ".eps").c_str());
  // The file name alone has 244 characters, so the folder's path must bring the total above 253
  // for the test to mean anything.
  ASSERT_GT(name.size(), 253u);
  const std::string prefix = name.substr(0, 192);
  testing_support::WriteFileBytes(prefix, "another file");
  ASSERT_EQ(VX_OUTPUTEPSFILE(ctx_, name.c_str(), 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, 2), 0);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  EXPECT_EQ(ReadFileBytes(prefix), "another file");
  EXPECT_EQ(ReadFileBytes(name).rfind("%!PS-Adobe", 0), 0u);
}

TEST_F(Eps, LongCommentsAreCut) {
  ASSERT_EQ(start(), 0);
  ASSERT_EQ(VX_COMMENT(ctx_, std::string(300, 'c').c_str()), 0);
  ASSERT_EQ(VX_ENDEPSOUTPUT(ctx_, 0, 0), 0);
  // 300 characters are cut to 254, and CR LF is added after the cut.
  EXPECT_EQ(body(path()), std::string(254, 'c') + "\r\nend\r\n");
}

// Answers 1 to go on as long as the code is 0, and 0 to stop on any other code.
int16_t Continue(plat::HDC, int16_t code) { return code == 0 ? 1 : 0; }
int16_t StopAtOnce(plat::HDC, int16_t) { return 0; }

// Adds a virtual PostScript printer and a DC on it. The DC works on printer_ itself, so a test can
// set faults after SetUp and read the received packets afterwards; the DC is deleted while the
// printer still exists.
class PassThrough : public Eps {
 protected:
  void SetUp() override {
    Eps::SetUp();
    printer_ = plat::PostScriptPrinter();
    printerDc_ = plat::CreatePrinterDC(&printer_);
  }
  void TearDown() override {
    plat::DeleteDC(printerDc_);
    Eps::TearDown();
  }
  plat::VirtualPrinter printer_;
  plat::HDC printerDc_;
};

TEST_F(PassThrough, LinesAreSentWithoutShowpageTokensAndCharacterFour) {
  // One line for each rule: a separate showpage and character 4 go, a name with a slash or a
  // longer word stays, and braces count as word boundaries. The 300 characters lose their last 45,
  // and the final line gains the CR LF it lacks.
  const std::string lines = "%!PS\r\n0 0 mt showpage\x04\r\n/showpage {} def showpages\r\n{showpage}\r\n" +
                            std::string(300, 'x') + "\r\nlast";
  testing_support::WriteFileBytes(path("in.eps"), lines);
  EXPECT_EQ(VX_PASSTHROUGHEPSFILE(ctx_, printerDc_, path("in.eps").c_str(), Continue), VX_OK);
  ASSERT_EQ(printer_.received.size(), 6u);
  EXPECT_EQ(printer_.received[0], "%!PS\r\n");
  EXPECT_EQ(printer_.received[1], "0 0 mt \r\n");
  EXPECT_EQ(printer_.received[2], "/showpage {} def showpages\r\n");
  EXPECT_EQ(printer_.received[3], "{}\r\n");
  EXPECT_EQ(printer_.received[4], std::string(255, 'x') + "\r\n") << "lines of 255 characters go whole";
  EXPECT_EQ(printer_.received[5], "last\r\n");
  EXPECT_EQ(context().EpsFileBuffer.data, nullptr);
}

TEST_F(PassThrough, ALongFileNameIsUsedWhole) {
  const std::string name = path((std::string(240, 'n') + ".eps").c_str());
  testing_support::WriteFileBytes(name, "the file\r\n");
  // This neighbour would be sent if the name were cut at 253 characters. The full name must be
  // longer than that, or this write would replace the first file.
  testing_support::WriteFileBytes(name.substr(0, 253), "another file\r\n");
  VX_PASSTHROUGHEPSFILE(ctx_, printerDc_, name.c_str(), Continue);
  EXPECT_EQ(printer_.received, std::vector<std::string>{"the file\r\n"});
}

TEST_F(PassThrough, AnAbortProcedureAnsweringZeroStopsAfterOnePacket) {
  testing_support::WriteFileBytes(path("in.eps"), "a\r\nb\r\nc\r\n");
  // The procedure is asked after a packet has gone out, so one of the three lines arrives before
  // its 0 takes effect.
  EXPECT_EQ(VX_PASSTHROUGHEPSFILE(ctx_, printerDc_, path("in.eps").c_str(), StopAtOnce), VX_PASSTHROUGH_STOPPED);
  EXPECT_EQ(printer_.received.size(), 1u);
}

TEST_F(PassThrough, APacketThePrinterRefusesEndsTheTransferWithAnError) {
  testing_support::WriteFileBytes(path("in.eps"), "a\r\nb\r\nc\r\n");
  printer_.faults = static_cast<unsigned>(plat::PrintFault::kPassThrough);
  EXPECT_EQ(VX_PASSTHROUGHEPSFILE(ctx_, printerDc_, path("in.eps").c_str(), Continue), VX_ERR_PASSTHROUGH);
  EXPECT_TRUE(printer_.received.empty());
  EXPECT_EQ(context().EpsFileBuffer.data, nullptr);
}

TEST_F(PassThrough, AFileThatCannotBeReadSendsNothingAndEnds) {
  ::mkdir(path("folder").c_str(), 0755);
  // A folder exists under its name but has no bytes to read, so it must give the same error as the
  // missing file below.
  EXPECT_EQ(VX_PASSTHROUGHEPSFILE(ctx_, printerDc_, path("folder").c_str(), Continue), VX_ERR_EPSFILE);
  EXPECT_EQ(VX_PASSTHROUGHEPSFILE(ctx_, printerDc_, path("missing.eps").c_str(), nullptr), VX_ERR_EPSFILE);
  EXPECT_TRUE(printer_.received.empty());
}

TEST_F(PassThrough, EpsPrintingIsSwitchedThroughTheDriver) {
  EXPECT_EQ(VX_EPSPASSTHROUGHSETUP(ctx_, printerDc_), 1);
  EXPECT_TRUE(printer_.epsPrinting);
  EXPECT_EQ(VX_EPSPASSTHROUGHSHUTDOWN(ctx_, printerDc_), 1);
  EXPECT_FALSE(printer_.epsPrinting);
  plat::VirtualPrinter raster = plat::RasterPrinter();
  const plat::HDC rasterDc = plat::CreatePrinterDC(&raster);
  // A printer without EPS printing answers 0, which tells the caller that nothing was switched.
  EXPECT_EQ(VX_EPSPASSTHROUGHSETUP(ctx_, rasterDc), 0);
  plat::DeleteDC(rasterDc);
}

// One row of the table. make builds the printer and technology replaces its description;
// epsPrinting false removes that escape, while true leaves the printer's own list alone. type is
// the expected answer.
struct PrinterCase {
  const char* name;
  plat::VirtualPrinter (*make)();
  const char* technology;
  bool epsPrinting;
  int16_t type;
};

class PrinterType : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterType, Classifies) {
  plat::VirtualPrinter printer = GetParam().make();
  printer.technology = GetParam().technology;
  if (!GetParam().epsPrinting) std::erase(printer.escapes, plat::EPSPRINTING);
  const plat::HDC dc = plat::CreatePrinterDC(&printer);
  // Starting from -1 shows that the call wrote the offset: type 3 must give 0, the others the
  // printer's own x offset.
  int16_t offset[2] = {-1, -1};
  EXPECT_EQ(VX_GETPRINTERTYPE(dc, offset), GetParam().type);
  EXPECT_EQ(offset[0], GetParam().type == 3 ? 0 : printer.printingOffset.x);
  plat::DeleteDC(dc);
}


// Type 1 takes both the word PostScript, in any case and anywhere in the technology, and the EPS
// printing escape; without the escape the same printer is type 2. The names become test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Table, PrinterType,
                         ::testing::Values(PrinterCase{"PostScript", plat::PostScriptPrinter, "PostScript", true, 1},
                                           PrinterCase{"LowerCase", plat::PostScriptPrinter, "a postscript level 2", true, 1},
                                           PrinterCase{"NoEpsPrinting", plat::PostScriptPrinter, "PostScript", false, 2},
                                           PrinterCase{"Raster", [] { return plat::RasterPrinter(); }, "Raster", true, 2},
                                           PrinterCase{"Neither", plat::NonGraphicPrinter, "Daisy wheel", true, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine_test
