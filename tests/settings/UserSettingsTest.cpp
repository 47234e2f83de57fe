#include "UserSettings.h"

#include "UserNotice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

class CScopedVariable
{
public:
    CScopedVariable(const char* pszName, const std::optional<QByteArray>& value)
        : m_pszName(pszName)
    {
        if (qEnvironmentVariableIsSet(pszName))
            m_old = qgetenv(pszName);
        if (value)
            qputenv(pszName, *value);
        else
            qunsetenv(pszName);
    }
    ~CScopedVariable()
    {
        if (m_old)
            qputenv(m_pszName, *m_old);
        else
            qunsetenv(m_pszName);
    }

private:
    const char* m_pszName;
    std::optional<QByteArray> m_old;
};

class UserSettingsTest : public testing::Test
{
protected:
    QString File(const QString& strName) const { return m_folder.filePath(strName); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(UserSettingsTest, TheFileLivesInTheUsersConfigurationFolder)
{
    const CScopedVariable home("HOME", QByteArray("/home/reader"));
    struct CCase
    {
        std::optional<QByteArray> configHome;
        const char* pszExpected;
    };
    const CCase cases[] = {
        {QByteArray("/var/conf"), "/var/conf/talwick/talwick.conf"},
        {std::nullopt, "/home/reader/.config/talwick/talwick.conf"},
        {QByteArray(""), "/home/reader/.config/talwick/talwick.conf"},
        // Relative: not a base directory by the XDG rules.
        {QByteArray("conf"), "/home/reader/.config/talwick/talwick.conf"},
    };
    for (const CCase& c : cases) {
        const CScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(CUserSettings::DefaultPath().toStdString(), c.pszExpected)
            << (c.configHome ? c.configHome->toStdString() : "(unset)");
    }
}

// Everything a user changes comes back from the file in a new object, as after a restart;
// cameras whose identities are paths are kept apart, and so are controls with odd names.
TEST_F(UserSettingsTest, WhatWasChangedComesBackAfterARestart)
{
    const QString strPath = File(QStringLiteral("config/talwick/talwick.conf"));
    const QString strFirst = QStringLiteral("/dev/v4l/by-id/usb-Maker_Camera_A-video-index0");
    const QString strSecond = QStringLiteral("/dev/v4l/by-id/usb-Maker_Camera_B-video-index0");
    const QString strVirtual = QStringLiteral("virtual:document-camera-1");
    {
        CUserSettings settings(strPath);
        settings.SetColourPair(4);
        settings.SetGuide({true, true, 0.35, 0.45});
        settings.SetViewCentre({0.25, 0.75});
        settings.SetTurn(strFirst, {1, true});
        settings.SetTurn(strSecond, {2, false});
        settings.SetCameraControl(strFirst, QStringLiteral("Focus, Absolute"), 120);
        settings.SetCameraControl(strFirst, QStringLiteral("White Balance/Temperature"), 4600);
        settings.SetCameraControl(strVirtual, QStringLiteral("Brightness"), -30);
        settings.SetReading({210, true, true});
        ASSERT_TRUE(settings.Save());
    }
    ASSERT_TRUE(QFile::exists(strPath));
    const CUserSettings settings(strPath);
    EXPECT_EQ(settings.GetColourPair(0), 4);
    const CGuideSettings guide = settings.GetGuide({});
    EXPECT_TRUE(guide.bLine);
    EXPECT_TRUE(guide.bStrip);
    EXPECT_DOUBLE_EQ(guide.dPosition, 0.35);
    EXPECT_DOUBLE_EQ(guide.dStripHeight, 0.45);
    EXPECT_EQ(settings.GetViewCentre({0.5, 0.5}), QPointF(0.25, 0.75));
    EXPECT_EQ(settings.GetTurn(strFirst), (CCameraTurn{1, true}));
    EXPECT_EQ(settings.GetTurn(strSecond), (CCameraTurn{2, false}));
    EXPECT_EQ(settings.GetTurn(strVirtual), CCameraTurn{});
    const std::map<QString, int> first = {{QStringLiteral("Focus, Absolute"), 120},
                                          {QStringLiteral("White Balance/Temperature"), 4600}};
    EXPECT_EQ(settings.GetCameraControls(strFirst), first);
    EXPECT_TRUE(settings.GetCameraControls(strSecond).empty());
    EXPECT_EQ(settings.GetCameraControls(strVirtual), (std::map<QString, int>{{QStringLiteral("Brightness"), -30}}));
    const CReadingSettings reading = settings.GetReading();
    EXPECT_EQ(reading.nRate, 210);
    EXPECT_TRUE(reading.bVoicing);
    EXPECT_TRUE(reading.bSaveText);
}

// A hand-edited or damaged file gives the program's own values where it holds nothing usable.
TEST_F(UserSettingsTest, UnusableValuesGiveWayToTheFallbacks)
{
    const QString strPath = File(QStringLiteral("talwick.conf"));
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Picture]\nColourPair=blue\nGuidePosition=1.5\nStripHeight=-0.2\nViewCentreX=nan\nViewCentreY=0.4\n"
               "[Cameras]\ncam\\QuarterTurns=7\ncam\\Controls\\Zoom=far\ncam\\Controls\\Pan=12\n"
               "[Reading]\nRate=-5\n");
    file.close();
    const CUserSettings settings(strPath);
    EXPECT_EQ(settings.GetColourPair(2), 2);
    const CGuideSettings guide = settings.GetGuide({false, true, 0.6, 0.3});
    EXPECT_FALSE(guide.bLine);
    EXPECT_TRUE(guide.bStrip);
    EXPECT_DOUBLE_EQ(guide.dPosition, 0.6);
    EXPECT_DOUBLE_EQ(guide.dStripHeight, 0.3);
    EXPECT_EQ(settings.GetViewCentre({0.5, 0.5}), QPointF(0.5, 0.4));
    EXPECT_EQ(settings.GetTurn(QStringLiteral("cam")), (CCameraTurn{3, false})) << "seven quarters are three";
    EXPECT_EQ(settings.GetCameraControls(QStringLiteral("cam")), (std::map<QString, int>{{QStringLiteral("Pan"), 12}}));
    const CReadingSettings reading = settings.GetReading();
    EXPECT_EQ(reading.nRate, 0) << "the speech's own rate";
}

// Changes are written a moment after the last one, by the event loop, without a call.
TEST_F(UserSettingsTest, ChangesAreWrittenWithoutBeingAskedFor)
{
    const QString strPath = File(QStringLiteral("later/talwick.conf"));
    CUserSettings settings(strPath);
    settings.SetColourPair(3);
    settings.SetColourPair(5);
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(strPath) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(QFile::exists(strPath));
    EXPECT_EQ(CUserSettings(strPath).GetColourPair(0), 5);
}

// A file that cannot be written is no silent loss: the user learns where and why, once until
// a write succeeds, and the changes are written when it can be again.
TEST_F(UserSettingsTest, AFailedWriteIsReportedAndTriedAgain)
{
    // A plain file where the folder should be: not even root can write below it.
    const QString strBlocker = File(QStringLiteral("blocked"));
    QFile blocker(strBlocker);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString strPath = strBlocker + QStringLiteral("/talwick/talwick.conf");

    QSignalSpy posted(&CUserNotice::Instance(), &CUserNotice::Posted);
    CUserSettings settings(strPath);
    settings.SetTurn(QStringLiteral("cam"), {1, false});
    EXPECT_FALSE(settings.Save());
    ASSERT_EQ(posted.count(), 1);
    const QString strTold = CUserNotice::Instance().GetLastText();
    EXPECT_TRUE(strTold.contains(QDir::toNativeSeparators(strPath))) << strTold.toStdString();
    EXPECT_TRUE(strTold.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << strTold.toStdString();

    settings.SetTurn(QStringLiteral("cam"), {2, false});
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(posted.count(), 1) << "told once";

    ASSERT_TRUE(QFile::remove(strBlocker));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(CUserSettings(strPath).GetTurn(QStringLiteral("cam")), (CCameraTurn{2, false}));
}

// A file the reader cannot read to its end (here an open quote before the last group) would
// lose what follows on the next write: it is kept aside whole, the user learns where once,
// and the new settings are written without a word of failure.
TEST_F(UserSettingsTest, AnUnreadableFileIsKeptAsideAndTold)
{
    const QString strPath = File(QStringLiteral("talwick.conf"));
    const QByteArray unreadable("[Picture]\nColourPair=3\n\"open quote\n[Reading]\nRate=200\n");
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unreadable);
    file.close();
    // A copy kept before is not replaced.
    QFile earlier(strPath + QStringLiteral(".unreadable"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    QSignalSpy posted(&CUserNotice::Instance(), &CUserNotice::Posted);
    CUserSettings settings(strPath);
    const QString strKept = strPath + QStringLiteral(".unreadable-2");
    QFile kept(strKept);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), unreadable);
    const QString strNotice = settings.TakeLoadNotice();
    EXPECT_TRUE(strNotice.contains(strPath)) << strNotice.toStdString();
    EXPECT_TRUE(strNotice.contains(strKept)) << strNotice.toStdString();
    EXPECT_TRUE(settings.TakeLoadNotice().isEmpty()) << "told once";
    EXPECT_EQ(settings.GetColourPair(0), 0) << "the settings start afresh";

    settings.SetColourPair(5);
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(posted.count(), 0);
    EXPECT_EQ(CUserSettings(strPath).GetColourPair(0), 5);
    QFile earlierAfter(strPath + QStringLiteral(".unreadable"));
    ASSERT_TRUE(earlierAfter.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlierAfter.readAll(), QByteArray("earlier"));
}
