// Deflate blocks for rows that filter to zeros, written straight in deflate's fixed
// codes: blank paper costs no compression work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::gdi {

// Appends a block of `rows` rows of rowBytes bytes, each PNG's row-above filter byte (2)
// and then zeros, and an empty stored block after it, so that the stream goes on at a
// byte boundary. The block refers to no bytes before it; the stream must be at a byte
// boundary where it starts.
void AppendZeroRows(std::vector<uint8_t>& out, size_t rowBytes, int64_t rows);

}  // namespace plat::gdi
