// A fuzz target's own folder for the files it writes its inputs into.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plat/kernel.h"

namespace fuzzing {

// <temporary folder>/<target>.<pid>, made on first use; aborts when it cannot be.
inline const std::string& ScratchFolder(const char* target) {
  static const std::string folder = [target] {
    const std::string path = plat::TempDirectory() + "/" + target + "." + std::to_string(getpid());
    if (std::system(("mkdir -p '" + path + "'").c_str()) != 0) std::abort();
    return path;
  }();
  return folder;
}

inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzzing
