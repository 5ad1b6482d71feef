// vxscene: renders a scene file with the engine.
//   vxscene SCENE [--png OUT.png] [--eps OUT.eps]
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "scene/runner.h"
#include "scene/scene.h"

namespace {

constexpr int kEpsDigits = 2;
constexpr std::streamsize kMaxSceneBytes = 64 << 20;

int Usage() {
  std::fprintf(stderr, "usage: vxscene SCENE [--png OUT.png] [--eps OUT.eps]\nverbs:");
  for (const std::string& verb : vx::scene::VerbNames()) std::fprintf(stderr, " %s", verb.c_str());
  std::fprintf(stderr, "\n");
  return 2;
}

// The scene file's text: a regular file of at most 64 MB; false with a message.
bool ReadScene(const std::string& path, std::string& text, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  // The file may grow while it is read: at most one byte beyond the limit is taken.
  char chunk[65536];
  while (in && static_cast<std::streamsize>(text.size()) <= kMaxSceneBytes) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    error = "cannot read it";
    return false;
  }
  if (text.size() > static_cast<size_t>(kMaxSceneBytes)) {
    error = "larger than 64 MB";
    return false;
  }
  return true;
}

// The scene of the file; its text is not kept beyond the parse.
vx::scene::ParseResult ReadAndParseScene(const std::string& path) {
  std::string text, error;
  if (!ReadScene(path, text, error)) return {{}, error};
  return vx::scene::ParseScene(text);
}

int Run(const std::string& scenePath, const std::string& pngPath, const std::string& epsPath) {
  const vx::scene::ParseResult parsed = ReadAndParseScene(scenePath);
  std::string error = parsed.error;
  if (error.empty()) vx::scene::RenderScene(parsed.scene, pngPath, error);
  if (error.empty() && !epsPath.empty()) vx::scene::WriteSceneEps(parsed.scene, epsPath, kEpsDigits, error);
  if (!error.empty()) {
    std::fprintf(stderr, "vxscene: %s: %s\n", scenePath.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, pngPath, epsPath;
  for (int i = 1; i < argc; ++i) {
    const bool output = std::strcmp(argv[i], "--png") == 0 || std::strcmp(argv[i], "--eps") == 0;
    if (output && i + 1 < argc) {
      if (argv[i + 1][0] == '\0') {
        std::fprintf(stderr, "vxscene: %s needs a file name\n", argv[i]);
        return 2;
      }
      std::string& out = std::strcmp(argv[i], "--png") == 0 ? pngPath : epsPath;
      out = argv[++i];
    } else if (argv[i][0] != '-' && scenePath.empty()) {
      scenePath = argv[i];
    } else {
      return Usage();
    }
  }
  if (scenePath.empty()) return Usage();
  try {
    return Run(scenePath, pngPath, epsPath);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vxscene: %s: out of memory\n", scenePath.c_str());
    return 1;
  }
}
