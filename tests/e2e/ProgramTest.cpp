// The program file itself, started as a user starts it with its demonstration devices, and
// ended by a logout's SIGTERM.

#include "PictureChecks.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kProgramTimeoutMs = 30000;

// The X window of the program's shown main window, 0 while there is none. Asked anew each
// time: the window is made again when it turns to composited drawing for its web views.
WId FindMainWindow(qint64 nPid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--all", "--onlyvisible", "--pid", QString::number(nPid),
                                             "--name", "^Talwick$"});
    if (!search.waitForFinished(TestWaitMs(kProgramTimeoutMs)) || search.exitCode() != 0)
        return 0;
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0).toULong();
}

// The main window's picture area as the screen shows it, the window raised above the
// windows of other tests first; null while the window is not there.
QImage GrabPictureArea(qint64 nPid)
{
    const WId window = FindMainWindow(nPid);
    if (window == 0)
        return {};
    QProcess::execute(QStringLiteral("xdotool"), {"windowraise", QString::number(window)});
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
        QImage::Format_RGB32);
    // The picture area's place in the main window's client area.
    return shown.copy(90, 25, shown.width() - 315, shown.height() - 135);
}

TEST(TalwickProgram, ShowsTheDemoCameraAndSavesItsSettingsWhenTerminated)
{
    CTemporaryWorkingFolder workingFolder;
    const QString captureFolder = workingFolder.Path() + "/Captures";
    ASSERT_TRUE(QDir().mkpath(captureFolder));
    // The folder alone: the program writes every setting when it quits.
    QFile config(workingFolder.Path() + "/config.xml");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><folder>" + QFile::encodeName(captureFolder)
                 + "</folder></orvanta>");
    config.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TALWICK_VIRTUAL_DEVICES"));   // --demo alone offers them
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder.Path());
    process.start(QStringLiteral(TALWICK_PROGRAM), {"--demo"});
    ASSERT_TRUE(process.waitForStarted());

    EXPECT_TRUE(WaitFor([&] { return FindMainWindow(process.processId()) != 0; }, kProgramTimeoutMs))
        << "the main window appears";
    // The camera's page in colour, with its moving red reading line.
    QImage picture;
    const bool bPainted = WaitFor(
        [&] {
            picture = GrabPictureArea(process.processId());
            return !picture.isNull() && IsColour(picture) && ReadingLinePosition(picture) >= 0.0;
        },
        kProgramTimeoutMs);
    EXPECT_TRUE(bPainted) << "the picture area shows the camera's picture";

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(TestWaitMs(kProgramTimeoutMs)));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0);

    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll().toStdString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta>\r\n<folder>" + QFile::encodeName(captureFolder).toStdString()
                  + "</folder>\r\n<web/>\r\n<offsetX>0</offsetX>\r\n<offsetY>0</offsetY>\r\n"
                    "<m_nDefault3DMode>0</m_nDefault3DMode>\r\n<m_n3DColor>0</m_n3DColor>\r\n"
                    "<m_bShow3DModeButton>1</m_bShow3DModeButton>\r\n</orvanta>\r\n")
        << "every setting written, the folder kept";
}

} // namespace
