// The cases in which a file writer must replace its file safely, for any writer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Writes a file of more than 1 KB at path; true when the writer reports success.
using FileWriter = std::function<bool(const std::string& path)>;

// A write that fails (a file-size limit, a full device) leaves an existing file
// byte-identical; devices, FIFOs and folders are refused and stay what they were; a
// symlink's target is written and the link kept; an existing file keeps its mode; no
// sibling is left behind in any case.
void ExpectSafeReplacement(const FileWriter& write);

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace testing_support
