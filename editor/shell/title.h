// The main window's title: the product name and the document's file name, the path
// shortened until the text fits the window.
#pragma once

#include <functional>
#include <string>

namespace editor {

// True when the text fits (the caller measures it).
using TitleFits = std::function<bool(const std::string& text)>;

// "Glyphora - PATH" with the path shortened to fit and lowered to lower case, or
// "Glyphora - (none)" for an unnamed document.
std::string ComposeTitle(const std::string& product, const std::string& fileName, const std::string& noName,
                         const TitleFits& fits);

}  // namespace editor
