// Program Manager's stand-in: a hidden top-level window that answers the "PROGMAN"
// conversation (application and topic) during the INITIATE broadcast and carries out
// its commands on the freedesktop menu:
//   [CreateGroup(NAME,FILE)]   the menu directory $XDG_DATA_HOME/desktop-directories/
//                              glyphora-<name>.directory and its merge file
//                              $XDG_CONFIG_HOME/menus/applications-merged/glyphora-<name>.menu
//   [ShowGroup(NAME,MODE)]     nothing to do for an existing group
//   [AddItem(CMD,NAME,ICON,N)] $XDG_DATA_HOME/applications/glyphora-<name>.desktop in the
//                              current group; CMD is a program path in either path form
//                              (a missing "x.exe" stands for "x"), written escaped
// Each EXECUTE is acknowledged, positively when all its commands were carried out.
#pragma once

#include <string>

#include "plat/user.h"

namespace plat {

// The stand-in's window (made on the first call).
HWND StartProgramManager();
void StopProgramManager();

// The desktop entry's file of an item name, for the callers' checks.
std::string DesktopEntryPath(const std::string& itemName);

}  // namespace plat
