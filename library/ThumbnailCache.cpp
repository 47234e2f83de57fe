#include "ThumbnailCache.h"

#include "PngTextChunks.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

Q_LOGGING_CATEGORY(lcThumbnailCache, "talwick.library.thumbnails")

constexpr char kUriKey[] = "Thumb::URI";
constexpr char kMTimeKey[] = "Thumb::MTime";
constexpr char kWidthKey[] = "Thumb::Image::Width";
constexpr char kHeightKey[] = "Thumb::Image::Height";

// A 128 × 128 thumbnail with alpha takes 64 kB unpacked; a file far larger is no thumbnail.
constexpr off_t kMaxCachedFileBytes = 1024 * 1024;

// Creates the folder and the missing ones above it, each readable by the user alone.
bool MakeFolders(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    const size_t nSlash = folder.find_last_of('/');
    if (errno != ENOENT || nSlash == 0 || nSlash == std::string::npos || !MakeFolders(folder.substr(0, nSlash)))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

QString Local(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

long long TextNumber(const QImage& image, const char* pKey, bool& bOk)
{
    return image.text(QLatin1String(pKey)).toLongLong(&bOk);
}

} // namespace

std::string ThumbnailCacheFolder()
{
    const char* pCache = std::getenv("XDG_CACHE_HOME");
    // A relative value is to be ignored, as the base directory rules say.
    const std::string base = pCache && pCache[0] == '/' ? std::string(pCache)
                                                        : QFile::encodeName(QDir::homePath()).toStdString() + "/.cache";
    return base + "/thumbnails/normal";
}

QByteArray ThumbnailUri(const std::string& absolutePath)
{
    QByteArray bytes(absolutePath.data(), static_cast<qsizetype>(absolutePath.size()));
    if (!bytes.startsWith('/'))
        bytes.prepend(QFile::encodeName(QDir::currentPath()) + '/');
    // "folder/" + "/name" names the same file as "folder/name", and must find the same entry.
    while (bytes.contains("//"))
        bytes.replace("//", "/");
    // The characters a URI path keeps as they are (besides letters, digits and "-._~").
    return "file://" + bytes.toPercentEncoding("/!*'():@&=+$,");
}

namespace {

std::string EntryPath(const QByteArray& uri)
{
    const QByteArray name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex();
    return ThumbnailCacheFolder() + "/" + name.toStdString() + ".png";
}

} // namespace

std::string CachedThumbnailPath(const std::string& absolutePath)
{
    return EntryPath(ThumbnailUri(absolutePath));
}

QSize CachedThumbnailSize(QSize pictureSize)
{
    if (pictureSize.width() <= kCachedThumbnailSize && pictureSize.height() <= kCachedThumbnailSize)
        return pictureSize;
    const QSize scaled = pictureSize.scaled(kCachedThumbnailSize, kCachedThumbnailSize, Qt::KeepAspectRatio);
    return scaled.expandedTo(QSize(1, 1));
}

SCachedThumbnail ReadCachedThumbnail(const std::string& absolutePath, long long nMTime)
{
    const QByteArray uri = ThumbnailUri(absolutePath);
    const std::string cached = EntryPath(uri);
    // Without waiting: whatever lies under that name, only a regular file is read.
    const int fd = ::open(cached.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    QFile file;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxCachedFileBytes
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kCachedThumbnailSize || size.height() > kCachedThumbnailSize)
        return {};
    QImage image = reader.read();
    // Text after the pixels is read with them, so the keys are looked up only now.
    bool bMTime = false;
    if (image.isNull() || image.text(QLatin1String(kUriKey)).toUtf8() != uri
        || TextNumber(image, kMTimeKey, bMTime) != nMTime || !bMTime)
        return {};
    bool bWidth = false, bHeight = false;
    const long long nWidth = TextNumber(image, kWidthKey, bWidth);
    const long long nHeight = TextNumber(image, kHeightKey, bHeight);
    QSize pictureSize(static_cast<int>(nWidth), static_cast<int>(nHeight));
    // Made by another program, or claiming a picture beyond any real one: placed by its own shape.
    if (!bWidth || !bHeight || nWidth <= 0 || nHeight <= 0 || nWidth > 65535 || nHeight > 65535)
        pictureSize = image.size();
    return {std::move(image), pictureSize};
}

bool WriteCachedThumbnail(const std::string& absolutePath, long long nMTime, const QImage& picture,
                          QSize pictureSize)
{
    const std::string folder = ThumbnailCacheFolder();
    const QSize size = CachedThumbnailSize(pictureSize);
    if (picture.isNull() || size.isEmpty())
        return false;
    if (!MakeFolders(folder)) {
        qCWarning(lcThumbnailCache).noquote() << "Thumbnail cache folder" << Local(folder)
                                              << "cannot be made:" << std::strerror(errno);
        return false;
    }
    // mkstemp makes the file readable by the user alone.
    std::string temporary = folder + "/.talwick-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        qCWarning(lcThumbnailCache).noquote() << "No temporary file for a thumbnail in" << Local(folder) << ":"
                                              << std::strerror(errno);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    const QByteArray uri = ThumbnailUri(absolutePath);
    QImage thumbnail = picture.size() == size ? picture.copy()
                                              : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QBuffer pixels;
    pixels.open(QIODevice::WriteOnly);
    QImageWriter writer(&pixels, "png");
    // Light compression: a third of the default's time for a slightly larger file.
    writer.setQuality(70);
    QString reason;
    if (!writer.write(thumbnail))
        reason = writer.errorString();
    else {
        const QByteArray png = WithPngTextChunks(pixels.data(), {{kUriKey, uri},
                                                                 {kMTimeKey, QByteArray::number(nMTime)},
                                                                 {kWidthKey, QByteArray::number(pictureSize.width())},
                                                                 {kHeightKey, QByteArray::number(pictureSize.height())}});
        if (png.isEmpty())
            reason = QStringLiteral("the PNG writer's output has no header chunk");
        else if (file.write(png) != png.size() || !file.flush())
            reason = file.errorString();
    }
    file.close();
    const std::string cached = EntryPath(uri);
    if (reason.isEmpty() && ::rename(temporary.c_str(), cached.c_str()) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) {
        ::unlink(temporary.c_str());
        qCWarning(lcThumbnailCache).noquote() << "Thumbnail of" << Local(absolutePath) << "not written to"
                                              << Local(cached) << ":" << reason;
        return false;
    }
    return true;
}
