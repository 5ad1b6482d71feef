/*
 * Shows short texts in modal dialogs and reduces the button pressed to the answers each caller
 * expects. A text is packed into a counted record, whose address goes through RunMessage to
 * MessageProc; there it is unpacked into the dialog's text control. The pressed button's id comes
 * back the same way, as the result of EndDialog.
 */
#include "framework/message_dialogs.h"

#include <algorithm>
#include <cstring>

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "resources/editor/dialogs.h"

namespace editor {

namespace {

using namespace plat;

BOOL MessageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      char text[kMessageTextBytes];
      MessageTextCString(*reinterpret_cast<const MessageText*>(lParam), text, sizeof text);
      SetDlgItemText(dialog, resources::kMessageText, text);
      return TRUE;
    }
    // A button's id is also the dialog's result. IDCANCEL arrives here as well when the box is
    // closed or Esc is pressed, even if the template has no Cancel button.
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDYES || id == IDNO || id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

int RunMessage(const char* templateName, HWND owner, const MessageText& message) {
  DialogGuard guard;
  // The record is passed by address, which is sound because the dialog is modal: the call returns
  // after EndDialog, while message still exists.
  return DialogBoxParam(EditorModule(), templateName, owner, MessageProc, reinterpret_cast<LPARAM>(&message));
}

}  // namespace

void SetMessageText(MessageText& message, const char* text) {
  // A text of 40 characters is stored as the length byte 31 and its first 31 characters; no
  // terminator is stored.
  const size_t length = std::min<size_t>(text ? std::strlen(text) : 0, kMessageTextBytes - 1);
  message.bytes[0] = static_cast<uint8_t>(length);
  std::memcpy(message.bytes + 1, text, length);
}

void MessageTextCString(const MessageText& message, char* out, int size) {
  if (size <= 0) return;
  // The stored length is limited to the record as well as to out, so a length byte above 31 cannot
  // read past the end. With size 10, at most 9 characters and the terminator are written.
  const size_t length = std::min<size_t>({message.bytes[0], kMessageTextBytes - 1, static_cast<size_t>(size - 1)});
  std::memcpy(out, message.bytes + 1, length);
  out[length] = '\0';
}

int Confirm(HWND owner, const MessageText& message) {
  // Closing the box counts as No.
  const int answer = RunMessage("CONFIRM", owner, message);
  return answer == IDYES ? IDYES : IDNO;
}

int AskYesNoCancel(HWND owner, const MessageText& message) {
  const int answer = RunMessage("YNC", owner, message);
  // Anything but Yes or No, a dialog that could not be created included, counts as Cancel.
  return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
}

int Announce(HWND owner, const MessageText& message) {
  RunMessage("ANNOUNCE", owner, message);
  return IDOK;
}

int AnnounceString(HWND owner, UINT id) {
  MessageText message;
  SetMessageText(message, EditorString(id).c_str());
  return Announce(owner, message);
}

}  // namespace editor
