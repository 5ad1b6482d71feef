/*
 * Wraps the two command line tools so tests can compress a file and expand it again. Both calls go
 * through the shell with quoted paths and judge success by the exit status.
 */
#include "support/mscompress.h"

#include <cstdio>
#include <cstdlib>

#include "support/temp_folder.h"

namespace testing_support {

namespace {

std::string Quoted(const std::string& path) {
  std::string out = "'";
  // A quote inside the path closes the string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool MscompressAvailable() {
  static const bool available =
      std::system("command -v mscompress >/dev/null 2>&1 && command -v msexpand >/dev/null 2>&1") == 0;
  return available;
}

std::string Mscompress(const std::string& path) {
  std::remove((path + "_").c_str());  // mscompress refuses to replace it
  const std::string command = "mscompress " + Quoted(path) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? path + "_" : std::string();
}

std::string Msexpand(const std::string& compressed) {
  const std::string expanded = compressed + ".msexpand";
  const std::string command = "msexpand < " + Quoted(compressed) + " > " + Quoted(expanded) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "<failed>";
  // The bytes are read before the scratch file is removed.
  std::string bytes = ReadFileBytes(expanded);
  std::remove(expanded.c_str());
  return bytes;
}

}  // namespace testing_support
