// Face resolution for device fonts and fontconfig's matching.
#include "fonts/match.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "base/copy_text.h"
#include "plat/codepage.h"
#include "plat/fonts.h"

namespace plat {

namespace {

// Finds a catalog entry for a requested face name, weight and slant. A request is tried as a
// family, then as a full name, then through fontconfig, and at last falls back to the first
// catalog font. The fontconfig step looks in a table in memory, then among the remembered choices,
// and asks fontconfig itself only when neither helps. Answers are pointers to catalog entries, so
// the table is emptied whenever the catalog generation changes.
struct FcPatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FcFontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// The index has to match along with the path, because one font file can hold several faces.
const FontCatalogEntry* CatalogFontOfFile(const char* file, int index) {
  for (const FontCatalogEntry& entry : FontCatalog())
    if (entry.file == file && entry.faceIndex == index) return &entry;
  return nullptr;
}

std::unique_ptr<FcPattern, FcPatternDeleter> RequestPattern(const char* family, int weight, bool italic) {
  std::unique_ptr<FcPattern, FcPatternDeleter> pattern(FcPatternCreate());
  // With no family in the pattern, the choice is left to fontconfig's configuration and defaults.
  if (family && *family) {
    const std::string utf8 = Cp1252ToUtf8(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
  }
  // fontconfig has its own weight scale, on which OpenType 400 is 80.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  return pattern;
}

// How far a family member is from the request: weight steps, a slant mismatch
// weighing more than any weight difference.
int StyleDistance(const FontCatalogEntry& entry, int weight, bool italic) {
  // For a request of 700 italic, an upright 700 member is 10000 away and an italic 400 member 300,
  // so the italic one wins.
  return std::abs(entry.weight - (weight > 0 ? weight : FW_NORMAL)) + (entry.italic != italic ? 10000 : 0);
}

const FontCatalogEntry* ClosestFamilyMember(const char* family, int weight, bool italic) {
  const FontCatalogEntry* best = nullptr;
  int bestDistance = INT_MAX;
  for (const FontCatalogEntry& entry : FontCatalog()) {
    if (::strcasecmp(entry.familyName.c_str(), family) != 0) continue;
    const int distance = StyleDistance(entry, weight, italic);
    // The strict comparison lets the earlier catalog entry win a tie: for weight 500, members of
    // 400 and 600 are both 100 away.
    if (distance < bestDistance) {
      best = &entry;
      bestDistance = distance;
    }
  }
  return best;
}

const FontCatalogEntry* CatalogFontOfPattern(const FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  // The index stays 0 when the pattern has none.
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return CatalogFontOfFile(reinterpret_cast<const char*>(file), index);
}

// fontconfig's best font when the catalog holds it (the usual case, and cheaper than
// sorting every font), else its first candidate that the catalog holds.
const FontCatalogEntry* FontconfigChoice(const char* family, int weight, bool italic) {
  FcConfig* config = FontCatalogConfig();
  if (!config) return nullptr;
  const auto pattern = RequestPattern(family, weight, italic);
  // Both substitutions have to precede the match: the first applies the configuration's rules,
  // such as family aliases, and the second fills in what the request left open.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcPattern, FcPatternDeleter> best(FcFontMatch(config, pattern.get(), &result));
  if (best)
    if (const FontCatalogEntry* entry = CatalogFontOfPattern(best.get())) return entry;
  // FcFalse asks for the untrimmed list. Trimming would drop fonts whose characters earlier ones
  // already cover, and one of those may be the first that the catalog holds.
  const std::unique_ptr<FcFontSet, FcFontSetDeleter> sorted(
      FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return nullptr;
  for (int i = 0; i < sorted->nfont; ++i)
    if (const FontCatalogEntry* entry = CatalogFontOfPattern(sorted->fonts[i])) return entry;
  return nullptr;
}

// fontconfig's choice as the snapshot remembers it, else asked and remembered.
const FontCatalogEntry* SavedChoice(const std::string& family, int weight, bool italic) {
  if (const auto remembered = RememberedChoice(family, weight, italic)) {
    // An outer value with nothing inside is a remembered "no match", which ends the search without
    // asking fontconfig.
    if (!*remembered) return nullptr;
    if (const FontCatalogEntry* entry = CatalogFontOfFile((*remembered)->first.c_str(), (*remembered)->second))
      return entry;
  }
  // Also reached when the remembered file and index are not in the catalog.
  const FontCatalogEntry* choice = FontconfigChoice(family.c_str(), weight, italic);
  RememberChoice(family, weight, italic, choice);
  return choice;
}

}  // namespace

// fontconfig's answers are kept for the catalog they were given for, and in its snapshot.
const FontCatalogEntry* MatchCatalogFont(const char* family, int weight, bool italic) {
  static unsigned generation = 0;
  static std::map<std::tuple<std::string, int, bool>, const FontCatalogEntry*> answers;
  if (generation != FontCatalogGeneration()) {
    answers.clear();
    generation = FontCatalogGeneration();
  }
  // A null family shares the key of an empty one. The weight is kept as given, so 0 and 400 get
  // separate answers although both ask for normal.
  const auto key = std::make_tuple(std::string(family ? family : ""), weight, italic);
  const auto known = answers.find(key);
  if (known != answers.end()) return known->second;
  // Null answers are stored too, so a request without a match is not repeated within one
  // generation.
  return answers[key] = SavedChoice(std::get<0>(key), weight, italic);
}

const FontCatalogEntry* ResolveFont(const char* face, int weight, bool italic) {
  // Guards the front() call at the end, which needs at least one entry.
  if (FontCatalog().empty()) return nullptr;
  const char* name = face ? face : "";
  if (const FontCatalogEntry* member = ClosestFamilyMember(name, weight, italic)) return member;
  if (const FontCatalogEntry* exact = FindCatalogFont(name)) return exact;
  if (const FontCatalogEntry* matched = MatchCatalogFont(name, weight, italic)) return matched;
  return &FontCatalog().front();
}

int MatchFontFullName(const char* family, int weight, BOOL italic, char* out, int size) {
  // Skips the family and full name lookups of ResolveFont and has no last fallback, so it can
  // return 0, leaving out untouched.
  const FontCatalogEntry* entry = MatchCatalogFont(family, weight, italic != FALSE);
  return entry ? CopyCut(entry->fullName, out, size) : 0;
}

}  // namespace plat
