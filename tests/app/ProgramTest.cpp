// The program itself, started as a user starts it: its command line, and the termination
// signals that close it the normal way.

#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <csignal>

namespace {

struct CRun
{
    int nExitCode = -1;
    QString strOutput;
    QString strErrors;
};

CRun RunTalwick(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALWICK_PROGRAM), arguments);
    process.waitForFinished(20000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(Program, HelpAndVersionNeedNoDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

    const CRun version = RunTalwick({"--version"}, environment);
    EXPECT_EQ(version.nExitCode, 0);
    EXPECT_EQ(version.strOutput.trimmed().toStdString(), "Talwick 1.0.0");

    const CRun help = RunTalwick({"--help"}, environment);
    EXPECT_EQ(help.nExitCode, 0);
    EXPECT_TRUE(help.strOutput.contains("--demo")) << help.strOutput.toStdString();
    EXPECT_TRUE(help.strOutput.contains("--version"));
    EXPECT_FALSE(help.strOutput.contains("benchmark")) << "the measuring option stays out of the way";
}

TEST(Program, AnUnknownOptionIsRefused)
{
    const CRun run = RunTalwick({"--no-such-option"}, QProcessEnvironment::systemEnvironment());
    EXPECT_NE(run.nExitCode, 0);
    EXPECT_TRUE(run.strErrors.contains("no-such-option")) << run.strErrors.toStdString();
}

// A logout (SIGTERM) or Ctrl+C in the terminal (SIGINT) closes the window as its close
// button would: the settings are written and the program ends normally.
TEST(Program, TerminationSignalsCloseTheWindowAndSaveTheSettings)
{
    for (const int nSignal : {SIGTERM, SIGINT}) {
        CTemporaryWorkingFolder workingFolder;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TALWICK_VIRTUAL_DEVICES"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.Path());
        process.start(QStringLiteral(TALWICK_PROGRAM), QStringList());
        ASSERT_TRUE(process.waitForStarted());

        // The window is up once the window system knows it.
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--all", "--sync", "--onlyvisible", "--pid",
                                                 QString::number(process.processId()), "--name", "^Talwick$"});
        ASSERT_TRUE(search.waitForFinished(20000));
        ASSERT_EQ(search.exitCode(), 0) << "the main window did not appear";
        EXPECT_FALSE(QFile::exists(workingFolder.Path() + "/config.xml"));

        ::kill(static_cast<pid_t>(process.processId()), nSignal);
        ASSERT_TRUE(process.waitForFinished(20000)) << nSignal;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << nSignal << QString::fromUtf8(process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), 0) << nSignal;
        EXPECT_TRUE(QFile::exists(workingFolder.Path() + "/config.xml")) << nSignal;
    }
}

// A FIFO named like a picture in the capture folder, which nothing ever writes to: the
// listing shows it without waiting for it, and a logout still closes the program at once.
TEST(Program, AFifoInTheCaptureFolderDoesNotHoldTheProgramOpen)
{
    CTemporaryWorkingFolder workingFolder;
    const QString captureFolder = workingFolder.Path() + "/Captures";
    ASSERT_TRUE(QDir().mkpath(captureFolder));
    QFile config(workingFolder.Path() + "/config.xml");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><folder>" + QFile::encodeName(captureFolder)
                 + "</folder></orvanta>");
    config.close();
    // A snapshot whose reading by the listing shows in its access time, and the FIFO.
    const QByteArray snapshot = QFile::encodeName(captureFolder + "/a.jpg");
    QImage page(64, 48, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(QString::fromLocal8Bit(snapshot)));
    const timespec times[2] = {{1, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, snapshot.constData(), times, 0), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(captureFolder + "/x.jpg").constData(), 0600), 0);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALWICK_VIRTUAL_DEVICES"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder.Path());
    process.start(QStringLiteral(TALWICK_PROGRAM), QStringList());
    ASSERT_TRUE(process.waitForStarted());
    const auto isRead = [&snapshot] {
        struct stat info;
        return ::stat(snapshot.constData(), &info) == 0 && info.st_atim.tv_sec > 1;
    };
    EXPECT_TRUE(WaitFor(isRead, 20000)) << "the capture folder is listed and its snapshot read";

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // An upper bound for the wait, not a measure: the close waits for nothing.
    ASSERT_TRUE(process.waitForFinished(10000)) << "the program still runs after SIGTERM";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << QString::fromUtf8(process.readAllStandardError()).toStdString();
    EXPECT_EQ(process.exitCode(), 0);
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("\r\n<folder>" + QFile::encodeName(captureFolder) + "</folder>\r\n"))
        << "every setting written";
}

} // namespace
