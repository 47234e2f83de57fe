/*
 * Takes one snapshot in two stages: the name, the page copy and the save request are made at once,
 * while the outcome is handled in a callback. The callback adds the file to the main window, plays
 * the shutter and, when a page was copied, has its text recognised.
 */
#include "CaptureSnapshot.h"

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureName.h"
#include "CaptureNotice.h"
#include "MainWindowLink.h"
#include "PictureStateNotice.h"
#include "ReadAloud.h"
#include "ShutterSound.h"
#include "SnapshotText.h"
#include "UserNotice.h"

#include <QCoreApplication>
#include <QFile>

#include <string>

void CaptureSnapshot(CCaptureEngine& engine, CCaptureName& captureName)
{
    if (!g_pSettings)
        return;
    // Copied here and captured by value, so the failure message names the folder used for this
    // snapshot even if the setting changes meanwhile.
    const std::string strFolder = g_pSettings->folder;
    const std::string strPath = strFolder + "/" + captureName.MakeCaptureName() + ".jpg";
    // Loaded while the file is being written: the first shutter then starts at once too.
    PrepareShutterSound();
    // The page's text is read from the frame of the same moment as the snapshot.
    CMainWindowLink* pMain = GetMainWindow();
    // A null image means no text is wanted; the callback tests it instead of asking the setting
    // again.
    const QImage page = pMain && pMain->m_pReadAloud && pMain->m_pReadAloud->IsSavingText() ? engine.GetFrames().CopyPageForReading()
                                                                                          : QImage();
    engine.GetFrames().SaveSnapshotLater(QString::fromStdString(strPath), [strFolder, page](bool bSaved, const std::string& savedPath,
                                                                                const CSaveError& error) {
        if (!bSaved) {
            ReportFailure(lcCapture(), QCoreApplication::translate("Talwick", "Snapshot not saved in %1: %2")
                                           .arg(QString::fromStdString(strFolder), QString::fromStdString(error.strText)));
            return;
        }
        if (CMainWindowLink* pMain = GetMainWindow())
            pMain->AddCapturedFile(savedPath);
        PlayShutterSound();
        TellSaved(QFile::decodeName(savedPath.c_str()));
        if (!page.isNull())
            SaveRecognisedText(page, TextPathBeside(QFile::decodeName(savedPath.c_str())));
    });
}
