/*
 * Checks the line-based text files in both directions. Writing is buffered and ends lines with CR
 * LF; reading accepts CR LF, LF or a lone CR and cuts long lines. A write error is kept in the
 * TextFile until TextClose returns it, so callers may skip the results in between. A rewrite goes
 * through the same replacement checks as other saved files.
 */
#include "plat/textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/replace_cases.h"
#include "support/temp_folder.h"

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

namespace {

// Reads until TextReadLine returns a negative length; 0 is an empty line and does not end the
// loop. The marker for a file that cannot be opened keeps that case apart from an empty file,
// which gives no lines.
std::vector<std::string> ReadLines(const std::string& path) {
  TextFile text;
  std::vector<std::string> lines;
  if (!TextReset(text, path.c_str())) return {"<cannot open>"};
  char line[kTextLineMax + 1];
  int length = 0;
  while ((length = TextReadLine(text, line)) >= 0) {
    // A missing terminator or a zero byte inside the line would make the two lengths differ.
    EXPECT_EQ(static_cast<size_t>(length), std::string(line).size());
    lines.emplace_back(line);
  }
  EXPECT_TRUE(TextEof(text));
  EXPECT_TRUE(TextClose(text));
  return lines;
}

TEST(TextFile, LinesAreWrittenWithCrLf) {
  TempFolder folder;
  const std::string path = folder.file("out.txt");
  TextFile text;
  ASSERT_TRUE(TextRewrite(text, path.c_str()));
  EXPECT_TRUE(TextWriteLine(text, "%!PS"));
  EXPECT_TRUE(TextWrite(text, "a"));
  EXPECT_TRUE(TextWriteLine(text, "b"));
  // TextWrite adds no line break, so the file ends with this single byte.
  EXPECT_TRUE(TextWrite(text, "\x04"));
  EXPECT_TRUE(TextClose(text));
  EXPECT_EQ(ReadFileBytes(path), "%!PS\r\nab\r\n\x04");
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class TextReadLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReadLines, SplitsAndCutsLines) {
  TempFolder folder;
  const std::string path = folder.file("in.txt");
  WriteFileBytes(path, GetParam().bytes);
  EXPECT_EQ(ReadLines(path), GetParam().lines);
}

// The longest line that is returned whole; what follows up to the next break is skipped, not
// returned as another line.
const std::string k255(255, 'a');

// In the last case CR is at offset 4095 and LF at 4096, on either side of a 4096-byte boundary.
// Taking them as two breaks would add an empty line before "z".
INSTANTIATE_TEST_SUITE_P(
    Table, TextReadLines,
    ::testing::Values(ReadCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
                      ReadCase{"LfOnly", "one\ntwo\n", {"one", "two"}},
                      ReadCase{"LoneCr", "one\rtwo", {"one", "two"}},
                      ReadCase{"NoFinalBreak", "one\r\ntwo", {"one", "two"}},
                      ReadCase{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
                      ReadCase{"Empty", "", {}},
                      ReadCase{"Exactly255", k255 + "\r\nnext\r\n", {k255, "next"}},
                      ReadCase{"LongerLineCutAndRestSkipped", k255 + "bbbb\r\nnext\r\n", {k255, "next"}},
                      ReadCase{"VeryLongLine", std::string(10000, 'c') + "\nend", {std::string(255, 'c'), "end"}},
                      ReadCase{"CrLfAcrossTheBuffer", std::string(4095, 'd') + "\r\nz",
                               {std::string(255, 'd'), "z"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TextFile, AWriteErrorIsRememberedUntilClose) {
  TempFolder folder;
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(5000, [&] {
    TextFile text;
    if (!TextRewrite(text, folder.file("full.txt").c_str())) return false;
    const std::string chunk(1000, 'x');
    bool accepted = true;
    // Ten lines of 1002 bytes come to 10020, well past the limit of 5000, so a flush must fail
    // within the loop.
    for (int i = 0; i < 10 && accepted; ++i) accepted = TextWriteLine(text, chunk);
    // A full disk is noticed once the buffer is flushed.
    return !accepted && !TextWriteLine(text, "more") && !TextClose(text);
  }));
}

bool WriteThreeLongLines(const std::string& path) {
  TextFile text;
  if (!TextRewrite(text, path.c_str())) return false;
  // The results are ignored on purpose: TextClose returns any earlier error.
  for (int i = 0; i < 3; ++i) TextWriteLine(text, std::string(1000, static_cast<char>('a' + i)));
  return TextClose(text);
}

TEST(TextFile, ARewriteReplacesItsFileSafely) { testing_support::ExpectSafeReplacement(WriteThreeLongLines); }

TEST(TextFile, AMissingFileCannotBeOpened) {
  TextFile text;
  EXPECT_FALSE(TextReset(text, "/nonexistent/file.txt"));
  char line[kTextLineMax + 1];
  // A file that failed to open reads as if at its end, so a read loop over it stops at once.
  EXPECT_EQ(TextReadLine(text, line), -1);
  EXPECT_TRUE(TextEof(text));
}

}  // namespace
