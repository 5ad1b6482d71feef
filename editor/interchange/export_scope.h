// What an export changes around itself and puts back on every way out: the hourglass
// cursor and, for a Plexa export, the editor's EPS-output flag.
#pragma once

#include "plat/user.h"

namespace editor {

class ExportScope {
 public:
  explicit ExportScope(bool* epsOutput = nullptr);
  ~ExportScope();
  ExportScope(const ExportScope&) = delete;
  ExportScope& operator=(const ExportScope&) = delete;

 private:
  bool* epsOutput_;
  plat::HCURSOR previous_;
};

}  // namespace editor
