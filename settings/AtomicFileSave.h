#pragma once

#include <string>

class CXmlDocument;

// Writes the document to a new file beside path and renames it over path, so that path
// holds either its old content or the complete new one, never a part. On failure the
// old file is untouched and the new one removed. True when path was replaced.
bool SaveDocumentAtomically(CXmlDocument& document, const std::string& path);
