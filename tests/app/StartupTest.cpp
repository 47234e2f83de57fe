// The main window's start: the first preview, the state without a camera, a camera plugged in
// later, the start-up timer and the settings saved at the end.

#include "AppSettings.h"
#include "AppUtility.h"
#include "FormatPropertyDialog.h"
#include "MainWindowControls.h"
#include "MainWindowFixture.h"
#include "NoticeLabel.h"
#include "UserNotice.h"
#include "VirtualDevices.h"
#include "WebBrowser2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace {

TEST_F(MainWindowTest, StartsIn2DWithTheFirstCameraRunning)
{
    Start();
    EXPECT_TRUE(WaitForFrame());
    EXPECT_TRUE(Is2DReady());
    EXPECT_EQ(CurrentCamera().toStdString(), kDocumentCameraPath);
    EXPECT_EQ(m_pDlg->m_p2DPanel->GetDlgItemText(1060).toStdString(), "1920 * 1080  JPG / ASF");
    EXPECT_TRUE(m_pDlg->m_engine.GetVideoWindow()->isVisible());
    EXPECT_EQ(m_pDlg->m_engine.GetVideoWindow()->parentWidget(), Control(IDC_PICTURE));

    // The mode buttons: 2D hidden, 3D and web offered; the way back from 3D waits hidden.
    EXPECT_TRUE(Control(IDC_MODE2D)->isHidden());
    EXPECT_TRUE(Control(IDC_MODE3D)->isVisible() && Control(IDC_MODE3D)->isEnabled());
    EXPECT_TRUE(Control(IDC_MODEWEB)->isVisible() && Control(IDC_MODEWEB)->isEnabled());
    EXPECT_TRUE(Control(IDC_MODETAB)->isHidden());
    EXPECT_EQ(Control(IDC_MODE3D)->size(), QSize(51, 51));
    for (const int nId : {IDC_FILELIST, IDC_FOLDER, IDC_BROWSE})
        EXPECT_TRUE(Control(nId)->isVisible()) << nId;
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_FOLDER).toStdString(), g_pSettings->folder);
    EXPECT_TRUE(m_pDlg->GetDlgItemAs<QLineEdit>(IDC_FOLDER)->isReadOnly());
}

TEST_F(MainWindowTest, WithoutACameraTheControlsWaitForOneToBePluggedIn)
{
    PlugCamera(kDocumentCameraPath, false);
    Start();
    EXPECT_EQ(m_pDlg->GetModes().GetMode(), 0);
    EXPECT_TRUE(AllEnabled(*m_pDlg->m_p2DPanel, k2DButtons, false));
    EXPECT_EQ(m_pDlg->m_p2DPanel->GetDlgItemText(1060).toStdString(), "No Device");

    PlugCamera(kDocumentCameraPath, true);
    EXPECT_TRUE(WaitForFrame()) << "the new camera's preview starts by itself";
    EXPECT_TRUE(WaitFor([&] { return Is2DReady(); }));
    EXPECT_EQ(m_pDlg->m_p2DPanel->GetDlgItemText(1060).toStdString(), "1920 * 1080  JPG / ASF");
}

TEST_F(MainWindowTest, AnotherCameraPluggedInLeavesTheRunningPreviewAlone)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    const CVideoWindow* pWindow = m_pDlg->m_engine.GetVideoWindow();
    PlugCamera("virtual:document-camera-2", true);
    ProcessEventsFor(500);
    EXPECT_EQ(m_pDlg->m_engine.GetVideoWindow(), pWindow) << "the pipeline was not rebuilt";
    EXPECT_EQ(CurrentCamera().toStdString(), kDocumentCameraPath);
    EXPECT_TRUE(Is2DReady());
    EXPECT_TRUE(WaitForFrame());
}

TEST_F(MainWindowTest, TheStartupTimerFiresOnce)
{
    Start();
    ProcessEventsFor(1700);
    EXPECT_EQ(m_pDlg->m_nStartupTicks, 1);
    m_pDlg->resize(1000, 640);
    ProcessEventsFor(700);
    EXPECT_EQ(m_pDlg->m_nStartupTicks, 1);
    EXPECT_FALSE(m_pDlg->KillTimer(CMainWindow::kStartupTimer)) << "already stopped";
}

// A busy UI thread can deliver a second tick of the start-up timer before the first one is
// handled: the folder is listed and the web page opened once all the same.
TEST_F(MainWindowTest, TwoStartupTicksDoTheStartupStepsOnce)
{
    QFile config(m_workingFolder.Path() + "/config.xml");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><web>adpublic.html</web></orvanta>");
    config.close();
    Start();
    m_pDlg->OnTimer(CMainWindow::kStartupTimer);
    m_pDlg->OnTimer(CMainWindow::kStartupTimer);
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(CAppUtility().GetAppFolder()) + "/adpublic.html");
    ASSERT_TRUE(WaitFor([&] {
        return m_pDlg->m_nFolderListings > 0
            && m_pDlg->m_pWebPanel->GetBrowser()
            && qobject_cast<CWebBrowser2*>(m_pDlg->m_pWebPanel->GetBrowser()->GetWidget())->page()->requestedUrl() == page;
    }));
    // Longer than the timer's period and the wait after it.
    ProcessEventsFor(1500);
    EXPECT_EQ(m_pDlg->m_nFolderListings, 1);
    EXPECT_FALSE(m_pDlg->KillTimer(CMainWindow::kStartupTimer)) << "stopped by the first tick";
}

TEST_F(MainWindowTest, TheSettingsAreSavedWhenTheWindowCloses)
{
    Start();
    ASSERT_NE(g_pSettings, nullptr);
    g_pSettings->offsetX = 7;
    g_pSettings->m_n3DColor = 4;
    m_pDlg->close();
    EXPECT_FALSE(m_pDlg->IsCreated());
    EXPECT_EQ(g_pSettings, nullptr);

    ASSERT_TRUE(QFile::exists(m_workingFolder.Path() + "/config.xml"));
    CAppSettings saved;
    ASSERT_EQ(saved.LoadSettings(), 1);
    EXPECT_EQ(saved.offsetX, 7);
    EXPECT_EQ(saved.m_n3DColor, 4);
}

// The camera dialogs open over the window do not hold it: it closes with them open, a format
// accepted after it let its camera go changes nothing but says so, and they go with it.
TEST_F(MainWindowTest, TheWindowClosesWithItsCameraDialogsOpen)
{
    Start();
    ASSERT_TRUE(WaitForFrame());
    for (const int nId : {1030, 1033})
        m_pDlg->m_p2DPanel->GetDlgItemAs<QAbstractButton>(nId)->click();
    std::vector<QPointer<QDialog>> dialogs;
    QPointer<CFormatPropertyDialog> pFormat;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        auto* pDialog = qobject_cast<QDialog*>(pWidget);
        if (pDialog && pDialog != m_pDlg.get() && pDialog->isVisible()) {
            EXPECT_EQ(pDialog->parentWidget(), m_pDlg.get());
            dialogs.emplace_back(pDialog);
            if (auto* pFormatDialog = qobject_cast<CFormatPropertyDialog*>(pDialog))
                pFormat = pFormatDialog;
        }
    }
    ASSERT_EQ(dialogs.size(), 2u) << "both buttons returned with their dialog open";
    ASSERT_TRUE(pFormat);

    m_pDlg->close();
    EXPECT_FALSE(m_pDlg->IsCreated());
    EXPECT_EQ(m_pDlg->m_engine.GetPipeline(), nullptr);
    pFormat->GetList()->setCurrentRow(pFormat->GetList()->count() - 1);
    pFormat->accept();
    EXPECT_EQ(m_pDlg->m_engine.GetPipeline(), nullptr) << "no picture was rebuilt";
    EXPECT_TRUE(CUserNotice::Instance().GetLastText().startsWith(QStringLiteral("Format not changed")))
        << CUserNotice::Instance().GetLastText().toStdString();

    m_pDlg.reset();
    for (const QPointer<QDialog>& pDialog : dialogs)
        EXPECT_TRUE(pDialog.isNull());
}

// One typo must not cost the settings: the file is kept aside before a save could write the
// defaults over it, and the user is told once the window is up to show and announce it.
TEST_F(MainWindowTest, AnUnreadableSettingsFileIsKeptAndToldOnceTheWindowIsUp)
{
    const QByteArray broken = "<orvanta><folder>/typo</folder><web>x</web";
    {
        QFile file(m_workingFolder.Path() + "/config.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    const QString kept = m_workingFolder.Path() + "/config.xml.unreadable";
    QObject listener;
    int nTold = 0;
    bool bShownInTheWindow = false;
    QObject::connect(&CUserNotice::Instance(), &CUserNotice::Posted, &listener, [&](const QString& text, int) {
        if (!text.contains(kept))
            return;
        ++nTold;
        bShownInTheWindow = m_pDlg && m_pDlg->isVisible();
    });
    Start();
    ASSERT_TRUE(WaitFor([&] { return nTold > 0; }));
    EXPECT_TRUE(bShownInTheWindow);
    const auto* pNotice = Control(IDC_PICTURE)->findChild<CNoticeLabel*>();
    ASSERT_NE(pNotice, nullptr);
    EXPECT_TRUE(pNotice->isVisible());
    EXPECT_TRUE(pNotice->text().contains("default settings are in use"));
    ProcessEventsFor(1200);
    EXPECT_EQ(nTold, 1);

    m_pDlg->close();
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), broken);
    CAppSettings saved;
    EXPECT_EQ(saved.LoadSettings(), 1);
}

// An unreadable picture settings file goes the same way: kept aside whole, not written over,
// and told once the window is up.
TEST_F(MainWindowTest, AnUnreadablePictureSettingsFileIsKeptAndToldOnceTheWindowIsUp)
{
    const QString path = m_workingFolder.Path() + "/config/talwick/talwick.conf";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray broken = "[Picture]\nColourPair=3\n\"open quote\n[Reading]\nRate=200\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(broken);
    }
    const QString kept = path + ".unreadable";
    QObject listener;
    int nTold = 0;
    bool bShownInTheWindow = false;
    QObject::connect(&CUserNotice::Instance(), &CUserNotice::Posted, &listener, [&](const QString& text, int) {
        if (!text.contains(kept))
            return;
        ++nTold;
        bShownInTheWindow = m_pDlg && m_pDlg->isVisible();
    });
    Start();
    ASSERT_TRUE(WaitFor([&] { return nTold > 0; }));
    EXPECT_TRUE(bShownInTheWindow);
    ProcessEventsFor(1200);
    EXPECT_EQ(nTold, 1);

    m_pDlg->close();
    m_pDlg.reset();
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), broken);
}

// Settings that cannot be written as the window closes (a folder where config.xml should be)
// are told with the file and the reason, not dropped in silence.
TEST_F(MainWindowTest, SettingsThatCannotBeWrittenAreTold)
{
    ASSERT_TRUE(QDir(m_workingFolder.Path()).mkdir("config.xml"));
    Start();
    QObject listener;
    QStringList told;
    QObject::connect(&CUserNotice::Instance(), &CUserNotice::Posted, &listener,
                     [&](const QString& text, int) { told.append(text); });
    m_pDlg->close();
    m_pDlg.reset();
    EXPECT_TRUE(told.contains("The settings were not saved to " + m_workingFolder.Path() + "/config.xml: Is a directory"))
        << told.join(" | ").toStdString();
}

} // namespace
