#include "CaptureSnapshot.h"

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureName.h"
#include "CaptureNotice.h"
#include "ImageFileHandler.h"
#include "MainWindowLink.h"
#include "ShutterSound.h"
#include "UserNotice.h"

#include <string>

bool CaptureSnapshot(CCaptureEngine& engine, CCaptureName& captureName)
{
    if (!g_pSettings)
        return false;
    const std::string strFolder = g_pSettings->folder;
    const std::string strPath = strFolder + "/" + captureName.MakeCaptureName() + ".jpg";
    CSaveError error;
    if (!engine.SaveSnapshot(QString::fromStdString(strPath), &error)) {
        ReportFailure(lcCapture(), QStringLiteral("Snapshot not saved in %1: %2")
                                       .arg(QString::fromStdString(strFolder), QString::fromStdString(error.strText)));
        return false;
    }
    if (CMainWindowLink* pMain = GetMainWindow())
        pMain->ListCaptureFolder(strFolder);
    PlayShutterSound();
    return true;
}
