// The settings pop-up of a type: an invisible host dialog owned by the Apply dialog,
// which keeps the block in a window property, tracks the type's menu beside the
// family's setting button and runs the chosen item on the block in place.
#pragma once

#include <cstdint>

#include "framework/block_fields.h"
#include "framework/color_chooser.h"
#include "framework/settings_menu.h"
#include "plat/user.h"
#include "vxcore.h"

namespace editor {

// The "Load Color..." procedure every colour item hands the chooser (the custom colour
// list), or none.
void SetCustomColorHook(LoadColorProc proc, intptr_t data);

// The pop-up of a menu with a name: its items in order, the items of a sub-menu in it
// where the first of them stands, the block's direction and the action items whose
// test holds checked, the items the menu greys greyed.
plat::HMENU BuildSettingsPopup(const SettingsMenu& menu, ConstBlockBytes block);

// Runs the type's settings on the block: the pop-up at the top-right corner of
// settingButton, or for a menu without a name its first item at once, owned by owner.
// A value dialog or the chooser left with Cancel leaves the block as it was.
void EditSettings(plat::HWND owner, plat::HWND settingButton, const SettingsMenu& menu, BlockBytes block);

}  // namespace editor
