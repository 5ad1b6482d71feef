// The TrueType catalog: fontconfig lists the files, FreeType reads each font's
// names and metrics from its own tables (kept in the font cache for unchanged files),
// and the entries are sorted so that the order never depends on the file system.
#include "fonts/catalog.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "fonts/catalog_cache.h"
#include "fonts/freetype.h"
#include "plat/codepage.h"
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H

namespace plat {

FT_Library FreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library created = nullptr;
    return FT_Init_FreeType(&created) == 0 ? created : nullptr;
  }();
  return library;
}

namespace {

constexpr FT_UShort kEnglishUs = 0x0409;

std::string CodePointsToCp1252(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    const int byte = UnicodeToCp1252(c);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

// UTF-16BE, surrogate pairs joined; a lone surrogate becomes U+FFFD.
std::u32string DecodeUtf16Be(const FT_Byte* bytes, FT_UInt length) {
  std::u32string out;
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    char32_t unit = static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
      const auto low = static_cast<char32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    out.push_back(unit);
  }
  return out;
}

// Mac Roman names: ASCII kept, anything else unknown.
std::u32string DecodeMacRoman(const FT_Byte* bytes, FT_UInt length) {
  std::u32string out;
  for (FT_UInt i = 0; i < length; ++i) out.push_back(bytes[i] < 0x80 ? bytes[i] : U'?');
  return out;
}

bool IsMicrosoftUnicode(const FT_SfntName& name) {
  return name.platform_id == TT_PLATFORM_MICROSOFT &&
         (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS ||
          name.encoding_id == TT_MS_ID_UCS_4);
}

bool IsMacRoman(const FT_SfntName& name) {
  return name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
         name.language_id == TT_MAC_LANGID_ENGLISH;
}

// Rank of a name record for one name id: Microsoft US English first, then any
// Microsoft language, then Mac Roman English. Lower is better; nullopt: unusable.
std::optional<int> NameRank(const FT_SfntName& name) {
  if (IsMicrosoftUnicode(name)) return name.language_id == kEnglishUs ? 0 : 1;
  if (IsMacRoman(name)) return 2;
  return std::nullopt;
}

// The font's name of the given id in Windows-1252, empty when it has none.
std::string SfntName(FT_Face face, FT_UShort nameId) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  std::optional<FT_SfntName> best;
  int bestRank = 3;
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    const std::optional<int> rank = NameRank(name);
    if (rank && *rank < bestRank) {
      best = name;
      bestRank = *rank;
    }
  }
  if (!best) return {};
  const std::u32string text = best->platform_id == TT_PLATFORM_MICROSOFT
                                  ? DecodeUtf16Be(best->string, best->string_len)
                                  : DecodeMacRoman(best->string, best->string_len);
  return CodePointsToCp1252(text);
}

bool HasOnlySymbolMap(FT_Face face) {
  bool symbol = false;
  for (FT_Int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE) return false;
    if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) symbol = true;
  }
  return symbol;
}

void ReadNames(FT_Face face, FontCatalogEntry& entry) {
  entry.familyName = SfntName(face, TT_NAME_ID_FONT_FAMILY);
  entry.styleName = SfntName(face, TT_NAME_ID_FONT_SUBFAMILY);
  entry.fullName = SfntName(face, TT_NAME_ID_FULL_NAME);
  if (entry.familyName.empty() && face->family_name) entry.familyName = Utf8ToCp1252(face->family_name);
  if (entry.styleName.empty() && face->style_name) entry.styleName = Utf8ToCp1252(face->style_name);
}

void ReadStyleAndMetrics(FT_Face face, FontCatalogEntry& entry) {
  entry.unitsPerEm = face->units_per_EM;
  entry.maxAdvance = face->max_advance_width;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF) {
    entry.weight = os2->usWeightClass;
    entry.italic = (os2->fsSelection & 1) != 0;
    entry.ascent = os2->usWinAscent;
    entry.descent = os2->usWinDescent;
    entry.averageWidth = os2->xAvgCharWidth;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const int hheaHeight = hhea ? hhea->Ascender - hhea->Descender + hhea->Line_Gap : 0;
    entry.lineGap = std::max(0, hheaHeight - entry.ascent - entry.descent);
  } else {
    entry.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    entry.ascent = face->ascender;
    entry.descent = -face->descender;
    entry.lineGap = std::max(0, face->height - entry.ascent - entry.descent);
    entry.averageWidth = face->max_advance_width / 2;
  }
  entry.symbol = HasOnlySymbolMap(face);
}

bool IsTrueTypeOutlineFont(FT_Face face) {
  const char* format = FT_Get_Font_Format(face);
  return FT_IS_SFNT(face) && FT_IS_SCALABLE(face) && format && std::strcmp(format, "TrueType") == 0 &&
         face->units_per_EM > 0;
}

// Families by name (ignoring case, then exactly), members by weight, slant and name;
// the file decides between two fonts of the same name.
bool CatalogOrder(const FontCatalogEntry& a, const FontCatalogEntry& b) {
  const int family = ::strcasecmp(a.familyName.c_str(), b.familyName.c_str());
  if (family != 0) return family < 0;
  return std::tie(a.familyName, a.weight, a.italic, a.fullName, a.file, a.faceIndex) <
         std::tie(b.familyName, b.weight, b.italic, b.fullName, b.file, b.faceIndex);
}

struct FcConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcFontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

using ConfigPointer = std::unique_ptr<FcConfig, FcConfigDeleter>;

struct CatalogStore {
  CatalogStore() = default;
  CatalogStore(const CatalogStore&) = delete;
  CatalogStore& operator=(const CatalogStore&) = delete;
  // At exit the catalog lets go of its configuration and fontconfig frees the process-wide
  // one with the rest of its state; the toolkit has let go of its fonts by then.
  ~CatalogStore() {
    config.reset();
    FcFini();
  }

  bool built = false;
  std::vector<FontCatalogEntry> entries;
  ConfigPointer config;
  FcConfig* (*configOwed)() = nullptr;  // built from the snapshot: starts fontconfig when first asked
  ConfigSnapshot snapshot;  // of the configuration the catalog was built from
  unsigned generation = 0;
};

CatalogStore& Store() {
  static CatalogStore store;
  return store;
}

// The font files fontconfig knows as TrueType, with their face numbers.
std::vector<std::pair<std::string, int>> ListTrueTypeFiles(const ConfigPointer& config) {
  std::vector<std::pair<std::string, int>> files;
  if (!config) return files;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  const std::unique_ptr<FcFontSet, FcFontSetDeleter> set(FcFontList(config.get(), pattern, objects));
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return files;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    if (index >> 16) continue;  // named instances of variable fonts
    files.emplace_back(reinterpret_cast<const char*>(file), index);
  }
  return files;
}

// The face as the cache knows it when its file is unchanged, else read from the file.
CachedFace FaceOfFile(const std::map<std::pair<std::string, int>, const CachedFace*>& known,
                      const std::string& file, int index, bool& read) {
  CachedFace face;
  face.stamp = StampOfFile(file);
  const auto it = known.find({file, index});
  if (it != known.end() && it->second->stamp == face.stamp) return *it->second;
  read = true;
  face.usable = ReadCatalogEntry(file, index, face.entry);
  face.entry.file = file;
  face.entry.faceIndex = index;
  return face;
}

// The faces of the files, from the cache where their files are unchanged (read tells
// whether any was not); the cache is written again when any face had to be read.
std::vector<CachedFace> FacesOfFiles(const std::vector<std::pair<std::string, int>>& files, bool& read) {
  const std::string cachePath = FontCachePath();
  const std::vector<CachedFace> cached = ReadFontCache(cachePath);
  std::map<std::pair<std::string, int>, const CachedFace*> known;
  for (const CachedFace& face : cached) known[{face.entry.file, face.entry.faceIndex}] = &face;
  std::vector<CachedFace> faces;
  read = false;
  for (const auto& [file, index] : files) faces.push_back(FaceOfFile(known, file, index, read));
  if (read || faces.size() != cached.size()) WriteFontCache(cachePath, faces);
  return faces;
}

std::vector<FontCatalogEntry> CatalogOfFaces(std::vector<CachedFace> faces) {
  std::vector<FontCatalogEntry> entries;
  for (CachedFace& face : faces)
    if (face.usable) entries.push_back(std::move(face.entry));
  std::sort(entries.begin(), entries.end(), CatalogOrder);
  // One font per full name: the first in order.
  std::vector<FontCatalogEntry> unique;
  std::set<std::string> names;
  for (auto& entry : entries)
    if (names.insert(entry.fullName).second) unique.push_back(std::move(entry));
  return unique;
}

void AddStrings(FcStrList* list, std::set<std::string>& out) {
  if (!list) return;
  while (const FcChar8* text = FcStrListNext(list)) out.insert(reinterpret_cast<const char*>(text));
  FcStrListDone(list);
}

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string EnvironmentFolder(const char* variable, const char* belowHome) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + belowHome;
}

// Everything whose change could change fontconfig's answers: its configuration files
// and folders with the folders holding them, the places of a user's configuration and
// fonts (missing ones too, so that their coming counts), and the font folders down to
// every font file's own.
std::vector<std::string> WatchedPaths(FcConfig* config, const std::vector<std::pair<std::string, int>>& files) {
  std::set<std::string> configFiles, fontFolders, paths;
  AddStrings(FcConfigGetConfigFiles(config), configFiles);
  AddStrings(FcConfigGetConfigDirs(config), paths);
  AddStrings(FcConfigGetFontDirs(config), fontFolders);
  for (const std::string& file : configFiles) {
    paths.insert(file);
    paths.insert(ParentFolder(file));
  }
  const std::string home = EnvironmentFolder("HOME", "");
  for (const std::string& user : {EnvironmentFolder("XDG_CONFIG_HOME", "/.config") + "/fontconfig",
                                  EnvironmentFolder("XDG_DATA_HOME", "/.local/share") + "/fonts", home + "/.fonts",
                                  home + "/.fonts.conf", home + "/.fonts.conf.d"})
    paths.insert(user);
  paths.insert(fontFolders.begin(), fontFolders.end());
  for (const auto& [file, index] : files)
    for (std::string folder = ParentFolder(file); paths.insert(folder).second;) folder = ParentFolder(folder);
  return std::vector<std::string>(paths.begin(), paths.end());
}

// The first catalog shares fontconfig's process-wide configuration, so that it is read
// once for the engine and the toolkit's text together; a reload reads it afresh.
FcConfig* SharedConfig() { return FcConfigReference(nullptr); }
FcConfig* FreshConfig() { return FcInitLoadConfigAndFonts(); }

void BuildCatalog(CatalogStore& store, FcConfig* config) {
  store.config.reset(config);
  store.configOwed = nullptr;
  const std::vector<std::pair<std::string, int>> files = ListTrueTypeFiles(store.config);
  bool read = false;
  store.entries = CatalogOfFaces(FacesOfFiles(files, read));
  store.snapshot = ConfigSnapshot{};
  if (config) {
    store.snapshot = CurrentConditions(WatchedPaths(config, files));
    store.snapshot.files = files;
    WriteConfigSnapshot(ConfigSnapshotPath(), store.snapshot);
  }
  store.built = true;
  ++store.generation;
}

// The catalog of the snapshot's files when the snapshot still holds and none of its
// font files changed; fontconfig is then left unread until a question needs it.
bool BuildFromSnapshot(CatalogStore& store, FcConfig* (*startConfig)()) {
  std::optional<ConfigSnapshot> snapshot = ReadConfigSnapshot(ConfigSnapshotPath());
  if (!snapshot || !SnapshotHolds(*snapshot)) return false;
  bool read = false;
  std::vector<FontCatalogEntry> entries = CatalogOfFaces(FacesOfFiles(snapshot->files, read));
  if (read) return false;
  store.config.reset();
  store.configOwed = startConfig;
  store.entries = std::move(entries);
  store.snapshot = std::move(*snapshot);
  store.built = true;
  ++store.generation;
  return true;
}

}  // namespace

bool DescribeFace(FT_Face face, FontCatalogEntry& entry) {
  if (!IsTrueTypeOutlineFont(face)) return false;
  ReadNames(face, entry);
  ReadStyleAndMetrics(face, entry);
  if (entry.fullName.empty()) entry.fullName = entry.familyName;
  return !entry.fullName.empty();
}

bool ReadCatalogEntry(const std::string& file, int faceIndex, FontCatalogEntry& entry) {
  FT_Library library = FreeTypeLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.c_str(), faceIndex, &face) != 0) return false;
  entry.file = file;
  entry.faceIndex = faceIndex;
  const bool usable = DescribeFace(face, entry);
  FT_Done_Face(face);
  return usable;
}

const std::vector<FontCatalogEntry>& FontCatalog() {
  CatalogStore& store = Store();
  if (!store.built && !BuildFromSnapshot(store, SharedConfig)) BuildCatalog(store, SharedConfig());
  return store.entries;
}

void ReloadFontCatalog() { BuildCatalog(Store(), FreshConfig()); }

bool LoadFontCatalogSnapshot() { return BuildFromSnapshot(Store(), FreshConfig); }

FcConfig* FontCatalogConfig() {
  FontCatalog();
  CatalogStore& store = Store();
  if (const auto start = store.configOwed) {
    store.configOwed = nullptr;
    store.config.reset(start());
  }
  return store.config.get();
}

std::optional<std::optional<std::pair<std::string, int>>> RememberedChoice(const std::string& family, int weight,
                                                                            bool italic) {
  FontCatalog();
  for (const RememberedMatch& match : Store().snapshot.matches)
    if (match.family == family && match.weight == weight && match.italic == italic) return match.face;
  return std::nullopt;
}

void RememberChoice(const std::string& family, int weight, bool italic, const FontCatalogEntry* entry) {
  ConfigSnapshot& snapshot = Store().snapshot;
  if (snapshot.stamps.empty()) return;  // fontconfig did not start
  RememberedMatch match{family, weight, italic, std::nullopt};
  if (entry) match.face = std::make_pair(entry->file, entry->faceIndex);
  snapshot.matches.push_back(std::move(match));
  WriteConfigSnapshot(ConfigSnapshotPath(), snapshot);
}

unsigned FontCatalogGeneration() {
  FontCatalog();
  return Store().generation;
}

const FontCatalogEntry* FindCatalogFont(std::string_view fullName) {
  for (const FontCatalogEntry& entry : FontCatalog())
    if (entry.fullName == fullName) return &entry;
  return nullptr;
}

}  // namespace plat
