#include "TalwickApplication.h"

#include "AppUtility.h"
#include "ComponentsPlugin.h"
#include "FirstFrameReport.h"
#include "MainWindowLink.h"
#include "MainWindow.h"
#include "PaintedFrameReport.h"
#include "ReadingReport.h"
#include "PluginFolder.h"
#include "ProgramResources.h"
#include "ShutterSound.h"
#include "SkinLibrary.h"
#include "SnapshotWriter.h"
#include "TerminationSignals.h"
#include "VirtualDevices.h"

#include <QTimer>

#include <gst/gst.h>

#include <memory>

namespace {

// Closes the main window as its close button would, after the menus and dialogs open over
// it, so that its modal run can return and the settings are saved.
void CloseMainWindow(QWidget& mainWindow)
{
    while (QWidget* pPopup = QApplication::activePopupWidget()) {
        pPopup->close();
        if (QApplication::activePopupWidget() == pPopup)
            break;
    }
    while (QWidget* pModal = QApplication::activeModalWidget()) {
        if (pModal == &mainWindow)
            break;
        pModal->close();
        if (QApplication::activeModalWidget() == pModal)
            break;
    }
    mainWindow.close();
}

} // namespace

CTalwickApplication::CTalwickApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_argc(argc)
    , m_argv(argv)
{
}

bool CTalwickApplication::InitInstance()
{
    gst_init(&m_argc, &m_argv);
    m_commandLine.Process(*this);

    // The threshold plug-in lies beside the program; the program's own elements are built in.
    const std::string strAppFolder = CAppUtility().GetAppFolder();
    if (!strAppFolder.empty())
        LoadPluginsIn(strAppFolder);
    RegisterComponents();
    if (m_commandLine.IsDemo())
        RegisterAllVirtualDevices();
    else
        RegisterVirtualDevicesIfRequested();

    // Before the first window, whose texts are translated as it is made.
    m_language.Install(QLocale::system(), QString::fromStdString(strAppFolder));
    RegisterProgramResources();
    SkinInitialize();
    SkinLoadFile(strAppFolder + "/Kestrin.smf");

    RunMainWindow();
    return false;
}

void CTalwickApplication::RunMainWindow()
{
    CMainWindow mainWindow;
    SetMainWindow(&mainWindow);
    CTerminationSignals terminationSignals([&mainWindow] { CloseMainWindow(mainWindow); });
    std::unique_ptr<CFirstFrameReport> pFirstFrameReport;
    if (m_commandLine.IsFirstFrameBenchmark())
        pFirstFrameReport = std::make_unique<CFirstFrameReport>(mainWindow);
    std::unique_ptr<CPaintedFrameReport> pPaintedFrameReport;
    std::unique_ptr<CReadingReport> pReadingReport;
    if (m_commandLine.IsPaintedFramesBenchmark()) {
        pPaintedFrameReport = std::make_unique<CPaintedFrameReport>(mainWindow);
        // The reader exists once the window is initialised, inside the modal run.
        QTimer::singleShot(0, &mainWindow, [&mainWindow, &pReadingReport] {
            if (mainWindow.m_pReadAloud)
                pReadingReport = std::make_unique<CReadingReport>(*mainWindow.m_pReadAloud);
        });
    }
    mainWindow.DoModal();
    SetMainWindow(nullptr);
}

int CTalwickApplication::ExitInstance()
{
    SkinShutdown();
    // GStreamer ends only once every pipeline has stopped.
    StopShutterSounds();
    // Snapshots still being written are finished: they hold GStreamer's frames.
    CSnapshotWriter::FinishAll();
    gst_deinit();
    return 0;
}
