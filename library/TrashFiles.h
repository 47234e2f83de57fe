#pragma once

#include <QStringList>

// Moves each file to the desktop's trash, where the user can restore it. Returns one line
// for each file that stayed, «name: reason»; empty when all went.
QStringList MoveFilesToTrash(const QStringList& paths);
