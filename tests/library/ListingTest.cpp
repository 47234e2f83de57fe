#include "LibraryTestSupport.h"

#include "AppUtility.h"
#include "ThumbnailPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <chrono>
#include <set>
#include <thread>

namespace {

// Every pixel inside the rectangle is near the colour, every pixel outside is white.
void ExpectPictureAt(const QImage& thumbnail, const QRect& rect, QColor colour, const char* what)
{
    ASSERT_EQ(thumbnail.size(), QSize(70, 52)) << what;
    int nWrong = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QColor pixel = thumbnail.pixelColor(x, y);
            const QColor expected = rect.contains(x, y) ? colour : QColor(Qt::white);
            const int nTolerance = rect.contains(x, y) ? 12 : 0;
            if (std::abs(pixel.red() - expected.red()) > nTolerance
                || std::abs(pixel.green() - expected.green()) > nTolerance
                || std::abs(pixel.blue() - expected.blue()) > nTolerance) {
                if (++nWrong <= 3)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << pixel.name().toStdString()
                                  << ", expected " << expected.name().toStdString();
            }
        }
    }
    EXPECT_EQ(nWrong, 0) << what;
}

} // namespace

TEST_F(LibraryTest, ListsMediaFilesLowerCasedInFileSystemOrder)
{
    WritePicture("Photo.JPG", 64, 48);
    WritePicture("b.png", 64, 48);
    WriteFile("clip.AVI");
    WriteFile("reportavi");
    WriteFile("notes.txt");
    ASSERT_TRUE(QDir(m_folder).mkdir("shots.jpg"));

    ListAndWait();

    // The order the file system gives, whatever it is.
    std::vector<std::string> expected;
    for (const QString& name : QDir(m_folder).entryList(QDir::Files, QDir::Unsorted)) {
        if (name != "notes.txt")
            expected.push_back(name.toLower().toStdString());
    }
    EXPECT_EQ(m_library->GetFileNames(), expected);
    EXPECT_EQ(g_pSettings->folder, Folder());
    ExpectListMatchesNames();
    EXPECT_EQ(m_pList->item(IndexOf("photo.jpg"))->toolTip(), "Photo.JPG");
    // The file is found under its own spelling, though its name is held lower-cased.
    EXPECT_NE(ThumbnailOf(IndexOf("photo.jpg")), BlankThumbnail());
    EXPECT_TRUE(m_pList->updatesEnabled());
}

TEST_F(LibraryTest, ThumbnailsHoldThePictureOnWhiteAtItsPlacement)
{
    WritePicture("wide.jpg", 1920, 1080, Qt::red);
    WritePicture("sxga.png", 1280, 1024, QColor(0, 160, 0));
    WritePicture("square.bmp", 100, 100, Qt::blue);
    WritePicture("vga.jpeg", 640, 480, QColor(200, 120, 0));

    ListAndWait();

    ASSERT_EQ(m_pList->count(), 4);
    ExpectPictureAt(ThumbnailOf(IndexOf("wide.jpg")), QRect(0, 6, 69, 39), Qt::red, "1920 x 1080 JPEG");
    ExpectPictureAt(ThumbnailOf(IndexOf("sxga.png")), QRect(2, 0, 65, 52), QColor(0, 160, 0), "1280 x 1024 PNG");
    ExpectPictureAt(ThumbnailOf(IndexOf("square.bmp")), QRect(9, 0, 51, 51), Qt::blue, "100 x 100 BMP");
    ExpectPictureAt(ThumbnailOf(IndexOf("vga.jpeg")), QRect(0, 0, 69, 52), QColor(200, 120, 0), "640 x 480 JPEG");
}

TEST_F(LibraryTest, VideosShowTheVideoPictureAndUndecodableFilesStayWhite)
{
    WriteFile("a.avi");
    WriteFile("b.WMV");
    WriteFile("c.asf");
    WriteFile("reportavi");
    WriteFile("broken.jpg", QByteArray(4000, 'x'));

    ListAndWait();

    const QImage video = DrawThumbnail(CAppUtility().GetAppFolder() + "/avi.jpg");
    ASSERT_NE(video, BlankThumbnail()) << "avi.jpg is missing beside the tests";
    ASSERT_EQ(m_pList->count(), 5);
    for (const char* name : {"a.avi", "b.wmv", "c.asf"})
        EXPECT_EQ(ThumbnailOf(IndexOf(name)), video) << name;
    for (const char* name : {"reportavi", "broken.jpg"})
        EXPECT_EQ(ThumbnailOf(IndexOf(name)), BlankThumbnail()) << name;
    ExpectListMatchesNames();
}

TEST_F(LibraryTest, EmptyOrMissingFolderEmptiesTheList)
{
    ListAndWait();
    EXPECT_EQ(m_pList->count(), 0);
    EXPECT_TRUE(m_library->GetFileNames().empty());

    WritePicture("a.jpg", 64, 48);
    ListAndWait();
    ASSERT_EQ(m_pList->count(), 1);

    const std::string missing = Folder() + "/gone";
    m_library->ListCaptureFolder(missing);
    WaitForWorker();
    EXPECT_EQ(g_pSettings->folder, missing);
    EXPECT_EQ(m_pList->count(), 0);
    EXPECT_TRUE(m_library->GetFileNames().empty());
}

TEST_F(LibraryTest, AListingRightAfterAnotherShowsTheSecondFolderWhole)
{
    // Blue pictures in the first folder, red ones in the second: a thumbnail of the first
    // listing that reached the second would show blue.
    constexpr int kFiles = 120;
    for (int i = 0; i < kFiles; ++i)
        WritePicture(QString("shot%1.png").arg(i, 3, 10, QChar('0')), 320, 240, Qt::blue);
    const QString second = m_root.path() + "/second";
    ASSERT_TRUE(QDir().mkpath(second));
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (int i = 0; i < kFiles / 2; ++i)
        ASSERT_TRUE(red.save(second + QString("/red%1.png").arg(i)));

    m_library->ListCaptureFolder(Folder());
    ASSERT_TRUE(m_library->IsWorkerRunning());
    // Events are not handled meanwhile: thumbnails of the first listing pile up, to be
    // handed over during the second one. A slow worker leaves fewer; none can fail the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m_library->ListCaptureFolder(second.toStdString());
    ASSERT_EQ(m_pList->count(), CMediaLibrary::kItemsPerTurn) << "the first items are there at once";
    WaitForWorker();

    EXPECT_EQ(g_pSettings->folder, second.toStdString());
    ASSERT_EQ(m_library->GetFileNames().size(), static_cast<size_t>(kFiles / 2));
    ExpectListMatchesNames();
    for (int row = 0; row < m_pList->count(); ++row)
        EXPECT_EQ(ThumbnailOf(row).pixelColor(35, 26), QColor(Qt::red)) << row;
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(LibraryTest, AListingShowsEveryItemAtOnceWithThePlaceholder)
{
    WritePicture("a.jpg", 64, 48);
    WriteFile("b.avi");
    WriteFile("c.png");

    m_library->ListCaptureFolder(Folder());

    // Before the worker's first thumbnail can have been handled.
    ExpectListMatchesNames();
    for (int row = 0; row < m_pList->count(); ++row)
        EXPECT_EQ(ThumbnailOf(row), BlankThumbnail()) << row;
    WaitForWorker();
    EXPECT_NE(ThumbnailOf(IndexOf("a.jpg")), BlankThumbnail());
}

TEST_F(LibraryTest, DestroyingTheLibraryDropsTheThumbnailsStillToCome)
{
    constexpr int kFiles = 120;
    for (int i = 0; i < kFiles; ++i)
        WritePicture(QString("shot%1.png").arg(i), 320, 240);

    m_library->ListCaptureFolder(Folder());
    ASSERT_TRUE(m_library->IsWorkerRunning());
    m_library.reset();
    const auto countDrawn = [this] {
        int nDrawn = 0;
        for (int row = 0; row < m_pList->count(); ++row)
            nDrawn += ThumbnailOf(row) != BlankThumbnail();
        return nDrawn;
    };
    // Thumbnails the worker finishes now go nowhere: the items keep their placeholder; the
    // items still to be added are never added.
    for (int n = 0; n < 100; ++n)
        QCoreApplication::processEvents();
    EXPECT_EQ(m_pList->count(), CMediaLibrary::kItemsPerTurn);
    EXPECT_EQ(countDrawn(), 0);
}

// A listing adds its items a turn of the event loop at a time: a zero timer, which runs once
// a turn, sees the list at every step, and the list ends with every name in order.
TEST_F(LibraryTest, ALargeListingArrivesInTurnsWithTheUiThreadFreeBetween)
{
    constexpr int kFiles = 3 * CMediaLibrary::kItemsPerTurn + 25;
    for (int i = 0; i < kFiles; ++i)
        WriteFile(QString("shot%1.jpg").arg(i, 3, 10, QChar('0')));
    std::set<int> seenCounts;
    QTimer everyTurn;
    QObject::connect(&everyTurn, &QTimer::timeout, [&] { seenCounts.insert(m_pList->count()); });
    everyTurn.start(0);

    m_library->ListCaptureFolder(Folder());
    EXPECT_EQ(m_pList->count(), CMediaLibrary::kItemsPerTurn);
    EXPECT_TRUE(m_library->IsFilling());
    WaitForWorker();
    everyTurn.stop();

    // The turns in between saw the list grow from the first items to all of them, a whole
    // number of batches at a time (how many a turn takes depends on the machine).
    ASSERT_GE(seenCounts.size(), 2u);
    EXPECT_EQ(*seenCounts.begin(), CMediaLibrary::kItemsPerTurn);
    EXPECT_EQ(*seenCounts.rbegin(), kFiles);
    for (const int nCount : seenCounts)
        EXPECT_TRUE(nCount == kFiles || nCount % CMediaLibrary::kItemsPerTurn == 0) << nCount;
    EXPECT_FALSE(m_library->IsFilling());
    ASSERT_EQ(m_library->GetFileNames().size(), static_cast<size_t>(kFiles));
    ExpectListMatchesNames();
}

// A listing started while an older one is still adding items drops the rest of the older one.
TEST_F(LibraryTest, ANewerListingStartedMidwayShowsOnlyTheNewerNames)
{
    for (int i = 0; i < 4 * CMediaLibrary::kItemsPerTurn; ++i)
        WriteFile(QString("old%1.jpg").arg(i, 3, 10, QChar('0')));
    const QString second = m_root.path() + "/second";
    ASSERT_TRUE(QDir().mkpath(second));
    constexpr int kNewer = CMediaLibrary::kItemsPerTurn + 20;
    for (int i = 0; i < kNewer; ++i) {
        QFile file(second + QString("/new%1.jpg").arg(i, 3, 10, QChar('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    m_library->ListCaptureFolder(Folder());
    ASSERT_TRUE(m_library->IsFilling()) << "the older listing is midway, its next turn due";
    m_library->ListCaptureFolder(second.toStdString());
    WaitForWorker();

    ASSERT_EQ(m_pList->count(), kNewer);
    ExpectListMatchesNames();
    for (const std::string& name : m_library->GetFileNames())
        EXPECT_EQ(name.rfind("new", 0), 0u) << name;
}
