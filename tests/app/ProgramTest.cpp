// The program itself, started as a user starts it: its command line, and the termination
// signals that close it the normal way.

#include "UiTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

struct CRun
{
    int nExitCode = -1;
    QString strOutput;
    QString strErrors;
};

// True once the window system shows the program's main window.
bool WaitForMainWindow(const QProcess& process)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--all", "--sync", "--onlyvisible", "--pid",
                                             QString::number(process.processId()), "--name", "^Talwick$"});
    return search.waitForFinished(20000) && search.exitCode() == 0;
}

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

        ASSERT_TRUE(WaitForMainWindow(process)) << "the main window did not appear";
        EXPECT_FALSE(QFile::exists(workingFolder.Path() + "/config.xml"));

        ::kill(static_cast<pid_t>(process.processId()), nSignal);
        ASSERT_TRUE(process.waitForFinished(20000)) << nSignal;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << nSignal << QString::fromUtf8(process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), 0) << nSignal;
        EXPECT_TRUE(QFile::exists(workingFolder.Path() + "/config.xml")) << nSignal;
    }
}

// A logout during a banner request that hangs, in a name lookup that never answers or on a
// server that takes the connection and never answers: the program still ends at once with
// its settings written (a lookup that never answers would otherwise hold it forever).
TEST(Program, ATerminationDuringAHangingBannerRequestEndsTheProgramWithItsSettings)
{
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    QTcpSocket* pConnection = nullptr;
    const struct
    {
        const char* pszCase;
        QString listAddress;
        std::function<bool(const QString& lookupMark)> requestStarted;
    } cases[] = {
        {"lookup", QStringLiteral("http://never-answers.invalid/list.xml"),
         [](const QString& lookupMark) { return QFile::exists(lookupMark); }},
        {"server", QStringLiteral("http://127.0.0.1:%1/list.xml").arg(silentServer.serverPort()),
         [&](const QString&) {
             if (!pConnection && silentServer.hasPendingConnections())
                 pConnection = silentServer.nextPendingConnection();
             return pConnection && pConnection->bytesAvailable() > 0;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszCase);
        CTemporaryWorkingFolder workingFolder;
        QFile list(workingFolder.Path() + "/adaddr.xml");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("<?xml version=\"1.0\"?><adaddr><addr>" + test.listAddress.toUtf8() + "</addr></adaddr>");
        list.close();
        const QString lookupMark = workingFolder.Path() + "/lookup-started";

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TALWICK_VIRTUAL_DEVICES"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HANGING_RESOLVER));
        environment.insert(QStringLiteral("TALWICK_TEST_LOOKUP_MARK"), lookupMark);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.Path());
        process.start(QStringLiteral(TALWICK_PROGRAM), QStringList());
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(WaitForMainWindow(process)) << "the main window did not appear";
        ASSERT_TRUE(WaitFor([&] { return test.requestStarted(lookupMark); }, 20000)) << "no banner request";

        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        // An upper bound only: a program held by the request never ends.
        ASSERT_TRUE(process.waitForFinished(20000)) << "the program did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << QString::fromUtf8(process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(workingFolder.Path() + "/config.xml"));
    }
}

} // namespace
