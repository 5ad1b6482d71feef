// Printing on Qt: the printer choice as a list dialog, and PDF pages by QPdfWriter.
#pragma once

namespace plat::qt {

void InstallQtPrinting();
void RemoveQtPrinting();

}  // namespace plat::qt
