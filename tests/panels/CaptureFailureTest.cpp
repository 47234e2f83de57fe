// Every capture failure reaches the user: a snapshot or a recording that cannot be written,
// a recording whose disk fills up, a camera without settings. Each is provoked in real windows
// over the virtual cameras; the user sees the notice over the picture, a screen reader hears
// it, and nothing pretends that it worked (no shutter sound, no Stop button, no running clock).

#include "AppSettings.h"
#include "CaptureEngine.h"
#include "CaptureSession.h"
#include "Dialog2D.h"
#include "Dialog3D.h"
#include "NoticeLabel.h"
#include "ShutterSound.h"
#include "SkinLibrary.h"
#include "TestMainWindow.h"
#include "UiTestSupport.h"
#include "UserNotice.h"
#include "VirtualDevices.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kCapture2D = 1032;
constexpr int kRecord = 1048;
constexpr int kProperties3D = 1045;
constexpr int kClock = 1052;

void Click(const CDialogBase& panel, int nId)
{
    auto* pButton = panel.GetDlgItemAs<QAbstractButton>(nId);
    ASSERT_NE(pButton, nullptr);
    pButton->click();
}

class CaptureFailures : public testing::Test
{
protected:
    CaptureFailures()
    {
        g_pSettings = &m_settings;
        m_settings.folder = m_workingFolder.Path().toStdString();
        m_settings.m_nDefault3DMode = 3;
        PlugCamera(kDocumentCameraPath, true);
        PlugStereoCamera(kStereoCameraPath, true);
        // A regular file: a folder "below" it can never be made.
        QFile file(m_workingFolder.Path() + QStringLiteral("/file"));
        file.open(QIODevice::WriteOnly);
    }
    ~CaptureFailures() override
    {
        for (CDialogBase* pPanel : {static_cast<CDialogBase*>(&m_panel2D), static_cast<CDialogBase*>(&m_panel3D)}) {
            if (pPanel->IsCreated())
                pPanel->DestroyWindow();
        }
        m_engine.ReleasePipeline();
        g_pSettings = nullptr;
    }

    // The camera with that name running at 640 x 480 in the shown picture area, under the
    // panel of its kind.
    void Start(const char* pszCamera)
    {
        CDialogBase& panel = pszCamera == std::string(kStereoCameraName) ? static_cast<CDialogBase&>(m_panel3D)
                                                                          : static_cast<CDialogBase&>(m_panel2D);
        ASSERT_TRUE(panel.Create(nullptr));
        if (&panel == &m_panel3D)
            m_panel3D.SetEngine(&m_engine);
        else
            m_panel2D.SetEngine(&m_engine);
        panel.move(200, 700);
        panel.resize(800, 100);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        ASSERT_EQ(StartTestPreview(m_engine, pszCamera, m_mainWindow.m_picture), CaptureOk);
        ASSERT_TRUE(WaitForVideoFrame(m_engine));
        if (&panel == &m_panel3D) {
            m_panel3D.EnableStereo(true);
            m_panel3D.EnableControls(true);
        }
    }

    // The user was told: the notice over the picture shows a text with every part, the last
    // notice is that text, and a screen reader reads it as an alert.
    void ExpectToldOf(const QStringList& parts)
    {
        const QString strText = CUserNotice::Instance().GetLastText();
        for (const QString& strPart : parts)
            EXPECT_TRUE(strText.contains(strPart)) << strText.toStdString() << " lacks " << strPart.toStdString();
        EXPECT_TRUE(m_notice.isVisible());
        EXPECT_EQ(m_notice.text(), strText);
        EXPECT_TRUE(ReadsAsAlert(&m_notice, strText));
    }

    QStringList FilesIn(const QString& strFolder) const
    {
        return QDir(strFolder).entryList(QDir::Files | QDir::Hidden);
    }

    CTemporaryWorkingFolder m_workingFolder;
    CAppSettings m_settings;
    CTestMainWindow m_mainWindow{true};
    CNoticeLabel m_notice{m_mainWindow.m_picture};
    CCaptureEngine m_engine;
    CDialog2D m_panel2D;
    CDialog3D m_panel3D;
};

TEST_F(CaptureFailures, ASnapshotNotWrittenPlaysNoShutterLeavesTheListAndSaysWhereAndWhy)
{
    Start(kDocumentCameraName);
    const QString strFolder = m_workingFolder.Path();
    const struct
    {
        const char* pszName;
        QString strFolder;
        rlim_t nFileSizeLimit;    // 0: none
        QString strReason;
    } cases[] = {
        {"below a regular file", strFolder + QStringLiteral("/file/sub"), 0, QStringLiteral("Not a directory")},
        {"missing folder", strFolder + QStringLiteral("/missing"), 0, QStringLiteral("No such file or directory")},
        {"full disk", strFolder, 4096, QStringLiteral("File too large")},
    };
    // The file is written after the press returns: the outcome is known once a notice came.
    int nPosted = 0;
    const QMetaObject::Connection counting
        = QObject::connect(&CUserNotice::Instance(), &CUserNotice::Posted, [&nPosted] { ++nPosted; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_settings.folder = c.strFolder.toStdString();
        const QStringList before = FilesIn(strFolder);
        const int nSounds = GetShutterSoundCount();
        const int nPostedBefore = nPosted;
        {
            // The limit holds until the writer has given up.
            const CFileSizeLimit limit(c.nFileSizeLimit ? c.nFileSizeLimit : RLIM_INFINITY);
            Click(m_panel2D, kCapture2D);
            ASSERT_TRUE(WaitFor([&] { return nPosted > nPostedBefore; }, 20000)) << "no notice came";
        }
        EXPECT_EQ(GetShutterSoundCount(), nSounds) << "no shutter sound";
        EXPECT_TRUE(m_mainWindow.m_added.empty()) << "the media list stays as it was";
        EXPECT_EQ(FilesIn(strFolder), before);
        ExpectToldOf({QStringLiteral("Snapshot"), c.strFolder, c.strReason});
    }

    // The same press into a folder that takes the file: the list and the sound follow, and
    // the one notice says where the picture went.
    m_settings.folder = strFolder.toStdString();
    const int nSounds = GetShutterSoundCount();
    const int nPostedBefore = nPosted;
    Click(m_panel2D, kCapture2D);
    ASSERT_TRUE(WaitFor([&] { return GetShutterSoundCount() == nSounds + 1; }, 20000));
    const QStringList saved = FilesIn(strFolder);
    ASSERT_EQ(m_mainWindow.m_added.size(), 1u);
    EXPECT_TRUE(saved.contains(QFile::decodeName(m_mainWindow.m_added[0].c_str()).section('/', -1)))
        << m_mainWindow.m_added[0];
    EXPECT_TRUE(WaitFor([&] { return nPosted == nPostedBefore + 1; }));
    EXPECT_TRUE(CUserNotice::Instance().GetLastText().startsWith(QStringLiteral("Saved ")))
        << CUserNotice::Instance().GetLastText().toStdString();
    QObject::disconnect(counting);
}

TEST_F(CaptureFailures, ARecordingThatCannotStartLeavesButtonAndClockAndTheRunningPicture)
{
    Start(kStereoCameraName);
    QWidget* pRecord = m_panel3D.GetDlgItem(kRecord);
    const QString strClock = m_panel3D.GetDlgItemText(kClock);
    const QString strFolder = m_workingFolder.Path() + QStringLiteral("/file/sub");
    m_settings.folder = strFolder.toStdString();

    m_panel3D.OnCommand(kRecord);
    EXPECT_EQ(SkinGetControlSkin(pRecord).toStdString(), "ButtonRecord");
    EXPECT_FALSE(m_engine.GetSession().IsRecording());
    ExpectToldOf({QStringLiteral("Recording"), strFolder, QStringLiteral("Not a directory")});
    for (const int nId : {1030, 1031, 1038, 1047, 1048})
        EXPECT_TRUE(m_panel3D.GetDlgItem(nId)->isEnabled()) << nId << ": no recording runs";
    ProcessEventsFor(1100);
    EXPECT_EQ(m_panel3D.GetDlgItemText(kClock), strClock) << "the clock does not run";
    EXPECT_TRUE(WaitForVideoFrame(m_engine, m_mainWindow.m_picture)) << "the picture runs";
}

TEST_F(CaptureFailures, ARecordingWhoseDiskFillsUpEndsItselfSaysWhyAndThePictureRunsOn)
{
    Start(kStereoCameraName);
    QWidget* pRecord = m_panel3D.GetDlgItem(kRecord);
    {
        const CFileSizeLimit limit(32 * 1024);
        m_panel3D.OnCommand(kRecord);
        EXPECT_EQ(SkinGetControlSkin(pRecord).toStdString(), "ButtonStop");
        ASSERT_TRUE(WaitFor([&] { return SkinGetControlSkin(pRecord) == QStringLiteral("ButtonRecord"); }, 20000))
            << "the recording never ended";
    }
    EXPECT_FALSE(m_engine.GetSession().IsRecording());
    EXPECT_TRUE(pRecord->isEnabled());
    ExpectToldOf({QStringLiteral("Recording"), m_workingFolder.Path(), QStringLiteral("File too large")});
    // What was recorded up to the failure is in the list.
    ASSERT_EQ(m_mainWindow.m_added.size(), 1u);
    EXPECT_EQ(m_mainWindow.m_added[0].rfind(m_settings.folder + "/", 0), 0u) << m_mainWindow.m_added[0];
    EXPECT_TRUE(WaitForVideoFrame(m_engine, m_mainWindow.m_picture)) << "the picture runs";
}

TEST_F(CaptureFailures, CameraSettingsOfACameraWithoutThemSaySo)
{
    Start(kStereoCameraName);
    m_panel3D.OnCommand(kProperties3D);
    ExpectToldOf({QString::fromUtf8(kStereoCameraName), QStringLiteral("no settings")});
}

// Clicking Freeze and then pressing its key (or any other way round) leaves one state that
// the button shows: pressed while frozen, released while live.
TEST_F(CaptureFailures, FreezeHasOneStateThatTheButtonFollows)
{
    Start(kDocumentCameraName);
    auto* pFreeze = m_panel2D.GetDlgItemAs<QAbstractButton>(CDialog2D::IDC_FREEZE);
    CCaptureSession& session = m_engine.GetSession();
    const struct
    {
        const char* pszHow;
        bool bClick;
        bool bFrozen;
    } steps[] = {
        {"click", true, true}, {"key", false, false}, {"key", false, true}, {"click", true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.pszHow << " to " << (step.bFrozen ? "frozen" : "live"));
        if (step.bClick) {
            QTest::mouseClick(pFreeze, Qt::LeftButton);
        } else {
            const QKeyEvent key(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
            ASSERT_TRUE(m_panel2D.PostShortcutCommand(key));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(session.IsFrozen(), step.bFrozen);
        EXPECT_EQ(pFreeze->isChecked(), step.bFrozen);
        EXPECT_EQ(SkinGetControlSkin(pFreeze).toStdString(), step.bFrozen ? "ButtonStop" : "ButtonRecord");
        GstState state = GST_STATE_NULL;
        gst_element_get_state(m_engine.GetPipeline(), &state, nullptr, 5 * GST_SECOND);
        EXPECT_EQ(state, step.bFrozen ? GST_STATE_PAUSED : GST_STATE_PLAYING);
    }
}

} // namespace
