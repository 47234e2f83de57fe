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

void CDesktopShell::ConfirmTrash(const QStringList& names, QWidget* pOwner, std::function<void(bool)> answered)
{
    const QString message = names.size() == 1
        ? QObject::tr("Move this file to the trash?")
        : QObject::tr("Move these %1 files to the trash?").arg(names.size());
    auto* pDialog = new CFileListDialog(QObject::tr("Move to Trash"), message, names, QObject::tr("Move to Trash"), pOwner);
    // Deleted later, not on close: whoever pressed its button may still hold it.
    QObject::connect(pDialog, &QDialog::finished, pDialog, [pDialog, answered = std::move(answered)](int nResult) {
        pDialog->deleteLater();
        answered(nResult == QDialog::Accepted);
    });
    pDialog->open();
}

void CDesktopShell::PickFolder(const QString& startFolder, QWidget* pOwner, std::function<void(const QString&)> picked)
{
    auto* pPicker = new QFileDialog(pOwner, QObject::tr("Capture Folder"), startFolder);
    pPicker->setFileMode(QFileDialog::Directory);
    pPicker->setOption(QFileDialog::ShowDirsOnly);
    QObject::connect(pPicker, &QDialog::finished, pPicker, [pPicker, picked = std::move(picked)](int nResult) {
        pPicker->deleteLater();
        const QString folder = nResult == QDialog::Accepted ? pPicker->selectedFiles().value(0) : QString();
        // A choice without a local folder behind it is no choice.
        picked(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString());
    });
    pPicker->open();
}
