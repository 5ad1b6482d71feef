// The installer's resources: the SETTINGS and COPY_BOX templates, its string table
// and its icon.
#pragma once

#include "plat/user.h"

namespace resources::install {

// SETTINGS
constexpr int kDirectoryLabel = 101;
constexpr int kDirectoryEdit = 102;
constexpr int kColorFilesBox = 103;
constexpr int kShapeLibrariesBox = 104;
constexpr int kSampleFilesBox = 105;
constexpr int kViewReadmeBox = 106;
constexpr int kProgManIconBox = 107;
// The buttons do not use IDOK and IDCANCEL, so the command handler has to test for these numbers.
// The Escape key, which a dialog reports as IDCANCEL, matches neither of them.
constexpr int kOkButton = 201;
constexpr int kExitButton = 202;
// Not a control id, although it stands among them: no item of the SETTINGS template uses it.
constexpr int kDirectoryEditLimit = 253;

// COPY_BOX
constexpr int kCopySource = 101;
constexpr int kCopyTo = 102;
constexpr int kCopyDestination = 103;
constexpr int kCopyRefresh = 104;

// Texts
constexpr plat::UINT kTextCantEndSession = 1;
constexpr plat::UINT kTextFileError = 2;
constexpr plat::UINT kTextInstalled = 3;
constexpr plat::UINT kTextProgManError = 4;
// Number 5 is left out, so a loop from the first text to the last would ask for an entry that the
// table does not have.
constexpr plat::UINT kTextInvalidDirectory = 6;
constexpr plat::UINT kTextDirectoryExists = 7;

// The SETTINGS template refers to this name, so the window class has to be registered under
// exactly the same string.
constexpr const char* kDialogClass = "GyInstallDialogClass";
constexpr const char* kIconName = "GYINSTALL_ICON";
constexpr const char* kSettingsTemplate = "SETTINGS";
constexpr const char* kCopyBoxTemplate = "COPY_BOX";

void RegisterInstallResources(plat::HINSTANCE module);

}  // namespace resources::install
