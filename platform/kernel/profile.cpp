// Private profile strings over ProfileText; the file is read at every call and
// rewritten through a replacement file, so a failed write leaves the old file whole.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/copy_text.h"
#include "plat/kernel.h"
#include "profile_text.h"

namespace plat {

namespace {

// A name with a slash is used as a path of its own; a bare name such as "DRIVES.INI" is placed in
// the WindowsDirectory folder.
std::string ProfilePath(const char* file) {
  const std::string name = file ? file : "";
  if (name.find('/') != std::string::npos) return name;
  return JoinPath(WindowsDirectory(), name);
}

ProfileText LoadProfile(const std::string& path) {
  std::string bytes;
  const HFILE file = _lopen(path.c_str(), OF_READ);
  // A file that cannot be opened counts as an empty profile: reading then yields the fallback, and
  // writing starts a new file.
  if (file == HFILE_ERROR) return {};
  char chunk[8192];
  int32_t n = 0;
  while ((n = _lread(file, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  _lclose(file);
  return ParseProfile(bytes);
}

bool StoreProfile(const std::string& path, const ProfileText& profile) {
  const std::string bytes = SerializeProfile(profile);
  return ReplaceFileWith(path.c_str(), bytes.data(), bytes.size());
}

// A list of null-terminated names ending in an extra null, cut to fit size.
int CopyNameList(const std::vector<std::string>& names, char* out, int size) {
  // An ended list needs room for two nulls, so a smaller buffer gets at most an empty string.
  if (size < 2) {
    if (size == 1) out[0] = '\0';
    return 0;
  }
  int used = 0;
  for (const auto& name : names) {
    // Two places stay reserved, for this name's null and the list's last one. With size 8, "ab"
    // and "cdef" are stored as "ab" and "cde", each with its null; used is 7, and the final null
    // takes the last byte.
    const int room = size - 2 - used;
    if (room <= 0) break;
    const int length = static_cast<int>(name.size()) < room ? static_cast<int>(name.size()) : room;
    std::memcpy(out + used, name.data(), static_cast<size_t>(length));
    used += length;
    out[used++] = '\0';
  }
  out[used] = '\0';
  return used;
}

// Names and values must stay on their line and keep their structure.
bool Writable(const char* text, const char* forbidden) {
  // Null passes, because a null key or value asks WritePrivateProfileString to remove something.
  return !text || std::strpbrk(text, forbidden) == nullptr;
}

}  // namespace

// A null section lists the section names and a null key lists the keys of the section; otherwise
// one value is copied, or the fallback when the key is missing.
int GetPrivateProfileString(const char* section, const char* key, const char* fallback, char* out,
                            int size, const char* file) {
  if (!out) return 0;
  const ProfileText profile = LoadProfile(ProfilePath(file));
  if (!section) return CopyNameList(ProfileSections(profile), out, size);
  if (!key) return CopyNameList(ProfileKeys(profile, section), out, size);
  const auto value = ProfileValue(profile, section, key);
  return CopyCut(value ? *value : std::string(fallback ? fallback : ""), out, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int fallback, const char* file) {
  if (!section || !key) return static_cast<UINT>(fallback);
  const auto value = ProfileValue(LoadProfile(ProfilePath(file)), section, key);
  if (!value) return static_cast<UINT>(fallback);
  // Digits are read up to the first other character: "12px" gives 12. A value without a leading
  // number gives 0, not the fallback.
  return static_cast<UINT>(std::strtol(value->c_str(), nullptr, 10));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  // A "]" would end the section name early, and a key "a=b" would be read back as key "a". A line
  // break would start a new line in the file.
  if (!section || !Writable(section, "]\r\n") || !Writable(key, "=\r\n") || !Writable(value, "\r\n"))
    return FALSE;
  const std::string path = ProfilePath(file);
  ProfileText profile = LoadProfile(path);
  // No key removes the whole section, and a key without a value removes just that key.
  if (!key) {
    ProfileRemoveSection(profile, section);
  } else if (value) {
    ProfileSet(profile, section, key, std::string_view(value));
  } else {
    ProfileSet(profile, section, key, std::nullopt);
  }
  // The file is rewritten even when there was nothing to remove.
  return StoreProfile(path, profile) ? TRUE : FALSE;
}

}  // namespace plat
