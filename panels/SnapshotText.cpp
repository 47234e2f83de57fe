/*
 * Recognises a page picture on a pool thread, writes its text to disk and reports the outcome. One
 * error string runs through both steps: recognition may fill it, writing is tried only while it is
 * empty, and what it holds at the end picks the notice.
 */
#include "SnapshotText.h"

#include "PageRecognition.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcSnapshotText, "talwick.snapshottext")

namespace {

QString Written(const QString& strText, const QString& strPath)
{
    // QSaveFile writes to a temporary file that commit() renames over the target, so an early
    // return leaves an older text as it was.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return file.errorString();
    // A failed write is remembered by the file and makes commit() fail.
    file.write(strText.toUtf8());
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString TextPathBeside(const QString& strSnapshotPath)
{
    // completeBaseName() drops only the last suffix, so dots within the name stay.
    const QFileInfo snapshot(strSnapshotPath);
    return snapshot.dir().filePath(snapshot.completeBaseName() + QStringLiteral(".txt"));
}

void SaveRecognisedText(QImage page, QString strTextPath)
{
    // The notice hub takes reports from any thread and hands them to the windows.
    QThreadPool::globalInstance()->start([page = std::move(page), strTextPath = std::move(strTextPath)] {
        QString strError;
        const QString strText = RecogniseText(page, strError);
        if (strError.isEmpty() && strText.trimmed().isEmpty()) {
            ReportState(lcSnapshotText(), QCoreApplication::translate("Talwick", "No text found on the snapshot"));
            return;
        }
        if (strError.isEmpty())
            strError = Written(strText, strTextPath);
        const QString strName = QFileInfo(strTextPath).fileName();
        if (strError.isEmpty())
            ReportState(lcSnapshotText(), QCoreApplication::translate("Talwick", "Text saved as %1").arg(strName));
        else
            ReportFailure(lcSnapshotText(),
                          QCoreApplication::translate("Talwick", "Text of the snapshot not saved as %1: %2")
                              .arg(QDir::toNativeSeparators(strTextPath), strError));
    });
}
