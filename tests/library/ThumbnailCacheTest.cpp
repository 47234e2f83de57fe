#include "LibraryTestSupport.h"

#include "ThumbnailCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QUrl>

#include <algorithm>

#include <sys/stat.h>

namespace {

const QColor kFileColour(220, 0, 0);
const QColor kCachedColour(0, 200, 0);

bool IsNear(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 16 && std::abs(a.green() - b.green()) <= 16 && std::abs(a.blue() - b.blue()) <= 16;
}

// Where other programs look for the file's thumbnail: the MD5 of its URI.
QString CacheEntryOf(const QString& path)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    return QFile::decodeName(qgetenv("XDG_CACHE_HOME")) + "/thumbnails/normal/"
           + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

qint64 MTimeOf(const QString& path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

// A cache entry as any program may write it: a PNG with the two keys.
void WriteEntry(const QString& entry, QSize size, const QString& uri, qint64 nMTime)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kCachedColour);
    image.setText("Thumb::URI", uri);
    image.setText("Thumb::MTime", QString::number(nMTime));
    ASSERT_TRUE(image.save(entry, "PNG")) << entry.toStdString();
}

// The PNG file's chunks in order: type and data.
QList<std::pair<QByteArray, QByteArray>> ChunksOf(const QByteArray& png)
{
    QList<std::pair<QByteArray, QByteArray>> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype nLength = qFromBigEndian<quint32>(png.constData() + at);
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, nLength)});
        at += 12 + nLength;
    }
    return chunks;
}

} // namespace

using ThumbnailCacheTest = LibraryTest;

// A listing draws a file from its cache entry only when that entry is the file's as it is now;
// any other entry is passed over, the file decoded, and the entry written anew.
TEST_F(ThumbnailCacheTest, AListingUsesAValidEntryAndReplacesAnyOther)
{
    enum EEntry { kValid, kStale, kOtherUri, kCorrupt, kOversized, kMissing };
    const struct
    {
        const char* pszName;
        EEntry entry;
        QColor shown;   // and the colour of the entry afterwards
    } cases[] = {
        {"valid.jpg", kValid, kCachedColour},
        {"stale.jpg", kStale, kFileColour},
        {"other-uri.jpg", kOtherUri, kFileColour},
        {"corrupt.jpg", kCorrupt, kFileColour},
        {"oversized.jpg", kOversized, kFileColour},
        {"missing.jpg", kMissing, kFileColour},
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(CacheEntryOf(PathOf("x"))).path()));
    for (const auto& c : cases) {
        const QString path = PathOf(c.pszName);
        WritePicture(c.pszName, 320, 180, kFileColour);
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        const QString entry = CacheEntryOf(path);
        switch (c.entry) {
        case kValid: WriteEntry(entry, QSize(128, 72), uri, MTimeOf(path)); break;
        case kStale: WriteEntry(entry, QSize(128, 72), uri, MTimeOf(path) - 1); break;
        case kOtherUri: WriteEntry(entry, QSize(128, 72), uri + "x", MTimeOf(path)); break;
        case kOversized: WriteEntry(entry, QSize(256, 144), uri, MTimeOf(path)); break;
        case kCorrupt: {
            QFile file(entry);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(300, 'x'));
            break;
        }
        case kMissing: break;
        }
    }

    ListAndWait();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const QString path = PathOf(c.pszName);
        const QColor shown = ThumbnailOf(IndexOf(c.pszName)).pixelColor(35, 26);
        EXPECT_TRUE(IsNear(shown, c.shown)) << shown.name().toStdString();
        QImageReader reader(CacheEntryOf(path));
        const QImage entry = reader.read();
        ASSERT_FALSE(entry.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(entry.size(), QSize(128, 72));
        EXPECT_EQ(entry.text("Thumb::URI"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        EXPECT_EQ(entry.text("Thumb::MTime").toLongLong(), MTimeOf(path));
        EXPECT_TRUE(IsNear(entry.pixelColor(64, 36), c.shown)) << entry.pixelColor(64, 36).name().toStdString();
        if (c.entry != kValid) {
            struct stat info;
            ASSERT_EQ(::stat(QFile::encodeName(CacheEntryOf(path)).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u) << "written anew, for the user alone";
        }
    }
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

// The names other programs give the same files: the URI's path keeps the characters a URI
// path may hold and percent-encodes every other byte.
TEST(ThumbnailCacheNames, UriAndEntryNameFollowTheCacheRules)
{
    const struct
    {
        std::string path;
        QByteArray uri;
    } cases[] = {
        {"/home/jens/photos/me.png", "file:///home/jens/photos/me.png"},
        {"/a b/c.jpg", "file:///a%20b/c.jpg"},
        {"/x/\xc3\xa9t\xc3\xa9.jpg", "file:///x/%C3%A9t%C3%A9.jpg"},
        {"/x/\xe9.jpg", "file:///x/%E9.jpg"},
        {"/x/a#b?c;d%e\"f<g>[h]{i}|j\\k^l`m.jpg", "file:///x/a%23b%3Fc%3Bd%25e%22f%3Cg%3E%5Bh%5D%7Bi%7D%7Cj%5Ck%5El%60m.jpg"},
        {"/x/!$&'()*+,:=@~-_.jpg", "file:///x/!$&'()*+,:=@~-_.jpg"},
        {"/x//y.jpg", "file:///x/y.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailUri(c.path), c.uri) << c.path;
    EXPECT_EQ(CachedThumbnailPath("/home/jens/photos/me.png"),
              qgetenv("XDG_CACHE_HOME").toStdString() + "/thumbnails/normal/c6ee772d9e49320e97ec29a7eb5b1697.png");
}

// The desktop's file managers take a cached thumbnail through GIO, which reads the cache's keys
// from uncompressed text chunks only: the entry's keys are tEXt chunks ahead of the pixels,
// however long the URI, and GIO, given the file's path, finds the entry of the file under its own name for it and
// judges it valid.
TEST_F(ThumbnailCacheTest, GioTakesAWrittenEntryAsTheFilesValidThumbnail)
{
    const char* const names[] = {
        "plain.jpg",
        "a name long enough for a compressed text chunk, with spaces; and (signs) & more.jpg",
        "\xc3\xa9t\xc3\xa9 #1 ~50%.jpg",
    };
    for (const char* pszName : names) {
        SCOPED_TRACE(pszName);
        const QString name = QString::fromUtf8(pszName);
        WritePicture(name, 320, 180, kFileColour);
        const QString path = PathOf(name);
        const std::string local = QFile::encodeName(path).toStdString();
        ASSERT_TRUE(WriteCachedThumbnail(local, MTimeOf(path), QImage(path), QSize(320, 180)));

        QFile entry(QString::fromStdString(CachedThumbnailPath(local)));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const auto chunks = ChunksOf(entry.readAll());
        ASSERT_FALSE(chunks.isEmpty());
        EXPECT_EQ(chunks.first().first, "IHDR");
        const auto firstPixels = std::find_if(chunks.begin(), chunks.end(), [](const auto& c) { return c.first == "IDAT"; });
        const QByteArray uri = ThumbnailUri(local);
        for (const QByteArray& text : {"Thumb::URI" + QByteArray(1, '\0') + uri,
                                       "Thumb::MTime" + QByteArray(1, '\0') + QByteArray::number(MTimeOf(path))}) {
            const auto found = std::find(chunks.begin(), firstPixels, std::pair<QByteArray, QByteArray>("tEXt", text));
            EXPECT_NE(found, firstPixels) << text.toStdString();
        }
        for (const auto& chunk : chunks)
            EXPECT_NE(chunk.first, "zTXt") << chunk.second.left(20).toStdString();

        QProcess gio;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The local file system alone: no file system daemon is started for the test.
        environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        gio.setProcessEnvironment(environment);
        // Given the path, GIO spells the URI itself.
        gio.start(QStringLiteral("gio"), {"info", "-a", "thumbnail::is-valid", path});
        ASSERT_TRUE(gio.waitForFinished(60000 * std::max(1, qEnvironmentVariableIntValue("TALWICK_TEST_WAIT_SCALE"))));
        const QString output = QString::fromUtf8(gio.readAllStandardOutput());
        EXPECT_TRUE(output.contains(QStringLiteral("thumbnail::is-valid: TRUE")))
            << output.toStdString() << gio.readAllStandardError().toStdString();
    }
}
