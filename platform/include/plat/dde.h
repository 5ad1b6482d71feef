// Atoms and the DDE messages. A conversation is plain messages over the queue:
// wParam carries the sender's window; lParam packs atoms and handles as in 16-bit
// Windows (INITIATE: application and topic atoms; EXECUTE: 0 and the command block
// in the high word; ACK of an EXECUTE: the status word and the same block).
#pragma once

#include "plat/user.h"

namespace plat {

// Case-insensitive names with a use count; "#123" names the integer atom 123.
// String atoms are 0xC000 and above; 0 means failure.
ATOM GlobalAddAtom(const char* name);
ATOM GlobalFindAtom(const char* name);
// 0 once the last use is gone (and for integer atoms), the atom itself otherwise.
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, char* out, int size);

constexpr UINT WM_DDE_FIRST = 0x03E0;
constexpr UINT WM_DDE_INITIATE = WM_DDE_FIRST;
constexpr UINT WM_DDE_TERMINATE = WM_DDE_FIRST + 1;
constexpr UINT WM_DDE_ADVISE = WM_DDE_FIRST + 2;
constexpr UINT WM_DDE_UNADVISE = WM_DDE_FIRST + 3;
constexpr UINT WM_DDE_ACK = WM_DDE_FIRST + 4;
constexpr UINT WM_DDE_DATA = WM_DDE_FIRST + 5;
constexpr UINT WM_DDE_REQUEST = WM_DDE_FIRST + 6;
constexpr UINT WM_DDE_POKE = WM_DDE_FIRST + 7;
constexpr UINT WM_DDE_EXECUTE = WM_DDE_FIRST + 8;
constexpr UINT WM_DDE_LAST = WM_DDE_EXECUTE;

// Bits of an ACK's status word.
constexpr WORD DDE_FACK = 0x8000;
constexpr WORD DDE_FBUSY = 0x4000;

}  // namespace plat
