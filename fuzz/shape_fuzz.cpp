// Shape files: any bytes are refused, or read into a valid path of the size N gives,
// never a lasso region, which encodes again and fits without trouble.
#include <cstdint>
#include <cstdlib>

#include "document/shape_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  editor::ShapeHeader header;
  if (!editor::DecodeShapeHeader(data, size, header)) return 0;
  static editor::PathBlock scratch;
  if (!editor::DecodeShapePath(data + editor::kShapeHeaderBytes, header.pathBytes, scratch)) return 0;
  if (scratch.count < 1 || scratch.count > editor::kMaxSegments || scratch.kind == editor::kLassoPath) std::abort();
  if (scratch.segment(1).kind != editor::kMoveTo) std::abort();
  if (editor::ShapePathBytes(scratch) != header.pathBytes) std::abort();
  if (editor::EncodeShapeFile(scratch, header.pageWidth, header.pageHeight).size() !=
      editor::kShapeHeaderBytes + header.pathBytes)
    std::abort();
  editor::FitShape(scratch, header, 72, 100, 200);
  return 0;
}
