/*
 * Draws a sample of the stroke, fill and effect types in a dialog and saves the "none" samples as
 * image files, when the display differs from the one noted in the settings file or such an image
 * is missing. InstallPreviews makes that decision, runs the dialog and then writes the new note.
 * Inside the dialog the first WM_PAINT starts a chain of posted messages, each drawing one sample
 * and posting the next. InstallRun, reached through a window property, carries the position in
 * that chain.
 */
#include "apply/installation.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "editor/shell/settings.h"
#include "framework/block_fields.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "plat/directories.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "vxcore.h"

namespace editor {

namespace {

using namespace plat;
namespace ids = resources::install;

constexpr UINT kSection = 131;
// In the order of a DisplayNote: the first seven keys match kScreenCaps entry by entry, and the
// last two hold the dialog base units.
constexpr UINT kKeys[kInstallationKeyCount] = {132, 133, 134, 135, 136, 137, 138, 143, 144};
constexpr int kScreenCaps[] = {HORZRES, VERTRES, PLANES, BITSPIXEL, NUMCOLORS, ASPECTX, ASPECTY};
constexpr int kFirstDialogUnitKey = 7;
constexpr int kKeyLimit = 32759;
constexpr UINT kInstallingFills = 107, kInstallingStrokes = 108, kInstallingEffects = 109;
constexpr const char* kSessionProp = "GyInstall";
constexpr int kSingleStroke = 1, kDoubleStroke = 2, kSolidFill = 1, kRadialFill = 2;

// Gives -1 for whatever is not a whole number within the limit: "96" reads as 96, but "96x" and
// "40000" as -1. A missing key reads as "?", where strtol consumes nothing, so it gives -1 as
// well.
int ReadKey(UINT key) {
  char text[32] = "";
  GetPrivateProfileString(EditorString(kSection).c_str(), EditorString(key).c_str(), "?", text, sizeof text,
                          kSettingsFile);
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < -kKeyLimit || value > kKeyLimit) return -1;
  return static_cast<int>(value);
}

struct InstallRun {
  const InstallSession* session;
  ObjectRecord object;  // the samples' own blocks: the document's are never touched
  bool started = false;
  // Index into the table from Passes(); code is the next type to draw within that pass.
  size_t pass = 0;
  int code = 0;
  bool done = false;
  bool held = false;  // once done, stays up until clicked
};

// For screenshots: with GLYPHORA_HOLD_INSTALL set the dialog, once done, waits for a click.
bool HoldForScreenshot() { return std::getenv("GLYPHORA_HOLD_INSTALL") != nullptr; }

struct FamilyPass {
  Family family;
  int control;
  UINT caption;
  // Inclusive: a pass draws codes 0 to lastCode, 0 being the "none" sample.
  int lastCode;
};

void Show(HWND control) {
  InvalidateRect(control, nullptr, TRUE);
  // Paints now; otherwise the posted draw messages would be handled first, as WM_PAINT waits for
  // an empty queue.
  UpdateWindow(control);
}

// Clears each block the family's sample uses, which for an effect is all three, so that no
// settings of the previous type remain under the new defaults.
void ZeroBlocks(ObjectRecord& object, Family family) {
  if (family != Family::kFill) object.stroke.fill(0);
  if (family != Family::kStroke) object.fill.fill(0);
  if (family == Family::kEffect) object.effect.fill(0);
}

void DrawTypeSample(const RenderTarget& target, SampleExtent extent, InstallRun& run, Family family, int code) {
  const InstallSession& session = *run.session;
  ObjectRecord& object = run.object;
  switch (family) {
    case Family::kStroke:
      SetStrokeDefaults(code, object.stroke, session.colors);
      DrawStrokeSample(target, extent, code, object.stroke);
      break;
    case Family::kFill:
      SetFillDefaults(code, object.fill, session.colors);
      DrawFillSample(target, extent, code, object.fill);
      break;
    case Family::kEffect: {
      const bool box = IsBoxEffect(code);
      // DrawEffectSample takes its types from the object, so all three codes are set here; the
      // stroke and fill samples get theirs as an argument.
      object.strokeType = static_cast<uint16_t>(box ? kSingleStroke : kDoubleStroke);
      object.fillType = static_cast<uint16_t>(box ? kSolidFill : kRadialFill);
      object.effectType = static_cast<uint16_t>(code);
      SetStrokeDefaults(object.strokeType, object.stroke, session.colors);
      SetFillDefaults(object.fillType, object.fill, session.colors);
      SetEffectDefaults(code, object.effect, EffectDefaultsInput{session.fontName, true});
      DrawEffectSample(target, extent, object);
      break;
    }
  }
}

// A failed write leaves no image behind, so that the next start installs again.
void WriteNoneImage(const std::string& path, HBITMAP bitmap) {
  const HDC screen = GetDC(HWND{});
  // Without a screen DC nothing is written, which counts as a failure too.
  const bool written = screen && VX_WRITEBITMAPFILE(screen, path.c_str(), bitmap) == 0;
  if (screen) ReleaseDC(HWND{}, screen);
  if (!written) std::remove(path.c_str());
}

void InstallSample(HWND dialog, InstallRun& run, const FamilyPass& pass, int code) {
  const InstallSession& session = *run.session;
  const HWND control = GetDlgItem(dialog, pass.control);
  const HDC controlDc = GetDC(control);
  const SampleExtent extent = SetUpSample(session.ctx, control, controlDc);
  RECT client{};
  GetClientRect(control, &client);
  // The sample is drawn off screen and copied to the control in one step; for code 0 the same
  // bitmap is then saved to the file.
  MemoryBitmap memory(controlDc, client.right, client.bottom);
  // Without a bitmap this sample is skipped, and the caller goes on to the next.
  if (!memory.ok()) {
    ReleaseDC(control, controlDc);
    return;
  }
  ZeroBlocks(run.object, pass.family);
  PatBlt(memory.dc(), 0, 0, client.right, client.bottom, WHITENESS);
  SetWindowText(dialog, EditorString(pass.caption).c_str());
  const RenderTarget target{session.ctx, memory.dc()};
  if (code == 0)
    DrawNoneSample(target, extent, session.fontName);
  else
    DrawTypeSample(target, extent, run, pass.family, code);
  BitBlt(controlDc, 0, 0, client.right, client.bottom, memory.dc(), 0, 0, SRCCOPY);
  ReleaseDC(control, controlDc);
  // From here the bitmap is this function's to delete, once it has been written.
  const HBITMAP bitmap = memory.release();
  if (code == 0) WriteNoneImage(NoneImageToWrite(session.folders, pass.family), bitmap);
  DeleteObject(bitmap);
}

// One sample a message, so that each is seen as it is drawn.
constexpr UINT kDrawNextSample = WM_USER + 10;

// ImportGraphic, the last effect, needs a file and is not shown.
const FamilyPass* Passes(size_t* count) {
  // Static, so the returned pointer stays valid; the counts are read on the first call.
  static const FamilyPass passes[] = {
      {Family::kStroke, ids::kStrokeSample, kInstallingStrokes, StrokeHandlers.TypeCount()},
      {Family::kFill, ids::kFillSample, kInstallingFills, FillHandlers.TypeCount()},
      {Family::kEffect, ids::kEffectSample, kInstallingEffects, EffectHandlers.TypeCount() - 1},
  };
  *count = std::size(passes);
  return passes;
}

void StartInstallation(HWND dialog, InstallRun& run) {
  // Set before anything is painted, since a second WM_PAINT would otherwise start a second chain
  // of draw messages.
  run.started = true;
  SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
  for (int id = 100; id < ids::kStrokeSample; ++id) Show(GetDlgItem(dialog, id));
  PostMessage(dialog, kDrawNextSample, 0, 0);
}

void DrawNextSample(HWND dialog, InstallRun& run) {
  size_t count = 0;
  const FamilyPass* passes = Passes(&count);
  const FamilyPass& pass = passes[run.pass];
  if (run.code == 0) Show(GetDlgItem(dialog, pass.control));
  InstallSample(dialog, run, pass, run.code);
  // With lastCode 3, codes 0 to 3 are drawn; the next increment gives 4, so the code returns to 0
  // and the next pass begins. A message is posted only while a pass remains, which keeps the index
  // above in range.
  if (++run.code > pass.lastCode) {
    run.code = 0;
    ++run.pass;
  }
  if (run.pass < count) {
    PostMessage(dialog, kDrawNextSample, 0, 0);
    return;
  }
  SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
  run.done = true;
  if (!run.held) EndDialog(dialog, 1);
}

void Clicked(HWND dialog, InstallRun& run) {
  // A click before the end only lifts the hold, so the dialog closes by itself after the last
  // sample; a click after it closes the dialog at once.
  run.held = false;
  if (run.done) EndDialog(dialog, 1);
}

BOOL InstallProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetProp(dialog, kSessionProp, reinterpret_cast<InstallRun*>(lParam));
    return FALSE;
  }
  auto* run = static_cast<InstallRun*>(GetProp(dialog, kSessionProp));
  if (!run) return FALSE;
  if (message == WM_PAINT && !run->started) StartInstallation(dialog, *run);
  if (message == kDrawNextSample) DrawNextSample(dialog, *run);
  if (message == WM_LBUTTONDOWN && run->held) Clicked(dialog, *run);
  // FALSE even for messages handled above, so that the dialog's default handling still paints and
  // validates the window.
  return FALSE;
}

void MakeDataFolder(const PreviewFolders& folders) {
  UserDataHome();
  std::string folder = folders.data;
  // "data/" becomes "data"; a lone "/" becomes empty and no folder is made.
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!folder.empty()) DosMakeDirectory(folder);
}

}  // namespace

DisplayNote CurrentDisplay() {
  DisplayNote note{};
  const HDC screen = GetDC(HWND{});
  for (size_t i = 0; i < std::size(kScreenCaps); ++i) note[i] = GetDeviceCaps(screen, kScreenCaps[i]);
  ReleaseDC(HWND{}, screen);
  const auto units = static_cast<uint32_t>(GetDialogBaseUnits());
  // The low word is the horizontal unit and the high word the vertical: 0x00100008 gives 8 and 16.
  note[kFirstDialogUnitKey] = static_cast<int>(units & 0xFFFF);
  note[kFirstDialogUnitKey + 1] = static_cast<int>(units >> 16);
  return note;
}

DisplayNote StoredDisplay() {
  DisplayNote note{};
  for (int i = 0; i < kInstallationKeyCount; ++i) note[static_cast<size_t>(i)] = ReadKey(kKeys[i]);
  return note;
}

void WriteDisplayNote(const DisplayNote& note) {
  const std::string section = EditorString(kSection);
  for (int i = 0; i < kInstallationKeyCount; ++i)
    WritePrivateProfileString(section.c_str(), EditorString(kKeys[i]).c_str(),
                              std::to_string(note[static_cast<size_t>(i)]).c_str(), kSettingsFile);
}

bool NeedsInstallation(const PreviewFolders& folders) {
  const DisplayNote stored = StoredDisplay(), current = CurrentDisplay();
  for (int i = 0; i < kInstallationKeyCount; ++i) {
    const auto k = static_cast<size_t>(i);
    // Only the dialog units are tested for -1 as missing, because a screen capability can truly be
    // -1: NUMCOLORS is on displays deeper than 8 bits per pixel.
    if (i >= kFirstDialogUnitKey && stored[k] == -1) return true;
    if (stored[k] != current[k]) return true;
  }
  for (Family family : {Family::kStroke, Family::kFill, Family::kEffect})
    if (FindNoneImage(folders, family).empty()) return true;
  return false;
}

bool InstallPreviews(HWND owner, const InstallSession& session) {
  SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
  const bool needed = NeedsInstallation(session.folders);
  if (needed) {
    // The folder must exist before the dialog writes its images there.
    MakeDataFolder(session.folders);
    InstallRun run{&session, {}};
    run.held = HoldForScreenshot();
    const DialogGuard guard(DialogGuard::kRepaintAfter);
    DialogBoxParam(EditorModule(), resources::kInstallTemplate, owner, InstallProc, reinterpret_cast<LPARAM>(&run));
    // Written whatever the dialog returned; a "none" image that failed still brings the
    // installation back at the next check.
    WriteDisplayNote(CurrentDisplay());
  }
  SetCursor(LoadCursor(HINSTANCE{}, IDC_ARROW));
  // Tells whether an installation was needed, not whether it succeeded.
  return needed;
}

}  // namespace editor
