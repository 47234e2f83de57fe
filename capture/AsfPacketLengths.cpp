#include "AsfPacketLengths.h"

#include <QFile>

#include <cstring>

namespace
{
// Object identifiers as they lie in the file (the first three fields little-endian).
constexpr unsigned char HeaderObject[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr unsigned char FilePropertiesObject[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                    0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr unsigned char DataObject[16] = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                          0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

constexpr qint64 ObjectHeaderSize = 24;    // identifier and size
constexpr qint64 HeaderObjectSize = 30;    // and the count of objects, two reserved bytes
constexpr qint64 MinPacketSizeAt = 92;     // in the file properties, the maximum follows
constexpr qint64 PacketCountAt = 40;       // in the data object
constexpr qint64 FirstPacketAt = 50;       // in the data object
// The parsing information at the start of a packet: error correction data (up to 16 bytes),
// two flag bytes, and length, sequence and padding fields of up to 4 bytes each.
constexpr qint64 ParsingInfoSize = 30;

constexpr unsigned char ErrorCorrectionPresent = 0x80;
constexpr unsigned char ErrorCorrectionLength = 0x0F;

quint64 ReadNumber(const QByteArray& bytes, qint64 nAt, int nSize)
{
    quint64 nValue = 0;
    for (int i = nSize - 1; i >= 0; --i)
        nValue = (nValue << 8) | static_cast<unsigned char>(bytes[nAt + i]);
    return nValue;
}

bool IsObject(const QByteArray& bytes, const unsigned char (&identifier)[16])
{
    return bytes.size() >= 16 && std::memcmp(bytes.constData(), identifier, 16) == 0;
}

// Bytes of a field by its length type: 0 absent, 1 byte, 2 word, 3 double word.
int FieldSize(int nLengthType)
{
    return nLengthType == 3 ? 4 : nLengthType;
}

// The size every data packet has; 0 when the header does not give one size.
quint64 PacketSizeOf(QFile& file, quint64 nHeaderSize)
{
    for (quint64 nAt = HeaderObjectSize; nAt + ObjectHeaderSize <= nHeaderSize;)
    {
        if (!file.seek(static_cast<qint64>(nAt)))
            return 0;
        const QByteArray object = file.read(ObjectHeaderSize);
        const quint64 nSize = object.size() == ObjectHeaderSize ? ReadNumber(object, 16, 8) : 0;
        if (nSize < ObjectHeaderSize)
            return 0;
        if (IsObject(object, FilePropertiesObject))
        {
            file.seek(static_cast<qint64>(nAt) + MinPacketSizeAt);
            const QByteArray sizes = file.read(8);
            if (sizes.size() != 8 || ReadNumber(sizes, 0, 4) != ReadNumber(sizes, 4, 4))
                return 0;
            return ReadNumber(sizes, 0, 4);
        }
        nAt += nSize;
    }
    return 0;
}

// Gives the packet at nAt its full length when it names only its payload; false when its
// parsing information cannot be read.
bool CompletePacket(QFile& file, qint64 nAt, quint64 nPacketSize)
{
    if (!file.seek(nAt))
        return false;
    const QByteArray info = file.read(ParsingInfoSize);
    qint64 nField = 0;
    if (!info.isEmpty() && (static_cast<unsigned char>(info[0]) & ErrorCorrectionPresent))
        nField = 1 + (static_cast<unsigned char>(info[0]) & ErrorCorrectionLength);
    if (nField + 2 > info.size())
        return false;
    const auto flags = static_cast<unsigned char>(info[nField]);
    nField += 2;    // the length type flags and the property flags
    const int nLengthSize = FieldSize((flags >> 5) & 3);
    const int nSequenceSize = FieldSize((flags >> 1) & 3);
    const int nPaddingSize = FieldSize((flags >> 3) & 3);
    if (nField + nLengthSize + nSequenceSize + nPaddingSize > info.size())
        return false;
    if (nLengthSize == 0 || nPaddingSize == 0)
        return true;
    const quint64 nLength = ReadNumber(info, nField, nLengthSize);
    const quint64 nPadding = ReadNumber(info, nField + nLengthSize + nSequenceSize, nPaddingSize);
    const bool bFits = nLengthSize == 4 || nPacketSize < (quint64(1) << (8 * nLengthSize));
    if (nLength >= nPacketSize || nLength + nPadding != nPacketSize || !bFits)
        return true;
    char length[4];
    for (int i = 0; i < nLengthSize; ++i)
        length[i] = static_cast<char>((nPacketSize >> (8 * i)) & 0xFF);
    return file.seek(nAt + nField) && file.write(length, nLengthSize) == nLengthSize;
}
}

bool CAsfPacketLengths::Complete(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const QByteArray header = file.read(HeaderObjectSize);
    if (header.size() != HeaderObjectSize || !IsObject(header, HeaderObject))
        return false;
    const quint64 nHeaderSize = ReadNumber(header, 16, 8);
    const quint64 nPacketSize = PacketSizeOf(file, nHeaderSize);
    if (nPacketSize == 0 || !file.seek(static_cast<qint64>(nHeaderSize)))
        return false;
    const QByteArray data = file.read(FirstPacketAt);
    if (data.size() != FirstPacketAt || !IsObject(data, DataObject))
        return false;
    const quint64 nPackets = ReadNumber(data, PacketCountAt, 8);
    const auto nFirst = static_cast<qint64>(nHeaderSize) + FirstPacketAt;
    for (quint64 nPacket = 0; nPacket < nPackets; ++nPacket)
    {
        if (!CompletePacket(file, nFirst + static_cast<qint64>(nPacket * nPacketSize), nPacketSize))
            return false;
    }
    return true;
}
