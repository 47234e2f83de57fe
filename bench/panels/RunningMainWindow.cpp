/*
 * Builds a live main window over a temporary folder and drives it by turning the event loop on the
 * calling thread. The constructor saves the settings before it creates the window, then restarts
 * the engine at the fixed format.
 */
#include "RunningMainWindow.h"

#include "AppSettings.h"
#include "MainWindowLink.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cstdint>

namespace {

// In units of 100 ns: 10,000,000 / 333,333 is about 30.
constexpr std::int32_t kFrameTime = 333333;   // 30 frames a second

} // namespace

bool WaitFor(const std::function<bool()>& condition, int nMilliseconds)
{
    const QDeadlineTimer deadline(nMilliseconds);
    while (!condition()) {
        // Checked only after the condition failed, so a condition that already holds succeeds even
        // with a zero timeout.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void Click(const CDialogBase& dialog, int nId)
{
    // A missing id or a non-button casts to null and the click is silently dropped.
    if (auto* pButton = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(nId)))
        pButton->click();
}

CRunningMainWindow::CRunningMainWindow()
{
    QDir::setCurrent(m_workingFolder.path());
    m_folder = m_workingFolder.path() + "/Captures";
    QDir().mkpath(m_folder);
    CAppSettings settings;
    settings.folder = QFile::encodeName(m_folder).toStdString();
    settings.SaveSettings();

    m_pDlg = std::make_unique<CMainWindow>();
    SetMainWindow(m_pDlg.get());
    m_pDlg->Create(nullptr);
    m_pDlg->show();

    // The format the camera's own dialog would choose, applied as the dialog applies it.
    CCaptureEngine& engine = m_pDlg->m_engine;
    engine.Stop();
    engine.RemoveCaptureChains();
    engine.SetCaptureFormat(kWidth, kHeight, kFrameTime);
    engine.BuildPreview();
    engine.PlaceVideoWindow(m_pDlg->m_picture, 0);
    engine.Run();
}

CRunningMainWindow::~CRunningMainWindow()
{
    m_pDlg->DestroyWindow();
    m_pDlg.reset();
    SetMainWindow(nullptr);
    // Leaves the temporary folder before m_workingFolder, destroyed after this body, deletes it.
    QDir::setCurrent(QDir::tempPath());
}
