#include "LibraryTestSupport.h"

#include "BoundedPictureDecode.h"
#include "JpegWorkEstimate.h"
#include "ThumbnailPainter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray EncodePicture(const char* format, int w, int h, QColor colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return bytes;
}

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void AppendBigEndian(QByteArray& bytes, quint32 value, int nBytes)
{
    for (int shift = (nBytes - 1) * 8; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

void AppendLittleEndian(QByteArray& bytes, quint32 value, int nBytes)
{
    for (int n = 0; n < nBytes; ++n)
        bytes += static_cast<char>((value >> (8 * n)) & 0xFF);
}

// A PNG signature and a well-formed IHDR (valid CRC) claiming that size, then an empty IEND.
QByteArray PngHeaderClaiming(quint32 w, quint32 h)
{
    QByteArray ihdr = "IHDR";
    AppendBigEndian(ihdr, w, 4);
    AppendBigEndian(ihdr, h, 4);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);   // 8-bit RGB, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendBigEndian(png, 13, 4);
    png += ihdr;
    AppendBigEndian(png, Crc32(ihdr), 4);
    AppendBigEndian(png, 0, 4);
    png += "IEND";
    AppendBigEndian(png, Crc32("IEND"), 4);
    return png;
}

// A BMP file and info header claiming that size at 24 bits, with no pixels after them.
QByteArray BmpHeaderClaiming(quint32 w, quint32 h)
{
    QByteArray bmp = "BM";
    AppendLittleEndian(bmp, 54 + w * 3 * h, 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, 54, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, w, 4);
    AppendLittleEndian(bmp, h, 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, 24, 2);
    for (int n = 0; n < 6; ++n)
        AppendLittleEndian(bmp, 0, 4);
    return bmp;
}

QByteArray EncodeProgressiveJpeg(int w, int h, QColor colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    return writer.write(picture) ? bytes : QByteArray();
}

// The JPEG with its frame header (baseline or progressive) changed to claim that size.
QByteArray WithFrameSize(QByteArray jpeg, quint16 w, quint16 h)
{
    qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    if (sof < 0)
        return {};
    jpeg[sof + 5] = static_cast<char>(h >> 8);
    jpeg[sof + 6] = static_cast<char>(h & 0xFF);
    jpeg[sof + 7] = static_cast<char>(w >> 8);
    jpeg[sof + 8] = static_cast<char>(w & 0xFF);
    return jpeg;
}

// A real small JPEG whose frame header is changed to claim that size.
QByteArray JpegClaiming(quint16 w, quint16 h)
{
    return WithFrameSize(EncodePicture("JPEG", 16, 16, Qt::red), w, h);
}

// A PNG whose first IDAT has its data scrambled, CRC left as it was.
QByteArray PngWithBrokenChunk()
{
    QByteArray png = EncodePicture("PNG", 64, 48, Qt::blue);
    const qsizetype idat = png.indexOf("IDAT");
    for (qsizetype i = idat + 4; i < idat + 14 && i < png.size(); ++i)
        png[i] = static_cast<char>(png[i] ^ 0x5A);
    return png;
}

QByteArray RandomBytes(int nBytes)
{
    QByteArray bytes(nBytes, '\0');
    QRandomGenerator generator(20261215);
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

bool IsNear(QColor pixel, QColor expected)
{
    return std::abs(pixel.red() - expected.red()) <= 16 && std::abs(pixel.green() - expected.green()) <= 16
        && std::abs(pixel.blue() - expected.blue()) <= 16;
}

} // namespace

using BadInputTest = LibraryTest;

TEST_F(BadInputTest, BrokenAndOversizedPicturesAreListedWhite)
{
    const QByteArray jpeg = EncodePicture("JPEG", 640, 480, Qt::red);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty.jpg", QByteArray()},
        {"random.jpg", RandomBytes(5000)},
        {"broken-chunk.png", PngWithBrokenChunk()},
        {"huge.png", PngHeaderClaiming(40000, 40000)},
        {"huge.bmp", BmpHeaderClaiming(40000, 40000)},
        {"huge.jpg", JpegClaiming(40000, 40000)},
    };
    for (const Case& c : cases)
        WriteRawNamed(c.name, c.bytes);
    WriteRawNamed("half.jpg", jpeg.left(jpeg.size() / 2));
    WritePicture("good.png", 64, 48, Qt::blue);
    ASSERT_FALSE(JpegClaiming(40000, 40000).isEmpty());

    ListAndWait();

    ASSERT_EQ(m_library->GetFileNames().size(), std::size(cases) + 2);
    ExpectListMatchesNames();
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailOf(IndexOf(c.name)), BlankThumbnail()) << c.name;
    EXPECT_NE(ThumbnailOf(IndexOf("good.png")), BlankThumbnail());
    // A cut JPEG shows the part that arrived: its top rows are the picture's, the margin
    // around the 69 × 52 placement stays white.
    const QImage half = ThumbnailOf(IndexOf("half.jpg"));
    EXPECT_TRUE(IsNear(half.pixelColor(30, 2), Qt::red)) << half.pixelColor(30, 2).name().toStdString();
    EXPECT_EQ(half.pixelColor(69, 20), QColor(Qt::white));
}

TEST_F(BadInputTest, OversizedHeaderIsRefusedBeforeDecoding)
{
    // The size check alone, away from the list: nothing of 40,000 × 40,000 is allocated.
    WriteRawNamed("huge.png", PngHeaderClaiming(40000, 40000));
    WriteRawNamed("limit.bmp", BmpHeaderClaiming(8193, 8192));
    for (const char* name : {"huge.png", "limit.bmp"})
        EXPECT_EQ(DrawThumbnail(Folder() + "/" + name), BlankThumbnail()) << name;
}

TEST_F(BadInputTest, AFifoUnderAPictureNameHoldsNothingBack)
{
    // Nothing ever writes to the FIFO: opening it to read would wait for good.
    for (const char* name : {"a.jpg", "b.png", "c.jpg"})
        WritePicture(name, 64, 48, Qt::blue);
    ASSERT_EQ(::mkfifo(PathOf("x.jpg").toLocal8Bit().constData(), 0600), 0);

    for (int nListing = 0; nListing < 2; ++nListing) {
        if (nListing == 0)
            m_library->ListCaptureFolder(Folder());
        else
            m_library->OnRefresh();
        ASSERT_NO_FATAL_FAILURE(WaitForWorker());
        ASSERT_EQ(m_pList->count(), 4) << nListing;
        ExpectListMatchesNames();
        for (const char* name : {"a.jpg", "b.png", "c.jpg"})
            EXPECT_TRUE(IsNear(ThumbnailOf(IndexOf(name)).pixelColor(35, 26), Qt::blue)) << name << nListing;
        EXPECT_EQ(ThumbnailOf(IndexOf("x.jpg")), BlankThumbnail()) << nListing;
    }
    // Goes without waiting for anything; the fixture's own teardown follows.
    m_library.reset();
    EXPECT_EQ(m_pList->count(), 4);
}

TEST_F(BadInputTest, JpegsAreJudgedByTheirMarkersBeforeDecoding)
{
    const QByteArray progressive = EncodeProgressiveJpeg(64, 48, Qt::blue);
    ASSERT_FALSE(progressive.isEmpty());
    // The last scan over and over: each would have libjpeg walk the picture again.
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.lastIndexOf(QByteArray("\xFF\xD9", 2));
    ASSERT_GT(lastScan, 0);
    ASSERT_GT(end, lastScan);
    QByteArray repeated = progressive.left(end);
    repeated += progressive.mid(lastScan, end - lastScan).repeated(20000);
    repeated += QByteArray("\xFF\xD9", 2);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool bDrawn;
        int nScans;                  // -1: a few, within the bound
        bool bCoefficientsBounded;
        bool bComplete;              // the walk reached the end of the picture
    };
    const Case cases[] = {
        {"progressive.jpg", progressive, true, -1, true, true},
        {"baseline.jpg", EncodePicture("JPEG", 64, 48, Qt::blue), true, 1, true, true},
        // Stopped one scan past the bound: the other 19,900 scans are never looked at.
        {"scans.jpg", repeated, false, kMaxJpegScans + 1, true, false},
        // A small file whose frame claims 8000 × 8000: its coefficients alone would take
        // 192 MB or more.
        {"claims.jpg", WithFrameSize(progressive, 8000, 8000), false, -1, false, true},
        {"notjpeg.jpg", EncodePicture("PNG", 64, 48, Qt::blue), true, 0, true, false},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const SJpegWorkEstimate estimate = EstimateJpegWork(buffer);
        EXPECT_EQ(estimate.bJpeg, c.nScans != 0) << c.name;
        if (c.nScans >= 0) {
            EXPECT_EQ(estimate.nScans, c.nScans) << c.name;
        } else {
            EXPECT_TRUE(estimate.nScans > 1 && estimate.nScans <= kMaxJpegScans) << c.name << ": " << estimate.nScans;
        }
        EXPECT_EQ(estimate.nCoefficientBytes <= kMaxJpegCoefficientBytes, c.bCoefficientsBounded)
            << c.name << ": " << estimate.nCoefficientBytes;
        EXPECT_EQ(IsJpegWorkBounded(estimate), c.bDrawn || !estimate.bJpeg) << c.name;
        EXPECT_EQ(estimate.bComplete, c.bComplete) << c.name;

        WriteRawNamed(c.name, c.bytes);
        const QImage thumbnail = DrawThumbnail(Folder() + "/" + c.name);
        EXPECT_EQ(thumbnail != BlankThumbnail(), c.bDrawn) << c.name;
        if (c.bDrawn) {
            EXPECT_TRUE(IsNear(thumbnail.pixelColor(35, 26), Qt::blue)) << c.name;
        }
    }
}

// A JPEG cut short, in its entropy-coded data or just before its end marker, is told by the
// walk: libjpeg itself only warns and fills the rest with grey.
TEST(JpegWorkEstimateTest, AJpegCutShortIsNotComplete)
{
    const QByteArray baseline = EncodePicture("JPEG", 64, 48, Qt::blue);
    const QByteArray progressive = EncodeProgressiveJpeg(64, 48, Qt::blue);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"baseline, two thirds", baseline.left(baseline.size() * 2 / 3)},
        {"baseline, without its end marker", baseline.left(baseline.size() - 2)},
        {"progressive, two thirds", progressive.left(progressive.size() * 2 / 3)},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const SJpegWorkEstimate estimate = EstimateJpegWork(buffer);
        EXPECT_TRUE(estimate.bJpeg) << c.name;
        EXPECT_FALSE(estimate.bComplete) << c.name;
        EXPECT_TRUE(IsJpegWorkBounded(estimate)) << c.name;
    }
}

namespace {

// A buffer that counts what is read from it and sets a flag once that passes nTrip bytes.
class CTrippingBuffer : public QBuffer
{
public:
    CTrippingBuffer(const QByteArray& bytes, qint64 nTrip, std::atomic<bool>& bTripped)
        : m_nTrip(nTrip), m_bTripped(bTripped)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    qint64 BytesRead() const { return m_nRead; }

protected:
    qint64 readData(char* pData, qint64 nMaxSize) override
    {
        const qint64 nRead = QBuffer::readData(pData, nMaxSize);
        m_nRead += std::max<qint64>(nRead, 0);
        if (m_nRead >= m_nTrip)
            m_bTripped = true;
        return nRead;
    }

private:
    const qint64 m_nTrip;
    std::atomic<bool>& m_bTripped;
    qint64 m_nRead = 0;
};

QSize Whole(QSize size)
{
    return size;
}

} // namespace

// A decode cancelled while the markers are walked, or while libjpeg decodes, reads next to
// nothing more: libjpeg, which cannot be stopped, finds the data ended. Uncancelled, the
// walk and the decode each read the whole file.
TEST(BoundedPictureDecodeTest, ACancelledDecodeStopsReading)
{
    QImage noise(2048, 2048, QImage::Format_RGB32);
    QRandomGenerator generator(31);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, generator.generate() | 0xFF000000u);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(noise));
    }
    const qint64 nSize = jpeg.size();
    // Past what a read or two take (64 KB at a time in the walk, 4 KB in the image reader).
    const qint64 nSlack = 128 * 1024;
    ASSERT_GT(nSize, 4 * nSlack);

    const struct
    {
        const char* name;
        qint64 nTrip;
        bool bCancels;
    } cases[] = {
        {"during the walk", nSize / 4, true},
        {"during the decode", nSize + nSize / 4, true},
        {"never", 3 * nSize, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> bCancel = false;
        CTrippingBuffer buffer(jpeg, c.nTrip, bCancel);
        const SBoundedPicture picture = DecodeBoundedPicture(buffer, Whole, c.bCancels ? &bCancel : nullptr);
        if (c.bCancels) {
            EXPECT_LT(buffer.BytesRead(), c.nTrip + nSlack);
        } else {
            EXPECT_GE(buffer.BytesRead(), 2 * nSize);
            EXPECT_EQ(picture.image.size(), QSize(2048, 2048));
            EXPECT_FALSE(picture.bCutShort);
        }
    }
}
