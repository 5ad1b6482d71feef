// Rasterizer state and font enumeration over the catalog.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "base/copy_text.h"
#include "fonts/catalog.h"
#include "fonts/face.h"
#include "plat/fonts.h"

namespace plat {

namespace {

// Reports whether TrueType fonts are available and walks the catalog for font enumeration. Each
// entry chosen for a report is measured at one fixed em, described from those metrics and passed
// to the callback, whose result decides whether the walk goes on.
constexpr double kEnumeratedEm = 1000;

ENUMLOGFONT EnumeratedFont(const FontCatalogEntry& entry, const NEWTEXTMETRIC& metrics) {
  ENUMLOGFONT font;
  LOGFONT& lf = font.elfLogFont;
  // Positive, so it reads as a cell height if the record is used to create a font.
  lf.lfHeight = metrics.tmHeight;
  lf.lfWeight = entry.weight;
  lf.lfItalic = entry.italic ? 1 : 0;
  lf.lfCharSet = metrics.tmCharSet;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_LH_ANGLES;
  lf.lfPitchAndFamily = metrics.tmPitchAndFamily;
  CopyCut(entry.familyName, lf.lfFaceName, static_cast<int>(LF_FACESIZE));
  CopyCut(entry.fullName, font.elfFullName, static_cast<int>(LF_FULLFACESIZE));
  CopyCut(entry.styleName, font.elfStyle, static_cast<int>(LF_FACESIZE));
  return font;
}

int Report(const FontCatalogEntry& entry, FONTENUMPROC proc, intptr_t data) {
  const NEWTEXTMETRIC metrics = TextMetricsAt(entry, kEnumeratedEm);
  const ENUMLOGFONT font = EnumeratedFont(entry, metrics);
  return proc(&font, &metrics, TRUETYPE_FONTTYPE, data);
}

}  // namespace

BOOL GetRasterizerCaps(RASTERIZER_STATUS* status, UINT size) {
  if (!status) return FALSE;
  RASTERIZER_STATUS caps;
  caps.nSize = static_cast<int16_t>(sizeof caps);
  caps.wFlags = FontCatalog().empty() ? 0 : static_cast<int16_t>(TT_AVAILABLE | TT_ENABLED);
  // A short buffer gets the leading bytes, while nSize still holds the full size.
  std::memcpy(status, &caps, std::min<size_t>(size, sizeof caps));
  return TRUE;
}

int EnumFontFamilies(HDC, const char* family, FONTENUMPROC proc, intptr_t data) {
  if (!proc) return 0;
  int result = 0;
  const FontCatalogEntry* previous = nullptr;
  for (const FontCatalogEntry& entry : FontCatalog()) {
    // A given family reports each member of that name, ignoring case. Without one, an entry is
    // reported when its family differs from its direct neighbour's, so one report per family
    // depends on the catalog keeping families together.
    const bool report = family ? ::strcasecmp(entry.familyName.c_str(), family) == 0
                               : !previous || ::strcasecmp(previous->familyName.c_str(),
                                                           entry.familyName.c_str()) != 0;
    previous = &entry;
    if (!report) continue;
    result = Report(entry, proc, data);
    // Zero stops the walk and is returned; otherwise the last callback's value is.
    if (result == 0) break;
  }
  return result;
}

}  // namespace plat
