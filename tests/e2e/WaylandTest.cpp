/*
 * Takes one run of the program from its main window into full screen, through a snapshot and back.
 * Most steps wait for their result before the next begins, since windows, frames and files arrive
 * later than the click or key that asks for them. IsColour judges the picture at three points: in
 * the main window, in full screen and in the saved file.
 */
#include "Dialog2D.h"
#include "FullScreenBar.h"
#include "EndToEndTest.h"
#include "MainWindowControls.h"
#include "PictureChecks.h"
#include "VideoWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

// The program as a client of a Wayland compositor (run-under-weston starts a headless one for
// these tests): it starts natively, its full screen fills the compositor's output, and a
// snapshot is saved from there.
TEST_F(EndToEndTest, UnderWaylandItStartsFillsTheScreenAndSavesASnapshot)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland")) << "run through run-under-weston";
    Run([&] {
        ASSERT_TRUE(WaitForFrame()) << "the picture is painted in the main window";
        // windowHandle() is null until Qt has created the native window, so it is tested before
        // isExposed() is called on it.
        ASSERT_TRUE(WaitFor([&] { return Dlg().windowHandle() && Dlg().windowHandle()->isExposed(); }))
            << "the compositor shows the main window";
        bool bShown = false;
        WaitForPicture(IsColour, bShown);
        EXPECT_TRUE(bShown) << "the demonstration page in colour";

        Click(Control2D(CDialog2D::IDC_FULLSCREEN));
        CDialogBase* pFullWindow = nullptr;
        // Each poll looks the window up again and stores it in pFullWindow. The wait ends only
        // once the bar is there too, because the snapshot is taken through it.
        ASSERT_TRUE(WaitFor([&] {
            pFullWindow = ShownWindow(kFullWindowTemplate);
            return pFullWindow && ShownWindow(kFullBarTemplate);
        })) << "the full-screen window and its bar";
        // The compositor, not the program, sizes a full-screen window: it has done so once
        // the window covers the output.
        const QRect screen = pFullWindow->screen()->geometry();
        EXPECT_TRUE(WaitFor([&] { return pFullWindow->size() == screen.size(); }))
            << "full screen: " << pFullWindow->width() << " x " << pFullWindow->height() << " on " << screen.width()
            << " x " << screen.height();
        EXPECT_TRUE(pFullWindow->windowState() & Qt::WindowFullScreen);
        EXPECT_TRUE(WaitFor([&] { return pFullWindow->windowHandle()->isExposed(); }));
        CVideoWindow* pVideo = Dlg().m_engine.GetVideoWindow();
        ASSERT_NE(pVideo, nullptr);
        EXPECT_EQ(pVideo->window(), pFullWindow) << "the picture moved into it";
        EXPECT_TRUE(WaitForFrame());
        const QImage full = WaitForPicture(IsColour, bShown);
        EXPECT_TRUE(bShown);
        // One direction is enough, as a picture that keeps its proportions may leave bars in the
        // other. On a 1920 x 1080 screen, a width of 1728 or a height of 972 passes.
        EXPECT_TRUE(full.width() >= screen.width() * 9 / 10 || full.height() >= screen.height() * 9 / 10)
            << "the picture fills the screen: " << full.width() << " x " << full.height();

        Click(ShownWindow(kFullBarTemplate)->GetDlgItem(CFullScreenBar::IDC_CAPTURE));
        ASSERT_TRUE(WaitFor([&] { return !FilesIn(m_captureFolder, ".jpg").isEmpty(); })) << "a snapshot";
        const QImage saved(m_captureFolder + "/" + FilesIn(m_captureFolder, ".jpg").value(0));
        ASSERT_FALSE(saved.isNull());
        EXPECT_TRUE(IsColour(saved));

        Press(pFullWindow, Qt::Key_Escape);
        // Both windows are looked up by template again, so the check does not depend on
        // pFullWindow still pointing to a live window.
        EXPECT_TRUE(WaitFor([] { return !ShownWindow(kFullWindowTemplate) && !ShownWindow(kFullBarTemplate); }))
            << "Escape leaves full screen";
        EXPECT_TRUE(WaitForFrame()) << "back in the main window";
    });
}
