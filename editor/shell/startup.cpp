/*
 * Carries the program from its start-up checks through the message loop to the release of what it
 * holds. StartEditor tests the system through replaceable function pointers, starts the engine,
 * allocates the EditorState and publishes its pointer before SetUp runs. A failure before that
 * point releases the engine directly, a later one goes through ShutDownEditor. A flag lets the
 * clean-up run once per start, whichever caller gets there first.
 */
#include "editor/shell/startup.h"

#include <cstdio>
#include <new>
#include <string>

#include "apply/settings_host.h"
#include "editor/interchange/color_list_dialogs.h"
#include "editor/shell/apply_commands.h"
#include "editor/shell/commands.h"
#include "framework/editor_module.h"
#include "editor/shell/editor_state.h"
#include "editor/shell/main_window.h"
#include "editor/shell/view_windows.h"
#include "editor/shell/window_classes.h"
#include "plat/kernel.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"
#include "vxcore.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;

constexpr UINT kStateFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE;

bool AtLeastWindows31(DWORD version) {
  // GetVersion puts the major number in the low byte and the minor in the next: 0x0A03 is 3.10.
  const DWORD major = version & 0xFF;
  const DWORD minor = (version >> 8) & 0xFF;
  return major > 3 || (major == 3 && minor >= 10);
}

bool TrueTypeReady(const StartupSystem& system) {
  RASTERIZER_STATUS status;
  system.rasterizerCaps(&status, sizeof status);
  const WORD both = TT_AVAILABLE | TT_ENABLED;
  return (static_cast<WORD>(status.wFlags) & both) == both;
}

int Fail(UINT text) {
  MessageBox(HWND{}, EditorString(text).c_str(), EditorString(res::kProductName).c_str(),
             MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
  return kExitStartFailed;
}

void QuitEngine(int16_t& engine) {
  if (engine) VX_QUIT(&engine);
}

// The record in a movable block, retried once after compacting the heap.
EditorState* AllocateState() {
  HGLOBAL block = GlobalAlloc(kStateFlags, sizeof(EditorState));
  if (!block && GlobalCompact(sizeof(EditorState)) >= sizeof(EditorState))
    block = GlobalAlloc(kStateFlags, sizeof(EditorState));
  if (!block) return nullptr;
  void* memory = GlobalLock(block);
  if (!memory) {
    GlobalFree(block);
    return nullptr;
  }
  // The record is constructed in the locked block, which stays locked until FreeState so that
  // pointers to it hold.
  auto* state = new (memory) EditorState();
  state->block = block;
  return state;
}

// False when the block could not be released.
bool FreeState(EditorState* state) {
  // The handle is copied out first, because the destructor ends the record that contains it.
  const HGLOBAL block = state->block;
  state->~EditorState();
  GlobalUnlock(block);
  // GlobalFree returns null on success.
  return !GlobalFree(block);
}

void KeepProgramDirectory(EditorState& s) {
  std::string path = ProgramFilePath();
  size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) {
    // Without a slash a drive may remain: "C:APP.EXE" becomes "C:\", and a bare name gives an
    // empty directory.
    cut = path.find_last_of(':');
    path = cut == std::string::npos ? std::string() : path.substr(0, cut + 1) + "\\";
  } else {
    path.resize(cut + 1);
  }
  std::snprintf(s.programDirectory, sizeof s.programDirectory, "%s", path.c_str());
}

// Set-up after the checks; a text id on failure, 0 on success.
UINT SetUp(EditorState& s) {
  RegisterWindowClasses(EditorModule());
  s.settings = ReadStartupSettings(EditorModule());
  if (!StartDocument(s.doc)) return res::kWorkFileError;
  StartNewDocument(s);
  KeepProgramDirectory(s);
  VX_CURRENTFONT(s.engine, s.currentFont, static_cast<int16_t>(sizeof s.currentFont));
  // The view's hooks, tool bar and paint guard must be ready before the main window exists and
  // messages start to arrive.
  StartView(s);
  InstallApplyHooks();
  if (!CreateMainWindow(s)) return res::kWindowError;
  ShowWindow(s.windows.main, SW_SHOWMAXIMIZED);
  UpdateWindow(s.windows.main);
  s.accelerators = LoadAccelerators(EditorModule(), res::kAcceleratorsName);
  return 0;
}

bool& ShutDownDone() {
  // True at first, since there is nothing to release until StartEditor has published a state.
  static bool done = true;
  return done;
}

}  // namespace

StartupSystem RealSystem() { return StartupSystem{GetVersion, GetRasterizerCaps, GetSystemMetrics, VX_START}; }

int StartEditor(const StartupSystem& system) {
  EditorModule();
  const bool windows31 = AtLeastWindows31(system.version());
  if (!TrueTypeReady(system)) return Fail(res::kTrueTypeError);
  int16_t engine = 0;
  // Either an error code or a zero handle means failure; QuitEngine skips a zero handle.
  if (system.startEngine(&engine) != 0 || engine == 0) {
    QuitEngine(engine);
    return Fail(res::kEngineError);
  }
  UINT failure = 0;
  // The missing mouse is reported ahead of the version, though the version was read first.
  if (system.systemMetrics(SM_MOUSEPRESENT) <= 0) failure = res::kNoMouseError;
  else if (!windows31) failure = res::kVersionError;
  EditorState* state = failure ? nullptr : AllocateState();
  if (!failure && !state) failure = res::kMemoryError;
  if (failure) {
    QuitEngine(engine);
    return Fail(failure);
  }
  state->engine = engine;
  SetCustomColorHook(PickListColor, engine);
  SetEditorPointer(state);
  ShutDownDone() = false;
  if (const UINT setUpFailure = SetUp(*state)) {
    ShutDownEditor();
    return Fail(setUpFailure);
  }
  return kExitNormal;
}

void RunMessageLoop(bool closeWhenIdle) {
  MSG m;
  for (;;) {
    if (closeWhenIdle && EditorPointer() && !PeekMessage(&m, HWND{}, 0, 0, PM_NOREMOVE)) {
      // Cleared so that WM_CLOSE is posted once.
      closeWhenIdle = false;
      std::printf("idle\n");
      std::fflush(stdout);
      PostMessage(Editor().windows.main, WM_CLOSE, 0, 0);
    }
    if (!GetMessage(&m, HWND{}, 0, 0)) return;
    // Fetched anew for each message, because the one dispatched before may have shut the editor
    // down and freed the state.
    const EditorState* state = EditorPointer();
    if (state && TranslateAccelerator(state->windows.main, state->accelerators, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void ShutDownEditor() {
  if (ShutDownDone()) return;
  // Set before anything is released, since destroying the window sends messages that could lead
  // back here.
  ShutDownDone() = true;
  EditorState* state = EditorPointer();
  if (!state) return;
  // The window goes while the state is still published, because its window procedures read the
  // state.
  if (IsWindow(state->windows.main)) DestroyWindow(state->windows.main);
  EndView(*state);
  EndDocument(state->doc);
  QuitEngine(state->engine);
  SetEditorPointer(nullptr);
  if (!FreeState(state)) Fail(res::kMemoryError);
}

int RunEditor(const StartupSystem& system, const char* document, bool closeWhenIdle) {
  if (const int failed = StartEditor(system)) return failed;
  if (document) OpenDocumentAtStart(Editor(), document);
  RunMessageLoop(closeWhenIdle);
  // Does nothing if a message handler has already shut the editor down.
  ShutDownEditor();
  return kExitNormal;
}

}  // namespace editor
