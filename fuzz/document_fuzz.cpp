// Document files: any bytes are either refused with the open document untouched, or
// load into a document that saves and loads back to the same objects.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "scratch_files.h"

namespace {

using editor::DocumentState;
using editor::ObjectRecord;

std::vector<ObjectRecord> Objects(DocumentState& doc) {
  std::vector<ObjectRecord> objects(editor::ObjectCount(doc));
  for (uint32_t i = 1; i <= editor::ObjectCount(doc); ++i)
    if (!editor::ReadObject(doc, i, objects[i - 1])) std::abort();
  return objects;
}

bool Same(const std::vector<ObjectRecord>& a, const std::vector<ObjectRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!editor::SameObject(a[i], b[i])) return false;
  return true;
}

// The document refused files must leave alone: one line, current, with an unsaved point.
void OpenMarker(DocumentState& doc) {
  editor::NewDocument(doc, editor::PageLayout{1, 111, 222});
  ObjectRecord line;
  line.path.kind = editor::kPlainPath;
  line.path.count = 2;
  line.path.segment(2).kind = editor::kLineTo;
  line.path.segment(2).p1 = {7, 7};
  if (!editor::AddObject(doc, line)) std::abort();
  doc.object.path.segment(2).p1 = {8, 8};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DocumentState doc;
  static const bool started = editor::StartDocument(doc);
  if (!started) std::abort();
  const std::string& folder = fuzzing::ScratchFolder("document_fuzz");
  const std::string input = folder + "/in.gyf", output = folder + "/out.gyf";
  fuzzing::WriteScratchFile(input, data, size);

  OpenMarker(doc);
  const std::vector<ObjectRecord> marker = Objects(doc);
  if (!editor::LoadDocument(doc, input)) {
    if (!Same(marker, Objects(doc)) || doc.page.sizeX != 111 || doc.current != 1) std::abort();
    return 0;
  }
  if (doc.current != editor::ObjectCount(doc) || doc.page.sizeX < 1 || doc.page.sizeY > 32767) std::abort();
  const std::vector<ObjectRecord> loaded = Objects(doc);
  if (!editor::SaveDocument(doc, output) || !editor::LoadDocument(doc, output)) std::abort();
  if (!Same(loaded, Objects(doc))) std::abort();
  return 0;
}
