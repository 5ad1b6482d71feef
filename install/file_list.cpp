// The distribution's file list and where its names may lead.
#include <cctype>
#include <filesystem>
#include <utility>

#include "install/installer.h"
#include "plat/directories.h"
#include "plat/kernel.h"

namespace install {

namespace {

constexpr char kDosEndOfFile = 0x1A;
// Longest list accepted, 1048576 bytes; ReadWhole asks for one byte more to notice a longer one.
constexpr uint32_t kLongestList = 1 << 20;

std::string_view TrimmedBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text up to the first blank, and what follows it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, {}};
  // The rest may begin with further blanks, so SplitFileListLine trims it before taking the next
  // word.
  return {text.substr(0, blank), text.substr(blank + 1)};
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::optional<std::string> ReadWhole(const std::string& path) {
  const plat::HFILE file = plat::_lopen(path.c_str(), plat::OF_READ);
  if (file == plat::HFILE_ERROR) return std::nullopt;
  std::string bytes(kLongestList + 1, '\0');
  const int32_t n = plat::_lread(file, bytes.data(), kLongestList + 1);
  plat::_lclose(file);
  // A list over the limit is refused as a whole, since a cut one would drop files unnoticed.
  if (n < 0 || static_cast<uint32_t>(n) > kLongestList) return std::nullopt;
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

// The name's components, or nullopt for an absolute name, a drive letter, an empty
// component or "..".
std::optional<std::vector<std::string>> RelativeComponents(const std::string& name) {
  const bool driveLetter = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  if (name.empty() || IsSeparator(name[0]) || driveLetter) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the end, so that the end of the name closes the last component. "LIB\A.SHP"
  // gives "LIB" and "A.SHP"; "LIB\" leaves an empty last component and is refused.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsSeparator(name[i])) continue;
    const std::string part = name.substr(start, i - start);
    if (part.empty() || part == "..") return std::nullopt;
    parts.push_back(part);
    start = i + 1;
  }
  return parts;
}

// The components followed from the root, every symlink on the way resolved (a dangling
// one refuses the path, as writing through it would land wherever it points).
std::optional<std::filesystem::path> Resolved(const std::filesystem::path& root, const std::vector<std::string>& parts) {
  std::filesystem::path at = root;
  for (const std::string& part : parts) {
    std::error_code error;
    at /= part;
    // symlink_status looks at the link itself. A component that does not exist yet is no symlink
    // and is kept as it stands, which lets a new destination file through.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) continue;
    at = std::filesystem::canonical(at, error);
    if (error) return std::nullopt;
  }
  return at;
}

// A text prefix is not enough: "/a/bc" starts with "/a/b" but lies beside it, so a '/' must follow
// the root. The root "/" already ends with one. The root itself does not count as inside.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  const std::string p = path.string();
  const std::string r = root.string();
  return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && (r.back() == '/' || p[r.size()] == '/');
}

}  // namespace

FileListLine SplitFileListLine(std::string_view line) {
  const auto [kind, afterKind] = FirstWord(TrimmedBlanks(line));
  const auto [source, afterSource] = FirstWord(TrimmedBlanks(afterKind));
  FileListLine out{std::string(kind), std::string(source), std::string(TrimmedBlanks(afterSource))};
  // The trimmed line leaves nothing after the kind only when it is one word or empty. "K A.EX_ B
  // C" gives "K", "A.EX_" and "B C"; "K A.TXT" gives "A.TXT" twice; an empty line gives three
  // empty fields, which CopyAll skips.
  if (afterKind.empty() && out.source.empty()) out.source = out.kind;
  if (out.destination.empty()) out.destination = out.source;
  return out;
}

std::optional<FileList> ReadFileList(const std::string& linuxPath) {
  std::optional<std::string> text = ReadWhole(linuxPath);
  if (!text) return std::nullopt;
  if (const size_t end = text->find(kDosEndOfFile); end != std::string::npos) text->resize(end);
  FileList list;
  bool first = true;
  for (size_t start = 0; start < text->size();) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Steps over the newline, so a final newline adds no empty line, while a last line without one
    // still counts.
    start = end + 1;
    // Skipped before the length check, so a long first line does not mark the list as cut.
    if (std::exchange(first, false)) continue;
    // The line is kept whole; the mark makes CopyAll refuse the list before it copies anything.
    if (line.size() > kFileListLineMax) list.cut = true;
    list.lines.push_back(std::move(line));
  }
  return list;
}

// The comparison is exact, case included. A line of an unknown kind is passed over without failing
// the copy.
bool KindSelected(const std::string& kind, const InstallSettings& settings) {
  if (kind == "PROGRAM_FILE") return true;
  if (kind == "COLOR_FILE") return settings.InstallColorFiles;
  if (kind == "SHAPE_FILE") return settings.InstallShapeLibraries;
  if (kind == "SAMPLE_FILE") return settings.InstallSampleFiles;
  return false;
}

std::optional<PlacedPath> PlaceInside(const std::string& root, const std::string& name) {
  const auto parts = RelativeComponents(name);
  if (!parts || root.empty()) return std::nullopt;
  const char separator = plat::IsDrivePath(root) ? '\\' : '/';
  PlacedPath placed{root, {}};
  // Either separator in the name becomes the root's own: "LIB/A.SHP" under a drive root is shown
  // as "LIB\A.SHP" after it.
  for (size_t i = 0; i < parts->size(); ++i) placed.shown += (i ? std::string(1, separator) : "") + (*parts)[i];
  if (placed.shown.size() > kPathMax) return std::nullopt;
  std::error_code error;
  // The root must already exist. Its own symlinks are resolved too, as Inside compares it with a
  // resolved path.
  const auto realRoot = std::filesystem::canonical(plat::LinuxPath(root), error);
  if (error) return std::nullopt;
  const auto real = Resolved(realRoot, *parts);
  if (!real || !Inside(*real, realRoot)) return std::nullopt;
  placed.onDisk = real->string();
  return placed;
}

}  // namespace install
