// Finding the catalog font for a requested face, weight and slant.
#pragma once

#include "fonts/catalog.h"

namespace plat {

// fontconfig's closest catalog font for the family, weight and slant; null when
// none of fontconfig's candidates is in the catalog.
const FontCatalogEntry* MatchCatalogFont(const char* family, int weight, bool italic);

// The font a device font of that face uses: the member of the family of that name
// closest in weight and slant (weight 0 counting as 400); else the catalog font of
// that full name; else fontconfig's choice; else the first catalog font. Null only
// when the catalog is empty.
const FontCatalogEntry* ResolveFont(const char* face, int weight, bool italic);

}  // namespace plat
