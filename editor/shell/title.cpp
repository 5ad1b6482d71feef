#include "editor/shell/title.h"

#include <cctype>

namespace editor {

namespace {

// Folders count from the fourth character of the path (after a drive's "C:\").
constexpr size_t kFirstShortened = 3;
// A replaced folder's separator is marked until step 2, keeping which one it was.
constexpr char kSlashMark = '\x01';
constexpr char kBackslashMark = '\x02';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsMark(char c) { return c == kSlashMark || c == kBackslashMark; }
char MarkOf(char separator) { return separator == '/' ? kSlashMark : kBackslashMark; }
char SeparatorOf(char mark) { return mark == kSlashMark ? '/' : '\\'; }

// Step 1: the innermost folder name not yet replaced becomes dots, its separator marked;
// false when no folder is left to replace.
bool DotInnermostFolder(std::string& path) {
  size_t at = path.size();
  while (at > kFirstShortened && !IsSeparator(path[at - 1])) --at;
  if (at <= kFirstShortened) return false;
  const size_t separator = at - 1;
  size_t start = separator;
  while (start > kFirstShortened && !IsSeparator(path[start - 1])) --start;
  for (size_t i = start; i < separator; ++i) path[i] = '.';
  path[separator] = MarkOf(path[separator]);
  return true;
}

// The position of the extension's dot, or the end when the name has none.
size_t ExtensionDot(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1]) || IsMark(path[i - 1])) break;
    if (path[i - 1] == '.') return i - 1;
  }
  return path.size();
}

// Step 3: the first dot goes when it lies beyond the third character and before the
// extension's dot; false when there is none such.
bool DeleteFirstDot(std::string& path) {
  const size_t dot = path.find('.');
  if (dot == std::string::npos || dot < kFirstShortened || dot >= ExtensionDot(path)) return false;
  path.erase(dot, 1);
  return true;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string ComposeTitle(const std::string& product, const std::string& fileName, const std::string& noName,
                         const TitleFits& fits) {
  if (fileName.empty()) return product + " " + Lowered(noName);
  const std::string lead = product + " - ";
  std::string path = fileName;
  const auto tooWide = [&] { return !fits(lead + path); };
  while (tooWide() && path.size() > kFirstShortened && path[kFirstShortened] != '.' && DotInnermostFolder(path)) {
  }
  for (char& c : path)
    if (IsMark(c)) c = SeparatorOf(c);
  while (tooWide() && DeleteFirstDot(path)) {
  }
  return lead + Lowered(path);
}

}  // namespace editor
