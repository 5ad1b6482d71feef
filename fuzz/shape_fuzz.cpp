// Shape files: any bytes are refused with the target path untouched, or read into a
// valid path that encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editor/interchange/shape_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  editor::ShapeHeader header;
  if (!editor::DecodeShapeHeader(data, size, header)) return 0;
  if (size < editor::kShapeHeaderBytes + header.pathBytes) return 0;
  editor::PathBlock path;
  path.count = 1;  // a marker the refusal must leave
  if (!editor::DecodeShapePath(data + editor::kShapeHeaderBytes, header.pathBytes, path)) {
    if (path.count != 1 || path.kind != editor::kPlainPath) std::abort();
    return 0;
  }
  if (path.count < 1 || path.count > editor::kMaxSegments || path.kind == editor::kLassoPath) std::abort();
  if (path.segment(1).kind != editor::kMoveTo) std::abort();
  if (editor::ShapePathBytes(path) != header.pathBytes) std::abort();
  editor::FitShape(path, header, 72, 100, 200);
  return 0;
}
