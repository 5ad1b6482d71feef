// Document files: the header, then every saved object as a compact record.
#pragma once

#include <functional>
#include <string>

#include "document/document.h"

namespace editor {

// Writes the document beside path and renames it into place, so that a failure leaves
// the old file as it was. A lasso region is not saved. Clears the modified flag on
// success only.
bool SaveDocument(DocumentState& doc, const std::string& path);

// Given each object as read and checked, before it is stored into the fresh work file.
using PrepareLoadedObject = std::function<void(ObjectRecord& object)>;

// Reads and checks the whole file into a fresh work file and only then takes it as the
// open document (the last object current, the undo record empty); a file that fails any
// check leaves the open document untouched. prepare, when given, sees every object.
bool LoadDocument(DocumentState& doc, const std::string& path, const PrepareLoadedObject& prepare = {});

}  // namespace editor
