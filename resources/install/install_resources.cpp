/*
 * Describes the installer's two dialogs, its messages and its icon as constant tables and hands
 * them to the module in a single call. The tables take their numbers and names from the header, so
 * the code that runs the dialogs reaches a control or text by the same constant. The icon has no
 * picture file: its pixels are computed on the first registration and kept for the rest of the
 * run. Registration has to come before a dialog, text or icon is loaded from the module.
 */
#include "install/install_resources.h"

#include <array>

#include "plat/kernel.h"

namespace resources::install {

namespace {

using namespace plat;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

// In the template's order, which is the tab order.
const DialogItemTemplate kSettingsItems[] = {
    {kDirectoryLabel, "STATIC", "Install ProgramTo: (684k Min Required)", kShown | SS_LEFT, 6, 6, 158, 8},
    {kDirectoryEdit, "EDIT", "", kShown | WS_BORDER | ES_OEMCONVERT | WS_TABSTOP, 6, 18, 161, 12},
    {kColorFilesBox, "BUTTON", "Install Color Files? 74k Required", kShown | BS_CHECKBOX | WS_TABSTOP, 6, 34, 163, 12},
    {kShapeLibrariesBox, "BUTTON", "Install Shape Libraries? 14k Required", kShown | BS_CHECKBOX | WS_TABSTOP, 6, 50,
     163, 12},
    {kSampleFilesBox, "BUTTON", "Install Sample Files? 28k Required", kShown | BS_CHECKBOX | WS_TABSTOP, 6, 66, 163,
     12},
    {kOkButton, "BUTTON", "&Ok", kShown | BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 115, 36, 14},
    {kExitButton, "BUTTON", "E&xit", kShown | BS_PUSHBUTTON | WS_TABSTOP, 133, 115, 36, 14},
    {kViewReadmeBox, "BUTTON", "View ReadMe File?", kShown | BS_CHECKBOX | WS_TABSTOP, 6, 82, 163, 12},
    {kProgManIconBox, "BUTTON", "Install Program Manager Icon?", kShown | BS_CHECKBOX | WS_TABSTOP, 6, 98, 163, 12},
};

// The source and destination lines start empty and are filled while files are copied. "Blast Box"
// lacks WS_VISIBLE, so it exists but is not shown. The ids repeat numbers of the SETTINGS dialog,
// which works because an id has to be unique only within its own dialog.
const DialogItemTemplate kCopyBoxItems[] = {
    {kCopySource, "STATIC", "", kShown | SS_CENTER, 6, 4, 130, 11},
    {kCopyTo, "STATIC", "To", kShown | SS_CENTER, 6, 22, 130, 8},
    {kCopyDestination, "STATIC", "", kShown | SS_CENTER, 6, 37, 130, 11},
    {kCopyRefresh, "BUTTON", "Blast Box", WS_CHILD | BS_PUSHBUTTON, 105, 22, 24, 9},
};

// SETTINGS names its own window class, which must be registered before it opens, while a null
// class stands for the standard dialog class. COPY_BOX carries WS_VISIBLE so that it appears as
// soon as it is created, and without WS_SYSMENU its caption has no close button.
const DialogTemplate kTemplates[] = {
    {kSettingsTemplate, "Glyphora - Installer  Ver 1.0", kDialogClass,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 41, 46, 176, 137, kSettingsItems,
     sizeof kSettingsItems / sizeof kSettingsItems[0]},
    {kCopyBoxTemplate, "Decompressing", nullptr, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SYSMODAL | WS_VISIBLE, 18,
     18, 142, 53, kCopyBoxItems, sizeof kCopyBoxItems / sizeof kCopyBoxItems[0]},
};

const StringEntry kStrings[] = {
    {kTextCantEndSession, "Installing... Cant End Windows Session!"},
    {kTextFileError, "File Error! - DiskSpace Ok? - No Write Protect On Diskette Allowed!"},
    {kTextInstalled, "Glyphora Installed Successfully!"},
    {kTextProgManError, "Error Installing Program Manager Group!"},
    {kTextInvalidDirectory, "Invalid Directory Name!"},
    {kTextDirectoryExists, "Directory Exists! OverWrite Files?"},
};

// The coordinates in DisketteIcon are written for 32 pixels, for example the right border at x >
// 29, so this size cannot change alone.
constexpr int kIconSize = 32;

// A diskette: a dark blue case, a metal shutter at the top and a white label.
std::array<uint32_t, kIconSize * kIconSize> DisketteIcon() {
  std::array<uint32_t, kIconSize * kIconSize> pixels{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      uint32_t c = 0xFF1F3A7A;  // case
      // The first matching test wins, so the order matters. The outer two pixels on each side
      // become transparent (alpha 0). The shutter covers rows 3 to 11, with a slot in the case
      // colour at columns 17 to 19. The label covers rows 15 to 28, and y % 4 == 2 draws its grey
      // lines at rows 18, 22 and 26.
      if (x < 2 || y < 2 || x > 29 || y > 29) c = 0x00000000;
      else if (y >= 3 && y <= 11 && x >= 9 && x <= 22) c = (x >= 17 && x <= 19 && y >= 5 && y <= 9) ? 0xFF1F3A7A : 0xFFB8BEC8;
      else if (y >= 15 && y <= 28 && x >= 5 && x <= 26) c = (y % 4 == 2 && x >= 8 && x <= 23) ? 0xFF7A8AA8 : 0xFFFFFFFF;
      // Pixels are stored row by row from the top: x = 3, y = 1 goes to index 32 + 3 = 35.
      pixels[static_cast<size_t>(y * kIconSize + x)] = c;
    }
  }
  return pixels;
}

}  // namespace

void RegisterInstallResources(HINSTANCE module) {
  // Static, so the drawing is done once and the address passed on by pixels.data() stays valid
  // after the function returns. A local array would leave the icon entry pointing at dead memory.
  static const std::array<uint32_t, kIconSize * kIconSize> pixels = DisketteIcon();
  static const IconImage icons[] = {{kIconName, kIconSize, kIconSize, 0, 0, pixels.data()}};
  RegisterDialogTemplates(module, kTemplates, sizeof kTemplates / sizeof kTemplates[0]);
  RegisterStringTable(module, kStrings, sizeof kStrings / sizeof kStrings[0]);
  // This count is written by hand, unlike the two above, and must grow with the icons array.
  RegisterIcons(module, icons, 1);
}

}  // namespace resources::install
