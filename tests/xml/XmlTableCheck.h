#pragma once

#include "XmlDocument.h"

#include <string>

// Checks that the element table of a document is linked soundly and lies inside its
// text: parents, sibling chains, the last-child link of every first child, tags where
// the records say. Empty when sound, else the first fault found.
std::string CheckTableLinks(const CXmlDocument& document);

// Compares the table of a document with that of a fresh parse of its text: same
// elements in the same tree, same positions and tag lengths, same no-end-tag flags.
// Levels and first-child flags depend on the recovery history of an ill-formed text,
// so they are compared only when compareHistory is set. Empty when equal.
std::string CompareWithReparse(const CXmlDocument& document, bool compareHistory);
