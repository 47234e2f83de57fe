#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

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
    // Asks whether these files go to the trash; true only when the user says so.
    virtual bool ConfirmTrash(const QStringList& names, QWidget* pOwner);
    // A folder chosen by the user, starting at startFolder; empty when cancelled.
    virtual QString PickFolder(const QString& startFolder, QWidget* pOwner);
};
