#include "CaptureSnapshot.h"

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureName.h"
#include "MainWindowLink.h"
#include "ShutterSound.h"

#include <string>

void CaptureSnapshot(CCaptureEngine& engine, CCaptureName& captureName)
{
    if (!g_pSettings)
        return;
    const std::string strFolder = g_pSettings->folder;
    const std::string strPath = strFolder + "/" + captureName.MakeCaptureName() + ".jpg";
    engine.SaveSnapshot(QString::fromStdString(strPath));
    if (CMainWindowLink* pMain = GetMainWindow())
        pMain->ListCaptureFolder(strFolder);
    PlayShutterSound();
}
