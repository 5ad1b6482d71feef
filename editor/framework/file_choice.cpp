/*
 * Runs the common open and save dialogs from a FileChoice record. PrepareFileChoice fills the
 * record; ChooseOpenFile and ChooseSaveFile then differ only in the flags and the dialog function
 * they pass to Choose. Choose works on local buffers and writes the path back only on OK.
 */
#include "framework/file_choice.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "plat/commdlg.h"

namespace editor {

namespace {

using namespace plat;

constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;

// Either separator ends a folder.
size_t AfterLastSeparator(const std::string& name) {
  const size_t at = name.find_last_of("/\\");
  // A name without a separator gives 0, so its folder is empty. For "art/logo" the result is 4,
  // which splits it into "art/" and "logo".
  return at == std::string::npos ? 0 : at + 1;
}

bool Choose(FileChoice& choice, HWND owner, UINT title, DWORD flags, BOOL (*dialog)(OPENFILENAME*)) {
  const std::string current = choice.fileName;
  const size_t split = AfterLastSeparator(current);
  // The request holds bare pointers to folder, caption and the two buffers, so they must stay
  // alive until the dialog returns.
  const std::string folder = current.substr(0, split);
  const std::string caption = EditorString(title);
  char file[kFileNameChars + 1];
  char fileTitle[kFileNameChars + 1];
  std::snprintf(file, sizeof file, "%s", current.c_str());
  std::snprintf(fileTitle, sizeof fileTitle, "%s", current.c_str() + split);

  OPENFILENAME request;
  request.hwndOwner = owner;
  request.hInstance = EditorModule();
  request.lpstrFilter = choice.filter;
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrFileTitle = fileTitle;
  request.nMaxFileTitle = sizeof fileTitle;
  request.lpstrInitialDir = folder.c_str();
  request.lpstrTitle = caption.c_str();
  request.Flags = flags;
  request.lpstrDefExt = choice.defaultExtension;
  // Lives until the function returns, so an owed repaint runs after the chosen path has been
  // stored.
  DialogGuard guard;
  if (!dialog(&request)) return false;
  std::snprintf(choice.fileName, sizeof choice.fileName, "%s", file);
  return true;
}

}  // namespace

void PrepareFileChoice(FileChoice& choice, const char* fileName, const char* filter, const char* extension) {
  std::snprintf(choice.fileName, sizeof choice.fileName, "%s", fileName ? fileName : "");
  // Only the pointer is kept, since a string copy would stop at the first NUL inside the list; the
  // caller's text must outlive the dialog.
  choice.filter = filter;
  std::snprintf(choice.defaultExtension, sizeof choice.defaultExtension, "%s", extension ? extension : "");
}

bool ChooseOpenFile(FileChoice& choice, HWND owner, UINT title) {
  return Choose(choice, owner, title, kOpenFlags, GetOpenFileName);
}

bool ChooseSaveFile(FileChoice& choice, HWND owner, UINT title) {
  return Choose(choice, owner, title, kSaveFlags, GetSaveFileName);
}

}  // namespace editor
