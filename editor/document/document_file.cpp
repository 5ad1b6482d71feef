/*
 * Saves the open document to a file and loads one back, streaming through large buffers. Saving
 * writes the header and the compact objects to a replacement file and commits it when all writes
 * succeeded. Loading builds a separate LoadedDocument with its own work file, and TakeLoaded swaps
 * that in after the last check has passed. Until then the open document is read for its storage
 * and routines but not changed.
 */
#include "document/document_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/compact_record.h"
#include "document/selection.h"
#include "document/undo.h"
#include "plat/kernel.h"

namespace editor {

namespace {

constexpr size_t kStreamChunk = 256 * 1024;
constexpr int32_t kLargestPageSide = 32767;

// Collects bytes and writes them to the file in large chunks.
class ChunkedWriter {
 public:
  // The extra space beyond the chunk lets an object be appended to a nearly full buffer before
  // flushIfFull runs.
  explicit ChunkedWriter(plat::HFILE file) : file_(file) { bytes_.reserve(kStreamChunk + kObjectRecordBytes); }

  std::vector<uint8_t>& bytes() { return bytes_; }

  bool flushIfFull() { return bytes_.size() < kStreamChunk || flush(); }
  bool flush() {
    // The buffer is emptied even when the write fails, so the result must be checked; the bytes
    // cannot be written a second time.
    const auto size = static_cast<uint32_t>(bytes_.size());
    const bool ok = size == 0 || plat::_lwrite(file_, bytes_.data(), size) == static_cast<int32_t>(size);
    bytes_.clear();
    return ok;
  }

 private:
  plat::HFILE file_;
  std::vector<uint8_t> bytes_;
};

// Reads exact byte counts from the file through a large buffer.
class ChunkedReader {
 public:
  explicit ChunkedReader(plat::HFILE file) : file_(file), buffer_(kStreamChunk) {}

  // The next size bytes, or null when the file ends first or a read fails.
  const uint8_t* take(size_t size) {
    // The returned pointer leads into the buffer and holds until the next take, which may move the
    // bytes. Requests must fit in the buffer of kStreamChunk bytes.
    if (end_ - pos_ < size && !refill(size)) return nullptr;
    const uint8_t* at = buffer_.data() + pos_;
    pos_ += size;
    return at;
  }

 private:
  bool refill(size_t size) {
    // Unread bytes move to the front before more are read behind them. With pos_ 262100, end_
    // 262144 and a request for 100, the 44 left over are kept and at least 56 more are read.
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < size) {
      const int32_t got = plat::_lread(file_, buffer_.data() + end_, static_cast<uint32_t>(buffer_.size() - end_));
      // A read may return fewer bytes than asked for, so the loop goes on until enough are there;
      // 0 means the end of the file.
      if (got <= 0) return false;
      end_ += static_cast<size_t>(got);
    }
    return true;
  }

  plat::HFILE file_;
  std::vector<uint8_t> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
};

DocumentHeader HeaderOf(const DocumentState& doc) {
  DocumentHeader header;
  header.orientation = doc.page.orientation;
  header.pageSizeX = doc.page.sizeX;
  header.pageSizeY = doc.page.sizeY;
  // Takes the count without a lasso region. WriteDocument loops up to this same number, so header
  // and records agree.
  header.objectCount = SavedObjectCount(doc);
  return header;
}

bool WriteDocument(DocumentState& doc, plat::HFILE file) {
  ChunkedWriter out(file);
  plat::RecordWriter writer(out.bytes());
  const DocumentHeader header = HeaderOf(doc);
  WriteDocumentHeader(writer, header);
  ObjectRecord object;
  for (uint32_t i = 1; i <= header.objectCount; ++i) {
    // ReadObject supplies the current object from memory, so unsaved edits reach the file without
    // a store beforehand.
    if (!ReadObject(doc, i, object)) return false;
    WriteCompactObject(writer, object);
    if (!writer.ok() || !out.flushIfFull()) return false;
  }
  return writer.ok() && out.flush();
}

bool ValidPage(const DocumentHeader& header) {
  return (header.orientation == 1 || header.orientation == 2) && header.pageSizeX >= 1 &&
         header.pageSizeX <= kLargestPageSide && header.pageSizeY >= 1 && header.pageSizeY <= kLargestPageSide;
}

// Everything read so far, kept apart from the open document. last is reused for each object and
// ends up holding the final one, which TakeLoaded makes current.
struct LoadedDocument {
  WorkFile work;
  PageLayout page;
  ObjectRecord last;
};

bool ReadObjects(ChunkedReader& in, const DocumentHeader& header, const PrepareLoadedObject& prepare,
                 LoadedDocument& loaded) {
  for (uint32_t i = 1; i <= header.objectCount; ++i) {
    const uint8_t* leading = in.take(kCompactHeaderBytes);
    CompactPrefix prefix;
    // The prefix is decoded into a value here, before the second take can move the bytes that
    // leading points to.
    if (!leading || !ReadCompactPrefix(leading, header, prefix)) return false;
    const uint8_t* body = in.take(prefix.bodyBytes());
    if (!body || !ReadCompactBody(prefix, body, loaded.last)) return false;
    // Runs before the insertion, so its changes reach the work file as well as the copy that
    // becomes current.
    if (prepare) prepare(loaded.last);
    if (!InsertWorkObject(loaded.work, i, loaded.last)) return false;
  }
  return true;
}

bool ReadDocument(plat::HFILE file, const PrepareLoadedObject& prepare, LoadedDocument& loaded) {
  const int64_t size = plat::_llseek64(file, 0, plat::FILE_END);
  if (size < static_cast<int64_t>(kDocumentHeaderBytes) || plat::_llseek64(file, 0, plat::FILE_BEGIN) != 0)
    return false;
  ChunkedReader in(file);
  const uint8_t* bytes = in.take(kDocumentHeaderBytes);
  DocumentHeader header;
  if (!bytes || !ReadDocumentHeader(bytes, kDocumentHeaderBytes, header) || !ValidPage(header)) return false;
  const auto room = static_cast<uint64_t>(size) - kDocumentHeaderBytes;
  // Each object needs at least its leading bytes, so a count the file cannot hold is refused
  // before any object is read: 260 bytes of room allow at most 10 objects of 26 bytes.
  if (header.objectCount > room / kCompactHeaderBytes) return false;
  loaded.page = {header.orientation, header.pageSizeX, header.pageSizeY};
  return ReadObjects(in, header, prepare, loaded);
}

void TakeLoaded(DocumentState& doc, LoadedDocument& loaded) {
  // The old work file has to be removed before the move overwrites the only record of it.
  RemoveWorkFile(doc.work);
  doc.work = std::move(loaded.work);
  doc.page = loaded.page;
  doc.current = doc.work.count();
  doc.object = doc.current > 0 ? loaded.last : ObjectRecord{};
  doc.modified = false;
  doc.lasso = LassoMove{};
  ClearUndo(doc);
  ResetSelection(doc);
}

}  // namespace

bool SaveDocument(DocumentState& doc, const std::string& path) {
  if (path.empty()) return false;
  plat::ReplaceFile replace;
  if (!plat::ReplaceBegin(replace, path.c_str())) return false;
  if (!WriteDocument(doc, replace.file)) {
    plat::ReplaceAbandon(replace);
    return false;
  }
  // The modified flag is cleared after the commit, so a failed rename leaves the document marked
  // as changed.
  if (!plat::ReplaceCommit(replace)) return false;
  doc.modified = false;
  return true;
}

bool LoadDocument(DocumentState& doc, const std::string& path, const PrepareLoadedObject& prepare) {
  if (path.empty()) return false;
  const plat::HFILE file = plat::_lopen(path.c_str(), plat::OF_READ);
  if (file == plat::HFILE_ERROR) return false;
  LoadedDocument loaded;
  const bool created = CreateWorkFile(loaded.work, doc.work.storage);
  // Copied before any object is inserted; TakeLoaded replaces doc.work as a whole, so the routines
  // would be lost otherwise.
  loaded.work.routines = doc.work.routines;
  const bool ok = created && ReadDocument(file, prepare, loaded);
  plat::_lclose(file);
  // Failures from creating the work file to the last object end here, with the file closed and the
  // fresh work file removed.
  if (!ok) {
    RemoveWorkFile(loaded.work);
    return false;
  }
  TakeLoaded(doc, loaded);
  return true;
}

}  // namespace editor
