// Building the font list when the library loads: ATM detection, the system's TrueType
// fonts, the fonts ATM serves according to ATM.INI, and the default font.
#include <algorithm>
#include <cctype>

#include "core/library.h"
#include "text/font_list.h"
#include "text/font_select.h"
#include "plat/fonts.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "plat/textfile.h"

namespace vx {

namespace {

constexpr const char* kFontListName = "VXFONTE.LST";
constexpr const char* kAtmSettingsName = "ATM.INI";
constexpr std::string_view kDefaultTrueTypeName = "Arial Bold";
constexpr std::string_view kDefaultAtmName = "Helvetica Bold";
constexpr const char* kDefaultFamily = "Arial";

std::string AtmSettingsPath() { return plat::JoinPath(plat::WindowsDirectory(), kAtmSettingsName); }

bool FileExists(const std::string& path) {
  plat::OFSTRUCT info;
  return plat::OpenFile(path.c_str(), &info, plat::OF_EXIST) > 0;
}

template <class Proc>
Proc EntryPoint(plat::HINSTANCE module, const char* name) {
  return reinterpret_cast<Proc>(plat::GetProcAddress(module, name));
}

// ATM counts as running when its settings file is there, its module is loaded, the
// engine can load the module's file once more, someone else holds it too and both
// entry points exist. The engine keeps its load until it unloads.
void DetectAtm(FontState& s) {
  if (!FileExists(AtmSettingsPath())) return;
  const plat::HINSTANCE module = plat::FindLoadedModule(plat::kAtmModuleName);
  if (!module) return;
  char file[plat::MAX_PATH] = {};
  plat::GetModuleFileName(module, file, sizeof file);
  const plat::HINSTANCE load = plat::LoadLibrary(file);
  if (load.id <= 32) return;
  const auto getOutline = EntryPoint<plat::ATMGetOutlineProc>(load, plat::kAtmGetOutlineName);
  const auto fontAvailable = EntryPoint<plat::ATMFontAvailableProc>(load, plat::kAtmFontAvailableName);
  if (plat::GetModuleUsage(load) < 2 || !getOutline || !fontAvailable) {
    plat::FreeLibrary(load);
    return;
  }
  s.atmLoad = load;
  s.ATMGetOutline = getOutline;
  s.ATMFontAvailable = fontAvailable;
  s.AtmAvailable = true;
}

void ReleaseAtm(FontState& s) {
  if (s.atmLoad) plat::FreeLibrary(s.atmLoad);
  s.atmLoad = plat::HINSTANCE{};
  s.ATMGetOutline = nullptr;
  s.ATMFontAvailable = nullptr;
  s.AtmAvailable = false;
}

// The font list file while it is written, and the choice of the default entry.
struct CatalogBuild {
  explicit CatalogBuild(FontState& s) : state(s) {}

  FontState& state;
  plat::HFILE file = plat::HFILE_ERROR;
  plat::HDC dc;  // the memory device the families are enumerated on
  bool writeFailed = false;
  bool defaultByName = false;  // the default is the preferred font, not a stand-in
  std::vector<FontListEntry> trueType;

  // Writes the entry's record and counts it, written or not; false when the write failed.
  bool add(const FontListEntry& entry) {
    std::vector<uint8_t> bytes;
    WriteFontListEntry(bytes, entry);
    const bool written =
        plat::_lwrite(file, bytes.data(), static_cast<uint32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
    ++state.FontCount;
    writeFailed |= !written;
    return written;
  }
  // Makes entry the default when it has the preferred name, or when there is none yet.
  void offerDefault(const FontListEntry& entry, std::string_view preferred) {
    if (defaultByName) return;
    defaultByName = entry.FullName == preferred;
    if (defaultByName || state.DefaultFontEntry.Kind == 0) state.DefaultFontEntry = entry;
  }
};

// ---- TrueType fonts -----------------------------------------------------------------

int AddTrueTypeMember(const plat::ENUMLOGFONT* font, const plat::NEWTEXTMETRIC*, int fontType, intptr_t data) {
  if (!(fontType & plat::TRUETYPE_FONTTYPE)) return 1;
  auto& build = *reinterpret_cast<CatalogBuild*>(data);
  const std::string name = font->elfFullName[0] ? font->elfFullName : font->elfLogFont.lfFaceName;
  if (name.size() >= kFontNameLimit) return 1;
  FontListEntry entry{name, name, static_cast<int16_t>(font->elfLogFont.lfWeight), font->elfLogFont.lfItalic,
                      kTrueTypeFont};
  build.offerDefault(entry, kDefaultTrueTypeName);
  build.add(entry);
  build.trueType.push_back(std::move(entry));
  return 1;
}

int EnumerateFamily(const plat::ENUMLOGFONT* font, const plat::NEWTEXTMETRIC*, int fontType, intptr_t data) {
  if (fontType & plat::TRUETYPE_FONTTYPE) {
    const auto& build = *reinterpret_cast<const CatalogBuild*>(data);
    plat::EnumFontFamilies(build.dc, font->elfLogFont.lfFaceName, AddTrueTypeMember, data);
  }
  return 1;
}

// Without "Arial Bold", the font the system gives for Arial bold stands in, under its
// own name, before the first entry does.
void ChooseSystemStandIn(CatalogBuild& build) {
  if (build.defaultByName) return;
  char name[kFontNameCapacity + 1] = {};
  if (plat::MatchFontFullName(kDefaultFamily, plat::FW_BOLD, plat::FALSE, name, static_cast<int>(sizeof name)) <= 0)
    return;
  const auto match = std::find_if(build.trueType.begin(), build.trueType.end(),
                                  [&](const FontListEntry& e) { return e.FullName == name; });
  if (match != build.trueType.end()) build.state.DefaultFontEntry = *match;
}

void AddTrueTypeFonts(CatalogBuild& build) {
  build.dc = plat::CreateCompatibleDC(plat::HDC{});
  plat::EnumFontFamilies(build.dc, nullptr, EnumerateFamily, reinterpret_cast<intptr_t>(&build));
  if (build.dc) plat::DeleteDC(build.dc);
  ChooseSystemStandIn(build);
}

// ---- ATM fonts ------------------------------------------------------------------------

std::string Trimmed(std::string_view s) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::string UpperCased(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

std::string_view BeforeEquals(std::string_view s) { return s.substr(0, s.find('=')); }

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

struct AtmStyle {
  std::string_view name;
  int16_t weight;
  int16_t italic;
  std::string_view suffix;
  std::string_view suppressedBy[2];  // no suffix when the upper-cased name holds one of these
};

constexpr AtmStyle kAtmStyles[] = {
    {"BOLD", 700, 0, " Bold", {"BOLD", {}}},
    {"ITALIC", 0, 1, " Italic", {"ITALIC", {}}},
    {"BOLDITALIC", 700, 1, " Bold Italic", {"BOLD", "ITALIC"}},
};

// A line of the [Fonts] section, "name[,style]=files": the entry ATM is asked about, or
// nothing for a line that names no font.
std::optional<FontListEntry> AtmFontLine(std::string_view rawLine) {
  const std::string line = Trimmed(rawLine);
  if (line.empty() || !Contains(line, "=")) return std::nullopt;
  const size_t comma = line.find(',');
  const std::string_view text = line;
  const std::string name = Trimmed(BeforeEquals(text.substr(0, comma)));
  if (name.empty()) return std::nullopt;
  const std::string style =
      UpperCased(Trimmed(BeforeEquals(comma == std::string::npos ? text : text.substr(comma + 1))));
  const std::string upperName = UpperCased(name);
  FontListEntry entry{name, name, 0, 0, kAtmFont};
  for (const AtmStyle& s : kAtmStyles) {
    if (style != s.name) continue;
    entry.Weight = s.weight;
    entry.Italic = s.italic;
    const bool suppressed = std::any_of(std::begin(s.suppressedBy), std::end(s.suppressedBy),
                                        [&](std::string_view w) { return !w.empty() && Contains(upperName, w); });
    if (!suppressed) entry.FullName += s.suffix;
  }
  return entry;
}

bool AtmServes(const FontState& s, const FontListEntry& entry) {
  int16_t flag = 0;
  return s.ATMFontAvailable(entry.FaceName.c_str(), entry.Weight, static_cast<plat::BYTE>(entry.Italic), 0, 0, &flag) !=
         0;
}

// Reads lines up to the one that opens the [Fonts] section; false when there is none.
bool SkipToFontsSection(plat::TextFile& ini, char* line) {
  while (plat::TextReadLine(ini, line) >= 0) {
    if (Contains(UpperCased(line), "[FONTS]")) return true;
  }
  return false;
}

void AddAtmFonts(CatalogBuild& build) {
  plat::TextFile ini;
  if (!plat::TextReset(ini, AtmSettingsPath().c_str())) return;
  char line[plat::kTextLineMax + 1];
  if (SkipToFontsSection(ini, line)) {
    const bool firstFonts = build.state.FontCount == 0;
    bool first = true;
    while (plat::TextReadLine(ini, line) >= 0 && !Contains(line, "[") && !Contains(line, "]")) {
      const std::optional<FontListEntry> entry = AtmFontLine(line);
      if (!entry || entry->FullName.size() >= kFontNameLimit || !AtmServes(build.state, *entry)) continue;
      if (entry->FullName == kDefaultAtmName || (first && firstFonts)) build.state.DefaultFontEntry = *entry;
      first = false;
      if (!build.add(*entry)) break;
    }
  }
  plat::TextClose(ini);
}

// ---- The load stage ---------------------------------------------------------------------

// False when the file was made but could not be written whole.
bool BuildFontList(FontState& s) {
  CatalogBuild build{s};
  build.file = plat::_lcreat(s.listPath.c_str(), 0);
  if (build.file == plat::HFILE_ERROR) return true;
  AddTrueTypeFonts(build);
  if (s.AtmAvailable && !build.writeFailed) AddAtmFonts(build);
  const bool closed = plat::_lclose(build.file) == 0;
  return closed && !build.writeFailed;
}

void DeleteFontList(const FontState& s) {
  plat::OFSTRUCT info;
  if (!s.listPath.empty()) plat::OpenFile(s.listPath.c_str(), &info, plat::OF_DELETE);
}

}  // namespace

bool LoadFontList() {
  FontState& s = Fonts();
  s = FontState{};
  s.listPath = plat::ProcessFilePath(kFontListName);
  DetectAtm(s);
  // A list that holds fewer records than it counts would have lookups fall back to
  // the default font unnoticed.
  if (!s.listPath.empty() && !BuildFontList(s)) {
    ReleaseAtm(s);
    DeleteFontList(s);
    s = FontState{};
    return false;
  }
  TheLibrary().fonts = &kFontFrame;
  return true;
}

void UnloadFontList() {
  FontState& s = Fonts();
  TheLibrary().fonts = nullptr;
  ReleaseAtm(s);
  DeleteFontList(s);
  s = FontState{};
}

}  // namespace vx
