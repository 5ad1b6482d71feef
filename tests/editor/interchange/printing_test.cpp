// Printing: the strip sizing, one failing step at a time, the cancel, the pages of both
// print modes against the bitmap export, and the PostScript job against the Plexa export.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>

#include "editor/interchange/bitmap_export.h"
#include "editor/interchange/plexa_export.h"
#include "editor/interchange/printing.h"
#include "export_fixture.h"
#include "plat/gdi.h"
#include "plat/print.h"
#include "resources/editor/dialogs.h"
#include "support/ghostscript.h"
#include "support/temp_folder.h"
#include "test_objects.h"
#include "vxcore.h"

namespace {

using namespace editor;
namespace objects = editor::testing;
using testing_support::ReadFileBytes;

// ---- Strip sizing ---------------------------------------------------------------------

constexpr int kBig = plat::RC_BITMAP64 | plat::RC_DI_BITMAP | plat::RC_STRETCHDIB;

// Each row feeds PlanStrips one band size, a screen and printer pair and two memory figures, then
// checks the strip height and the gbuffer value. The rows differ in few inputs, so a failing name
// points at the rule that moved.
TEST(StripSizing, TheTable) {
  const StripDevice mono{1, 1, kBig}, colour{1, 24, kBig}, plainScreen{1, 24, plat::RC_BITBLT};
  // need(h) on 1-bit devices 2,400 wide: 8 × (300 h + 300 h + 2 × 4 + 44) = 4,800 h + 416.
  const uint64_t need850 = 4800 * 850 + 416;
  // free is what the memory query reports at first and compacted what it reports after compacting.
  // Setting them apart, as in 1,000 against 1 GiB, shows whether the planner asks a second time.
  struct Case {
    const char* name;
    int bw, bh;
    StripDevice screen, printer;
    uint64_t free, compacted;
    int height;
    int16_t gbuffer;
  };
  // The stepping starts at the unrounded 874 and the lowering to a multiple of 8 comes last. With
  // need850 bytes the heights tried are 874, 866, 858 and 850; 850 just fits and becomes 848. One
  // byte less moves on to 842, which becomes 840. Bands of 500 and 874 rows fit in one strip and
  // are not lowered at all. On the plain screen a 2,550 pixel row takes 7,652 bytes, so 64 KiB
  // holds 8 rows; 10,000 pixels would allow only 2, so the minimum of 8 applies.
  const Case cases[] = {
      {"round(262060 / 300) = 874 rows, lowered to 872", 2400, 3300, mono, mono, 1u << 30, 1u << 30, 872, 256},
      {"a band lower than a strip is one strip", 2400, 500, mono, mono, 1u << 30, 1u << 30, 500, 256},
      {"a band of exactly the rows", 2400, 874, mono, mono, 1u << 30, 1u << 30, 874, 256},
      {"compacting finds the memory", 2400, 3300, mono, mono, 1000, 1u << 30, 872, 256},
      {"low memory steps down by 8 to the first height that fits", 2400, 3300, mono, mono, need850, need850, 848,
       256},
      {"one byte short of that steps once more", 2400, 3300, mono, mono, need850 - 1, need850 - 1, 840, 256},
      {"no memory ends at the lowest step", 2400, 3300, mono, mono, 0, 0, 8, 256},
      {"without device-independent bitmaps: 64 KiB strips", 2550, 3300, plainScreen, colour, 0, 0, 8, 128},
      {"a wide band gets at least 8 rows", 10000, 3300, plainScreen, colour, 0, 0, 8, 128},
      {"the printer's rows count too", 600, 3300, plainScreen, StripDevice{1, 1, 0}, 0, 0, 32, 128},
  };
  for (const Case& c : cases) {
    // The lambda takes the place of the real memory query, so the table decides what compacting
    // yields and the result does not depend on the machine running the test.
    const StripPlan plan =
        PlanStrips(c.bw, c.bh, c.screen, c.printer, [&](bool compact) { return compact ? c.compacted : c.free; });
    EXPECT_EQ(plan.height, c.height) << c.name;
    EXPECT_EQ(plan.gbuffer, c.gbuffer) << c.name;
  }
}

// Rows are padded to whole 4-byte units: 2,550 pixels of 24 bits are 7,650 bytes and become 7,652,
// and a single 1-bit pixel still takes 4.
TEST(StripSizing, RowBytesAndTheNeed) {
  EXPECT_EQ(DeviceRowBytes(2400, 1), 300u);
  EXPECT_EQ(DeviceRowBytes(2550, 24), 7652u);
  EXPECT_EQ(DeviceRowBytes(1, 1), 4u);
  const StripDevice mono{1, 1, kBig};
  EXPECT_EQ(StripNeed(2400, 872, mono, mono), 4800u * 872 + 416);
  // Two 24-bit rows of 32,000 pixels are 192,000 bytes, and 32,000 of them pass 6 billion. The
  // result stops at 2,147,483,646, two below 2 to the 31st, instead of wrapping round.
  EXPECT_EQ(StripNeed(32000, 32000, StripDevice{1, 24, kBig}, StripDevice{1, 24, kBig}), 2147483646u);
}

// Backslashes and forward slashes both count as separators, and the case of the name is kept. An
// empty name leaves the prefix with its trailing space.
TEST(SpoolName, DriveAndFoldersAreDropped) {
  EXPECT_EQ(SpoolDocumentName("D:\\ART\\LOGO.GYF"), "GY-Win LOGO.GYF");
  EXPECT_EQ(SpoolDocumentName("/home/ann/art/logo.gyf"), "GY-Win logo.gyf");
  EXPECT_EQ(SpoolDocumentName(""), "GY-Win ");
}

// ---- Print jobs -----------------------------------------------------------------------

// A letter page at 300 dpi holds the fixture objects; the printers are made to match it.
constexpr int kDpi = 300;
// 612 by 792 points at 300 dots per inch: 612 / 72 × 300 = 2,550 and 792 / 72 × 300 = 3,300. The
// page set in PrintTest must keep matching these two.
constexpr int kSheetWidth = 2550, kSheetHeight = 3300;

// A bandHeight of 0 makes a printer that takes the whole page at once; another value makes it ask
// for the page in bands of that many rows.
plat::VirtualPrinter Raster(int bandHeight, plat::POINT offset = plat::POINT{}) {
  plat::VirtualPrinter p = plat::RasterPrinter(kDpi, bandHeight);
  p.printingOffset = offset;
  p.sheetWidth = kSheetWidth;
  p.sheetHeight = kSheetHeight;
  // The offset is an unprintable margin on both sides, so it is subtracted twice: with an offset
  // of (50, 40) the printable area is 2,450 by 3,220 while the sheet stays 2,550 by 3,300.
  p.pageWidth = kSheetWidth - 2 * offset.x;
  p.pageHeight = kSheetHeight - 2 * offset.y;
  return p;
}

plat::VirtualPrinter PostScript() {
  plat::VirtualPrinter p = plat::PostScriptPrinter();
  p.logPixels = kDpi;
  p.pageWidth = kSheetWidth;
  p.pageHeight = kSheetHeight;
  return p;
}

// Print jobs run against a virtual printer that records its calls, pages and spool, while the
// session answers the dialogs and collects the message boxes. Tests set up the printer, call
// print, and then read the results from the printer, the outcome and the session.
class PrintTest : public export_test::ExportTest {
 protected:
  PrintTest() {
    page = PageLayout{1, 612, 792};
    NewDocument(doc, page);
    std::vector<ObjectRecord> all;
    // The objects of all fixture pages go onto the one page, in page order, so a single job covers
    // every kind of object in the fixtures. Tests that need an empty page call NewDocument again.
    for (const auto& fixture : objects::FixturePages())
      for (const ObjectRecord& object : fixture.objects) all.push_back(object);
    add(all);
  }

  // Runs one whole job. The printer is passed by pointer because the tests read its counters
  // afterwards, and a null pointer means that the user left the printer set-up without choosing.
  PrintOutcome print(plat::VirtualPrinter* printer, int16_t mode = kFastPrint) {
    session.choosePrinter(printer);
    PrintRequest request;
    request.ctx = ctx;
    request.printMode = mode;
    request.page = page;
    request.printSetflat = 2;
    request.documentFile = "D:\\ART\\LOGO.GYF";
    // The job gets the fixture's own flag, so a test can see after the return whether it was put
    // back to false.
    request.epsOutput = &epsOutput;
    return PrintDocument(request, doc);
  }

  // The boxes add up over the life of the session, so a test that prints twice gets the messages
  // of both jobs, in order. The caption is checked here so that each caller gets that check as
  // well.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& box : session.messageBoxes()) {
      EXPECT_EQ(box.caption, kPrintCaption);
      texts.push_back(box.text);
    }
    return texts;
  }

  // The pass-through files the print job left in the temporary folder.
  std::vector<std::string> leftovers() const {
    // Only names starting with gyf are collected, which also keeps the folder's own dot entries
    // out of the list.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(temp.path().c_str())) {
      while (const dirent* e = ::readdir(d))
        if (std::string_view(e->d_name).starts_with("gyf")) names.push_back(e->d_name);
      ::closedir(d);
    }
    return names;
  }

  // The bitmap export of the page at dpi, as written and read back.
  std::unique_ptr<plat::Surface> exported(int dpi) {
    // The export goes to a folder of its own, apart from the one TMPDIR names, so it cannot be
    // taken for a file the print job left behind.
    const std::string path = out.file("page.bmp");
    EXPECT_TRUE(RenderPageBitmap(bitmap(BitmapDestination::kBmpFile, path, dpi), doc));
    const plat::HBITMAP handle = VX_READBITMAPFILE(path.c_str());
    const plat::HDC screen = plat::GetDC(plat::HWND{});
    auto pixels = plat::ReadBitmapPixels(screen, handle);
    plat::ReleaseDC(plat::HWND{}, screen);
    // The handle belongs to this function. It can go once the pixels have been read into the
    // surface that is returned.
    plat::DeleteObject(handle);
    return pixels;
  }

  // Members are built in the order they are declared, so temp has to stay above tmpdir, which
  // needs its path. Pointing TMPDIR here lets leftovers look in a folder that no other program
  // writes to.
  testing_support::TempFolder temp;
  testing_support::ScopedEnv tmpdir{"TMPDIR", temp.path()};
  testing_support::TempFolder out;
};

// The pixels of a printed page that differ from the export placed at (dx, dy) of it.
int Differing(const plat::Surface& printed, const plat::Surface& exported, int dx = 0, int dy = 0) {
  int differing = 0;
  for (int y = 0; y < printed.height; ++y)
    for (int x = 0; x < printed.width; ++x) {
      // A printed pixel with no counterpart in the export has to be white. A page larger than the
      // export therefore fails only where something was drawn outside it.
      const bool inside = exported.contains(x + dx, y + dy);
      differing += (inside ? exported.at(x + dx, y + dy) : 0xFFFFFFu) != printed.at(x, y);
    }
  return differing;
}

struct FailureCase {
  const char* name;
  // A function and not a finished printer, so each test builds a fresh one with its counters at
  // zero.
  plat::VirtualPrinter (*make)();
  unsigned fault;
  int16_t mode;
  const char* message;
  bool started;  // the document was started, so the job had to be discarded
};

// GoogleTest finds this overload by its name and shows the case name in its output instead of the
// raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The table stores pointers to functions without parameters, and default arguments do not carry
// over into a pointer. Raster therefore needs these two wrappers.
plat::VirtualPrinter WholePage() { return Raster(0); }
// 3,300 rows in bands of 1,000 make three full bands and one of 300, so the job has to ask for a
// next band.
plat::VirtualPrinter Banded() { return Raster(1000); }

class PrintFailure : public PrintTest, public ::testing::WithParamInterface<FailureCase> {};

// Every row must end the same way whichever step failed: one message, no dialog, no open printer,
// no temporary file and the flag restored. A new early return in the print code that skips one
// part of the clean-up shows up here.
TEST_P(PrintFailure, OneMessageAndEverythingReleased) {
  const FailureCase& c = GetParam();
  plat::VirtualPrinter printer = c.make();
  printer.faults = c.fault;
  const PrintOutcome outcome = print(&printer, c.mode);
  EXPECT_EQ(messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(outcome.message, c.message);
  EXPECT_FALSE(outcome.printed);
  EXPECT_FALSE(session.findDialog(resources::kAbortTemplate)) << "the cancel dialog is closed";
  EXPECT_EQ(printer.openDCs, 0) << "the printer is released";
  EXPECT_TRUE(leftovers().empty()) << "the temporary file is deleted";
  EXPECT_EQ(printer.jobsSent, 0);
  // The abort is expected only after a successful StartDoc. When SetAbortProc or StartDoc itself
  // fails there is no document to discard, and an abort would be counted as an error.
  EXPECT_EQ(printer.jobsAborted, c.started ? 1 : 0) << "a started job is discarded";
  EXPECT_FALSE(epsOutput) << "the EPS-output flag is put back";
}

using plat::PrintFault;
constexpr unsigned Bit(PrintFault f) { return static_cast<unsigned>(f); }

// Each fault is paired with a printer and mode that reach it: the next-band fault needs a banded
// printer, and the two bitmap faults are tried in compatible mode. Failures while the page image
// is produced give kBandFailure, the others kInitPrintFailure. The last argument makes the row
// name part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintFailure,
    ::testing::Values(
        FailureCase{"SetAbortProc", WholePage, Bit(PrintFault::kSetAbortProc), kFastPrint, kInitPrintFailure, false},
        FailureCase{"StartDoc", WholePage, Bit(PrintFault::kStartDoc), kFastPrint, kInitPrintFailure, false},
        FailureCase{"StartPage", WholePage, Bit(PrintFault::kStartPage), kFastPrint, kInitPrintFailure, true},
        FailureCase{"ABand", Banded, Bit(PrintFault::kNextBand), kFastPrint, kBandFailure, true},
        FailureCase{"GetDIBits", Banded, Bit(PrintFault::kGetDIBits), kCompatiblePrint, kBandFailure, true},
        FailureCase{"StretchDIBits", WholePage, Bit(PrintFault::kStretchDIBits), kCompatiblePrint, kBandFailure, true},
        FailureCase{"EndPage", WholePage, Bit(PrintFault::kEndPage), kFastPrint, kInitPrintFailure, true},
        FailureCase{"EndDoc", Banded, Bit(PrintFault::kEndDoc), kFastPrint, kInitPrintFailure, true},
        FailureCase{"PostScriptStartDoc", PostScript, Bit(PrintFault::kStartDoc), kFastPrint, kInitPrintFailure,
                    false},
        FailureCase{"PostScriptStartPage", PostScript, Bit(PrintFault::kStartPage), kFastPrint, kInitPrintFailure,
                    true},
        FailureCase{"PassThrough", PostScript, Bit(PrintFault::kPassThrough), kFastPrint, kInitPrintFailure, true},
        FailureCase{"PostScriptEndPage", PostScript, Bit(PrintFault::kEndPage), kFastPrint, kInitPrintFailure, true},
        FailureCase{"PostScriptEndDoc", PostScript, Bit(PrintFault::kEndDoc), kFastPrint, kInitPrintFailure, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PrintTest, CancellingTheSetUpShowsOneMessage) {
  const PrintOutcome outcome = print(nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{kPrintCancelled});
  // One request means that the set-up is not offered again after the user cancels it.
  EXPECT_EQ(session.printerRequests(), 1);
  EXPECT_FALSE(outcome.printed);
}

// The refusal comes before any job call, yet the printer had to be opened to be examined, so the
// count of open device contexts matters here too.
TEST_F(PrintTest, ANonGraphicPrinterIsRefused) {
  plat::VirtualPrinter printer = plat::NonGraphicPrinter();
  print(&printer);
  EXPECT_EQ(messages(), std::vector<std::string>{kNonGraphicsPrinter});
  EXPECT_EQ(printer.openDCs, 0);
  EXPECT_TRUE(printer.calls.empty());
}

// The cancel dialog is created before the document is started. Its failure therefore leaves the
// printer with no calls and nothing to abort.
TEST_F(PrintTest, ACancelDialogThatCannotOpenEndsTheJob) {
  plat::VirtualPrinter printer = Raster(0);
  session.failNextWindow(resources::kGyDialogClass);
  print(&printer);
  EXPECT_EQ(messages(), std::vector<std::string>{kInitPrintFailure});
  EXPECT_EQ(printer.openDCs, 0);
  EXPECT_TRUE(printer.calls.empty());
}

TEST_F(PrintTest, ATemporaryFileThatCannotBeMadeEndsThePostScriptJob) {
  plat::VirtualPrinter printer = PostScript();
  // This overrides the fixture's TMPDIR for the rest of the test with a folder that was never
  // made, so creating the pass-through file fails.
  const testing_support::ScopedEnv missing{"TMPDIR", temp.path() + "/missing"};
  print(&printer);
  EXPECT_EQ(messages(), std::vector<std::string>{kInitPrintFailure});
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_EQ(printer.openDCs, 0);
}

TEST_F(PrintTest, APageBeyondTheSixteenBitRangeIsRefused) {
  // A letter page at 4,000 dots per inch is 34,000 by 44,000 pixels, and a signed 16-bit
  // coordinate ends at 32,767.
  plat::VirtualPrinter printer = plat::RasterPrinter(4000, 512);
  print(&printer);
  EXPECT_EQ(messages(), std::vector<std::string>{kInitPrintFailure});
  EXPECT_TRUE(printer.calls.empty());
}

// The user's Cancel, pressed as soon as the cancel dialog is up.
void CancelAtOnce(plat::testing::Session& session) {
  // The click is posted and not sent, so it waits in the queue until the abort procedure
  // dispatches messages. That puts the cancel at the job's first check and makes the point where
  // it stops predictable.
  session.onDialog(resources::kAbortTemplate,
                   [&session](plat::HWND dialog) { session.post(dialog, plat::WM_COMMAND, plat::IDCANCEL, 0); });
}

// A cancel noticed while objects are drawn is reported as a band failure, although
// outcome.cancelled is set as well. Both modes must behave alike.
TEST_F(PrintTest, CancellingDuringABandDiscardsTheJob) {
  for (const int16_t mode : {kFastPrint, kCompatiblePrint}) {
    plat::VirtualPrinter printer = Raster(1000);
    CancelAtOnce(session);
    const PrintOutcome outcome = print(&printer, mode);
    EXPECT_EQ(outcome.message, kBandFailure) << mode;
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(printer.jobsSent, 0);
    EXPECT_EQ(printer.jobsAborted, 1);
    EXPECT_EQ(outcome.objectRenders, 1u) << "it stops after the current object";
    EXPECT_EQ(printer.openDCs, 0);
  }
  EXPECT_EQ(messages(), (std::vector<std::string>{kBandFailure, kBandFailure}));
}

TEST_F(PrintTest, ACancelTheSpoolerNoticesDiscardsTheJobWithoutAMessage) {
  // Without objects the first to ask the abort procedure is the spooler, at EndPage.
  NewDocument(doc, page);
  plat::VirtualPrinter printer = Raster(0);
  CancelAtOnce(session);
  const PrintOutcome outcome = print(&printer);
  // Unlike a cancel during a band, this one shows no message. The outcome still says cancelled and
  // the job still counts as aborted.
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(printer.jobsSent, 0);
  EXPECT_EQ(printer.jobsAborted, 1);
  EXPECT_EQ(printer.openDCs, 0);
}

// The EPS file is written in full before StartDoc. A cancel at this stage has its own message, and
// the printer sees no call at all.
TEST_F(PrintTest, CancellingWhileTheEpsFileIsWrittenStartsNoJob) {
  plat::VirtualPrinter printer = PostScript();
  CancelAtOnce(session);
  const PrintOutcome outcome = print(&printer);
  EXPECT_EQ(messages(), std::vector<std::string>{kPrintCanceledWhileWriting});
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_TRUE(leftovers().empty());
  EXPECT_FALSE(epsOutput);
}

// Starts as true so that the test also fails when the probe message never reaches the window.
bool ownerWasEnabled = true;

plat::LRESULT OwnerProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  // WM_USER is the probe: the window notes its own state at the moment the message is dispatched,
  // which is in the middle of the job.
  if (message == plat::WM_USER) ownerWasEnabled = plat::IsWindowEnabled(window);
  return plat::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(PrintTest, TheOwnerIsDisabledWhileTheJobRunsAndEnabledAfter) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "PrintOwner";
  ASSERT_TRUE(plat::RegisterClass(&wc));
  const plat::HWND owner = plat::CreateWindow("PrintOwner", "", plat::WS_POPUP, 0, 0, 10, 10, plat::HWND{},
                                              plat::HMENU{}, plat::HINSTANCE{}, nullptr);
  // Answered while the job runs: the abort procedure dispatches it after the first object.
  session.onDialog(resources::kAbortTemplate, [&](plat::HWND) { session.post(owner, plat::WM_USER, 0, 0); });
  plat::VirtualPrinter printer = Raster(0);
  // The request is built by hand because the fixture's print sets no owner window.
  session.choosePrinter(&printer);
  PrintRequest request;
  request.owner = owner;
  request.ctx = ctx;
  request.page = page;
  ASSERT_TRUE(PrintDocument(request, doc).printed);
  EXPECT_FALSE(ownerWasEnabled);
  EXPECT_TRUE(plat::IsWindowEnabled(owner));
  plat::DestroyWindow(owner);
}

// ---- The page ------------------------------------------------------------------------

TEST_F(PrintTest, FastCompatibleBandedAndExportedPagesAgreePixelForPixel) {
  // One export serves all four cases. Its size is checked first, since a wrong size would
  // otherwise show up only as a large count of differing pixels.
  const auto reference = exported(kDpi);
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->width, kSheetWidth);
  ASSERT_EQ(reference->height, kSheetHeight);
  struct Case {
    const char* name;
    int bandHeight;
    int16_t mode;
  };
  const Case cases[] = {{"fast, whole page", 0, kFastPrint},
                        {"fast, bands of 700 rows", 700, kFastPrint},
                        {"compatible, whole page", 0, kCompatiblePrint},
                        {"compatible, bands of 1000 rows", 1000, kCompatiblePrint}};
  for (const Case& c : cases) {
    // Bands of 700 rows leave a last band of 500 (3,300 − 4 × 700), so a short final band is
    // covered, and all bands must still add up to one page.
    plat::VirtualPrinter printer = Raster(c.bandHeight);
    const PrintOutcome outcome = print(&printer, c.mode);
    ASSERT_TRUE(outcome.printed) << c.name << ": " << outcome.message;
    ASSERT_EQ(printer.pages.size(), 1u) << c.name;
    EXPECT_EQ(Differing(printer.pages[0], *reference), 0) << c.name;
    EXPECT_EQ(printer.jobsSent, 1) << c.name;
    EXPECT_EQ(printer.documentName, "GY-Win LOGO.GYF");
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(PrintTest, CompatibleModeInEightRowStripsAgreesWithTheExport) {
  // A screen without device-independent bitmaps gets 64 KiB strips: 8 rows of 2,550 pixels.
  plat::DeviceProfile screen = plat::TestDisplayProfile();
  // The profile has to be set before the export and the print, as the strip size depends on the
  // capabilities of the screen as well as the printer.
  screen.rasterCaps = plat::RC_BITBLT;
  plat::SetScreenProfile(screen);
  const auto reference = exported(kDpi);
  plat::VirtualPrinter printer = Raster(1000);
  const PrintOutcome outcome = print(&printer, kCompatiblePrint);
  ASSERT_TRUE(outcome.printed) << outcome.message;
  // Bands of 1000, 1000, 1000 and 300 rows: 125 + 125 + 125 + 38 strips, the last of 4 rows.
  EXPECT_EQ(outcome.strips, 413u);
  EXPECT_EQ(Differing(printer.pages[0], *reference), 0);
}

TEST_F(PrintTest, APrintingOffsetMovesThePrintableAreaNotThePage) {
  const auto reference = exported(kDpi);
  for (const int16_t mode : {kFastPrint, kCompatiblePrint}) {
    plat::VirtualPrinter printer = Raster(600, plat::POINT{50, 40});
    ASSERT_TRUE(print(&printer, mode).printed);
    // Printed pixel (0, 0) must equal export pixel (50, 40). The printable area ends 50 columns
    // and 40 rows before the sheet does, so the comparison stays inside the export.
    EXPECT_EQ(Differing(printer.pages[0], *reference, 50, 40), 0) << mode;
  }
}

TEST_F(PrintTest, APagePointLandsWhereThePrintMatrixPutsIt) {
  // A one-point square with its lower-left corner at (72, 72): at 300 dpi its pixels
  // start at column 300 and end just above row 3300 − 300.
  NewDocument(doc, page);
  add({objects::Filled(objects::Polyline({{72, 72}, {73, 72}, {73, 73}, {72, 73}}, true), 0, 0, 0, 0)});
  plat::VirtualPrinter printer = Raster(0);
  ASSERT_TRUE(print(&printer).printed);
  const plat::Surface& p = printer.pages[0];
  // 72 points are 300 pixels, and rows count down from the top while page points count up. Row
  // 2,999 is thus the lowest row of the square; column 299 and row 3,000 lie just outside and stay
  // white. An error of one pixel in either direction fails one of the three checks.
  EXPECT_NE(p.at(300, kSheetHeight - 301), 0xFFFFFFu);
  EXPECT_EQ(p.at(299, kSheetHeight - 301), 0xFFFFFFu);
  EXPECT_EQ(p.at(300, kSheetHeight - 300), 0xFFFFFFu);
}

// ---- PostScript ----------------------------------------------------------------------

TEST_F(PrintTest, ThePostScriptJobIsThePlexaExportInsideThePageWrapper) {
  const std::string plx = out.file("page.plx");
  ASSERT_TRUE(ExportPlexaFile(plexa(plx), doc));
  std::string expected = ReadFileBytes(plx);
  // The wrapper supplies the showpage. If the export had one too, the job would print an extra
  // page.
  ASSERT_EQ(expected.find("showpage"), std::string::npos);
  plat::VirtualPrinter printer = PostScript();
  const PrintOutcome outcome = print(&printer);
  ASSERT_TRUE(outcome.printed) << outcome.message;
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "EndDoc"}));
  EXPECT_FALSE(printer.epsPrinting) << "EPS printing is switched off again";
  const std::string opening = "%%Page: 1 1\r\nsave\r\n", closing = "restore showpage\r\n%%Trailer\r\n";
  // The search skips whatever stands in the spool before the page. From there the export must
  // follow byte for byte, with the closing lines directly after it.
  const size_t body = printer.spool.find(opening);
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(printer.spool.substr(body + opening.size(), expected.size()), expected);
  EXPECT_EQ(printer.spool.substr(body + opening.size() + expected.size(), closing.size()), closing);
  // Character 4 is Ctrl-D, which PostScript printers on a serial or parallel line take as the end
  // of the job.
  EXPECT_EQ(printer.spool.find('\x04'), std::string::npos);
  EXPECT_TRUE(leftovers().empty()) << "the pass-through file is deleted";

  SKIP_WITHOUT_GHOSTSCRIPT();
  const std::string job = out.file("job.ps");
  testing_support::WriteFileBytes(job, printer.spool);
  // At 72 dots per inch one point is one pixel, so the page comes out as 612 by 792.
  const auto printed = testing_support::RenderWithGhostscript(job, 72, false);
  const auto reference = testing_support::RenderEpsWithGhostscript(plx, 72);
  ASSERT_EQ(printed.exitCode, 0) << printed.errors;
  ASSERT_EQ(reference.exitCode, 0) << reference.errors;
  EXPECT_EQ(printed.errors, "");
  ASSERT_EQ(printed.width, 612);
  ASSERT_EQ(printed.height, 792);
  ASSERT_EQ(reference.width, printed.width);
  EXPECT_EQ(printed.pixels, reference.pixels);
  // Two blank pages would also be equal, so at least one pixel must not be white.
  EXPECT_NE(std::count(printed.pixels.begin(), printed.pixels.end(), 0xFFFFFFu), 612 * 792) << "something printed";
}

TEST_F(PrintTest, CancellingDuringThePassThroughDiscardsTheJobWithoutAMessage) {
  // Without objects nothing asks the abort procedure before the pass-through's first line.
  NewDocument(doc, page);
  plat::VirtualPrinter printer = PostScript();
  CancelAtOnce(session);
  const PrintOutcome outcome = print(&printer);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(outcome.printed);
  // The abort procedure is asked once per line, so exactly one line has arrived when the cancel
  // takes effect. StartPage has already happened, and the job ends with AbortDoc and without
  // EndPage.
  EXPECT_EQ(printer.received.size(), 1u) << "the transfer ends after the current line";
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"StartDoc", "StartPage", "AbortDoc"}));
  EXPECT_EQ(printer.jobsSent, 0);
  EXPECT_EQ(printer.jobsAborted, 1);
  EXPECT_TRUE(leftovers().empty());
  EXPECT_EQ(printer.openDCs, 0);
}

}  // namespace
