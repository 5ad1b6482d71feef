// The font list file: its records, reading them back and finding a font by name.
#include "text/font_list.h"

#include "plat/kernel.h"
#include "plat/record.h"

namespace vx {

FontState& Fonts() {
  // Constructed on the first call, then shared by every caller.
  static FontState state;
  return state;
}

std::string FontListPath() { return Fonts().listPath; }

void WriteFontListEntry(std::vector<uint8_t>& out, const FontListEntry& entry) {
  plat::RecordWriter w(out);
  w.countedString(entry.FaceName, kFontNameCapacity);
  w.countedString(entry.FullName, kFontNameCapacity);
  w.i16(entry.Weight);
  w.i16(entry.Italic);
  w.i16(entry.Kind);
}

// Reads the fields in the order WriteFontListEntry writes them; bytes must hold a whole record,
// since no length is passed.
std::optional<FontListEntry> ParseFontListEntry(const uint8_t* bytes) {
  plat::RecordReader in(bytes, kFontListEntryBytes);
  FontListEntry entry;
  entry.FaceName = in.countedString(kFontNameCapacity);
  entry.FullName = in.countedString(kFontNameCapacity);
  entry.Weight = in.i16();
  entry.Italic = in.i16();
  entry.Kind = in.i16();
  if (!in.ok()) return std::nullopt;
  return entry;
}

namespace {

// The font list file open for reading, closed with the object.
class FontListFile {
 public:
  // A failed open leaves HFILE_ERROR in file_, which seek, next and the destructor each test.
  FontListFile() : file_(plat::_lopen(Fonts().listPath.c_str(), plat::OF_READ)) {}
  ~FontListFile() {
    if (file_ != plat::HFILE_ERROR) plat::_lclose(file_);
  }
  // A copy would close the same handle a second time.
  FontListFile(const FontListFile&) = delete;
  FontListFile& operator=(const FontListFile&) = delete;

  bool seek(int32_t index) {
    // Records count from 1: index 3 starts at byte 1036.
    const int32_t offset = (index - 1) * kFontListEntryBytes;
    return file_ != plat::HFILE_ERROR && plat::_llseek(file_, offset, plat::FILE_BEGIN) == offset;
  }
  // The next record; nothing at the end or on an error.
  std::optional<FontListEntry> next() {
    uint8_t bytes[kFontListEntryBytes];
    // A short read counts as no record, so a truncated tail is never parsed.
    if (file_ == plat::HFILE_ERROR || plat::_lread(file_, bytes, sizeof bytes) != kFontListEntryBytes) {
      return std::nullopt;
    }
    return ParseFontListEntry(bytes);
  }

 private:
  plat::HFILE file_;
};

}  // namespace

std::optional<FontListEntry> ReadFontListRecord(int32_t index) {
  if (index < 1 || index > Fonts().FontCount) return std::nullopt;
  FontListFile file;
  if (!file.seek(index)) return std::nullopt;
  return file.next();
}

std::optional<FontListEntry> FindFontEntry(std::string_view name) {
  // With no listed fonts the file is not opened and the default entry answers.
  if (Fonts().FontCount < 1) return Fonts().DefaultFontEntry;
  FontListFile file;
  if (!file.seek(1)) return std::nullopt;
  // One seek is enough, as each read leaves the file at the next record.
  for (int32_t i = 1; i <= Fonts().FontCount; ++i) {
    const std::optional<FontListEntry> entry = file.next();
    // An unreadable list gives nothing rather than the default, which lets SelectFont keep its
    // current font.
    if (!entry) return std::nullopt;
    if (entry->FullName == name) return entry;
  }
  return Fonts().DefaultFontEntry;
}

}  // namespace vx
