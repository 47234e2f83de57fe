/*
 * Starts the built program as a separate process with --read-text and checks what its caller sees:
 * exit code, standard output and standard error. RunReadText starts it, waits and returns all
 * three in a CRun. The tests differ in the file they put into a temporary folder, from a good
 * camera frame to files that are no picture, are cut short or claim a huge size. A good read
 * prints its words and exits with 0; a refused file leaves standard output empty and is named in
 * the message.
 */
#include "RecognitionTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{
struct CRun
{
    // Stays -1 when the program did not start, ran out of time or crashed. Its own exit codes are
    // never negative, so the two cannot be confused.
    int nExitCode = -1;
    QString strOut;
    QString strErr;
};

// The program as users start it, without a display: --read-text must open no window.
CRun RunReadText(const QString& strFile, const QStringList& extraArguments = {})
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The main function of these tests sets this variable to offscreen. Inherited, it would hide a
    // program that needs a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALWICK_PROGRAM), QStringList {QStringLiteral("--read-text"), strFile} + extraArguments);
    CRun run;
    // The variable reads as 0 when it is unset or no number, and max makes that 1: the limit is
    // then 120 seconds, and 360 with a scale of 3. On the early return QProcess's destructor kills
    // a program that is still running.
    if (!program.waitForFinished(120000 * std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE"))))
        return run;
    // The exit code means something only after a normal exit, so a crash is mapped to -1.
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
    // The space in the name checks that the path reaches the program as one argument.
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
        // The inner block closes the file, which writes out its buffered text before the program
        // looks at it.
        QFile file(strNotAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are notes, not a picture.\n");
    }
    const QString strEmptyFile = folder.filePath(QStringLiteral("empty.jpg"));
    // The temporary QFile creates the file and closes it again at the end of the statement,
    // leaving it with no bytes.
    ASSERT_TRUE(QFile(strEmptyFile).open(QIODevice::WriteOnly));

    // The suffix alone does not make a picture: the text in notes.png and the missing content of
    // empty.jpg both count as an unsupported format.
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
        // -1 is non-zero too, so this check is what tells a refusal from a crash or a timeout.
        EXPECT_NE(run.nExitCode, -1) << "the program ended by a crash or not at all";
        EXPECT_TRUE(run.strErr.contains(strFile)) << qPrintable(run.strErr);
        EXPECT_TRUE(run.strErr.contains(QString::fromLatin1(testCase.pszReason))) << qPrintable(run.strErr);
        EXPECT_TRUE(run.strOut.isEmpty()) << qPrintable(run.strOut);
    }
}

// The assertion returns without a value, so the function has to be void; a failure leaves this
// function and not the calling test.
void WriteFile(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Jpeg(const QImage& picture, bool bProgressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // A progressive file spreads the picture over several scans and has the frame header FF C2, a
    // baseline file has FF C0. WithFrameSize looks for both.
    writer.setProgressiveScanWrite(bProgressive);
    writer.setQuality(90);
    return writer.write(picture) ? bytes : QByteArray();
}

// The JPEG with its frame header (progressive or baseline) changed to claim that size.
QByteArray WithFrameSize(QByteArray jpeg, quint16 nWidth, quint16 nHeight)
{
    qsizetype nFrame = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    if (nFrame < 0)
        nFrame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // With neither header there is no size to change, and the result is empty.
    if (nFrame < 0)
        return {};
    // After the two marker bytes come two of length and one of sample precision, then height and
    // width, each with its high byte first. A height of 8000 is 0x1F40, so bytes 5 and 6 become 1F
    // and 40.
    jpeg[nFrame + 5] = static_cast<char>(nHeight >> 8);
    jpeg[nFrame + 6] = static_cast<char>(nHeight & 0xFF);
    jpeg[nFrame + 7] = static_cast<char>(nWidth >> 8);
    jpeg[nFrame + 8] = static_cast<char>(nWidth & 0xFF);
    return jpeg;
}

// Files made to hold the reading up or to be read wrongly: each is refused at once, with a
// non-zero exit and a message naming the file and the reason; none is waited for.
TEST(RecognitionProgramTest, HostilePictureFilesAreRefusedWithTheReason)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::white);
    const QByteArray progressive = Jpeg(small, true);
    const QByteArray baseline = Jpeg(small, false);
    ASSERT_FALSE(progressive.isEmpty());
    // The last scan over and over: each has libjpeg walk the picture again.
    const qsizetype nLastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype nEnd = progressive.lastIndexOf(QByteArray("\xFF\xD9", 2));
    ASSERT_GT(nEnd, nLastScan);
    // Everything before the end marker is kept, 20000 copies of the last scan follow, and the
    // marker is put back. The file is thus complete to its end and far above the 100 scans the
    // message names.
    const QByteArray scans = progressive.left(nEnd) + progressive.mid(nLastScan, nEnd - nLastScan).repeated(20000)
                             + QByteArray("\xFF\xD9", 2);

    // Opening a FIFO to read blocks until somebody writes, and nobody does here. The program has
    // to check the file type before it opens the file, or it hangs until RunReadText gives up.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.jpg"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.jpg")));
    WriteFile(folder.filePath(QStringLiteral("scans.jpg")), scans);
    // 8000 * 8000 is 64,000,000 pixels, below the limit of 67,108,864, so the pixel count lets it
    // pass and the memory limit has to refuse it.
    WriteFile(folder.filePath(QStringLiteral("claims.jpg")), WithFrameSize(progressive, 8000, 8000));
    WriteFile(folder.filePath(QStringLiteral("cut.jpg")), baseline.left(baseline.size() * 2 / 3));
    // 9000 * 9000 is 81,000,000 pixels, which is over the pixel limit itself.
    WriteFile(folder.filePath(QStringLiteral("huge.jpg")), WithFrameSize(baseline, 9000, 9000));

    static const struct
    {
        const char* pszName;
        const char* pszReason;
    } kCases[] = {
        {"fifo.jpg", "it is not a regular file"},
        {"folder.jpg", "it is not a regular file"},
        {"scans.jpg", "it is a JPEG of more than 100 scans"},
        {"claims.jpg", "decoding it would take more than 128 MB"},
        {"huge.jpg", "it has more than 67108864 pixels"},
        {"cut.jpg", "its data ends before the end of the picture"},
    };
    for (const auto& testCase : kCases) {
        const QString strFile = folder.filePath(QString::fromLatin1(testCase.pszName));
        SCOPED_TRACE(testCase.pszName);
        const CRun run = RunReadText(strFile);
        EXPECT_EQ(run.nExitCode, 1) << qPrintable(run.strErr);
        // The image reader's own warnings may come before it.
        EXPECT_EQ(run.strErr.trimmed().split(QLatin1Char('\n')).last(),
                  QStringLiteral("Cannot read the picture %1: %2").arg(strFile, QString::fromLatin1(testCase.pszReason)))
            << qPrintable(run.strErr);
        EXPECT_TRUE(run.strOut.isEmpty()) << qPrintable(run.strOut);
    }
}

// A reading that outlasts its time is given up with a message, and a non-zero exit. No time
// at all for a page of text: the engine always has blocks left when the flag is seen.
TEST(RecognitionProgramTest, AReadingThatTakesTooLongIsGivenUp)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString strPicture = folder.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(DocumentCameraFrame(QStringLiteral(TALWICK_DOCUMENT_PAGE), QSize(1920, 1080)).save(strPicture));
    const CRun run = RunReadText(strPicture, {QStringLiteral("--read-text-seconds"), QStringLiteral("0")});
    EXPECT_EQ(run.nExitCode, 1) << qPrintable(run.strErr);
    // The whole of standard error is compared, so no other message may come with it.
    EXPECT_EQ(run.strErr.trimmed(),
              QStringLiteral("Cannot recognise the text of %1: the reading took longer than 0 seconds and was given up")
                  .arg(strPicture));
    EXPECT_TRUE(run.strOut.isEmpty()) << qPrintable(run.strOut);

    // A value that is no number is refused by name and not taken as 0, whose message would not
    // hold the word.
    const CRun wrong = RunReadText(strPicture, {QStringLiteral("--read-text-seconds"), QStringLiteral("soon")});
    EXPECT_EQ(wrong.nExitCode, 1);
    EXPECT_TRUE(wrong.strErr.contains(QStringLiteral("soon"))) << qPrintable(wrong.strErr);
}
}
