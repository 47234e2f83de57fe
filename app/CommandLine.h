#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

class QCoreApplication;

// The program's command line: --help, --version, --demo (the virtual cameras and microphone
// after any real devices), --read-text FILE (prints the text recognised in a picture file,
// without a window; --read-text-seconds bounds how long that may take) and the hidden --benchmark-first-frame (prints when the first
// frame is painted and quits; for start-up measurements) and --benchmark-painted-frames
// (prints the frames painted so far once a second; for CPU measurements).
class CCommandLine
{
public:
    CCommandLine();

    // True when the arguments ask for the help or the version, which need no display.
    static bool AsksForInformation(int argc, char** argv);
    // True when the arguments ask for a picture's text, which needs no display either.
    static bool AsksToReadText(int argc, char** argv);

    // Reads the arguments the application was started with (Qt's and GStreamer's own
    // removed). Prints the help, the version or the error and ends the process for those.
    void Process(const QCoreApplication& application);

    bool IsDemo() const { return m_parser.isSet(m_demo); }
    // The picture file whose text --read-text asks for; empty without the option.
    QString GetTextPicture() const { return m_parser.value(m_readText); }
    // How long --read-text may read before it gives up; -1 when the value is no whole number.
    int GetReadTextSeconds() const;
    static constexpr int kDefaultReadTextSeconds = 60;
    bool IsFirstFrameBenchmark() const { return m_parser.isSet(m_firstFrameBenchmark); }
    bool IsPaintedFramesBenchmark() const { return m_parser.isSet(m_paintedFramesBenchmark); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_demo;
    QCommandLineOption m_readText;
    QCommandLineOption m_readTextSeconds;
    QCommandLineOption m_firstFrameBenchmark;
    QCommandLineOption m_paintedFramesBenchmark;
};
