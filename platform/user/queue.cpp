// The message queue: posted messages in order, sent messages as direct calls,
// WM_QUIT, and WM_PAINT made up for invalid windows once nothing else is waiting.
#include <algorithm>

#include "base/copy_text.h"
#include "plat/kernel.h"
#include "user/pixels.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::user {

namespace {

// Messages reach a window procedure by two routes around one shared Queue record. Posted ones are
// appended by Enqueue, picked out by Take for GetMessage or PeekMessage, and handed on by
// DispatchMessage; sent ones go straight to Call and bring the procedure's result back. Take ranks
// its sources: posted messages, then the quit flag, then paints, which are derived from the
// windows' invalid state and not stored. Both routes keep an entry on inSend while the procedure
// runs, which is how InSendMessage tells them apart.
struct Queue {
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  // Tells the WM_QUIT that GetMessage makes up when it gives up from one asked for by
  // PostQuitMessage.
  bool stalled = false;
  int sendDepth = 0;
  std::vector<bool> inSend;  // one entry per procedure call under way
  IdleHandler idle = nullptr;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Two zero bounds mean no filter; otherwise both ends are included, so first == last picks a
// single message.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A filter window also admits its descendants at all depths, since IsChild climbs the whole parent
// chain.
bool ForWindow(HWND target, HWND filter) { return !filter || target == filter || IsChild(filter, target); }

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP; }

// Time and pointer position are stamped here: at posting for queued messages, at retrieval for
// WM_QUIT and WM_PAINT.
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  GetCursorPos(&m.pt);
  return m;
}

void Enqueue(const MSG& m) {
  TheQueue().posted.push_back(m);
  view::Current().wake();
}

// Mouse input before its message is handed out: the cursor shape first, as the
// window under the pointer decides it.
void BeforeDelivery(const MSG& m) {
  // Called for each posted message as it is removed, not just for keys.
  NoteKeyMessage(m);
  // The cursor request is sent, so window procedures run before GetMessage returns. A window that
  // holds the capture gets no request for its own mouse messages.
  if (IsMouseMessage(m.message) && IsWindow(m.hwnd) && GetCapture() != m.hwnd)
    SendMessage(m.hwnd, WM_SETCURSOR, m.hwnd.id, MAKELPARAM(HTCLIENT, static_cast<WORD>(m.message)));
}

bool TakePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  auto& posted = TheQueue().posted;
  // Takes the oldest match; messages that fail the filter keep their place for a later call.
  const auto it = std::find_if(posted.begin(), posted.end(), [&](const MSG& m) {
    return InRange(m.message, first, last) && (!filter || ForWindow(m.hwnd, filter));
  });
  if (it == posted.end()) return false;
  *out = *it;
  if (remove) {
    // Erased before BeforeDelivery, because the procedures it runs may post messages and so
    // invalidate the iterator. The caller's copy is already made.
    posted.erase(it);
    BeforeDelivery(*out);
  }
  return true;
}

// Nothing is removed here: the window stays invalid until it is painted or validated, so the same
// WM_PAINT comes back until then.
bool TakePaint(MSG* out, HWND filter, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last)) return false;
  for (HWND window : AllWindows()) {
    const Window* w = Find(window);
    if (!w->invalid || !IsShown(window) || !ForWindow(window, filter)) continue;
    *out = MakeMessage(window, WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

bool Take(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  Queue& q = TheQueue();
  if (TakePosted(out, filter, first, last, remove)) return true;
  // Quit ignores both the window filter and the message range, but waits behind posted messages
  // that match them.
  if (q.quit) {
    *out = MakeMessage(HWND{}, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    // Peeking without removal leaves the flag up, so the quit can still be fetched later.
    if (remove) q.quit = false;
    return true;
  }
  return TakePaint(out, filter, first, last);
}

// Keeps inSend in step with nested procedure calls, popping even if one leaves by an exception. A
// copy would pop twice, hence the deleted copy operations.
struct CallScope {
  explicit CallScope(bool sent) { TheQueue().inSend.push_back(sent); }
  ~CallScope() { TheQueue().inSend.pop_back(); }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

LRESULT Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool sent) {
  const Window* w = Find(window);
  // A vanished window or one without a procedure answers 0. The record is not read after the call,
  // as the procedure may destroy its window.
  if (!w || !w->proc) return 0;
  CallScope scope(sent);
  return w->proc(window, message, wParam, lParam);
}

}  // namespace

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& posted = TheQueue().posted;
  // Merges a move into the last entry if window and key state agree: three moves in a row leave
  // one entry with the newest position, while a click between two moves keeps both.
  if (message == WM_MOUSEMOVE && !posted.empty()) {
    MSG& last = posted.back();
    if (last.message == WM_MOUSEMOVE && last.hwnd == window && last.wParam == wParam) {
      // No wake here: the entry being replaced already caused one when it was enqueued.
      last = MakeMessage(window, message, wParam, lParam);
      return;
    }
  }
  Enqueue(MakeMessage(window, message, wParam, lParam));
}

// Matches this window alone; ReleaseWindow calls it for each window of a tree.
void PurgeMessages(HWND window) {
  auto& posted = TheQueue().posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window; }),
               posted.end());
}

// inSend stays untouched, since it mirrors calls still under way and each CallScope will pop its
// own entry.
void ResetQueue() {
  Queue& q = TheQueue();
  q.posted.clear();
  q.quit = false;
  q.quitCode = 0;
  q.stalled = false;
}

bool HasPendingWork() {
  MSG m;
  // A look without removal, so no cursor request goes out and the quit flag survives. Waiting
  // paints count as work too.
  return Take(&m, HWND{}, 0, 0, false);
}

bool LastGetStalled() { return TheQueue().stalled; }

void SetIdleHandler(IdleHandler handler) { TheQueue().idle = handler; }

}  // namespace plat::user

namespace plat {

using namespace user;

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  CallScope scope(true);
  return proc(window, message, wParam, lParam);
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    // TopLevelWindows returns a copy, so procedures may create or destroy windows during the
    // broadcast.
    for (HWND top : TopLevelWindows()) Call(top, message, wParam, lParam, true);
    return 0;
  }
  return Call(window, message, wParam, lParam, true);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) Enqueue(MakeMessage(top, message, wParam, lParam));
    return TRUE;
  }
  // A null window is accepted and queued without a target; only a non-null handle that names no
  // window fails.
  if (window && !IsWindow(window)) return FALSE;
  Enqueue(MakeMessage(window, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue& q = TheQueue();
  // Only a flag, not a queue entry: a second call before retrieval just replaces the exit code.
  q.quit = true;
  q.quitCode = exitCode;
  view::Current().wake();
}

BOOL GetMessage(MSG* out, HWND window, UINT first, UINT last) {
  if (!out) return FALSE;
  Queue& q = TheQueue();
  q.stalled = false;
  for (;;) {
    // What already waits goes first; the backend is asked for input only when there is nothing to
    // hand out.
    if (Take(out, window, first, last, true)) return out->message != WM_QUIT;
    view::Current().processInput();
    if (Take(out, window, first, last, true)) return out->message != WM_QUIT;
    if (view::Current().waitForInput()) continue;
    // The idle handler gets one chance to post something before the loop gives up.
    if (q.idle) q.idle();
    if (Take(out, window, first, last, true)) return out->message != WM_QUIT;
    // Nothing is queued and no input can come: give up rather than hang.
    q.stalled = true;
    *out = MakeMessage(HWND{}, WM_QUIT, 0, 0);
    return FALSE;
  }
}

BOOL PeekMessage(MSG* out, HWND window, UINT first, UINT last, UINT flags) {
  if (!out) return FALSE;
  view::Current().processInput();
  return Take(out, window, first, last, (flags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* message) {
  return message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message || !IsWindow(message->hwnd)) return 0;
  // Paints take the longer path below, which compares the window's paint state before and after
  // the call.
  if (message->message != WM_PAINT) {
    const LRESULT result = Call(message->hwnd, message->message, message->wParam, message->lParam, false);
    pixels::Flush();
    return result;
  }
  const Window* w = Find(message->hwnd);
  const unsigned begun = w->paintsBegun;
  const RECT update = w->update;
  const LRESULT result = Call(message->hwnd, WM_PAINT, 0, 0, false);
  // A procedure that ignored its paint would get it again forever.
  w = Find(message->hwnd);
  // Validates only if no paint was begun and the update rectangle is unchanged. With {0,0,50,20}
  // before and {0,0,80,20} after, the new damage stays pending.
  if (w && w->invalid && w->paintsBegun == begun && w->update == update) ValidateRect(message->hwnd, nullptr);
  pixels::Flush();
  return result;
}

BOOL InSendMessage() {
  const auto& calls = TheQueue().inSend;
  // Only the innermost call counts: a message dispatched from a loop inside a sent one answers
  // FALSE.
  return !calls.empty() && calls.back() ? TRUE : FALSE;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(window);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      NotifyChanged(window, view::kText);
      return TRUE;
    case WM_GETTEXT:
      return CopyCut(w->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      const HBRUSH brush = w->windowClass ? w->windowClass->wc.hbrBackground : HBRUSH{};
      if (!brush) return 0;
      pixels::Fill(window, ClientRect(*w), brush);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are ignored, so 0xF062 compares as 0xF060.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETCURSOR:
      // The parent is asked first and can settle the cursor with a nonzero answer. wParam still
      // names the original window, so ancestors do not apply their own class cursor.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // Only the window under the pointer shows its class cursor; without one the
      // cursor stays as the application set it.
      if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT && HwndFromParam(wParam) == window &&
          w->windowClass && w->windowClass->wc.hCursor) {
        SetCursor(w->windowClass->wc.hCursor);
        return TRUE;
      }
      return FALSE;
    case WM_QUERYENDSESSION:
      return TRUE;
    default:
      return 0;
  }
}

}  // namespace plat
