// The null backend: no display. Whatever would ask the user is answered by hooks
// (tests set them through the Session fixture); without a hook the answer is
// Cancel. Input never arrives by itself.
#pragma once

#include <functional>
#include <string>

#include "view/backend.h"

namespace plat::testing {

using PopupChooser = std::function<UINT(HMENU menu, HWND owner)>;
using FileChooser = std::function<bool(const view::FileRequest& request, std::string* path)>;
using BeepListener = std::function<void(UINT type)>;

void SetPopupChooser(PopupChooser chooser);
void SetFileChooser(FileChooser chooser);
void SetBeepListener(BeepListener listener);

}  // namespace plat::testing
