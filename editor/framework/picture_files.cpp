/*
 * Finds a named picture by trying the stored path first and then the program's own folder, so a
 * document still finds its pictures when they lie beside the program.
 */
#include "framework/picture_files.h"

#include "plat/kernel.h"

namespace editor {

namespace {

bool Exists(const std::string& path) {
  plat::OFSTRUCT info;
  return !path.empty() && plat::OpenFile(path.c_str(), &info, plat::OF_EXIST) > 0;
}

std::string BareName(const std::string& name) {
  // A name that ends in a separator gives an empty result, which LocatePictureFile treats as not
  // found.
  const size_t cut = name.find_last_of(":\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

std::string ProgramDirectory() {
  const std::string path = plat::ProgramFilePath();
  const size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string LocatePictureFile(const std::string& stored) {
  if (Exists(stored)) return stored;
  const std::string folder = ProgramDirectory(), bare = BareName(stored);
  if (folder.empty() || bare.empty() || !Exists(folder + bare)) return {};
  return folder + bare;
}

}  // namespace editor
