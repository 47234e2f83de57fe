#include "DesktopShell.h"

#include "FileListDialog.h"
#include "FilePropertiesDialog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// Long enough for a file manager that is started on demand.
constexpr int kFileManagerTimeoutMs = 5000;

void ShowOwnProperties(const QString& path, QWidget* pOwner)
{
    auto* pDialog = new CFilePropertiesDialog(path, pOwner);
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    pDialog->show();
}

} // namespace

void CDesktopShell::OpenFile(const QUrl& file)
{
    QDesktopServices::openUrl(file);
}

void CDesktopShell::ShowProperties(const QUrl& file, QWidget* pOwner)
{
    const QString path = file.toLocalFile();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ShowOwnProperties(path, pOwner);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    // We have no startup notification of our own to hand over.
    call << QStringList{QString::fromLatin1(file.toEncoded())} << QString();
    // Answered later, so that the window does not wait for the file manager to start. The
    // answer goes with the owner when the owner goes first.
    auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs), pOwner);
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, pWatcher,
                     [path, pOwner](QDBusPendingCallWatcher* pDone) {
                         if (pDone->isError())
                             ShowOwnProperties(path, pOwner);
                         pDone->deleteLater();
                     });
}

bool CDesktopShell::ConfirmTrash(const QStringList& names, QWidget* pOwner)
{
    const QString message = names.size() == 1
        ? QObject::tr("Move this file to the trash?")
        : QObject::tr("Move these %1 files to the trash?").arg(names.size());
    CFileListDialog dialog(QObject::tr("Move to Trash"), message, names, QObject::tr("Move to Trash"), pOwner);
    return dialog.exec() == QDialog::Accepted;
}

QString CDesktopShell::PickFolder(const QString& startFolder, QWidget* pOwner)
{
    const QString folder = QFileDialog::getExistingDirectory(pOwner, QObject::tr("Capture Folder"), startFolder);
    // A choice without a local folder behind it is no choice.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
