// The picture and pattern files that blocks name, found afresh at each rendering.
#pragma once

#include <string>

namespace editor {

// The file itself when it exists; else its bare name (what follows the last ":", "\" or
// "/") in the program's folder when that exists; else empty. The name stored in a
// block stays as it is, so a file that is missing for a while is found again later.
std::string LocatePictureFile(const std::string& stored);

// The folder of the running program, ending with a separator; empty when unknown.
std::string ProgramDirectory();

}  // namespace editor
