// The editor's message dialogs: CONFIRM (Yes, No), YNC (Yes, No, Cancel) and ANNOUNCE
// (OK). The text travels as a counted string of 32 bytes, so longer texts are cut at
// 31 characters.
#pragma once

#include <cstdint>

#include "plat/user.h"

namespace editor {

constexpr int kMessageTextBytes = 32;

// A counted string: a length byte, then the characters.
struct MessageText {
  uint8_t bytes[kMessageTextBytes] = {};
};

// Copies text, cut to the 31 characters the record holds.
void SetMessageText(MessageText& message, const char* text);
// The text as a C string.
void MessageTextCString(const MessageText& message, char* out, int size);

// IDYES or IDNO.
int Confirm(plat::HWND owner, const MessageText& message);
// IDYES, IDNO or IDCANCEL.
int AskYesNoCancel(plat::HWND owner, const MessageText& message);
// IDOK.
int Announce(plat::HWND owner, const MessageText& message);
// Announces string id of the editor's table.
int AnnounceString(plat::HWND owner, plat::UINT id);

}  // namespace editor
