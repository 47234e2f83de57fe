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

// On the UI thread, whichever thread tells.
void Tell(bool bFailure, QString strText)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [bFailure, strText = std::move(strText)] {
            bFailure ? ReportFailure(lcSnapshotText(), strText) : ReportState(lcSnapshotText(), strText);
        },
        Qt::QueuedConnection);
}

QString Written(const QString& strText, const QString& strPath)
{
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return file.errorString();
    file.write(strText.toUtf8());
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString TextPathBeside(const QString& strSnapshotPath)
{
    const QFileInfo snapshot(strSnapshotPath);
    return snapshot.dir().filePath(snapshot.completeBaseName() + QStringLiteral(".txt"));
}

void SaveRecognisedText(QImage page, QString strTextPath)
{
    QThreadPool::globalInstance()->start([page = std::move(page), strTextPath = std::move(strTextPath)] {
        QString strError;
        const QString strText = RecogniseText(page, strError);
        if (strError.isEmpty() && strText.trimmed().isEmpty()) {
            Tell(false, QCoreApplication::translate("Talwick", "No text found on the snapshot"));
            return;
        }
        if (strError.isEmpty())
            strError = Written(strText, strTextPath);
        if (strError.isEmpty())
            Tell(false,
                 QCoreApplication::translate("Talwick", "Text saved as %1").arg(QFileInfo(strTextPath).fileName()));
        else
            Tell(true, QCoreApplication::translate("Talwick", "Text of the snapshot not saved as %1: %2")
                           .arg(QDir::toNativeSeparators(strTextPath), strError));
    });
}
