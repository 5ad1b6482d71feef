// The compact object record of document files: the four block lengths, the three type
// codes, then the used prefix of each block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/records.h"

namespace editor {

// The 26 leading bytes.
struct CompactPrefix {
  uint32_t strokeLength = 0;
  uint32_t fillLength = 0;
  uint32_t effectLength = 0;
  uint32_t pathLength = 0;
  uint16_t strokeType = 0;
  uint16_t fillType = 0;
  uint16_t effectType = 0;

  size_t bodyBytes() const {
    return size_t{strokeLength} + fillLength + effectLength + pathLength;
  }
};

// The largest body a valid prefix announces.
constexpr size_t kMaxCompactBody = kStrokeBlockBytes + kFillBlockBytes + kEffectBlockBytes + kPathBlockBytes;
constexpr uint16_t kLongestCountedText = 254;

// A path is stored as a Square only when it is one (kind 2 with five segments); every
// other path is stored as a plain path.
void WriteCompactObject(plat::RecordWriter& out, const ObjectRecord& object);

// Reads the leading bytes and checks each length against the used size of its type
// code. An effect code equal to the file's number of effect types is the imported
// graphic (the last type), whatever that number was when the file was written.
bool ReadCompactPrefix(const uint8_t* data, const DocumentHeader& file, CompactPrefix& prefix);

// Reads the blocks that follow a checked prefix. The path must be plain or a Square
// with segment kinds 0..3 starting with a moveto and the length its segments need;
// counted texts of an effect are cut to 254 characters. Bytes behind the used part of
// each block are zero.
bool ReadCompactBody(const CompactPrefix& prefix, const uint8_t* body, ObjectRecord& object);

}  // namespace editor
