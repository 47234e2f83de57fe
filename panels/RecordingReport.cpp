/*
 * Connects a one-time handler to a recording session's end, which reports a failure and then hands
 * the file to the main window.
 */
#include "RecordingReport.h"

#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "MainWindowLink.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QFile>

void ReportNextRecordingEnd(CCaptureSession& session)
{
    // With the session as context object too, the connection goes when the session is destroyed.
    QObject::connect(
        &session, &CCaptureSession::RecordingFinished, &session,
        [](bool bOk, const QString& strPath, const QString& strError) {
            if (!bOk)
                ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Recording %1 failed: %2").arg(strPath, strError));
            // Also after a failure: the file may hold what was recorded up to it.
            if (CMainWindowLink* pMain = GetMainWindow())
                pMain->AddCapturedFile(QFile::encodeName(strPath).toStdString());
        },
        Qt::SingleShotConnection);
}
