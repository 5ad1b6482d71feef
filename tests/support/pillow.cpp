/*
 * Tries the candidates in order with a shell command that imports PIL; the static keeps the first
 * success, or null, for later calls.
 */
#include "support/pillow.h"

#include <cstdlib>
#include <string>

namespace testing_support {

const char* PillowPython() {
  static const char* python = []() -> const char* {
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
      const std::string probe = std::string(candidate) + " -c 'import PIL' >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) return candidate;
    }
    return nullptr;
  }();
  return python;
}

}  // namespace testing_support
