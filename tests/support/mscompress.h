// mscompress and msexpand, the reference tools of the LZ compressed form.
#pragma once

#include <string>

namespace testing_support {

// True when both tools are installed.
bool MscompressAvailable();
// Compresses path into path + "_" (the file itself stays); the compressed file's path,
// or "" when the tool failed.
std::string Mscompress(const std::string& path);
// Expands a compressed file with msexpand: the bytes, or "<failed>".
std::string Msexpand(const std::string& compressed);

}  // namespace testing_support
