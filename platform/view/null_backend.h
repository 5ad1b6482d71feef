// The null backend: no display. Whatever would ask the user is answered by hooks
// (the test Session sets them); without a hook the answer is
// Cancel. Input never arrives by itself.
#pragma once

#include <functional>
#include <string>

#include "view/backend.h"

namespace plat::view {

using PopupChooser = std::function<UINT(HMENU menu, HWND owner)>;
using FileChooser = std::function<bool(const FileRequest& request, std::string* path)>;
using BeepListener = std::function<void(UINT type)>;

void SetPopupChooser(PopupChooser chooser);
void SetFileChooser(FileChooser chooser);
void SetBeepListener(BeepListener listener);

}  // namespace plat::view
