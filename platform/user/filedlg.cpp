// The file open and save dialogs: the backend asks the user; the layer applies the
// request's rules (default extension, must exist, overwrite prompt) and fills in
// the answer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "base/copy_text.h"
#include "plat/codepage.h"
#include "plat/commdlg.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::user {

namespace {

// The error code that CommDlgExtendedError hands out. One value serves both dialogs: Choose clears
// it on entry, and Choose or Fill sets it on failure.
DWORD& LastError() {
  static DWORD error = 0;
  return error;
}

// Offset of the file name after the last slash of either kind, or 0 when there is none:
// "docs/a.txt" gives 5.
size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

// Offset just past the last dot, or 0 for no extension. A dot before the name belongs to a folder,
// so "my.dir/file" gives 0 (dot at 2, name at 7), while "docs/a.txt" gives 7.
size_t ExtensionStart(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  return dot == std::string::npos || dot < NameStart(path) ? 0 : dot + 1;
}

std::vector<std::string> SplitPatterns(const std::string& list) {
  std::vector<std::string> patterns;
  size_t start = 0;
  while (start <= list.size()) {
    // The min turns npos into the list's size. Without it, end + 1 would wrap to 0 and the scan
    // would start over without end.
    const size_t end = std::min(list.find(';', start), list.size());
    // Empty pieces are dropped, so a doubled or trailing semicolon adds no pattern.
    if (end > start) patterns.push_back(Cp1252ToUtf8(list.substr(start, end - start)));
    start = end + 1;
  }
  return patterns;
}

// Pairs of "label\0patterns\0", ended by an empty label.
std::vector<view::FileFilter> ParseFilters(const char* filter) {
  std::vector<view::FileFilter> filters;
  while (filter && *filter) {
    const std::string label = filter;
    filter += label.size() + 1;
    // Each label must be followed by a patterns string, even an empty one, because this reads it
    // without checking for the end of the list.
    const std::string patterns = filter;
    filter += patterns.size() + 1;
    filters.push_back(view::FileFilter{Cp1252ToUtf8(label), SplitPatterns(patterns)});
  }
  return filters;
}

view::FileRequest RequestOf(const OPENFILENAME& ofn, bool save) {
  view::FileRequest request;
  request.save = save;
  request.owner = ofn.hwndOwner;
  request.title = Cp1252ToUtf8(ofn.lpstrTitle ? ofn.lpstrTitle : (save ? "Save As" : "Open"));
  // The initial name is read no further than the buffer's size.
  const std::string current = ofn.lpstrFile ? std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile)) : "";
  const size_t nameStart = NameStart(current);
  request.name = Cp1252ToUtf8(current.substr(nameStart));
  // An explicit initial folder wins over the folder part of the name already in the buffer.
  request.folder = Cp1252ToUtf8(ofn.lpstrInitialDir ? std::string(ofn.lpstrInitialDir) : current.substr(0, nameStart));
  request.filters = ParseFilters(ofn.lpstrFilter);
  // The caller counts filters from 1 and the backend from 0; 0 and 1 both select the first.
  request.filterIndex = ofn.nFilterIndex > 0 ? ofn.nFilterIndex - 1 : 0;
  request.flags = ofn.Flags;
  return request;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// Checks only the folder part. A bare file name has none and passes.
bool FolderExists(const std::string& path) {
  const std::string folder = path.substr(0, NameStart(path));
  struct stat info;
  return folder.empty() || (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
}

// Nothing when the choice stands; otherwise the reason to ask again (empty when the
// user has already answered a question about it).
std::optional<std::string> Refusal(const OPENFILENAME& ofn, const std::string& path, bool save, HWND owner) {
  // OFN_FILEMUSTEXIST also brings in the folder check, which runs first so that a wrong folder
  // gets the more precise message.
  if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderExists(path))
    return path + "\nPath does not exist.\nPlease verify the correct path was given.";
  if (!save && (ofn.Flags & OFN_FILEMUSTEXIST) && !Exists(path))
    return path + "\nFile not found.\nPlease verify the correct file name was given.";
  // Tested before the overwrite question, so the user isn't asked to replace a file that would
  // then be refused.
  if (save && (ofn.Flags & OFN_NOREADONLYRETURN) && Exists(path) && ::access(path.c_str(), W_OK) != 0)
    return path + "\nThis file is read-only.\nUse a different file name.";
  if (save && (ofn.Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
    const std::string question = path + " already exists.\nDo you want to replace it?";
    if (MessageBox(owner, question.c_str(), ofn.lpstrTitle ? ofn.lpstrTitle : "Save As",
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return std::string();
  }
  return std::nullopt;
}

// Adds the default extension only to names without one. With "txt", saving "notes" gives
// "notes.txt"; opening "notes" keeps it if that file exists and tries "notes.txt" otherwise.
std::string WithDefaultExtension(const OPENFILENAME& ofn, std::string path, bool save) {
  if (!ofn.lpstrDefExt || !*ofn.lpstrDefExt || ExtensionStart(path) != 0) return path;
  const std::string extended = path + "." + ofn.lpstrDefExt;
  return (save || !Exists(path)) ? extended : path;
}

BOOL Fill(OPENFILENAME& ofn, const std::string& path) {
  // The extra 1 is for the terminator: a path of 9 bytes needs a buffer of 10. On failure the
  // caller's buffers and offsets stay untouched.
  if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
    LastError() = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  CopyCut(path, ofn.lpstrFile, static_cast<int>(ofn.nMaxFile));
  // Both offsets are counted in the code page 1252 bytes of path, the same text the buffer
  // receives, so they must not be taken from the UTF-8 form.
  ofn.nFileOffset = static_cast<WORD>(NameStart(path));
  ofn.nFileExtension = static_cast<WORD>(ExtensionStart(path));
  if (ofn.lpstrFileTitle) CopyCut(path.substr(ofn.nFileOffset), ofn.lpstrFileTitle, static_cast<int>(ofn.nMaxFileTitle));
  return TRUE;
}

BOOL Choose(OPENFILENAME* ofn, bool save) {
  // Cleared before anything else, so when the backend returns no choice the caller sees FALSE with
  // error 0 and can tell that from a failure.
  LastError() = 0;
  if (!ofn) return FALSE;
  if (ofn->lStructSize != sizeof(OPENFILENAME)) {
    LastError() = CDERR_STRUCTSIZE;
    return FALSE;
  }
  view::FileRequest request = RequestOf(*ofn, save);
  // Asks until a choice passes Refusal or the backend gives none. The caller's structure is
  // written only by Fill, after acceptance.
  for (;;) {
    std::string chosen;
    if (!view::Current().chooseFile(request, &chosen)) return FALSE;
    const std::string path = WithDefaultExtension(*ofn, Utf8ToCp1252(chosen), save);
    if (path.empty()) {
      LastError() = FNERR_INVALIDFILENAME;
      return FALSE;
    }
    const std::optional<std::string> refusal = Refusal(*ofn, path, save, ofn->hwndOwner);
    if (!refusal) return Fill(*ofn, path);
    if (!refusal->empty()) MessageBox(ofn->hwndOwner, refusal->c_str(), ofn->lpstrTitle, MB_OK | MB_ICONEXCLAMATION);
    // The next round starts from the refused path, default extension included; title, filters and
    // flags carry over from the first request.
    request.name = Cp1252ToUtf8(path.substr(NameStart(path)));
    request.folder = Cp1252ToUtf8(path.substr(0, NameStart(path)));
  }
}

}  // namespace

}  // namespace plat::user

namespace plat {

BOOL GetOpenFileName(OPENFILENAME* request) { return user::Choose(request, false); }
BOOL GetSaveFileName(OPENFILENAME* request) { return user::Choose(request, true); }
DWORD CommDlgExtendedError() { return user::LastError(); }

}  // namespace plat
