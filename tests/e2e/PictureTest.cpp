// The live picture as the user sees it: magnified, in black and white, inverted and in
// colour again; frozen, moved over the page and saved as a snapshot; full screen and back.

#include "CaptureSession.h"
#include "ColourPair.h"
#include "Dialog2D.h"
#include "EndToEndTest.h"
#include "MainWindowControls.h"
#include "PictureChecks.h"
#include "UserNotice.h"
#include "VideoWindow.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>

#include <string>

namespace {

std::string Describe(const QImage& picture)
{
    const CPictureShares shares = MeasureShares(picture);
    return "black " + std::to_string(shares.dBlack) + ", white " + std::to_string(shares.dWhite) + ", neutral "
        + std::to_string(shares.dNeutral) + ", warm " + std::to_string(shares.dWarm) + ", desk "
        + std::to_string(shares.dDesk);
}

TEST_F(EndToEndTest, ZoomAndTheContrastCycleChangeThePaintedPicture)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame()) << "the live picture appears";
        ASSERT_TRUE(Is2DReady());
        bool bShown = false;
        const QImage colour = WaitForPicture(IsColour, bShown);
        ASSERT_TRUE(bShown) << Describe(colour);

        EXPECT_GE(MeasureShares(colour).dDesk, 0.1) << "the desk shows beside the page";
        Click(Control2D(CDialog2D::IDC_ZOOMIN));
        Click(Control2D(CDialog2D::IDC_ZOOMIN));
        EXPECT_EQ(Dlg().m_p2DPanel->GetDlgItemText(CDialog2D::IDC_ZOOMLABEL).toStdString(), "x1.500000");
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetPicture().GetZoom(), 1.5);
        // Magnified about the centre, the page fills the picture and the desk leaves it.
        const QImage magnified = WaitForPicture(
            [](const QImage& picture) { return IsColour(picture) && MeasureShares(picture).dDesk < 0.02; }, bShown);
        EXPECT_TRUE(bShown) << "magnified: " << Describe(magnified);

        Click(Control2D(CDialog2D::IDC_CONTRAST));
        const QImage blackWhite = WaitForPicture(IsBlackAndWhite, bShown);
        ASSERT_TRUE(bShown) << "black and white only: " << Describe(blackWhite);

        Click(Control2D(CDialog2D::IDC_CONTRAST));
        const QImage inverted = WaitForPicture(
            [&](const QImage& picture) {
                return IsBlackAndWhite(picture) && NegativeAgreement(blackWhite, picture) >= 0.9;
            },
            bShown);
        EXPECT_TRUE(bShown) << "the negative of the black-and-white picture: " << Describe(inverted) << ", agreement "
                            << NegativeAgreement(blackWhite, inverted);

        Click(Control2D(CDialog2D::IDC_CONTRAST));
        const QImage colourAgain = WaitForPicture(IsColour, bShown);
        EXPECT_TRUE(bShown) << "colour again: " << Describe(colourAgain);
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetPicture().GetZoom(), 1.5) << "the cycle leaves the magnification";
        EXPECT_EQ(Dlg().m_p2DPanel->GetDlgItemText(CDialog2D::IDC_ZOOMLABEL).toStdString(), "x1.500000");
    });
}

TEST_F(EndToEndTest, TheFrozenPictureIsWhatTheSnapshotSaves)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        // Live, the camera's reading line moves down the page.
        const QImage first = GrabPicture();
        bool bMoving = false;
        WaitForPicture([&](const QImage& picture) { return picture != first; }, bMoving);
        EXPECT_TRUE(bMoving) << "the live picture changes";

        Click(Control2D(CDialog2D::IDC_FREEZE));
        EXPECT_TRUE(Dlg().m_engine.GetSession().IsFrozen());
        // A frame already on its way when the button was pressed may still arrive.
        QImage frozen;
        ASSERT_TRUE(WaitFor([&] {
            const QImage before = GrabPicture();
            ProcessEventsFor(300);
            frozen = GrabPicture();
            return !frozen.isNull() && frozen == before;
        })) << "the picture stops";
        ProcessEventsFor(1000);
        EXPECT_EQ(GrabPicture(), frozen) << "the picture does not change while frozen";

        Click(Control2D(CDialog2D::IDC_CAPTURE));
        // The file is written beside the window, and shows under its name once complete.
        ASSERT_TRUE(WaitFor([&] { return !FilesIn(m_captureFolder, ".jpg").isEmpty(); }));
        const QStringList shots = FilesIn(m_captureFolder, ".jpg");
        ASSERT_EQ(shots.size(), 1);
        const QImage saved(m_captureFolder + "/" + shots[0]);
        ASSERT_FALSE(saved.isNull()) << "a JPEG file";
        int nWidth = 0, nHeight = 0;
        std::int32_t nFrameTime = 0;
        Dlg().m_engine.GetCaptureFormat(nWidth, nHeight, nFrameTime);
        EXPECT_EQ(saved.size(), QSize(nWidth, nHeight)) << "the camera's whole frame";
        EXPECT_LT(MeanDifference(saved, frozen), 6.0) << "the saved picture is the frozen one";
        const double dLine = ReadingLinePosition(frozen);
        ASSERT_GE(dLine, 0.0);
        EXPECT_NEAR(ReadingLinePosition(saved), dLine, 0.02) << "the same moment, upright";
        EXPECT_EQ(GrabPicture(), frozen) << "still frozen after the snapshot";
        ASSERT_TRUE(WaitForListing(1));
        EXPECT_EQ(ListedNames(), shots);

        Click(Control2D(CDialog2D::IDC_FREEZE));
        EXPECT_FALSE(Dlg().m_engine.GetSession().IsFrozen());
        bool bLiveAgain = false;
        WaitForPicture([&](const QImage& picture) { return picture != frozen; }, bLiveAgain);
        EXPECT_TRUE(bLiveAgain);
    });
}

// Magnified and frozen, the picture moves over the page with Shift and the arrows (from the
// media list too) and by dragging it, Home brings it back, and the snapshot saves the part
// that is shown.
TEST_F(EndToEndTest, TheFrozenPictureMovesOverThePageAndTheSnapshotSavesWhatIsShown)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        Click(Control2D(CDialog2D::IDC_FREEZE));
        ASSERT_TRUE(Dlg().m_engine.GetSession().IsFrozen());
        ProcessEventsFor(500);    // a frame already on its way may still arrive
        QWidget* pList = List();
        for (int n = 0; n < 4; ++n)
            Press(pList, Qt::Key_Plus);
        ASSERT_TRUE(WaitFor([&] { return Dlg().m_engine.GetView().dFactor == 2.0; }));
        ProcessEventsFor(300);
        const QImage centred = GrabPicture();

        Press(pList, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetView().dCentreX, 0.55) << "a tenth of the view";
        Press(pList, Qt::Key_Right);
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetView().dCentreX, 0.55) << "the list keeps its plain arrows";
        for (int n = 0; n < 10; ++n) {
            Press(pList, Qt::Key_Right, Qt::ShiftModifier);
            Press(pList, Qt::Key_Down, Qt::ShiftModifier);
        }
        EXPECT_EQ(Dlg().m_engine.GetView(), (CZoomView{2.0, 0.75, 0.75})) << "as far as the page goes";
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Edge of the page");
        QImage panned;
        ASSERT_TRUE(WaitFor([&] {
            panned = GrabPicture();
            return MeanDifference(panned, centred) > 5.0;
        })) << "the frozen picture is drawn again where the view went";

        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitFor([&] { return !FilesIn(m_captureFolder, ".jpg").isEmpty(); }));
        const QImage saved(m_captureFolder + "/" + FilesIn(m_captureFolder, ".jpg").value(0));
        ASSERT_FALSE(saved.isNull());
        EXPECT_LT(MeanDifference(saved, panned), 6.0) << "the snapshot is the part shown";
        EXPECT_GT(MeanDifference(saved, centred), MeanDifference(saved, panned));

        // Dragging the picture a quarter of its width to the right shows what lies left of it.
        QWidget* pVideo = Dlg().m_engine.GetVideoWindow();
        const QPointF middle(pVideo->width() / 2.0, pVideo->height() / 2.0);
        const QPointF moved = middle + QPointF(pVideo->width() / 4.0, 0.0);
        QMouseEvent press(QEvent::MouseButtonPress, middle, pVideo->mapToGlobal(middle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent drag(QEvent::MouseMove, moved, pVideo->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, moved, pVideo->mapToGlobal(moved), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pVideo, &press);
        QCoreApplication::sendEvent(pVideo, &drag);
        QCoreApplication::sendEvent(pVideo, &release);
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetView().dCentreX, 0.75 - 0.25 / 2.0);

        // On the panel the plain arrows and Home are the picture's too.
        QWidget* pFreeze = Control2D(CDialog2D::IDC_FREEZE);
        Press(pFreeze, Qt::Key_Left);
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetView().dCentreX, 0.75 - 0.25 / 2.0 - 0.05);
        Press(pFreeze, Qt::Key_Home);
        EXPECT_EQ(Dlg().m_engine.GetView(), CZoomView{2.0});
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Centre of the page");
        ASSERT_TRUE(WaitFor([&] { return MeanDifference(GrabPicture(), centred) < 1.0; }));
    });
}

// Black and white in a colour pair: P steps through the pairs and names each; the picture and
// the snapshot show only the pair's two colours, the paper's where the page is; inverted, the
// other way round.
TEST_F(EndToEndTest, BlackAndWhiteShowsInTheChosenColourPairOnScreenAndInTheSnapshot)
{
    // The shares of the picture's pixels near the pair's text and paper colours.
    const auto Shares = [](const QImage& picture, QRgb text, QRgb paper) {
        const auto Near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 90;
        };
        long long nText = 0, nPaper = 0, nAll = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2, ++nAll) {
                const QRgb pixel = picture.pixel(x, y);
                nText += Near(pixel, text);
                nPaper += Near(pixel, paper);
            }
        return std::pair{static_cast<double>(nText) / nAll, static_cast<double>(nPaper) / nAll};
    };
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        QWidget* pList = List();
        Press(pList, Qt::Key_C);
        Press(pList, Qt::Key_P);
        Press(pList, Qt::Key_P);
        ASSERT_EQ(Dlg().m_engine.GetPicture().GetColourPair(), 2u);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Yellow on black");
        const CColourPair pair = ColourPairs()[2];
        bool bShown = false;
        WaitForPicture([&](const QImage& picture) {
            const auto [dText, dPaper] = Shares(picture, pair.text, pair.paper);
            return dText + dPaper > 0.999 && dPaper > 0.6 && dText > 0.005;
        }, bShown);
        EXPECT_TRUE(bShown) << "yellow print on black paper, nothing else";

        Click(Control2D(CDialog2D::IDC_FREEZE));
        ProcessEventsFor(500);
        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitFor([&] { return !FilesIn(m_captureFolder, ".jpg").isEmpty(); }));
        const QImage saved(m_captureFolder + "/" + FilesIn(m_captureFolder, ".jpg").value(0));
        ASSERT_FALSE(saved.isNull());
        const auto [dSavedText, dSavedPaper] = Shares(saved, pair.text, pair.paper);
        // The saved frame is enlarged after it is coloured, and JPEG blurs colour edges.
        EXPECT_GT(dSavedText + dSavedPaper, 0.9) << "the snapshot in the pair's colours";
        EXPECT_GT(dSavedPaper, 0.6);
        EXPECT_GT(dSavedText, 0.005);
        Click(Control2D(CDialog2D::IDC_FREEZE));

        Press(pList, Qt::Key_C);    // inverted: the paper in the text's colour
        WaitForPicture([&](const QImage& picture) {
            const auto [dText, dPaper] = Shares(picture, pair.text, pair.paper);
            return dText + dPaper > 0.999 && dText > 0.6;
        }, bShown);
        EXPECT_TRUE(bShown) << "inverted: black print on yellow";
    });
}

// The reading line and strip: L and B switch them on and say so, Ctrl+Down moves them, ] makes
// the strip higher; they are drawn over the picture and left out of the snapshot.
TEST_F(EndToEndTest, TheReadingLineAndStripShowOverThePictureButNotInTheSnapshot)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        Click(Control2D(CDialog2D::IDC_FREEZE));
        ProcessEventsFor(500);    // a frame already on its way may still arrive
        const QImage plain = GrabPicture();
        QWidget* pList = List();

        Press(pList, Qt::Key_L);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Reading line on");
        Press(pList, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(Dlg().m_engine.GetPicture().GetReadingGuide().dPosition, 0.55);
        Press(pList, Qt::Key_B);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Reading strip on");
        Press(pList, Qt::Key_BracketRight);
        EXPECT_EQ(CUserNotice::Instance().GetLastText(), "Reading strip 25% high");
        QImage guided;
        ASSERT_TRUE(WaitFor([&] {
            guided = GrabPicture();
            return guided.size() == plain.size() && guided != plain;
        }));
        const int nLine = static_cast<int>(0.55 * guided.height());
        for (const int x : {0, guided.width() / 2, guided.width() - 1})
            EXPECT_EQ(guided.pixel(x, nLine), 0xFF000000u) << "the line crosses the picture at " << x;
        const auto Light = [](const QImage& picture, int y) {
            long long nSum = 0;
            for (int x = 0; x < picture.width(); ++x)
                nSum += qGray(picture.pixel(x, y));
            return static_cast<double>(nSum) / picture.width();
        };
        const int nAbove = guided.height() / 10;
        EXPECT_LT(Light(guided, nAbove), Light(plain, nAbove) / 2) << "dimmed above the strip";
        const int nInside = nLine + guided.height() / 20;
        EXPECT_NEAR(Light(guided, nInside), Light(plain, nInside), 1.0) << "the strip's band as it was";

        Click(Control2D(CDialog2D::IDC_CAPTURE));
        ASSERT_TRUE(WaitFor([&] { return !FilesIn(m_captureFolder, ".jpg").isEmpty(); }));
        const QImage saved(m_captureFolder + "/" + FilesIn(m_captureFolder, ".jpg").value(0));
        ASSERT_FALSE(saved.isNull());
        EXPECT_LT(MeanDifference(saved, plain), 6.0) << "the snapshot has neither";
        EXPECT_GT(MeanDifference(saved, guided), MeanDifference(saved, plain));
    });
}

TEST_F(EndToEndTest, FullScreenAndBackWithEscape)
{
    Run([&] {
        ASSERT_TRUE(WaitForFrame());
        // Once the start is over: the web views made late in it lay the window out again,
        // which puts the picture back into the picture area wherever it was.
        ASSERT_TRUE(WaitFor([&] { return Dlg().m_pWebPanel != nullptr; }));
        QWidget* pPicture = Control(IDC_PICTURE);

        Click(Control2D(CDialog2D::IDC_FULLSCREEN));
        CDialogBase* pFullWindow = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            pFullWindow = ShownWindow(kFullWindowTemplate);
            return pFullWindow && ShownWindow(kFullBarTemplate);
        })) << "the full-screen window and its bar";
        const QRect screen = pFullWindow->screen()->geometry();
        EXPECT_TRUE(pFullWindow->geometry().contains(screen)) << "covers the screen";
        CVideoWindow* pVideo = Dlg().m_engine.GetVideoWindow();
        ASSERT_NE(pVideo, nullptr);
        EXPECT_EQ(pVideo->window(), pFullWindow) << "the picture moved into it";
        EXPECT_TRUE(WaitForFrame());
        bool bShown = false;
        const QImage full = WaitForPicture(IsColour, bShown);
        EXPECT_TRUE(bShown) << Describe(full);
        EXPECT_TRUE(full.width() >= screen.width() * 9 / 10 || full.height() >= screen.height() * 9 / 10)
            << "the picture fills the screen: " << full.width() << " x " << full.height();

        Press(pFullWindow, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([] { return !ShownWindow(kFullWindowTemplate) && !ShownWindow(kFullBarTemplate); }))
            << "Escape closes both windows";
        pVideo = Dlg().m_engine.GetVideoWindow();
        ASSERT_NE(pVideo, nullptr);
        EXPECT_EQ(pVideo->parentWidget(), pPicture) << "the picture is back in the picture area";
        EXPECT_TRUE(pPicture->rect().contains(pVideo->geometry()));
        EXPECT_TRUE(WaitForFrame());
        EXPECT_TRUE(Dlg().isVisible());
        EXPECT_TRUE(Is2DReady());
    });
}

} // namespace
