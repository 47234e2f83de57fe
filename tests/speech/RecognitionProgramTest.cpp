#include "RecognitionTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace
{
struct CRun
{
    int nExitCode = -1;
    QString strOut;
    QString strErr;
};

// The program as users start it, without a display: --read-text must open no window.
CRun RunReadText(const QString& strFile)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALWICK_PROGRAM), {QStringLiteral("--read-text"), strFile});
    CRun run;
    if (!program.waitForFinished(120000 * std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE"))))
        return run;
    run.nExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.strOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.strErr = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

TEST(RecognitionProgramTest, ReadTextPrintsTheWordsOfAPictureFile)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QSize frameSize(1920, 1080);
    const QString strPicture = folder.filePath(QStringLiteral("page snapshot.jpg"));
    const QImage frame = DocumentCameraFrame(QStringLiteral(TALWICK_DOCUMENT_PAGE), frameSize);
    ASSERT_TRUE(frame.save(strPicture, "JPEG", 92));
    const QStringList printed = WordsInFrame(LoadPageWords(QStringLiteral(TALWICK_DOCUMENT_PAGE_WORDS)),
                                             QImage(QStringLiteral(TALWICK_DOCUMENT_PAGE)).size(), frame,
                                             QRect(QPoint(), frameSize));
    ASSERT_GT(printed.size(), 100);

    const CRun run = RunReadText(strPicture);
    EXPECT_EQ(run.nExitCode, 0) << qPrintable(run.strErr);
    EXPECT_GE(WordAccuracy(printed, WordsOf(run.strOut)), 0.95) << qPrintable(run.strOut);
}

// A file that cannot be read as a picture: a non-zero exit, and a message on standard error
// that names the file and the reason.
TEST(RecognitionProgramTest, ReadTextOfAnUnreadableFileSaysWhichAndWhy)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString strNotAPicture = folder.filePath(QStringLiteral("notes.png"));
    {
        QFile file(strNotAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are notes, not a picture.\n");
    }
    const QString strEmptyFile = folder.filePath(QStringLiteral("empty.jpg"));
    ASSERT_TRUE(QFile(strEmptyFile).open(QIODevice::WriteOnly));

    static const struct
    {
        const char* pszName;
        const char* pszReason;
    } kCases[] = {
        {"missing.png", "No such file or directory"},
        {"notes.png", "Unsupported image format"},
        {"empty.jpg", "Unsupported image format"},
    };
    for (const auto& testCase : kCases) {
        const QString strFile = folder.filePath(QString::fromLatin1(testCase.pszName));
        SCOPED_TRACE(testCase.pszName);
        const CRun run = RunReadText(strFile);
        EXPECT_NE(run.nExitCode, 0);
        EXPECT_NE(run.nExitCode, -1) << "the program ended by a crash or not at all";
        EXPECT_TRUE(run.strErr.contains(strFile)) << qPrintable(run.strErr);
        EXPECT_TRUE(run.strErr.contains(QString::fromLatin1(testCase.pszReason))) << qPrintable(run.strErr);
        EXPECT_TRUE(run.strOut.isEmpty()) << qPrintable(run.strOut);
    }
}
}
