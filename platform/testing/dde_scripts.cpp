/*
 * Plays the server side of a DDE conversation inside the test process, with one window per
 * scripted server. Messages arrive at ServerProc, which looks up the window's log through the
 * file-wide current pointer, records what came and replies as the log's answer says. Since current
 * holds a single object, a DdeScripts must be alive, and be the latest one made, for its servers
 * to respond.
 */
#include "testing/dde_scripts.h"

#include <cstring>

#include "plat/dde.h"
#include "plat/kernel.h"

namespace plat::testing {

namespace {

constexpr const char* kClassName = "GyScriptedDdeServer";
constexpr const char* kService = "PROGMAN";

DdeScripts* current = nullptr;

}  // namespace

DdeScripts::DdeScripts() {
  current = this;
  WNDCLASS known;
  // The class stays registered after the object is gone, so a later DdeScripts finds it here and
  // must not register it twice.
  if (GetClassInfo(HINSTANCE{}, kClassName, &known)) return;
  WNDCLASS wc;
  wc.lpfnWndProc = ServerProc;
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);
}

DdeScripts::~DdeScripts() {
  for (const DdeServerLog& server : servers_)
    if (IsWindow(server.window)) DestroyWindow(server.window);
  current = nullptr;
}

const DdeServerLog& DdeScripts::add(DdeAnswer answer) {
  // A deque keeps references to its elements valid when it grows at the end, so logs returned
  // earlier stay usable.
  DdeServerLog& server = servers_.emplace_back();
  server.answer = answer;
  server.window = CreateWindow(kClassName, "", WS_OVERLAPPED, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  return server;
}

LRESULT DdeScripts::ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DdeServerLog* server = nullptr;
  if (current)
    for (DdeServerLog& s : current->servers_)
      if (s.window == window) server = &s;
  // Messages sent while CreateWindow is still running land here, because add stores the handle
  // only after it returns.
  if (!server) return DefWindowProc(window, message, wParam, lParam);
  const HWND client = HwndFromParam(wParam);
  const auto packed = static_cast<uintptr_t>(lParam);
  switch (message) {
    case WM_DDE_INITIATE:
      ++server->initiates;
      // The acknowledgement is sent, not posted: a DDE client expects it before its own INITIATE
      // send returns.
      if (server->answer != DdeAnswer::Silent)
        SendMessage(client, WM_DDE_ACK, HandleParam(window), MAKELPARAM(GlobalAddAtom(kService), GlobalAddAtom(kService)));
      return 0;
    case WM_DDE_EXECUTE: {
      const HGLOBAL block{HIWORD(packed)};
      const auto* text = static_cast<const char*>(GlobalLock(block));
      // The block size bounds the scan, so a command without a closing NUL is not read past its
      // end.
      server->commands.push_back(text ? std::string(text, ::strnlen(text, GlobalSize(block))) : "<no block>");
      server->blockSizes.push_back(GlobalSize(block));
      GlobalUnlock(block);
      // Commands that arrive after termination are logged but get no reply.
      if (server->terminated) return 0;
      if (server->answer == DdeAnswer::EarlyTerminate) {
        server->terminated = true;
        PostMessage(client, WM_DDE_TERMINATE, HandleParam(window), 0);
        return 0;
      }
      const WORD status = server->answer == DdeAnswer::Positive ? DDE_FACK : 0;
      PostMessage(client, WM_DDE_ACK, HandleParam(window), MAKELPARAM(status, block.id));
      return 0;
    }
    case WM_DDE_TERMINATE:
      ++server->terminates;
      // After an early terminate the client's TERMINATE is itself the reply, so it is counted but
      // not answered again.
      if (!server->terminated) PostMessage(client, WM_DDE_TERMINATE, HandleParam(window), 0);
      server->terminated = true;
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::testing
