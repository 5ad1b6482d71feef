// The Qt 6 Widgets backend: top-level windows, control views, menus, file dialogs
// and the clipboard on Qt. The layer's records stay the truth; these views mirror
// them and hand the user's input back as messages.
#pragma once

#include "plat/user.h"

class QWidget;

namespace plat::qt {

// Installs the Qt backend, making the QApplication when there is none (argc and argv
// then must outlive it). With GLYPHORA_BACKEND=null in the environment the null
// backend stays and false is returned. Qt's own platform choice applies:
// QT_QPA_PLATFORM=offscreen in CI, xcb on a desktop.
bool StartBackend(int& argc, char** argv);
// Puts the null backend back and drops every view.
void StopBackend();
// The widget showing a window (for tests), or null.
QWidget* ViewOf(HWND window);

}  // namespace plat::qt
