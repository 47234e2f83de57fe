#pragma once

#include <QStringList>

#include <string>
#include <vector>

// Moves each file (a path in the file system's bytes) to the user's trash in the shared
// desktop trash layout, from which file managers restore it:
// the home trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash) for files on its own
// file system, else the trash at the top of the file's file system ($topdir/.Trash/$uid
// when the administrator made $topdir/.Trash, else $topdir/.Trash-$uid). Folders that are
// missing are made, private to the user. The name keeps its bytes, UTF-8 or not. Returns
// one line for each file that stayed, «name: reason»; empty when all went.
QStringList MoveFilesToTrash(const std::vector<std::string>& paths);
