#pragma once

#include <string>
#include <vector>

class QMimeData;

// Clipboard data that file managers paste as files: the URI list, and the copy-or-move
// marks of both desktop families ("copy"/"cut" first line; "0"/"1"). The paths are the
// file system's bytes. The caller owns the data.
QMimeData* CreateFileClipboardData(const std::vector<std::string>& paths, bool bCopy);

// Puts those files on the clipboard, replacing what it held.
void PutFilesOnClipboard(const std::vector<std::string>& paths, bool bCopy);
