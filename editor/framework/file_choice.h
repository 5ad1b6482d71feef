// The file choice shared by every command that asks for a file name: the caller fills
// the record, the dialog starts from its name and, on OK, leaves the chosen path in it.
#pragma once

#include <cstddef>

#include "plat/user.h"

namespace editor {

constexpr size_t kFileNameChars = 255;
constexpr size_t kDefaultExtensionChars = 15;

struct FileChoice {
  char fileName[kFileNameChars + 1] = {};  // the current name; the chosen path on OK
  const char* filter = nullptr;  // pairs of description and pattern, each NUL-ended
  char defaultExtension[kDefaultExtensionChars + 1] = {};
};

// Fills the record: the name cut to 255 characters, the extension to 15.
void PrepareFileChoice(FileChoice& choice, const char* fileName, const char* filter, const char* extension);

// True when the user chose a file. On Cancel the name stays what it was.
bool ChooseOpenFile(FileChoice& choice, plat::HWND owner, plat::UINT title);
bool ChooseSaveFile(FileChoice& choice, plat::HWND owner, plat::UINT title);

}  // namespace editor
