// Every window of the program as our users see it, measured from its pixels: each text (and
// each skinned button's glyph) stands out from its background by at least 7:1 and is set in
// 16 points or more. The main window in 2D and 3D with a notice over the picture, the
// full-screen bar opaque and come back over a white page, every dialog the program opens,
// its menus, a tooltip and a message box. The pictures are kept in the build folder
// (screenshots/) for the documentation.

#include "AboutDlg.h"
#include "CameraSettings.h"
#include "CaptureSession.h"
#include "DesktopShell.h"
#include "FullScreenBar.h"
#include "FullScreenWindow.h"
#include "FilePropertiesDialog.h"
#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "PopupMenuDriver.h"
#include "TextContrast.h"
#include "UserNotice.h"
#include "VirtualDeviceNames.h"
#include "VirtualDevices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <chrono>
#include <functional>
#include <iostream>
#include <set>

using namespace std::chrono_literals;

namespace {

constexpr double kMinimumContrast = 7.0;
constexpr double kMinimumPointSize = 16.0;

class WindowContrastTest : public MainWindowTest
{
protected:
    // Every text of window in shot (the window's own picture unless given) reaches the
    // minimum contrast and size; the picture is kept under strName.
    void ExpectReadable(const QString& strName, QWidget& window, QImage shot = {})
    {
        if (shot.isNull())
            shot = window.grab().toImage();
        QDir().mkpath(QStringLiteral(TALWICK_SCREENSHOTS));
        shot.save(QStringLiteral(TALWICK_SCREENSHOTS "/%1.png").arg(strName));

        const std::vector<CShownText> texts = ShownTexts(window);
        ASSERT_FALSE(texts.empty()) << strName.toStdString() << " shows no text to measure";
        double dLowest = 1e9;
        QString strLowest;
        for (const CShownText& text : texts) {
            const CTextContrast contrast = MeasureTextContrast(shot, text.rect);
            EXPECT_GE(contrast.dRatio, kMinimumContrast)
                << strName.toStdString() << ": \"" << text.strText.toStdString() << "\" "
                << QColor(contrast.text).name().toStdString() << " on "
                << QColor(contrast.background).name().toStdString();
            EXPECT_GE(text.dPointSize, kMinimumPointSize - 0.01)
                << strName.toStdString() << ": \"" << text.strText.toStdString() << "\"";
            if (contrast.dRatio < dLowest) {
                dLowest = contrast.dRatio;
                strLowest = text.strText;
            }
        }
        std::cout << "contrast " << strName.toStdString() << ": lowest " << dLowest << ":1 (\""
                  << strLowest.toStdString() << "\"), " << texts.size() << " texts\n";
    }

    // The window opened by open(), once it is shown; null when none came.
    static QWidget* OpenedWindow(const std::function<void()>& open)
    {
        const QWidgetList before = QApplication::topLevelWidgets();
        open();
        QWidget* pOpened = nullptr;
        WaitFor([&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                if (!before.contains(pWidget) && pWidget->isVisible())
                    pOpened = pWidget;
            }
            return pOpened != nullptr;
        });
        return pOpened && QTest::qWaitForWindowExposed(pOpened) ? pOpened : nullptr;
    }

    // Opens the next popup menu with open() and measures it while it is shown.
    void ExpectReadableMenu(const QString& strName, const std::function<void()>& open)
    {
        CPopupMenuDriver driver([&](QMenu& menu) {
            ExpectReadable(strName, menu);
            menu.close();
        });
        open();
        EXPECT_TRUE(WaitFor([&] { return driver.Opened(); })) << strName.toStdString();
    }
};

TEST_F(WindowContrastTest, MainWindowDialogsMenusTooltipAndMessageBox)
{
    PlugStereoCamera(kStereoCameraPath, true);
    Start();
    ASSERT_TRUE(WaitForFrame());
    // A notice over the picture: the zoom level told.
    Press(Qt::Key_Plus, Qt::NoModifier, Control(IDC_FILELIST));
    ASSERT_TRUE(WaitFor([&] { return CUserNotice::Instance().GetLastText().startsWith("Zoom"); }));
    ExpectReadable(QStringLiteral("main-window-2d"), *m_pDlg);

    const QString folder = m_workingFolder.Path();
    QImage(64, 48, QImage::Format_RGB32).save(folder + "/Snapshot.jpg");
    CDesktopShell shell;
    CCaptureEngine& engine = m_pDlg->m_engine;
    QWidget* pZoomIn = m_pDlg->m_p2DPanel->GetDlgItem(1034);
    const struct
    {
        const char* pszName;
        std::function<void()> open;
    } kDialogs[] = {
        {"about-box", [&] {
             auto* pAbout = new CAboutDlg(m_pDlg.get());
             pAbout->Create(m_pDlg.get());
             pAbout->show();
         }},
        {"delete-question", [&] { shell.ConfirmTrash({"Snapshot.jpg"}, m_pDlg.get(), [](bool) {}); }},
        {"file-properties", [&] { (new CFilePropertiesDialog(folder + "/Snapshot.jpg", m_pDlg.get()))->show(); }},
        {"capture-folder-picker", [&] { shell.PickFolder(folder, m_pDlg.get(), [](const QString&) {}); }},
        {"resolution-dialog", [&] { ChooseCameraFormat(engine, m_pDlg.get()); }},
        {"camera-settings-dialog", [&] { ShowCameraSettings(engine, m_pDlg.get()); }},
        {"message-box", [&] {
             auto* pBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("Talwick"),
                                          QStringLiteral("The snapshot was not saved in %1.").arg(folder),
                                          QMessageBox::Ok, m_pDlg.get());
             pBox->setAttribute(Qt::WA_DeleteOnClose);
             pBox->show();
         }},
        {"tooltip", [&] {
             QToolTip::showText(pZoomIn->mapToGlobal(pZoomIn->rect().center()), pZoomIn->toolTip(), pZoomIn);
         }},
    };
    for (const auto& dialog : kDialogs) {
        QPointer<QWidget> pWindow = OpenedWindow(dialog.open);
        ASSERT_TRUE(pWindow) << dialog.pszName << " did not open";
        ExpectReadable(QString::fromLatin1(dialog.pszName), *pWindow);
        if (auto* pAbout = qobject_cast<CDialogBase*>(pWindow.data()))
            pAbout->DestroyWindow();
        pWindow->close();
        WaitFor([&] { return !pWindow || !pWindow->isVisible(); });
    }

    ExpectReadableMenu(QStringLiteral("file-list-menu"), [&] {
        auto* pList = m_pDlg->GetDlgItemAs<QListWidget>(IDC_FILELIST);
        emit pList->customContextMenuRequested(QPoint(20, 20));
    });
    const auto openWindowMenu = [&] {
        const QPoint position(30, 30);
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, m_pDlg->mapToGlobal(position));
        QApplication::sendEvent(m_pDlg.get(), &event);
    };
    ExpectReadableMenu(QStringLiteral("window-menu"), openWindowMenu);
    // Its colour pairs' popup, opened from it by the keyboard.
    bool bPairsShown = false;
    CPopupMenuDriver pairsDriver([&](QMenu& menu) {
        for (QAction* pAction : menu.actions()) {
            if (pAction->menu()) {
                menu.setActiveAction(pAction);
                QTest::keyClick(&menu, Qt::Key_Right);
                bPairsShown = QTest::qWaitForWindowExposed(pAction->menu());
                if (bPairsShown)
                    ExpectReadable(QStringLiteral("colour-pair-menu"), *pAction->menu());
            }
        }
        menu.close();
    });
    openWindowMenu();
    EXPECT_TRUE(WaitFor([&] { return pairsDriver.Opened(); }));
    EXPECT_TRUE(bPairsShown) << "the window menu has the colour pairs' popup";

    // 3D mode, its panel and its mode menu.
    Press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return m_pDlg->m_p3DPanel->isVisible() && Is3DReady(); }));
    ExpectReadable(QStringLiteral("main-window-3d"), *m_pDlg);
    ExpectReadableMenu(QStringLiteral("3d-mode-menu"), [&] { m_pDlg->m_p3DPanel->OnCommand(CDialog3D::IDC_3DMODE); });
}

TEST_F(WindowContrastTest, FullScreenBarOpaqueAndComeBackOverAWhitePage)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    qobject_cast<QAbstractButton*>(m_pDlg->m_p2DPanel->GetDlgItem(1000))->click();
    ASSERT_TRUE(m_pDlg->m_pFullBar && m_pDlg->m_pFullWindow);
    QPointer<CFullScreenBar> pBar = m_pDlg->m_pFullBar;
    std::chrono::milliseconds idle = 0ms;
    pBar->SetIdleSource([&idle] { return idle; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pBar));
    ASSERT_TRUE(WaitForVideoFrame(m_pDlg->m_engine, m_pDlg->m_pFullWindow));
    m_pDlg->screen()->grabWindow(0).save(QStringLiteral(TALWICK_SCREENSHOTS "/full-screen.png"));

    // What a compositor shows over the brightest page there is.
    const auto overWhite = [&] { return CompositeOver(pBar->grab().toImage(), pBar->windowOpacity(), Qt::white); };
    ExpectReadable(QStringLiteral("full-screen-bar"), *pBar, overWhite());

    idle = 6000ms;
    ASSERT_TRUE(WaitFor([&] { return pBar->GetAlpha() == 0; }));
    idle = 0ms;
    ASSERT_TRUE(WaitFor([&] { return pBar->GetFadeState() == CFullScreenBar::kFadeShown; }));
    ExpectReadable(QStringLiteral("full-screen-bar-come-back"), *pBar, overWhite());

    // The page shows through the bar between its buttons.
    const QImage overBlack = CompositeOver(pBar->grab().toImage(), pBar->windowOpacity(), Qt::black);
    const QPoint gap(pBar->width() - 5, pBar->height() / 2);
    EXPECT_GT(ContrastRatio(overWhite().pixel(gap), overBlack.pixel(gap)), 2.0);

    pBar->OnCommand(CFullScreenBar::IDC_EXIT);
    EXPECT_TRUE(WaitFor([&] { return !m_pDlg->m_pFullBar && !m_pDlg->m_pFullWindow; }));
}

} // namespace
