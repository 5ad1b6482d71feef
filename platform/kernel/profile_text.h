// The text of a profile (INI) file as lines, with lookups and edits that keep every
// line they do not touch byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ProfileText {
  struct Line {
    std::string text;    // without its line end
    std::string ending;  // "\r\n", "\n" or "" for a last line without one
  };
  std::vector<Line> lines;
};

ProfileText ParseProfile(std::string_view bytes);
std::string SerializeProfile(const ProfileText& profile);

// Sections and keys compare without regard to ASCII case; the first match counts.
std::optional<std::string> ProfileValue(const ProfileText& profile, std::string_view section,
                                        std::string_view key);
std::vector<std::string> ProfileSections(const ProfileText& profile);
std::vector<std::string> ProfileKeys(const ProfileText& profile, std::string_view section);

// Sets a key, adding the section or the key when absent; a null value removes the key.
void ProfileSet(ProfileText& profile, std::string_view section, std::string_view key,
                std::optional<std::string_view> value);
void ProfileRemoveSection(ProfileText& profile, std::string_view section);

}  // namespace plat
