/*
 * Splits INI text into lines, finds sections and keys by scanning those lines, and edits them in
 * place. Only the raw lines and their line ends are stored, so comments, blank lines and unknown
 * lines come out again unchanged. Reading and changing a value take the same path: find the span
 * of the section, then look for the key inside it. A span holds line indexes, which inserting or
 * erasing lines makes stale, so every call finds its span afresh. Names are compared without
 * regard to case, and the first match wins.
 */
#include "profile_text.h"

#include <cctype>

namespace plat {

namespace {

// Added lines end this way even in a file whose other lines end in a bare line feed.
constexpr std::string_view kNewLine = "\r\n";

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // Text after the bracket is ignored: "[ Fonts ] x" gives "Fonts".
  return Trim(line.substr(1, close - 1));
}

// Both views point into the parsed line, so they are lost once that line's text changes.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// The key and value of a "key=value" line; comments and other lines have none.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  // The first equals sign splits the line, so "a=b=c" has the key "a" and the value "b=c".
  const size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(trimmed.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, Trim(trimmed.substr(eq + 1))};
}

// Takes off one pair of quotes, which lets a value keep outer spaces that Trim would remove. A
// single quote mark alone is too short to be a pair and stays.
std::string Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

struct SectionSpan {
  size_t header;  // index of the "[name]" line
  size_t end;     // index of the next section's header, or the line count
};

std::optional<SectionSpan> FindSection(const ProfileText& profile, std::string_view section) {
  const size_t count = profile.lines.size();
  for (size_t i = 0; i < count; ++i) {
    const auto name = SectionName(profile.lines[i].text);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < count && !SectionName(profile.lines[end].text)) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

// The result is an index into all the lines, not an offset within the section.
std::optional<size_t> FindKey(const ProfileText& profile, const SectionSpan& span, std::string_view key) {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    const auto parsed = ParseKeyLine(profile.lines[i].text);
    if (parsed && SameName(parsed->key, key)) return i;
  }
  return std::nullopt;
}

// Inserts a line before index at, giving the line before it a line end if it lacks one.
void InsertLine(ProfileText& profile, size_t at, std::string text) {
  // Without this, adding "b=2" after an unended last line "a=1" would store "a=1b=2".
  if (at > 0 && profile.lines[at - 1].ending.empty()) profile.lines[at - 1].ending = kNewLine;
  profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(at),
                       ProfileText::Line{std::move(text), std::string(kNewLine)});
}

bool IsBlank(const ProfileText::Line& line) { return Trim(line.text).empty(); }

}  // namespace

// "a\r\nb" becomes "a" with a CR LF end and "b" with an empty one. Text that ends in a line feed
// gets no extra empty line, so SerializeProfile gives back the same bytes.
ProfileText ParseProfile(std::string_view bytes) {
  ProfileText profile;
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    // Without a line feed, lf is npos and substr takes all that remains.
    std::string_view line = bytes.substr(0, lf);
    std::string_view ending;
    if (lf == std::string_view::npos) {
      bytes = {};
    } else {
      bytes.remove_prefix(lf + 1);
      ending = "\n";
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        ending = "\r\n";
      }
    }
    profile.lines.push_back({std::string(line), std::string(ending)});
  }
  return profile;
}

std::string SerializeProfile(const ProfileText& profile) {
  std::string out;
  for (const auto& line : profile.lines) {
    out += line.text;
    out += line.ending;
  }
  return out;
}

std::optional<std::string> ProfileValue(const ProfileText& profile, std::string_view section,
                                        std::string_view key) {
  const auto span = FindSection(profile, section);
  if (!span) return std::nullopt;
  const auto at = FindKey(profile, *span, key);
  if (!at) return std::nullopt;
  // Parsing again cannot fail here, since FindKey returns only lines that parse as a key.
  return Unquoted(ParseKeyLine(profile.lines[*at].text)->value);
}

// Names come in file order, and a section that appears twice is listed twice.
std::vector<std::string> ProfileSections(const ProfileText& profile) {
  std::vector<std::string> names;
  for (const auto& line : profile.lines)
    if (const auto name = SectionName(line.text)) names.emplace_back(*name);
  return names;
}

std::vector<std::string> ProfileKeys(const ProfileText& profile, std::string_view section) {
  std::vector<std::string> keys;
  const auto span = FindSection(profile, section);
  if (!span) return keys;
  for (size_t i = span->header + 1; i < span->end; ++i)
    if (const auto parsed = ParseKeyLine(profile.lines[i].text)) keys.emplace_back(parsed->key);
  return keys;
}

// A value replaces the key's line or adds a new one; nullopt erases the line, and does nothing
// when the section or key is missing.
void ProfileSet(ProfileText& profile, std::string_view section, std::string_view key,
                std::optional<std::string_view> value) {
  const auto span = FindSection(profile, section);
  const std::string assignment = value ? std::string(key) + "=" + std::string(*value) : std::string();
  if (!span) {
    if (!value) return;
    // Sets the new section off with a blank line, unless the file is empty or already ends in one.
    if (!profile.lines.empty() && !IsBlank(profile.lines.back())) InsertLine(profile, profile.lines.size(), "");
    InsertLine(profile, profile.lines.size(), "[" + std::string(section) + "]");
    InsertLine(profile, profile.lines.size(), assignment);
    return;
  }
  if (const auto at = FindKey(profile, *span, key)) {
    auto& line = profile.lines[*at];
    if (value) {
      // Keeps the file's spelling of the key but not the spacing or quotes: setting 2 on 'Size =
      // "1"' leaves "Size=2". The new text is built in full before it replaces the line that the
      // key view points into.
      line.text = std::string(ParseKeyLine(line.text)->key) + "=" + std::string(*value);
    } else {
      profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(*at));
    }
    return;
  }
  if (!value) return;
  // Steps back over blank lines so that they go on separating the sections. With the header on 0,
  // a key on 1, a blank on 2 and the end at 3, the new line goes in at 2. It never moves above the
  // header.
  size_t at = span->end;  // after the section's last non-blank line
  while (at > span->header + 1 && IsBlank(profile.lines[at - 1])) --at;
  InsertLine(profile, at, assignment);
}

// Takes out the header and everything up to the next header, comments and blank lines included. A
// second section of the same name stays and is then the one that lookups find.
void ProfileRemoveSection(ProfileText& profile, std::string_view section) {
  const auto span = FindSection(profile, section);
  if (!span) return;
  profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(span->header),
                      profile.lines.begin() + static_cast<std::ptrdiff_t>(span->end));
}

}  // namespace plat
