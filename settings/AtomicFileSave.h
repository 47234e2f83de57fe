#pragma once

#include <string>

class CXmlDocument;

// Writes the document to a new file beside path and renames it over path, so that path
// holds either its old content or the complete new one, never a part. A path that is a
// symbolic link is written through it: the file it leads to gets the new content and the
// link stays. On failure the old file is untouched and the new one removed. True when the
// file was replaced; false with errno set otherwise.
bool SaveDocumentAtomically(CXmlDocument& document, const std::string& path);

// The file a chain of symbolic links at path ends at (path itself when it is no link); it
// need not exist. Empty when the chain cannot be read or loops.
std::string ResolveLinks(const std::string& path);

// Removes the new files that saves of path left when their processes were killed before
// the rename; those of live processes stay. Returns how many were removed.
int RemoveStaleSaves(const std::string& path);
