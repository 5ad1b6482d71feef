// The widgets that show the layer's windows.
#pragma once

#include <QWidget>

#include "plat/user.h"
#include "view/view_api.h"

class QMenu;

namespace plat::qt {

// The window a view shows (0 for other widgets).
HWND WindowOfView(const QWidget* widget);
// A widget for the window, inside parentClient (null for a top-level window); the
// caller syncs it once it is placed.
QWidget* MakeView(HWND window, const view::WindowInfo& info, QWidget* parentClient);
// Copies the layer's state (the parts named by what) into the view.
void SyncView(QWidget* view, HWND window, unsigned what);
// Where a window's children go: the client area of a frame, else the view itself.
QWidget* ClientOf(QWidget* view);
// Repaints part of a window's surface.
void ShowSurfaceChange(QWidget* view, const RECT& rect);
// A Qt menu mirroring a layer menu (and its pop-ups), owned by parent.
QMenu* BuildMenu(HMENU menu, QWidget* parent);

}  // namespace plat::qt
