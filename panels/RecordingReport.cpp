#include "RecordingReport.h"

#include "AppSettings.h"
#include "CaptureNotice.h"
#include "CaptureSession.h"
#include "MainWindowLink.h"
#include "UserNotice.h"

#include <QCoreApplication>

void ReportNextRecordingEnd(CCaptureSession& session)
{
    QObject::connect(
        &session, &CCaptureSession::RecordingFinished, &session,
        [](bool bOk, const QString& strPath, const QString& strError) {
            if (!bOk)
                ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Recording %1 failed: %2").arg(strPath, strError));
            if (CMainWindowLink* pMain = GetMainWindow(); pMain && g_pSettings)
                pMain->ListCaptureFolder(g_pSettings->folder);
        },
        Qt::SingleShotConnection);
}
