// The program itself, started as a user starts it: its command line, and the termination
// signals that close it the normal way.

#include "TestHttpServer.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {

struct CRun
{
    int nExitCode = -1;
    QString strOutput;
    QString strErrors;
};

// True once the window system shows the program's main window. Asked again and again rather
// than with xdotool's --sync, which gives up when a window it looks at goes away meanwhile
// (the start-up makes and drops windows).
bool WaitForMainWindow(const QProcess& process)
{
    return WaitFor([&process] {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--all", "--onlyvisible", "--pid",
                                                 QString::number(process.processId()), "--name", "^Talwick$"});
        return search.waitForFinished(TestWaitMs(10000)) && search.exitCode() == 0;
    }, 30000);
}

// A listening socket on 127.0.0.1 whose queue is full: the connections of others are never
// accepted, and stay at their first step.
class CFullListener
{
public:
    CFullListener()
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof address;
        bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listenFd, 0);
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &nLength);
        m_nPort = ntohs(address.sin_port);
        // The one connection a queue of length 0 holds.
        connect(m_clientFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~CFullListener()
    {
        close(m_clientFd);
        close(m_listenFd);
    }
    int Port() const { return m_nPort; }
    // True while some connection to the socket waits for its first answer (SYN_SENT).
    bool IsBeingConnectedTo() const
    {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        const QString remote = QStringLiteral(":%1").arg(m_nPort, 4, 16, QLatin1Char('0')).toUpper();
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields[2].endsWith(remote.toLatin1()) && fields[3] == "02")
                return true;
        }
        return false;
    }

private:
    int m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int m_clientFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int m_nPort = 0;
};

CRun RunTalwick(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALWICK_PROGRAM), arguments);
    process.waitForFinished(TestWaitMs(20000));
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
        ASSERT_TRUE(process.waitForFinished(TestWaitMs(20000))) << nSignal;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << nSignal << QString::fromUtf8(process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), 0) << nSignal;
        EXPECT_TRUE(QFile::exists(workingFolder.Path() + "/config.xml")) << nSignal;
    }
}

// The program takes its language from the locale's variables: the Chinese translation the
// build puts beside it for zh_CN, English for C and for a language without a translation.
TEST(Program, TheLocaleChoosesTheInterfaceLanguage)
{
    const struct
    {
        const char* pszLang;
        const char* pszLogged;   // nullptr: English, with nothing to log
    } cases[] = {
        {"zh_CN.UTF-8", "Interface language of the locale zh_CN from " TALWICK_PROGRAM_FOLDER "/talwick_zh_CN.qm"},
        {"C", nullptr},
        {"de_DE.UTF-8", "No translation for the locale de_DE in " TALWICK_PROGRAM_FOLDER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszLang);
        CTemporaryWorkingFolder workingFolder;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* pszVariable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.remove(QString::fromLatin1(pszVariable));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.pszLang));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("talwick.language.info=true"));
        environment.insert(QStringLiteral("TALWICK_VIRTUAL_DEVICES"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.Path());
        process.start(QStringLiteral(TALWICK_PROGRAM), QStringList());
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(WaitForMainWindow(process)) << "the main window did not appear";
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(TestWaitMs(20000)));
        EXPECT_EQ(process.exitCode(), 0);
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        if (c.pszLogged)
            EXPECT_TRUE(errors.contains(QString::fromUtf8(c.pszLogged))) << errors.toStdString();
        else
            EXPECT_FALSE(errors.contains(QStringLiteral("Interface language")) || errors.contains(QStringLiteral("No translation")))
                << errors.toStdString();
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
    ASSERT_TRUE(process.waitForFinished(TestWaitMs(10000))) << "the program still runs after SIGTERM";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << QString::fromUtf8(process.readAllStandardError()).toStdString();
    EXPECT_EQ(process.exitCode(), 0);
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("\r\n<folder>" + QFile::encodeName(captureFolder) + "</folder>\r\n"))
        << "every setting written";
}

// A logout during a banner request that hangs, in a name lookup that never answers, on a
// server that takes the connection and never answers, or on one that never takes it: the
// program still ends at once with its settings written (a lookup that never answers would
// otherwise hold it forever).
TEST(Program, ATerminationDuringAHangingBannerRequestEndsTheProgramWithItsSettings)
{
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    QTcpSocket* pConnection = nullptr;
    const CFullListener fullListener;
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
        {"never accepted", QStringLiteral("http://127.0.0.1:%1/list.xml").arg(fullListener.Port()),
         [&](const QString&) { return fullListener.IsBeingConnectedTo(); }},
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
        ASSERT_TRUE(process.waitForFinished(TestWaitMs(20000))) << "the program did not end";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit)
            << QString::fromUtf8(process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(workingFolder.Path() + "/config.xml"));
    }
}

} // namespace

namespace {

bool MapsLibrary(const QProcess& process, const char* pszLibrary)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(pszLibrary);
}

} // namespace

// The web engine's libraries, and the OpenGL its shared contexts bring, are mapped only when
// a web page is shown: the settings of a fresh installation never load them, a web panel page
// loads the module and its page from the network.
TEST(Program, OnlyAWebPageLoadsTheWebEngine)
{
    CTestHttpServer server;
    server.SetRoute("/page.html", {.getBody = "<html><body>page</body></html>", .contentType = "text/html"});
    const struct
    {
        const char* pszName;
        std::string webPage;
    } cases[] = {
        {"no web page", ""},
        {"a web page", server.Url("/page.html")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszName);
        CTemporaryWorkingFolder workingFolder;
        const QString captureFolder = workingFolder.Path() + "/Captures";
        ASSERT_TRUE(QDir().mkpath(captureFolder));
        // The sweep after the start-up wait removes this empty part file; the web views are
        // allowed and the settings' page opened in the same step.
        const QString partFile = captureFolder + "/x.wmv.part";
        QFile part(partFile);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.close();
        QFile config(workingFolder.Path() + "/config.xml");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><orvanta><folder>" + QFile::encodeName(captureFolder)
                     + "</folder><web>" + QByteArray::fromStdString(test.webPage) + "</web></orvanta>");
        config.close();

        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setWorkingDirectory(workingFolder.Path());
        // As installed: the program finds its plug-in beside itself. The tests' plug-in path
        // names the build's whole program folder, which GStreamer's scan would open library by
        // library (the web engine module too) inside the program when it scans without a
        // helper process, as under the sanitizers.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("GST_PLUGIN_PATH"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TALWICK_PROGRAM), {"--demo", "--benchmark-painted-frames"});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return !QFile::exists(partFile); }, 30000)) << "the start-up never ended";
        // A report printed by the window's thread after that: the step has run to its end.
        process.readAllStandardOutput();
        ASSERT_TRUE(process.waitForReadyRead(TestWaitMs(20000)));
        if (test.webPage.empty()) {
            EXPECT_FALSE(MapsLibrary(process, "talwick-webengine"));
            EXPECT_FALSE(MapsLibrary(process, "libQt6WebEngine"));
            EXPECT_FALSE(MapsLibrary(process, "libLLVM")) << "OpenGL was loaded";
        } else {
            EXPECT_TRUE(WaitFor([&] {
                const std::vector<std::string> paths = server.RequestedPaths();
                return std::find(paths.begin(), paths.end(), "GET /page.html") != paths.end();
            }, 30000)) << "the page was never asked for";
            EXPECT_TRUE(MapsLibrary(process, "libtalwick-webengine.so"));
            EXPECT_TRUE(MapsLibrary(process, "libQt6WebEngineCore"));
        }
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(TestWaitMs(20000)));
        EXPECT_EQ(process.exitCode(), 0);
    }
}
