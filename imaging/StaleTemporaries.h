#pragma once

#include <regex>
#include <string>

// Temporary files carry the id of the process that writes them, so that what a killed
// process left behind can be told from what a running one is writing.

// Removes the files of folder named prefix + a process id + a rest that matches tail, whose
// process is no longer alive. Files of live processes, this one among them, stay: their
// saves may be under way. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder, const std::string& prefix, const std::regex& tail);
