// Finding the catalogue font for a requested face, weight and slant.
#pragma once

#include "fonts/catalog.h"

namespace plat {

// fontconfig's closest catalogue font for the family, weight and slant; null when
// none of fontconfig's candidates is in the catalogue.
const FontCatalogEntry* MatchCatalogFont(const char* family, int weight, bool italic);

// The font a device font of that face uses: the member of the family of that name
// closest in weight and slant (weight 0 counting as 400); else the catalogue font of
// that full name; else fontconfig's choice; else the first catalogue font. Null only
// when the catalogue is empty.
const FontCatalogEntry* ResolveFont(const char* face, int weight, bool italic);

}  // namespace plat
