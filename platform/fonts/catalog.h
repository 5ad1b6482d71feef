// The catalog of the system's TrueType fonts, in a fixed order: families by name,
// then the members of each by weight, slant and full name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "fonts/freetype.h"

namespace plat {

struct FontCatalogEntry {
  std::string fullName;    // Windows-1252, as listed and selected ("DejaVu Sans Bold")
  std::string familyName;  // Windows-1252, the family that groups the styles ("DejaVu Sans")
  std::string styleName;   // Windows-1252 ("Bold")
  std::string file;
  int faceIndex = 0;
  int weight = 400;
  bool italic = false;
  bool symbol = false;     // only a symbol character map
  int unitsPerEm = 0;
  int ascent = 0;          // design units, positive up
  int descent = 0;         // design units, positive down
  int lineGap = 0;
  int averageWidth = 0;
  int maxAdvance = 0;
};

// Built on first use from the snapshot of the last build when fontconfig's configuration
// and fonts are unchanged since, else from fontconfig (FONTCONFIG_FILE decides the
// configuration), which then leaves a new snapshot.
const std::vector<FontCatalogEntry>& FontCatalog();
// Builds the catalog again from the configuration in force now; faces opened before
// stay valid for their holders.
void ReloadFontCatalog();
// Builds the catalog again from the snapshot, fontconfig reading its configuration afresh
// when a question first needs it; false (catalog unchanged) when there is no snapshot or
// it no longer holds.
bool LoadFontCatalogSnapshot();

const FontCatalogEntry* FindCatalogFont(std::string_view fullName);

// The fontconfig configuration the catalog was built from (null when fontconfig
// could not start), and a number that changes with every build of the catalog.
FcConfig* FontCatalogConfig();
unsigned FontCatalogGeneration();

// fontconfig's choice for the request as the snapshot remembers it: nullopt when it
// does not; else the file and face index, or nullopt for no font.
std::optional<std::optional<std::pair<std::string, int>>> RememberedChoice(const std::string& family, int weight,
                                                                            bool italic);
// Adds fontconfig's choice (null for none) to the snapshot.
void RememberChoice(const std::string& family, int weight, bool italic, const FontCatalogEntry* entry);

// The face of a file read into an entry; false when it is not a TrueType outline font
// or has no name.
bool ReadCatalogEntry(const std::string& file, int faceIndex, FontCatalogEntry& entry);
// The names, style and metrics of an open face (file and faceIndex are left alone).
bool DescribeFace(FT_Face face, FontCatalogEntry& entry);

}  // namespace plat
