// The editor's settings in the private profile file GLYPHWIN.INI, section
// "Installation": each key with its default and the values it may take. A key that is
// missing, unreadable or out of its domain takes its default, written back at once.
#pragma once

#include <cstdint>

#include "framework/editor_module.h"
#include "plat/kernel.h"

namespace editor {

// 16-bit values as the program keeps them.
struct Settings {
  int16_t pageOrient = 2;  // 1 portrait, 2 landscape
  int16_t origPageSizeX = 612;  // page width in portrait, points
  int16_t origPageSizeY = 792;
  int16_t mappingUnits = 72;  // ruler unit: 72 inches, 28 centimetres, 12 picas
  int16_t colorMode = 2;      // 1 mono, 2 RGB, 3 CMYK
  int16_t colorRange = 1;     // 1 as 0-255, 2 as 0.0-100.0
  int16_t paintSetflat = 8;
  int16_t printSetflat = 2;
  int16_t printMode = 1;  // 1 fast, 0 compatible
  int16_t mouseClkTime = 100;  // milliseconds
  friend bool operator==(const Settings&, const Settings&) = default;
};

enum class SettingKey {
  kPageOrient,
  kOrigPageSizeX,
  kOrigPageSizeY,
  kMappingUnits,
  kColorMode,
  kColorRange,
  kPaintSetflat,
  kPrintSetflat,
  kPrintMode,
  kMouseClkTime,
};

// The value of the key in the file, or its default (then written to the file).
int16_t ReadSetting(plat::HINSTANCE module, SettingKey key);
// FALSE when the file could not be written.
bool WriteSetting(plat::HINSTANCE module, SettingKey key, int16_t value);
// True when the value lies in the key's domain.
bool SettingInDomain(SettingKey key, long value);

// All ten keys, in the start-up order; every run starts in fast print mode with a
// click time of 100 ms whatever the file says.
Settings ReadStartupSettings(plat::HINSTANCE module);
// What a new document takes from the file: orientation, page size, ruler unit and the
// two flatness values.
void ReadNewDocumentSettings(plat::HINSTANCE module, Settings& settings);
// The keys Page Setup writes: every one but the print mode and the click time.
bool WritePageSettings(plat::HINSTANCE module, const Settings& settings);

}  // namespace editor
