// The editor's life: the start-up checks and set-up, the message loop, and the clean-up
// that runs once whether the loop ended or the session did.
#pragma once

#include <cstdint>

#include "plat/fonts.h"
#include "plat/user.h"

namespace editor {

// Where the start-up reads the system; tests replace entries to make a check fail.
struct StartupSystem {
  plat::DWORD (*version)();
  plat::BOOL (*rasterizerCaps)(plat::RASTERIZER_STATUS* status, plat::UINT size);
  int (*systemMetrics)(int index);
  int16_t (*startEngine)(int16_t* handle);
};

// The system's own functions.
StartupSystem RealSystem();

constexpr int kExitNormal = 0;
constexpr int kExitStartFailed = 1;

// The start-up up to the shown main window: kExitNormal when the editor runs; otherwise
// the failure was shown in a system-modal box, everything made was released, and the
// answer is kExitStartFailed.
int StartEditor(const StartupSystem& system);
// Translates accelerators and dispatches until WM_QUIT; with closeWhenIdle it prints
// "idle" and closes the main window the first time nothing is waiting.
void RunMessageLoop(bool closeWhenIdle);
// Files, engine context and state released; safe to call again.
void ShutDownEditor();

// Start-up, the document to open (none when null), the loop and shut-down: the
// program's exit code.
int RunEditor(const StartupSystem& system, const char* document, bool closeWhenIdle);

}  // namespace editor
