// GLYPHWIN.INI: every key gets its default when missing or out of its domain, written
// back at once; Python's configparser reads the file as an independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "framework/editor_module.h"
#include "editor/shell/settings.h"
#include "plat/kernel.h"
#include "shell_fixture.h"

namespace {

using namespace plat;
using editor::SettingKey;
using testing_support::WriteFileBytes;

// Tests write or create the settings file, let the editor read it, and then compare both the
// editor's values and what a second parser finds in the file.
class SettingsTest : public shell_test::ShellTest {
 protected:
  // The section "Installation" as configparser reads it; empty when it cannot.
  std::map<std::string, std::string> parsed() const {
    const std::string out = folder.file("parsed.txt");
    // Setting optionxform to str keeps the case of the keys, which configparser would otherwise
    // turn to lower case. chr(10) stands for the line feed so that no backslash has to survive
    // both the C++ string and the shell. The paths are in single quotes, so they must not contain
    // one.
    const std::string command =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
        "c.read(sys.argv[1]); open(sys.argv[2],'w').write(''.join(k+'='+v+chr(10) for k,v in "
        "c['Installation'].items()))\" '" + settingsPath() + "' '" + out + "'";
    std::map<std::string, std::string> values;
    // A missing section makes the script raise an error and exit with a non-zero status. The empty
    // map then fails the caller's checks, because looking up an absent key gives an empty string.
    if (std::system(command.c_str()) != 0) return values;
    std::istringstream lines(testing_support::ReadFileBytes(out));
    // Each line is cut at its first equals sign, so a value may contain further ones.
    for (std::string line; std::getline(lines, line);)
      values[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return values;
  }
};
// Compared byte for byte with a new file, so the order of the keys and the CR LF line ends count
// too.
constexpr const char* kDefaults =
    "[Installation]\r\n"
    "PageOrient=2\r\n"
    "OrigPageSizeX=612\r\n"
    "OrigPageSizeY=792\r\n"
    "MappingUnits=72\r\n"
    "ColorMode=2\r\n"
    "ColorRange=1\r\n"
    "PaintSetflat=8\r\n"
    "PrintSetflat=2\r\n"
    "PrintMode=1\r\n"
    "MouseClkTime=100\r\n";

TEST_F(SettingsTest, AMissingFileGetsAllTenKeysWithTheirDefaults) {
  const editor::Settings s = editor::ReadStartupSettings(editor::EditorModule());
  EXPECT_EQ(settingsText(), kDefaults);
  EXPECT_EQ(s.pageOrient, 2);
  EXPECT_EQ(s.origPageSizeX, 612);
  EXPECT_EQ(s.origPageSizeY, 792);
  EXPECT_EQ(s.mappingUnits, 72);
  EXPECT_EQ(s.paintSetflat, 8);
  EXPECT_EQ(s.mouseClkTime, 100);
  // The byte comparison above shows what was written; this shows that another reader finds the
  // same ten keys in it.
  EXPECT_EQ(parsed().size(), 10u);
  EXPECT_EQ(parsed()["OrigPageSizeY"], "792");
}

// Out-of-domain values would stall the rulers, flatten curves into billions of points or
// give a page of no size; each is replaced by its default and the file rewritten.
TEST_F(SettingsTest, ValuesOutsideTheKeysDomainsAreReplacedAndWrittenBack) {
  // The key selects what is read and the name is what is put in the file, so the two must belong
  // together in every row.
  struct Case {
    SettingKey key;
    const char* name;
    const char* stored;
    int16_t expected;
  };
  // The rows sit at the edges of each domain: 100 is kept and 101 is not. 12x is refused whole and
  // not read as 12. 50 lies between valid units but is none itself. 40000 is beyond int16_t, whose
  // largest value is 32767, so it must be judged before it is narrowed.
  const Case cases[] = {
      {SettingKey::kPaintSetflat, "PaintSetflat", "-5", 8},
      {SettingKey::kPaintSetflat, "PaintSetflat", "abc", 8},
      {SettingKey::kPaintSetflat, "PaintSetflat", "0", 8},
      {SettingKey::kPaintSetflat, "PaintSetflat", "101", 8},
      {SettingKey::kPaintSetflat, "PaintSetflat", "12x", 8},
      {SettingKey::kPaintSetflat, "PaintSetflat", "", 8},
      {SettingKey::kPaintSetflat, "PaintSetflat", "100", 100},
      {SettingKey::kMappingUnits, "MappingUnits", "0", 72},
      {SettingKey::kMappingUnits, "MappingUnits", "50", 72},
      {SettingKey::kMappingUnits, "MappingUnits", "28", 28},
      {SettingKey::kMappingUnits, "MappingUnits", "12", 12},
      {SettingKey::kPageOrient, "PageOrient", "3", 2},
      {SettingKey::kPageOrient, "PageOrient", "1", 1},
      {SettingKey::kOrigPageSizeX, "OrigPageSizeX", "0", 612},
      {SettingKey::kOrigPageSizeX, "OrigPageSizeX", "40000", 612},
      {SettingKey::kOrigPageSizeX, "OrigPageSizeX", "3600", 3600},
      {SettingKey::kColorMode, "ColorMode", "7", 2},
      {SettingKey::kColorRange, "ColorRange", "2", 2},
      {SettingKey::kPrintMode, "PrintMode", "0", 0},
      {SettingKey::kMouseClkTime, "MouseClkTime", "0", 100},
      {SettingKey::kMouseClkTime, "MouseClkTime", "99999999999999999999", 100},
  };
  for (const Case& c : cases) {
    // Each row starts from a new file holding only its own key and an unrelated line, so no row
    // sees what an earlier one wrote back.
    WriteFileBytes(settingsPath(), std::string("[Installation]\r\nKeep=this\r\n") + c.name + "=" + c.stored + "\r\n");
    EXPECT_EQ(editor::ReadSetting(editor::EditorModule(), c.key), c.expected) << c.name << "=" << c.stored;
    auto values = parsed();
    EXPECT_EQ(values[c.name], std::to_string(c.expected)) << c.name << "=" << c.stored;
    EXPECT_EQ(values["Keep"], "this") << "other lines stay";
  }
}

TEST_F(SettingsTest, EveryRunStartsInFastPrintModeWithAHundredMillisecondClicks) {
  // All three stored values are valid, so the first two are overridden by a rule of the start and
  // not as bad input: PrintMode 0 gives 1 and MouseClkTime 400 gives 100, while PaintSetflat 20 is
  // taken as stored. The lines end in a bare LF, which the reader has to accept.
  WriteFileBytes(settingsPath(), "[Installation]\nPrintMode=0\nMouseClkTime=400\nPaintSetflat=20\n");
  const editor::Settings s = editor::ReadStartupSettings(editor::EditorModule());
  EXPECT_EQ(s.printMode, 1);
  EXPECT_EQ(s.mouseClkTime, 100);
  EXPECT_EQ(s.paintSetflat, 20);
  auto values = parsed();
  EXPECT_EQ(values["PrintMode"], "0") << "the file keeps the stored values";
  EXPECT_EQ(values["ColorMode"], "2") << "a missing key is still written back";
}

TEST_F(SettingsTest, PageSettingsWriteEveryPageKeyButThePrintMode) {
  editor::Settings s = editor::ReadStartupSettings(editor::EditorModule());
  s.pageOrient = 1;
  s.origPageSizeX = 1000;
  s.colorRange = 2;
  // Changed in memory only. The file keeps the 1 that the first read wrote as the default.
  s.printMode = 0;
  ASSERT_TRUE(editor::WritePageSettings(editor::EditorModule(), s));
  auto values = parsed();
  EXPECT_EQ(values["PageOrient"], "1");
  EXPECT_EQ(values["OrigPageSizeX"], "1000");
  EXPECT_EQ(values["ColorRange"], "2");
  EXPECT_EQ(values["PrintMode"], "1");

  editor::Settings fresh;
  // Neither the default 612 nor the stored 1000, so the value found afterwards must have been read
  // from the file.
  fresh.origPageSizeX = 1;
  editor::ReadNewDocumentSettings(editor::EditorModule(), fresh);
  EXPECT_EQ(fresh.origPageSizeX, 1000);
  EXPECT_EQ(fresh.pageOrient, 1);
}

}  // namespace
