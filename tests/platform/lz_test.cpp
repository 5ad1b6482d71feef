// The SZDD expander against mscompress and msexpand, and its strictness on damaged input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "plat/lz.h"
#include "support/mscompress.h"
#include "support/temp_folder.h"

namespace {

using namespace plat;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The standard fixes the sequence of minstd_rand, so a size and seed give the same bytes on every
// platform.
std::string RandomBytes(size_t size, unsigned seed) {
  std::minstd_rand numbers(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(numbers() & 0xFF);
  return bytes;
}

std::string Repeated(const std::string& unit, size_t size) {
  std::string bytes;
  // Room for the last unit to run past size before the cut. The unit must not be empty, or the
  // loop would not end.
  bytes.reserve(size + unit.size());
  while (bytes.size() < size) bytes += unit;
  bytes.resize(size);
  return bytes;
}

// Words drawn from a small vocabulary: matches at every distance of the window.
std::string TextLike(size_t size) {
  const char* words[] = {"glyph ", "headline ", "orbit\r\n", "spiral ", "shadow ", "fill ", "stroke\r\n", "path "};
  std::minstd_rand numbers(7);
  std::string bytes;
  while (bytes.size() < size) bytes += words[numbers() % 8];
  bytes.resize(size);
  return bytes;
}

// Expands path into out through the layer's calls: CopyLZFile's result.
LONG ExpandFile(const std::string& path, const std::string& out) {
  OFSTRUCT info;
  const HFILE source = LZOpenFile(path.c_str(), &info, OF_READ);
  const HFILE destination = LZOpenFile(out.c_str(), &info, OF_CREATE);
  EXPECT_GT(source, 0);
  EXPECT_GT(destination, 0);
  // CopyLZFile needs LZStart first; without it the answer is LZERROR_GLOBALLOC, as a test below
  // checks.
  EXPECT_GT(LZStart(), 0);
  const LONG result = CopyLZFile(source, destination);
  LZDone();
  // Both files are closed before the callers read the output back.
  LZClose(source);
  LZClose(destination);
  return result;
}

class LzTest : public ::testing::Test {
 protected:
  // Skips every test of this fixture without the tool, including those on handmade streams; the
  // LzCalls tests run regardless.
  void SetUp() override {
    if (!testing_support::MscompressAvailable()) GTEST_SKIP() << "mscompress is not installed (scripts/setup.sh)";
  }
  // Returns the path of the packed file, not its bytes. A second input in the same test needs
  // another name to keep the first from being overwritten.
  std::string compressed(const std::string& bytes, const std::string& name = "input") {
    WriteFileBytes(folder.file(name), bytes);
    return testing_support::Mscompress(folder.file(name));
  }
  TempFolder folder;
};

struct Fixture {
  const char* name;
  std::string bytes;
};

TEST_F(LzTest, ExpandsLikeMsexpandByteForByte) {
  // The periods 4095 and 4097 lie on either side of the format's 4096-byte window: a repeat one
  // period back is within reach in the first and out of reach in the second.
  const Fixture fixtures[] = {
      {"sixteen bytes (mscompress mangles shorter files)", "0123456789abcdef"},
      {"blanks only (the window's own contents)", std::string(5000, ' ')},
      {"every byte value", Repeated([] {
         std::string all;
         for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
         return all;
       }(), 70000)},
      {"text over many window lengths", TextLike(300000)},
      {"random, 1 MB", RandomBytes(1 << 20, 1)},
      {"one byte repeated, 2 MB", std::string(2 << 20, 'a')},
      {"a 4095-byte period", Repeated(RandomBytes(4095, 2), 1 << 19)},
      {"a 4097-byte period", Repeated(RandomBytes(4097, 3), 1 << 19)},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const std::string packed = compressed(f.bytes);
    ASSERT_FALSE(packed.empty());
    const std::string reference = testing_support::Msexpand(packed);
    // Makes sure the reference is complete before it is used to judge the expander.
    ASSERT_EQ(reference.size(), f.bytes.size());
    EXPECT_EQ(ExpandFile(packed, folder.file("ours")), static_cast<LONG>(f.bytes.size()));
    const std::string ours = ReadFileBytes(folder.file("ours"));
    EXPECT_EQ(ours.size(), reference.size());
    // A truth value rather than EXPECT_EQ, so that a failure does not print megabytes.
    EXPECT_TRUE(ours == reference);
  }
}

TEST_F(LzTest, ExpandsShortStreamsMadeByHand) {
  // Eight magic bytes, the mode A and one more byte. The literal is split before the A because
  // \x33A would be read as a single hex escape, and the explicit length 10 keeps the zero at the
  // end.
  const std::string header("SZDD\x88\xF0\x27\x33" "A\0", 10);
  // After the header come four length bytes, lowest first, and then a flag byte whose set bit
  // marks a literal, as with x. In the pair, F0 and the upper half of F2 give position 0xFF0 =
  // 4080, and the lower half gives 2 + 3 = 5 bytes, hence five blanks.
  const struct {
    std::string bytes;
    std::string expanded;
  } cases[] = {
      {header + std::string("\0\0\0\0", 4), ""},
      {header + std::string("\1\0\0\0\x01x", 6), "x"},
      // A pair at the window's start position 4080 repeats the blanks before it.
      {header + std::string("\5\0\0\0\x00\xF0\xF2", 7), "     "},
  };
  for (const auto& c : cases) {
    WriteFileBytes(folder.file("short"), c.bytes);
    EXPECT_EQ(ExpandFile(folder.file("short"), folder.file("ours")), static_cast<LONG>(c.expanded.size()));
    EXPECT_EQ(ReadFileBytes(folder.file("ours")), c.expanded);
  }
}

TEST_F(LzTest, CopiesOtherFilesUnchanged) {
  // None of these has the full magic, so each is copied as it is. The empty file must give 0, not
  // an error.
  const std::string cases[] = {"", "SZ", "SZDD but not the magic", RandomBytes(200000, 4)};
  for (const std::string& bytes : cases) {
    WriteFileBytes(folder.file("plain"), bytes);
    EXPECT_EQ(ExpandFile(folder.file("plain"), folder.file("ours")), static_cast<LONG>(bytes.size()));
    EXPECT_TRUE(ReadFileBytes(folder.file("ours")) == bytes);
  }
}

TEST_F(LzTest, DamagedStreamsFail) {
  // The text packs into pairs and the random tail mostly into literals, so the damage meets both
  // kinds.
  const std::string original = TextLike(20000) + RandomBytes(3000, 5);
  const std::string packed = ReadFileBytes(compressed(original));
  auto withLength = [&](uint32_t length) {
    std::string bytes = packed;
    // The length sits at bytes 10 to 13, lowest first: one more than the original's 23000 is
    // 0x59D9, stored as D9 59 00 00.
    for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes;
  };
  // The last pair of the stream: cutting its second byte ends the stream inside it.
  const std::string textOnly = ReadFileBytes(compressed(std::string(40, 'q'), "pair"));
  // A complete header has 14 bytes, so 11 ends inside the length. A length one short fails as
  // well: data left over after the announced size is an error, not ignored.
  struct Case {
    const char* name;
    std::string bytes;
    LONG expected;
  } cases[] = {
      {"cut inside the header", packed.substr(0, 11), LZERROR_BADVALUE},
      {"header only", packed.substr(0, 14), LZERROR_BADVALUE},
      {"cut at half the data", packed.substr(0, packed.size() / 2), LZERROR_BADVALUE},
      {"cut inside the last pair", textOnly.substr(0, textOnly.size() - 1), LZERROR_BADVALUE},
      {"header length one short", withLength(static_cast<uint32_t>(original.size() - 1)), LZERROR_BADVALUE},
      {"header length one long", withLength(static_cast<uint32_t>(original.size() + 1)), LZERROR_BADVALUE},
      {"header length huge", withLength(0xFFFFFFFF), LZERROR_BADVALUE},
      {"mode other than A", [&] {
         std::string bytes = packed;
         // Byte 8 is the mode, right after the eight magic bytes, so the file still counts as
         // compressed and is refused for its method.
         bytes[8] = 'B';
         return bytes;
       }(), LZERROR_UNKNOWNALG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(folder.file("damaged"), c.bytes);
    EXPECT_EQ(ExpandFile(folder.file("damaged"), folder.file("ours")), c.expected);
  }
}

TEST(LzCalls, RefuseBadHandlesAndMissingBuffers) {
  TempFolder folder;
  WriteFileBytes(folder.file("a"), "abc");
  OFSTRUCT info;
  EXPECT_EQ(LZOpenFile(folder.file("missing").c_str(), &info, OF_READ), LZERROR_BADINHANDLE);
  const HFILE source = LZOpenFile(folder.file("a").c_str(), &info, OF_READ);
  const HFILE destination = LZOpenFile(folder.file("b").c_str(), &info, OF_CREATE);
  EXPECT_EQ(CopyLZFile(source, destination), LZERROR_GLOBALLOC);  // no LZStart
  ASSERT_GT(LZStart(), 0);
  // No file was opened under 9999. Which side holds the bad handle decides between the two error
  // codes.
  EXPECT_EQ(CopyLZFile(9999, destination), LZERROR_BADINHANDLE);
  EXPECT_EQ(CopyLZFile(source, 9999), LZERROR_BADOUTHANDLE);
  LZDone();
  // LZCopy works without LZStart, and all three bytes still arrive after the refused calls.
  EXPECT_EQ(LZCopy(source, destination), 3);
  LZClose(source);
  LZClose(destination);
  EXPECT_EQ(ReadFileBytes(folder.file("b")), "abc");
}

TEST(LzCalls, WriteFailureIsReported) {
  TempFolder folder;
  WriteFileBytes(folder.file("a"), RandomBytes(100000, 6));
  // The input is written before the limit applies. Its 100000 bytes are copied unchanged, so the
  // output must hit the 50000 limit partway, and LZCopy has to report that instead of a short
  // count.
  EXPECT_TRUE(testing_support::UnderFileSizeLimit(50000, [&] {
    OFSTRUCT info;
    const HFILE source = LZOpenFile(folder.file("a").c_str(), &info, OF_READ);
    const HFILE destination = LZOpenFile(folder.file("b").c_str(), &info, OF_CREATE);
    return LZCopy(source, destination) == LZERROR_WRITE;
  }));
}

}  // namespace
