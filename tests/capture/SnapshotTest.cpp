#include "CaptureTestSupport.h"
#include "RasterImage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUrl>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>
#include <vector>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int DotsPerMeterAt300Dpi = 11811;    // 300 / 0.0254, as JPEG density comes back

QImage ReadJpeg(const std::string& path)
{
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.format(), "jpeg") << path;
    return reader.read().convertToFormat(QImage::Format_RGB888);
}

// The largest difference between two channels of one pixel: 0 for a grey picture.
int ColourSpread(const QImage& image)
{
    int nSpread = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        const uchar* pRow = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
        {
            const uchar* p = pRow + 3 * x;
            nSpread = std::max({nSpread, std::abs(p[0] - p[1]), std::abs(p[1] - p[2]), std::abs(p[0] - p[2])});
        }
    }
    return nSpread;
}
}

TEST(Snapshot, BeforeTheFirstFrameNothingIsWritten)
{
    CPreviewFixture fixture;
    UseVirtualDevicesOnly(true);
    CCaptureEngine& engine = fixture.m_engine;
    const std::string path = TemporaryPath("before-first-frame.jpg");
    EXPECT_EQ(engine.GetFrames().SaveSnapshot(QString::fromStdString(path)), 0) << "no pipeline";
    engine.CreatePipeline();
    ASSERT_EQ(engine.SelectVideoDevice(0), CaptureOk);
    ASSERT_EQ(engine.BuildPreview(), CaptureOk);
    EXPECT_EQ(engine.GetFrames().SaveSnapshot(QString::fromStdString(path)), 0) << "built but not running";
    CRasterImage image;
    EXPECT_FALSE(engine.GetFrames().GrabFrame(image));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// The colour snapshot is a 300 dpi JPEG of the frame size, top row first: it looks like the
// picture on screen and not like that picture upside down.
TEST(Snapshot, ColourSnapshotIsTheShownPictureAt300Dpi)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_EQ(fixture.m_engine.Pause(), CaptureOk);
    const std::string path = TemporaryPath("colour.jpg");
    ASSERT_EQ(fixture.m_engine.GetFrames().SaveSnapshot(QString::fromStdString(path)), 1);
    const QImage shown = fixture.Shown();
    const QImage saved = ReadJpeg(path);
    ASSERT_EQ(saved.size(), QSize(640, 480));
    EXPECT_EQ(saved.dotsPerMeterX(), DotsPerMeterAt300Dpi);
    EXPECT_EQ(saved.dotsPerMeterY(), DotsPerMeterAt300Dpi);
    const double dDifference = MeanDifference(saved, shown);
    EXPECT_LT(dDifference, 3.0);
    EXPECT_GT(MeanDifference(saved, shown.mirrored(false, true)), 4 * dDifference + 5.0);
}

TEST(Snapshot, BlackAndWhiteAtZoomTwoShowsTheMagnifiedBlackAndWhitePicture)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    CCaptureEngine& engine = fixture.m_engine;
    // The camera's own picture has its greys: the black-and-white one has none.
    EXPECT_LT(BlackOrWhiteShare(fixture.Shown(), 0), 0.9);
    engine.GetPicture().StepContrast();
    ASSERT_TRUE(fixture.WaitForNewFrame());
    ASSERT_TRUE(fixture.WaitForNewFrame());
    engine.Pause();
    const QImage unzoomed = fixture.Shown();
    EXPECT_EQ(BlackOrWhiteShare(unzoomed, 0), 1.0);
    engine.Run();
    for (int nStep = 0; nStep < 4; ++nStep)
        engine.GetPicture().ZoomIn();
    ASSERT_EQ(engine.GetPicture().GetZoom(), 2.0);
    ASSERT_TRUE(fixture.WaitForNewFrame());
    ASSERT_TRUE(fixture.WaitForNewFrame());
    engine.Pause();

    const std::string path = TemporaryPath("black-and-white-zoom-2.jpg");
    ASSERT_EQ(engine.GetFrames().SaveSnapshot(QString::fromStdString(path)), 1);
    const QImage saved = ReadJpeg(path);
    ASSERT_EQ(saved.size(), QSize(640, 480));
    // No colour is left; the zoom's smooth scaling greys the edges of the black-and-white
    // shapes, the rest is black or white.
    EXPECT_LE(ColourSpread(saved), 24);
    EXPECT_GT(BlackOrWhiteShare(saved), 0.75);
    // The window thresholds after scaling (pure black and white), the snapshot before
    // zooming (greyed edges): the same picture once the snapshot's edges are decided too.
    QImage decided = saved.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < decided.height(); ++y)
    {
        uchar* pRow = decided.scanLine(y);
        for (int x = 0; x < decided.width(); ++x)
            pRow[x] = pRow[x] < 128 ? 0 : 255;
    }
    EXPECT_LT(MeanDifference(decided, fixture.Shown()), 4.0);
    // Magnified: it matches the centre of the unzoomed picture enlarged far better than the
    // unzoomed picture itself.
    EXPECT_LT(MeanDifference(saved, CentreEnlarged(unzoomed)), 0.6 * MeanDifference(saved, unzoomed));
}

// While frozen, the snapshot is the frozen picture, however long the camera runs on.
TEST(Snapshot, WhileFrozenTheSnapshotIsTheFrozenFrame)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_EQ(fixture.m_engine.Pause(), CaptureOk);
    ProcessEventsFor(100);
    const QImage frozen = fixture.Shown();
    const CFrameBlock frozenBlock = fixture.m_engine.GetFrames().CopyCurrentFrame();
    ProcessEventsFor(400);
    const std::string path = TemporaryPath("frozen.jpg");
    ASSERT_EQ(fixture.m_engine.GetFrames().SaveSnapshot(QString::fromStdString(path)), 1);
    EXPECT_LT(MeanDifference(ReadJpeg(path), frozen), 3.0);
    const CFrameBlock later = fixture.m_engine.GetFrames().CopyCurrentFrame();
    ASSERT_TRUE(frozenBlock && later);
    ASSERT_EQ(later.nSize, frozenBlock.nSize);
    EXPECT_EQ(std::memcmp(later.pBytes.get(), frozenBlock.pBytes.get(), static_cast<size_t>(later.nSize)), 0);
}

// GrabFrame's image is the frame top row first; the block it copies from is bottom row first.
TEST(Snapshot, GrabFrameTurnsTheBottomUpBlockTopRowFirst)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    fixture.m_engine.Pause();
    ProcessEventsFor(100);
    const CFrameBlock block = fixture.m_engine.GetFrames().CopyCurrentFrame();
    CRasterImage image;
    ASSERT_TRUE(fixture.m_engine.GetFrames().GrabFrame(image));
    ASSERT_EQ(block.nSize, 640L * 480 * 3);
    EXPECT_EQ(image.GetWidth(), 640);
    EXPECT_EQ(image.GetHeight(), 480);
    EXPECT_EQ(image.GetXDpi(), 300);
    for (const int nRow : {0, 1, 240, 479})
        EXPECT_EQ(std::memcmp(image.GetRow(nRow), block.pBytes.get() + (479 - nRow) * 1920L, 1920), 0) << nRow;
    const QImage shownTop = fixture.Shown().copy(0, 0, 640, 1);
    QImage imageTop(image.GetRow(0), 640, 1, 1920, QImage::Format_BGR888);
    EXPECT_LT(MeanDifference(imageTop, shownTop), 1.0);
}

// Snapshots asked for one after another are written and reported in that order, each with
// its own outcome and the name it was written under (a free one beside a name that is taken);
// the reports come through the event loop, never from inside the call.
TEST(Snapshot, LaterSnapshotsAreWrittenAndReportedInTheOrderAskedFor)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_EQ(fixture.m_engine.Pause(), CaptureOk);
    ProcessEventsFor(100);
    const QImage shown = fixture.Shown();
    const struct
    {
        std::string path;
        bool bSaved;
        int nCode;
        std::string savedAs;
    } cases[] = {
        {TemporaryPath("later-1.jpg"), true, 0, TemporaryPath("later-1.jpg")},
        {TemporaryPath("missing") + "/later-2.jpg", false, ENOENT, ""},
        {TemporaryPath("later-3.jpg"), true, 0, TemporaryPath("later-3.jpg")},
        {TemporaryPath("later-1.jpg"), true, 0, TemporaryPath("later-1-2.jpg")},
    };
    struct CReport
    {
        size_t nCase;
        bool bSaved;
        std::string savedPath;
        CSaveError error;
    };
    std::vector<CReport> reports;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        fixture.m_engine.GetFrames().SaveSnapshotLater(QString::fromStdString(cases[i].path),
                                           [&reports, i](bool bSaved, const std::string& savedPath, const CSaveError& error) {
                                               reports.push_back({i, bSaved, savedPath, error});
                                           });
    }
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(WaitFor([&] { return reports.size() == std::size(cases); }, 20000));

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(reports[i].nCase, i);
        EXPECT_EQ(reports[i].bSaved, cases[i].bSaved);
        EXPECT_EQ(reports[i].error.nCode, cases[i].nCode);
        EXPECT_EQ(reports[i].savedPath, cases[i].savedAs);
        if (cases[i].bSaved)
            EXPECT_LT(MeanDifference(ReadJpeg(cases[i].savedAs), shown), 3.0);
        else
            EXPECT_FALSE(reports[i].error.strText.empty());
    }
}

// A window closed while its snapshot is being written: the file is still finished whole,
// and its report goes nowhere.
TEST(Snapshot, ASnapshotAskedForBeforeTheEngineWentIsStillWritten)
{
    auto pFixture = std::make_unique<CPreviewFixture>();
    ASSERT_TRUE(pFixture->Start());
    const std::string path = TemporaryPath("outlives-the-engine.jpg");
    bool bReported = false;
    pFixture->m_engine.GetFrames().SaveSnapshotLater(QString::fromStdString(path),
                                         [&bReported](bool, const std::string&, const CSaveError&) { bReported = true; });
    pFixture.reset();
    CSnapshotWriter::FinishAll();
    ProcessEventsFor(100);
    EXPECT_FALSE(bReported);
    EXPECT_EQ(ReadJpeg(path).size(), QSize(640, 480));
}

// A snapshot leaves its thumbnail in the desktop's cache, made from the frame in memory: named
// by the MD5 of the file's URI, carrying that URI and the file's time, readable by the user
// alone, and showing the snapshot the right way up.
TEST(Snapshot, ASavedSnapshotLeavesItsThumbnailInTheDesktopCache)
{
    CPreviewFixture fixture;
    ASSERT_TRUE(fixture.Start());
    ASSERT_EQ(fixture.m_engine.Pause(), CaptureOk);
    // A space and a letter beyond ASCII, which the URI spells percent-encoded.
    const std::string path = TemporaryPath("cached snap \xc3\xa9.jpg");
    std::string savedPath;
    fixture.m_engine.GetFrames().SaveSnapshotLater(QString::fromUtf8(path.c_str()),
                                       [&savedPath](bool bSaved, const std::string& saved, const CSaveError&) {
                                           savedPath = bSaved ? saved : "failed";
                                       });
    ASSERT_TRUE(WaitFor([&] { return !savedPath.empty(); }, 20000));
    ASSERT_EQ(savedPath, path);

    const QByteArray uri = QUrl::fromLocalFile(QString::fromUtf8(path.c_str())).toEncoded();
    ASSERT_TRUE(uri.contains("cached%20snap%20%C3%A9.jpg")) << uri.constData();
    const QString folder = QFile::decodeName(qgetenv("XDG_CACHE_HOME")) + "/thumbnails/normal";
    const QString cached = folder + "/" + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
    QImageReader reader(cached);
    EXPECT_EQ(reader.format(), "png");
    const QImage thumbnail = reader.read();
    ASSERT_EQ(thumbnail.size(), QSize(128, 96)) << cached.toStdString();
    EXPECT_EQ(thumbnail.text("Thumb::URI").toUtf8(), uri);
    EXPECT_EQ(thumbnail.text("Thumb::MTime").toLongLong(),
              QFileInfo(QString::fromUtf8(path.c_str())).lastModified().toSecsSinceEpoch());

    const QImage saved = ReadJpeg(path).scaled(128, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double dDifference = MeanDifference(thumbnail, saved);
    EXPECT_LT(dDifference, 4.0);
    EXPECT_GT(MeanDifference(thumbnail, saved.mirrored(false, true)), 4 * dDifference + 5.0);

    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(cached).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".talwick-*")}, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary file is left";
}
