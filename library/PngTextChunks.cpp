/*
 * Splices text chunks into an already encoded PNG without decoding it. The input is cut after its
 * signature and header chunk, one chunk per pair goes in, in the given order, and the remaining
 * bytes follow unchanged.
 */
#include "PngTextChunks.h"

#include <QtEndian>

#include <zlib.h>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureBytes = 8;
// Length, type, 13 bytes of data, CRC.
constexpr qsizetype kHeaderChunkBytes = 4 + 4 + 13 + 4;

void AppendNumber(QByteArray& bytes, quint32 nNumber)
{
    char big[4];
    qToBigEndian(nNumber, big);
    bytes.append(big, 4);
}

// A chunk: the length of its data, its type, the data, and the CRC of type and data.
QByteArray Chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk;
    AppendNumber(chunk, static_cast<quint32>(data.size()));
    chunk += type;
    chunk += data;
    // The CRC leaves out the 4 length bytes, so they are skipped.
    const QByteArray covered = chunk.mid(4);
    AppendNumber(chunk, static_cast<quint32>(
                            crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), static_cast<uInt>(covered.size()))));
    return chunk;
}

} // namespace

QByteArray WithPngTextChunks(const QByteArray& png, const std::vector<PngText>& texts)
{
    // The size test, 8 + 25 = 33 bytes, comes first: it keeps the reads of the type at offset 12
    // and the length at offset 8 in bounds.
    if (png.size() < kSignatureBytes + kHeaderChunkBytes || !png.startsWith(QByteArray(kSignature, kSignatureBytes))
        || png.mid(kSignatureBytes + 4, 4) != "IHDR"
        || qFromBigEndian<quint32>(png.constData() + kSignatureBytes) != 13)
        return {};
    QByteArray result = png.left(kSignatureBytes + kHeaderChunkBytes);
    for (const auto& [key, text] : texts)
        result += Chunk("tEXt", key + '\0' + text);
    result += png.mid(kSignatureBytes + kHeaderChunkBytes);
    return result;
}
