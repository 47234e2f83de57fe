#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

// The desktop services the file commands use. The library holds one; tests hand it their
// own to answer the dialogs.
class CDesktopShell
{
public:
    virtual ~CDesktopShell() = default;

    // Opens the file (a file:// URL) with the desktop's default program; nothing waits
    // for it.
    virtual void OpenFile(const QUrl& file);
    // The file manager's properties of the file, or our own properties dialog (owned by
    // pOwner) when no file manager answers.
    virtual void ShowProperties(const QUrl& file, QWidget* pOwner);
    // Asks whether these files go to the trash, in a question modal to pOwner's window,
    // and returns at once; answered gets true only when the user says so.
    virtual void ConfirmTrash(const QStringList& names, QWidget* pOwner, std::function<void(bool)> answered);
    // Lets the user choose a folder, starting at startFolder, in a picker modal to pOwner's
    // window, and returns at once; picked gets the folder, empty when cancelled.
    virtual void PickFolder(const QString& startFolder, QWidget* pOwner, std::function<void(const QString&)> picked);
};
