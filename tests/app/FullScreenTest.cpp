// Full-screen mode over the running virtual document camera: the window and the bar and
// where they go, the video moved into the full window and back, the bar's fading (with an
// idle time the test sets), its zoom, freeze, snapshot and hidden record commands, and every
// way of leaving.

#include "AppSettings.h"
#include "CaptureSession.h"
#include "FullScreenBar.h"
#include "FullScreenWindow.h"
#include "MainWindowFixture.h"
#include "MediaLibrary.h"
#include "NoticeLabel.h"
#include "PictureStateNotice.h"
#include "SkinLibrary.h"
#include "UserNotice.h"
#include "VideoWindow.h"
#include "VirtualDeviceNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

class FullScreenTest : public MainWindowTest
{
protected:
    // The capture folder lies in the test's working folder.
    FullScreenTest() : m_folder(m_workingFolder.Path() + "/Captures")
    {
        // The first web view makes the main window's platform window anew, which drops its
        // modality; run as root the window makes none without this switch.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        QDir().mkpath(m_folder);
        CAppSettings settings;
        settings.folder = QFile::encodeName(m_folder).toStdString();
        settings.SaveSettings();
    }

    ~FullScreenTest() override
    {
        // Leaving is part of each test; a failed one must not leave the pair to the next.
        if (m_pDlg && m_pDlg->m_pFullBar)
            m_pDlg->m_pFullBar->OnCommand(CFullScreenBar::IDC_EXIT);
        WaitFor([this] { return !m_pDlg || (!m_pDlg->m_pFullBar && !m_pDlg->m_pFullWindow); });
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // The main window modal, as the application runs it: other top-level windows are blocked
    // unless they belong to it.
    void StartWithFrame()
    {
        m_pDlg = std::make_unique<CObservedDlg>();
        SetMainWindow(m_pDlg.get());
        ASSERT_TRUE(m_pDlg->Create(nullptr));
        m_pDlg->setWindowModality(Qt::ApplicationModal);
        m_pDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDlg.get()));
        ASSERT_TRUE(WaitForFrame());
    }

    // The 2D panel's "Full Screen" button; the bar then stays up whatever the desktop's idle
    // time, unless the test sets another.
    void Enter()
    {
        Click(*m_pDlg->m_p2DPanel, 1000);
        ASSERT_TRUE(m_pDlg->m_pFullWindow && m_pDlg->m_pFullBar);
        Bar().SetIdleSource([this] { return m_idle; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDlg->m_pFullWindow));
    }

    CFullScreenBar& Bar() const { return *m_pDlg->m_pFullBar; }
    CVideoWindow* Video() const { return m_pDlg->m_engine.GetVideoWindow(); }

    static void Click(const CDialogBase& dialog, int nId)
    {
        auto* pButton = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(nId));
        ASSERT_TRUE(pButton);
        pButton->click();
    }

    // True once the video window, shown inside pHost, paints a frame after this call.
    bool WaitForFrameIn(QWidget* pHost) { return WaitForVideoFrame(m_pDlg->m_engine, pHost); }

    // True when the screen shows the camera's page where the video window lies: the
    // document camera films dark print on light paper.
    bool ScreenShowsPage() const
    {
        CVideoWindow* pVideo = Video();
        const QRect place(pVideo->mapToGlobal(QPoint(0, 0)), pVideo->size());
        const QImage shot = m_pDlg->screen()->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                                .toImage()
                                .convertToFormat(QImage::Format_Grayscale8);
        long long nLight = 0;
        long long nDark = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            const uchar* pRow = shot.constScanLine(y);
            for (int x = 0; x < shot.width(); x += 2) {
                nLight += pRow[x] > 180;
                nDark += pRow[x] < 80;
            }
        }
        const long long nSamples = static_cast<long long>((shot.height() + 1) / 2) * ((shot.width() + 1) / 2);
        return nSamples > 0 && nLight > nSamples / 2 && nDark > nSamples / 200;
    }

    bool BothWindowsGone() const { return !m_pDlg->m_pFullWindow && !m_pDlg->m_pFullBar; }

    QStringList Files(const QString& filter) const
    {
        return QDir(m_folder).entryList({filter}, QDir::Files, QDir::Name);
    }

    QString m_folder;
    std::chrono::milliseconds m_idle = 0ms;
};

TEST_F(FullScreenTest, WindowCoversTheScreenBarSitsLowAndTheVideoMovesInAndBack)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    const QRect frame = m_pDlg->frameGeometry();
    const QRect client = m_pDlg->geometry();
    ASSERT_NO_FATAL_FAILURE(Enter());
    const QSize screen = m_pDlg->screen()->size();
    const int nRight = frame.right() - client.right();
    const int nBottom = frame.bottom() - client.bottom();

    // The frameless full window's client area is exactly the screen.
    EXPECT_EQ(m_pDlg->m_pFullWindow->geometry(), QRect(QPoint(0, 0), screen));
    EXPECT_EQ(Bar().geometry(), QRect((screen.width() + nRight) * 3 / 9, screen.height() + nBottom - 100, 560, 60));
    EXPECT_TRUE(Bar().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Bar().isVisible());
    // The bar takes the keys, also while the main window runs modally as the program runs it.
    EXPECT_TRUE(WaitFor([this] { return QApplication::activeWindow() == &Bar(); }));
    EXPECT_TRUE(Bar().GetDlgItem(CFullScreenBar::IDC_RECORD)->isHidden());
    // Both windows are named for screen readers and the window list.
    for (const auto& [pWindow, pszName] : {std::pair<QWidget*, const char*>{m_pDlg->m_pFullWindow, "Talwick full screen"},
                                           std::pair<QWidget*, const char*>{&Bar(), "Full-screen controls"}}) {
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pWindow);
        ASSERT_NE(pAccessible, nullptr);
        EXPECT_EQ(pAccessible->text(QAccessible::Name), QString::fromUtf8(pszName));
    }

    ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));
    EXPECT_TRUE(ScreenShowsPage());

    Click(Bar(), CFullScreenBar::IDC_EXIT);
    ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
    ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_picture));
    EXPECT_TRUE(WaitFor([this] { return QApplication::activeWindow() == m_pDlg.get(); }));
    EXPECT_TRUE(m_pDlg->m_picture->geometry().contains(Video()->geometry().translated(m_pDlg->m_picture->pos())));
    EXPECT_TRUE(ScreenShowsPage());
}

TEST_F(FullScreenTest, EnteringAgainLayoutAndARestartedCameraKeepTheVideoInTheFullWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));

    // Asked again while on (a shortcut reaching the main window): the same pair stays.
    const QPointer<CFullScreenWindow> pFullWindow = m_pDlg->m_pFullWindow;
    const QPointer<CFullScreenBar> pBar = m_pDlg->m_pFullBar;
    EXPECT_TRUE(m_pDlg->SetFullScreen(true));
    ProcessEventsFor(100);
    EXPECT_EQ(m_pDlg->m_pFullWindow, pFullWindow);
    EXPECT_EQ(m_pDlg->m_pFullBar, pBar);

    // The main window laid out again (a resize, or the web views made late in start-up).
    m_pDlg->resize(m_pDlg->size() - QSize(40, 30));
    ASSERT_TRUE(WaitFor([this] { return m_pDlg->m_picture->width() == m_pDlg->width() - 315; }));
    ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));

    // The camera pulled out and plugged in again restarts the preview.
    const QPointer<CVideoWindow> pBefore = Video();
    PlugCamera(kDocumentCameraPath, false);
    ASSERT_TRUE(WaitFor([&] { return !pBefore; }));
    PlugCamera(kDocumentCameraPath, true);
    ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));

    Click(Bar(), CFullScreenBar::IDC_EXIT);
    ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
    EXPECT_TRUE(WaitForFrameIn(m_pDlg->m_picture));
}

TEST_F(FullScreenTest, BarFadesAfterSixIdleSecondsAndReturnsHalfTransparent)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    ASSERT_NO_FATAL_FAILURE(Enter());
    QPointer<CFullScreenBar> pBar = m_pDlg->m_pFullBar;
    EXPECT_EQ(pBar->GetFadeState(), CFullScreenBar::kFadeShown);
    EXPECT_EQ(pBar->GetAlpha(), 255);
    EXPECT_DOUBLE_EQ(pBar->windowOpacity(), 1.0);

    // Five whole idle seconds change nothing.
    m_idle = 5999ms;
    ProcessEventsFor(200);
    EXPECT_EQ(pBar->GetFadeState(), CFullScreenBar::kFadeShown);
    EXPECT_EQ(pBar->GetAlpha(), 255);

    // Six fade the bar out step by step while the program keeps running.
    m_idle = 6000ms;
    std::vector<int> alphas;
    ASSERT_TRUE(WaitFor([&] {
        if (alphas.empty() || alphas.back() != pBar->GetAlpha())
            alphas.push_back(pBar->GetAlpha());
        return pBar->GetAlpha() == 0;
    }));
    EXPECT_EQ(pBar->GetFadeState(), CFullScreenBar::kFadeHidden);
    EXPECT_GT(alphas.size(), 20u);
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
    EXPECT_DOUBLE_EQ(pBar->windowOpacity(), 0.0);

    // Still five idle seconds: nothing; less than five: back at half transparency.
    m_idle = 5000ms;
    ProcessEventsFor(200);
    EXPECT_EQ(pBar->GetAlpha(), 0);
    m_idle = 4999ms;
    ASSERT_TRUE(WaitFor([&] { return pBar->GetFadeState() == CFullScreenBar::kFadeShown; }));
    EXPECT_EQ(pBar->GetAlpha(), 128);
    // Only the fill is half transparent: the buttons stay opaque plates under their glyphs.
    EXPECT_EQ(pBar->GetFillAlpha(), 128);
    EXPECT_DOUBLE_EQ(pBar->windowOpacity(), 1.0);

    // Input during a fade-out ends it at half transparency.
    m_idle = 7000ms;
    ASSERT_TRUE(WaitFor([&] { return pBar->GetAlpha() > 0 && pBar->GetAlpha() < 200; }));
    m_idle = 0ms;
    ASSERT_TRUE(WaitFor([&] { return pBar->GetFadeState() == CFullScreenBar::kFadeShown; }));
    ProcessEventsFor(200);
    EXPECT_EQ(pBar->GetAlpha(), 128);

    // A closing bar does not fade any more.
    QTest::keyClick(pBar->GetDlgItem(CFullScreenBar::IDC_EXIT), Qt::Key_Escape);
    EXPECT_EQ(pBar->GetFadeState(), CFullScreenBar::kFadeClosing);
    m_idle = 60000ms;
    std::vector<int> closingAlphas;
    ASSERT_TRUE(WaitFor([&] {
        if (pBar)
            closingAlphas.push_back(pBar->GetAlpha());
        return !pBar;
    }));
    EXPECT_EQ(std::count(closingAlphas.begin(), closingAlphas.end(), 128), static_cast<long>(closingAlphas.size()));
}

TEST_F(FullScreenTest, WheelAndButtonsZoomInTheEnginesStepsWithoutThePanelsSpecialCase)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    ASSERT_NO_FATAL_FAILURE(Enter());
    CCaptureEngine& engine = m_pDlg->m_engine;

    const auto wheel = [](QWidget* pTarget, int nDelta) {
        const QPointF centre(pTarget->width() / 2.0, pTarget->height() / 2.0);
        QWheelEvent event(centre, pTarget->mapToGlobal(centre), QPoint(), QPoint(0, nDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the mouse: only such wheel events travel on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(pTarget, &event);
    };
    struct Case
    {
        double dStart;   // 1.1 is the black-and-white start
        std::function<void()> action;
        double dExpected;
    };
    QWidget* pBar = m_pDlg->m_pFullBar;
    QWidget* pFullWindow = m_pDlg->m_pFullWindow;
    const Case cases[] = {
        {8.0, [&] { wheel(pBar, 120); }, 8.0},
        {1.0, [&] { wheel(pBar, -120); }, 1.0},
        {1.1, [&] { wheel(pBar, -120); }, 1.1},           // black and white's floor
        {1.1, [&] { wheel(pBar, 120); }, 1.25},
        {2.0, [&] { wheel(Video(), 120); }, 2.25},        // over the picture too
        {2.0, [&] { wheel(pFullWindow, -120); }, 1.75},
        {2.0, [&] { Click(Bar(), CFullScreenBar::IDC_ZOOMIN); }, 2.25},
        {2.0, [&] { Click(Bar(), CFullScreenBar::IDC_ZOOMOUT); }, 1.75},
        {8.0, [&] { Click(Bar(), CFullScreenBar::IDC_ZOOMIN); }, 8.0},
    };
    for (const Case& c : cases) {
        // Black and white, where 1.1 is the floor, or colour.
        while ((engine.GetPicture().GetContrastStep() == EContrastStep::BlackWhite) != (c.dStart == 1.1))
            engine.GetPicture().StepContrast();
        engine.GetPicture().ResetZoom();
        while (engine.GetPicture().GetZoom() < c.dStart - 0.000001)
            engine.GetPicture().ZoomIn();
        const QString strBefore = CUserNotice::Instance().GetLastText();
        c.action();
        EXPECT_NEAR(engine.GetPicture().GetZoom(), c.dExpected, 0.000001) << "from " << c.dStart;
        // A new factor is told over the picture; at either end nothing is.
        EXPECT_EQ(CUserNotice::Instance().GetLastText(),
                  c.dExpected == c.dStart ? strBefore : CPictureModel::ZoomText(c.dExpected))
            << "from " << c.dStart;
    }
}

TEST_F(FullScreenTest, EveryWayOfLeavingClosesBothWindowsAndReturnsTheVideo)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    struct Way
    {
        const char* pszName;
        std::function<void()> leave;
    };
    const Way ways[] = {
        // A click as the window system delivers it: a window blocked by the modal main
        // window would never see it.
        {"EXIT",
         [this] {
             const QWidget* pExit = Bar().GetDlgItem(CFullScreenBar::IDC_EXIT);
             QTest::mouseClick(Bar().windowHandle(), Qt::LeftButton, {}, pExit->geometry().center());
         }},
        {"Escape in the bar",
         [this] { QTest::keyClick(Bar().GetDlgItem(CFullScreenBar::IDC_FREEZE), Qt::Key_Escape); }},
        {"Escape in the full window", [this] { QTest::keyClick(m_pDlg->m_pFullWindow, Qt::Key_Escape); }},
        {"close request to the bar", [this] { Bar().close(); }},
        {"close request to the full window", [this] { m_pDlg->m_pFullWindow->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.pszName);
        ASSERT_NO_FATAL_FAILURE(Enter());
        ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));
        way.leave();
        ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
        ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_picture));
        EXPECT_TRUE(m_pDlg->isVisible());
    }
}

TEST_F(FullScreenTest, ClosingTheMainWindowEndsFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    ASSERT_NO_FATAL_FAILURE(Enter());
    // The bar works on the main window's engine: it must not outlive it.
    m_pDlg->DestroyWindow();
    EXPECT_FALSE(m_pDlg->m_pFullBar && m_pDlg->m_pFullBar->IsCreated());
    EXPECT_FALSE(m_pDlg->m_pFullWindow && m_pDlg->m_pFullWindow->IsCreated());
    EXPECT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
}

TEST_F(FullScreenTest, FreezeFromTheBarOutlastsFullScreenAndThe2DButtonUnfreezes)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    ASSERT_NO_FATAL_FAILURE(Enter());
    QWidget* pPanelFreeze = m_pDlg->m_p2DPanel->GetDlgItem(1037);
    QWidget* pBarFreeze = Bar().GetDlgItem(CFullScreenBar::IDC_FREEZE);
    EXPECT_EQ(SkinGetControlSkin(pBarFreeze), "ButtonFullPause");

    Click(Bar(), CFullScreenBar::IDC_FREEZE);
    EXPECT_TRUE(m_pDlg->m_engine.GetSession().IsFrozen());
    EXPECT_EQ(SkinGetControlSkin(pBarFreeze), "ButtonRun");
    EXPECT_EQ(SkinGetControlSkin(pPanelFreeze), "ButtonStop");
    EXPECT_EQ(Bar().GetDlgItemText(CFullScreenBar::IDC_FREEZE), "Freeze");

    Click(Bar(), CFullScreenBar::IDC_EXIT);
    ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
    // Still frozen in the picture area: the pipeline stays paused and no frame arrives.
    GstState state = GST_STATE_VOID_PENDING;
    gst_element_get_state(m_pDlg->m_engine.GetPipeline(), &state, nullptr, GST_SECOND);
    EXPECT_EQ(state, GST_STATE_PAUSED);
    EXPECT_TRUE(m_pDlg->m_engine.GetSession().IsFrozen());
    EXPECT_EQ(Video()->parentWidget(), m_pDlg->m_picture);
    EXPECT_EQ(SkinGetControlSkin(pPanelFreeze), "ButtonStop");

    // The 2D panel's next click unfreezes.
    Click(*m_pDlg->m_p2DPanel, 1037);
    EXPECT_FALSE(m_pDlg->m_engine.GetSession().IsFrozen());
    EXPECT_EQ(SkinGetControlSkin(pPanelFreeze), "ButtonRecord");
    EXPECT_TRUE(WaitForFrameIn(m_pDlg->m_picture));

    // A bar made while frozen shows the run look; unfreezing from it restores the panel's.
    Click(*m_pDlg->m_p2DPanel, 1037);
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(SkinGetControlSkin(Bar().GetDlgItem(CFullScreenBar::IDC_FREEZE)), "ButtonRun");
    Click(Bar(), CFullScreenBar::IDC_FREEZE);
    EXPECT_FALSE(m_pDlg->m_engine.GetSession().IsFrozen());
    EXPECT_EQ(SkinGetControlSkin(pPanelFreeze), "ButtonRecord");
    EXPECT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));
}

TEST_F(FullScreenTest, SnapshotNamesStartAtOneOnEachEntry)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    int nWidth = 0;
    int nHeight = 0;
    std::int32_t nFrameTime = 0;
    ASSERT_TRUE(m_pDlg->m_engine.GetCaptureFormat(nWidth, nHeight, nFrameTime));
    const std::vector<QStringList> expectedEndings = {{"_1.jpg", "_2.jpg"}, {"_1.jpg"}};
    for (const QStringList& endings : expectedEndings) {
        ASSERT_NO_FATAL_FAILURE(Enter());
        for (int i = 0; i < endings.size(); ++i)
            Click(Bar(), CFullScreenBar::IDC_CAPTURE);
        ASSERT_TRUE(WaitFor([&] { return Files("*.jpg").size() == endings.size(); }, 20000));
        QStringList files = Files("*.jpg");
        ASSERT_EQ(files.size(), endings.size()) << files.join(' ').toStdString();
        for (int i = 0; i < endings.size(); ++i) {
            EXPECT_TRUE(files[i].endsWith(endings[i])) << files[i].toStdString();
            const QImage picture(m_folder + "/" + files[i]);
            EXPECT_EQ(picture.size(), QSize(nWidth, nHeight));
        }
        // The media library lists the new files.
        EXPECT_TRUE(WaitFor([&] { return m_pDlg->GetMediaLibrary()->GetFileNames().size() == static_cast<size_t>(files.size()); }));
        Click(Bar(), CFullScreenBar::IDC_EXIT);
        ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
        for (const QString& file : files)
            QFile::remove(m_folder + "/" + file);
    }
}

TEST_F(FullScreenTest, HiddenRecordToggleWritesAnAsfFileAndLeavingStopsIt)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    struct Stop
    {
        const char* pszName;
        bool bLeave;
    };
    for (const Stop stop : {Stop{"record toggle", false}, Stop{"EXIT", true}}) {
        SCOPED_TRACE(stop.pszName);
        ASSERT_NO_FATAL_FAILURE(Enter());
        Bar().OnCommand(CFullScreenBar::IDC_RECORD);
        ASSERT_TRUE(Bar().IsRecording());
        EXPECT_EQ(SkinGetControlSkin(Bar().GetDlgItem(CFullScreenBar::IDC_RECORD)), "Buttonstop");
        EXPECT_TRUE(Bar().GetDlgItem(CFullScreenBar::IDC_RECORD)->isHidden());
        // The recording shows its picture in the full window for a while.
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));

        if (stop.bLeave) {
            Click(Bar(), CFullScreenBar::IDC_EXIT);
            ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
            ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_picture));
        } else {
            // The stop returns at once; the button comes back when the file is complete.
            Bar().OnCommand(CFullScreenBar::IDC_RECORD);
            EXPECT_FALSE(Bar().IsRecording());
            ASSERT_TRUE(WaitFor([this] { return !Bar().IsFinishingRecording(); }, 20000));
            EXPECT_EQ(SkinGetControlSkin(Bar().GetDlgItem(CFullScreenBar::IDC_RECORD)), "ButtonRec");
            ASSERT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow));
            Click(Bar(), CFullScreenBar::IDC_EXIT);
            ASSERT_TRUE(WaitFor([this] { return BothWindowsGone(); }));
        }

        // "<name>_1.avi" with the recording's own extension; complete once the recording's end
        // reached it, which leaving full screen does not wait for.
        ASSERT_TRUE(WaitFor([this] { return !m_pDlg->m_engine.GetSession().IsRecording(); }, 20000));
        const QStringList files = Files("*.wmv");
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].endsWith("_1.avi.wmv")) << files[0].toStdString();
        QFile file(m_folder + "/" + files[0]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray asfHeader = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
        EXPECT_EQ(file.read(16), asfHeader);
        EXPECT_GT(file.size(), 10000);
        EXPECT_TRUE(WaitFor([&] {
            const auto& names = m_pDlg->GetMediaLibrary()->GetFileNames();
            return std::find(names.begin(), names.end(), files[0].toLower().toStdString()) != names.end();
        }));
        file.close();
        QFile::remove(file.fileName());
    }
}

// A recording the bar cannot start (its folder lies below a regular file) leaves the bar's
// button as it was, tells the user over the full-screen picture, and the picture runs on.
TEST_F(FullScreenTest, ARecordingThatCannotStartLeavesTheBarAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(StartWithFrame());
    ASSERT_NO_FATAL_FAILURE(Enter());
    QFile(m_folder + "/file").open(QIODevice::WriteOnly);
    const QString strFolder = m_folder + "/file/sub";
    g_pSettings->folder = QFile::encodeName(strFolder).toStdString();
    const QString strSkin = SkinGetControlSkin(Bar().GetDlgItem(CFullScreenBar::IDC_RECORD));

    Bar().OnCommand(CFullScreenBar::IDC_RECORD);
    EXPECT_FALSE(Bar().IsRecording());
    EXPECT_FALSE(m_pDlg->m_engine.GetSession().IsRecording());
    EXPECT_EQ(SkinGetControlSkin(Bar().GetDlgItem(CFullScreenBar::IDC_RECORD)), strSkin);
    const QString strText = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(strText.contains(strFolder) && strText.contains("Not a directory")) << strText.toStdString();
    EXPECT_TRUE(ReadsAsAlert(m_pDlg->m_pFullWindow->findChild<CNoticeLabel*>(), strText));
    EXPECT_TRUE(WaitForFrameIn(m_pDlg->m_pFullWindow)) << "the picture runs on";
}

} // namespace
