#pragma once

#include <QStringList>

#include <string>
#include <vector>

// Moves each file (a path in the file system's bytes) to the desktop's trash, where the
// user can restore it. Returns one line for each file that stayed, «name: reason»; empty
// when all went. A name that is not UTF-8 goes to the trash with U+FFFD in place of its
// stray bytes: the trash records names as text.
QStringList MoveFilesToTrash(const std::vector<std::string>& paths);
