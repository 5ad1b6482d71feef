// Qt's keys and buttons in the layer's terms.
#pragma once

#include <Qt>

#include "plat/user.h"

namespace plat::qt {

// The virtual key of a Qt key, 0 when there is none.
int VirtualKeyOf(int qtKey);
// MK_ flags of the buttons held and the modifiers.
WPARAM MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace plat::qt
