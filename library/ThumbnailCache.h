#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <string>

// The desktop's shared thumbnail cache for "normal" thumbnails, which file managers read and
// write too: $XDG_CACHE_HOME/thumbnails/normal (~/.cache/... when the variable is unset or
// not absolute), one PNG a file of at most kCachedThumbnailSize pixels a side, named by the
// MD5 of the file's URI and carrying that URI and the file's modification time. Paths are the
// file system's own bytes. Safe on any thread.

constexpr int kCachedThumbnailSize = 128;

// The folder of normal thumbnails.
std::string ThumbnailCacheFolder();

// The file's URI as the cache spells it: "file://" and the absolute path (a relative one is
// taken from the working folder, doubled slashes are single) with every byte outside the
// URI path characters percent-encoded.
QByteArray ThumbnailUri(const std::string& absolutePath);

// Where the thumbnail of that file lies in the cache.
std::string CachedThumbnailPath(const std::string& absolutePath);

// The size a picture of that size has in the cache: scaled down to fit the cache's square,
// keeping its shape; a smaller picture keeps its size.
QSize CachedThumbnailSize(QSize pictureSize);

// A cached thumbnail and the size of the picture it was made from (its own size when the
// entry does not say).
struct SCachedThumbnail
{
    QImage image;
    QSize pictureSize;
};

// The cached thumbnail of the file, if it is one made of the file as it is now: its URI is
// the file's and its modification time is nMTime (seconds). Anything else (missing, stale,
// corrupt, oversized) gives a null image.
SCachedThumbnail ReadCachedThumbnail(const std::string& absolutePath, long long nMTime);

// Writes picture (the whole picture, or a copy already scaled down, of pictureSize) as the
// cached thumbnail of the file, modified at nMTime: scaled to fit, through a temporary file
// beside it that is renamed over it, readable by the user alone. A failure is logged; the
// file itself is not concerned, so nobody else is told. False when nothing was written.
bool WriteCachedThumbnail(const std::string& absolutePath, long long nMTime, const QImage& picture,
                          QSize pictureSize);
