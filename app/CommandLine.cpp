/*
 * Declares the program's options to Qt's parser and answers questions about them. The two static
 * checks scan the raw arguments, so they work before an application object exists. The getters
 * read the parser and mean something only after Process, which ends the program on a bad time
 * limit, so that code running after it never meets the -1.
 */
#include "CommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

CCommandLine::CCommandLine()
    : m_demo(QStringLiteral("demo"),
             QCoreApplication::translate("Talwick", "Offer a virtual document camera, stereo camera and microphone "
                                                    "after the real devices, to try the program without a camera."))
    , m_readText(QStringLiteral("read-text"),
                 QCoreApplication::translate("Talwick", "Print the text recognised in the picture FILE and quit, "
                                                        "without opening a window."),
                 QStringLiteral("FILE"))
    , m_readTextSeconds(QStringLiteral("read-text-seconds"),
                        QCoreApplication::translate("Talwick", "With --read-text, give up after SECONDS of reading "
                                                               "(%1 unless given).").arg(kDefaultReadTextSeconds),
                        QStringLiteral("SECONDS"))
    , m_firstFrameBenchmark(QStringLiteral("benchmark-first-frame"))
    , m_paintedFramesBenchmark(QStringLiteral("benchmark-painted-frames"))
{
    m_parser.setApplicationDescription(
        QCoreApplication::translate("Talwick", "Magnifier for USB document and stereo cameras: the live page "
                                               "enlarged, in high contrast, frozen, saved as pictures and recorded."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_demo);
    m_parser.addOption(m_readText);
    m_parser.addOption(m_readTextSeconds);
    // Set before addOption, because the parser keeps its own copy of the option: a flag set later
    // would leave it in the help.
    m_firstFrameBenchmark.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.addOption(m_firstFrameBenchmark);
    m_paintedFramesBenchmark.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.addOption(m_paintedFramesBenchmark);
}

bool CCommandLine::AsksForInformation(int argc, char** argv)
{
    static constexpr const char* kInformationOptions[] = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        for (const char* pszOption : kInformationOptions) {
            if (std::strcmp(argv[i], pszOption) == 0)
                return true;
        }
    }
    return false;
}

bool CCommandLine::AsksToReadText(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // The file may be the next argument or follow an equals sign. The 12 characters compared
        // include that sign, so --read-text-seconds=5 alone does not match.
        if (std::strcmp(argv[i], "--read-text") == 0 || std::strncmp(argv[i], "--read-text=", 12) == 0)
            return true;
    }
    return false;
}

void CCommandLine::Process(const QCoreApplication& application)
{
    m_parser.process(application);
    // Without the option the default applies and there is nothing to check. Both a negative number
    // such as -5 and the -1 returned for text such as 1.5 are refused here; 0 passes.
    if (m_parser.isSet(m_readTextSeconds) && GetReadTextSeconds() < 0) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("Talwick", "--read-text-seconds wants a whole number of "
                                                                       "seconds, 0 or more, not %1.")
                                    .arg(m_parser.value(m_readTextSeconds))));
        std::exit(1);
    }
}

int CCommandLine::GetReadTextSeconds() const
{
    if (!m_parser.isSet(m_readTextSeconds))
        return kDefaultReadTextSeconds;
    bool bOk = false;
    const int nSeconds = m_parser.value(m_readTextSeconds).toInt(&bOk);
    // toInt() gives 0 on failure, which is also a valid limit, so a failure becomes -1: "abc"
    // gives -1, "0" gives 0.
    return bOk ? nSeconds : -1;
}
