#pragma once

#include <QStringList>

class QMimeData;

// Clipboard data that file managers paste as files: the URI list, and the copy-or-move
// marks of both desktop families ("copy"/"cut" first line; "0"/"1"). The caller owns it.
QMimeData* CreateFileClipboardData(const QStringList& paths, bool bCopy);

// Puts those files on the clipboard, replacing what it held.
void PutFilesOnClipboard(const QStringList& paths, bool bCopy);
