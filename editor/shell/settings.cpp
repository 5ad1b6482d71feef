/*
 * Reads and writes 16-bit settings in a private profile file, driven by one table that gives each
 * key its name, default, range and member. A SettingKey is cast to an index into that table, so
 * both must keep the same order. Reading may also write, because a value that fails its checks is
 * replaced in the file by the default. The functions for start-up, new documents and page settings
 * are loops over the table or over lists of keys.
 */
#include "editor/shell/settings.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "resources/editor/strings.h"

namespace editor {

namespace {

namespace res = resources;

struct KeyRow {
  plat::UINT nameId;
  int16_t fallback;
  long minimum;
  long maximum;
  // The pointer to member lets the loops below reach the right field without a case for each key.
  int16_t Settings::*field;
};

// The stored range is below 32,760; the units take three values only.
constexpr long kStoredLimit = 32759;

constexpr KeyRow kKeys[] = {
    {res::kKeyPageOrient, 2, 1, 2, &Settings::pageOrient},
    {res::kKeyOrigPageSizeX, 612, 72, 3600, &Settings::origPageSizeX},
    {res::kKeyOrigPageSizeY, 792, 72, 3600, &Settings::origPageSizeY},
    {res::kKeyMappingUnits, 72, 12, 72, &Settings::mappingUnits},
    {res::kKeyColorMode, 2, 1, 3, &Settings::colorMode},
    {res::kKeyColorRange, 1, 1, 2, &Settings::colorRange},
    {res::kKeyPaintSetflat, 8, 1, 100, &Settings::paintSetflat},
    {res::kKeyPrintSetflat, 2, 1, 100, &Settings::printSetflat},
    {res::kKeyPrintMode, 1, 0, 1, &Settings::printMode},
    {res::kKeyMouseClkTime, 100, 1, kStoredLimit, &Settings::mouseClkTime},
};

const KeyRow& RowOf(SettingKey key) { return kKeys[static_cast<size_t>(key)]; }

std::string Text(plat::HINSTANCE module, plat::UINT id) {
  char text[64];
  plat::LoadString(module, id, text, sizeof text);
  return text;
}

// The whole text as a decimal integer, or false.
bool ParseInteger(const char* text, long* value) {
  // strtol turns an empty text into 0 without an error, so it is refused first.
  if (!*text) return false;
  // strtol sets errno on overflow but does not clear it, so an old error would spoil the test
  // below.
  errno = 0;
  char* end = nullptr;
  *value = std::strtol(text, &end, 10);
  return errno == 0 && end && *end == '\0';
}

constexpr SettingKey kNewDocumentKeys[] = {SettingKey::kPageOrient,    SettingKey::kOrigPageSizeX,
                                           SettingKey::kOrigPageSizeY, SettingKey::kMappingUnits,
                                           SettingKey::kPaintSetflat,  SettingKey::kPrintSetflat};
constexpr SettingKey kPageKeys[] = {SettingKey::kPageOrient,   SettingKey::kOrigPageSizeX, SettingKey::kOrigPageSizeY,
                                    SettingKey::kMappingUnits, SettingKey::kColorMode,     SettingKey::kColorRange,
                                    SettingKey::kPaintSetflat, SettingKey::kPrintSetflat};

}  // namespace

bool SettingInDomain(SettingKey key, long value) {
  const KeyRow& row = RowOf(key);
  if (value < row.minimum || value > row.maximum) return false;
  // The range of 12 to 72 alone would let 50 through.
  return key != SettingKey::kMappingUnits || value == 72 || value == 28 || value == 12;
}

int16_t ReadSetting(plat::HINSTANCE module, SettingKey key) {
  const KeyRow& row = RowOf(key);
  const std::string section = Text(module, res::kSettingsSection);
  const std::string name = Text(module, row.nameId);
  char text[32];
  // The default "?" is no integer, so a missing key takes the same path as a malformed one.
  plat::GetPrivateProfileString(section.c_str(), name.c_str(), "?", text, sizeof text, kSettingsFile);
  long value = 0;
  // The domain is checked on the long, before narrowing: 65608 would become a plausible 72 as
  // int16_t.
  if (ParseInteger(text, &value) && SettingInDomain(key, value)) return static_cast<int16_t>(value);
  WriteSetting(module, key, row.fallback);
  return row.fallback;
}

bool WriteSetting(plat::HINSTANCE module, SettingKey key, int16_t value) {
  const std::string section = Text(module, res::kSettingsSection);
  const std::string name = Text(module, RowOf(key).nameId);
  const std::string text = std::to_string(value);
  return plat::WritePrivateProfileString(section.c_str(), name.c_str(), text.c_str(), kSettingsFile) != 0;
}

Settings ReadStartupSettings(plat::HINSTANCE module) {
  Settings settings;
  for (size_t i = 0; i < std::size(kKeys); ++i)
    settings.*kKeys[i].field = ReadSetting(module, static_cast<SettingKey>(i));
  // Both keys were still read above, so bad entries for them are repaired in the file before the
  // values are replaced here.
  settings.printMode = 1;
  settings.mouseClkTime = 100;
  return settings;
}

void ReadNewDocumentSettings(plat::HINSTANCE module, Settings& settings) {
  for (SettingKey key : kNewDocumentKeys) settings.*RowOf(key).field = ReadSetting(module, key);
}

bool WritePageSettings(plat::HINSTANCE module, const Settings& settings) {
  bool written = true;
  // WriteSetting stands left of the &&, so one failure does not stop the remaining keys from being
  // written.
  for (SettingKey key : kPageKeys) written = WriteSetting(module, key, settings.*RowOf(key).field) && written;
  return written;
}

}  // namespace editor
