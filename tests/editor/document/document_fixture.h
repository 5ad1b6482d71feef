// Documents for the tests: objects built from a few points, an open document in a
// fresh work file, and its contents as the work file holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"

namespace editor::testing {

ObjectRecord LineObject(double x1, double y1, double x2, double y2);
// A Square with its frame, A the lower left corner.
ObjectRecord SquareObject(double x, double y, double width, double height);
// A closed path with a curve, a line and a closepath, then a second open sub-path.
ObjectRecord CurveObject(double x, double y);
// Single stroke defaults (black, width 1) and a blue solid fill, in RGB on 0..255 as
// the default settings make them.
StrokeBlock SingleStrokeBlock();
FillBlock SolidFillBlock();
// Marks the object's blocks with tag so that objects can be told apart.
void Tag(ObjectRecord& object, uint8_t tag);

// Every object as it is now: the current one from memory, the others from the file.
std::vector<ObjectRecord> Contents(DocumentState& doc);
::testing::AssertionResult SameContents(const std::vector<ObjectRecord>& expected,
                                        const std::vector<ObjectRecord>& actual);

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Add(const ObjectRecord& object);

  DocumentState doc;
};

}  // namespace editor::testing
