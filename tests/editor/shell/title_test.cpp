// The window title and its shortening, with a fake text extent of one unit per character.
#include <gtest/gtest.h>

#include <string>

#include "editor/shell/title.h"

namespace {

std::string Title(const std::string& path, size_t room) {
  return editor::ComposeTitle("Glyphora", path, "- (none)",
                              [room](const std::string& text) { return text.size() <= room; });
}

TEST(Title, AnUnnamedDocumentShowsNone) { EXPECT_EQ(Title("", 100), "Glyphora - (none)"); }

TEST(Title, LongPathsLoseTheirFolderNamesInnermostFirstThenSingleDots) {
  struct Case {
    const char* path;
    size_t room;
    const char* title;
  };
  const Case cases[] = {
      {"C:\\ART\\POSTER.GYF", 100, "Glyphora - c:\\art\\poster.gyf"},
      {"C:\\WORK\\ARTWORK\\POSTER.GYF", 100, "Glyphora - c:\\work\\artwork\\poster.gyf"},
      // Folders dotted innermost first, then single dots deleted from the left until it fits.
      {"C:\\WORK\\ARTWORK\\POSTER.GYF", 35, "Glyphora - c:\\..\\.......\\poster.gyf"},
      {"C:\\WORK\\ARTWORK\\POSTER.GYF", 30, "Glyphora - c:\\\\....\\poster.gyf"},
      {"C:\\WORK\\ARTWORK\\POSTER.GYF", 10, "Glyphora - c:\\\\\\poster.gyf"},
      // Linux paths shorten alike.
      {"/home/ada/posters/summer.gyf", 39, "Glyphora - /home/ada/posters/summer.gyf"},
      {"/home/ada/posters/summer.gyf", 36, "Glyphora - /ho/../......./summer.gyf"},
      {"/home/ada/posters/summer.gyf", 30, "Glyphora - /ho//.../summer.gyf"},
      // Nothing left to shorten: a name without folders in a narrow window.
      {"poster.gyf", 5, "Glyphora - poster.gyf"},
      {"ab/c", 5, "Glyphora - ab/c"},
      // A name without an extension keeps its own characters.
      {"/var/tmp/README", 8, "Glyphora - /va//readme"},
  };
  for (const Case& c : cases) EXPECT_EQ(Title(c.path, c.room), c.title) << c.path << " in " << c.room;
}

}  // namespace
