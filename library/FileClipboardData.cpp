/*
 * Writes one list of files in three clipboard formats, so that different file managers agree on
 * the files and on copy or move.
 */
#include "FileClipboardData.h"

#include "LocalFileUrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

QMimeData* CreateFileClipboardData(const std::vector<std::string>& paths, bool bCopy)
{
    QList<QUrl> urls;
    QByteArray gnomeList = bCopy ? "copy" : "cut";
    for (const std::string& path : paths) {
        urls.append(LocalFileUrl(path));
        gnomeList += '\n' + urls.back().toEncoded();
    }
    auto* pData = new QMimeData;
    pData->setUrls(urls);
    pData->setData(QStringLiteral("x-special/gnome-copied-files"), gnomeList);
    pData->setData(QStringLiteral("application/x-kde-cutselection"), bCopy ? "0" : "1");
    return pData;
}

void PutFilesOnClipboard(const std::vector<std::string>& paths, bool bCopy)
{
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(CreateFileClipboardData(paths, bCopy));
}
