/*
 * Locates the parts of an ASF file by reading object headers and little-endian fields. The layout
 * reader checks the header object, walks the objects inside it to the file properties, then reads
 * the start of the data object behind it. The packet reader works only on bytes its caller has
 * fetched, and decodes the fields at the start of one packet. Both use the same number helper,
 * which checks no bounds, so sizes are tested before each use. After a false result the members
 * may be partly filled and must not be used.
 */
#include "AsfLayout.h"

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

constexpr unsigned char ErrorCorrectionPresent = 0x80;
constexpr unsigned char ErrorCorrectionLength = 0x0F;
constexpr unsigned char LengthTypeReserved = 0x80;    // an error correction byte, not flags

bool IsObject(const QByteArray& bytes, const unsigned char (&identifier)[16])
{
    return bytes.size() >= 16 && std::memcmp(bytes.constData(), identifier, 16) == 0;
}

// Bytes of a field by its length type: 0 absent, 1 byte, 2 word, 3 double word.
int FieldSize(int nLengthType)
{
    return nLengthType == 3 ? 4 : nLengthType;
}
}

// Works from the last byte to the first: the bytes 2C 01 give 0x012C, or 300. A size of 0 gives 0,
// which is how absent packet fields are read; 8 bytes is the most the result can hold.
quint64 ReadAsfNumber(const QByteArray& bytes, qint64 nAt, int nSize)
{
    quint64 nValue = 0;
    for (int i = nSize - 1; i >= 0; --i)
        nValue = (nValue << 8) | static_cast<unsigned char>(bytes[nAt + i]);
    return nValue;
}

bool CAsfLayout::Read(QFile& file)
{
    if (!file.seek(0))
        return false;
    const QByteArray header = file.read(HeaderObjectSize);
    if (header.size() != HeaderObjectSize || !IsObject(header, HeaderObject))
        return false;
    nHeaderSize = static_cast<qint64>(ReadAsfNumber(header, 16, 8));
    nPacketSize = 0;
    for (qint64 nAt = HeaderObjectSize; nAt + ObjectHeaderSize <= nHeaderSize;)
    {
        if (!file.seek(nAt))
            return false;
        const QByteArray object = file.read(ObjectHeaderSize);
        const qint64 nSize = object.size() == ObjectHeaderSize ? static_cast<qint64>(ReadAsfNumber(object, 16, 8)) : 0;
        // A short read was turned into size 0 above and fails here, as does a size that became
        // negative in the cast. Requiring at least 24 also guarantees that the walk moves forward.
        if (nSize < ObjectHeaderSize)
            return false;
        if (IsObject(object, FilePropertiesObject))
        {
            // The object's first 24 bytes are already read, so this fetches the next 76, and
            // offsets counted from the object's start are reduced by 24: the minimum packet size
            // at 92 is found at 68.
            const QByteArray fields = file.read(MinPacketSizeAt + 8 - ObjectHeaderSize);
            if (fields.size() != MinPacketSizeAt + 8 - ObjectHeaderSize)
                return false;
            const qint64 nFieldsAt = ObjectHeaderSize;
            const quint64 nMinimum = ReadAsfNumber(fields, MinPacketSizeAt - nFieldsAt, 4);
            // Equal minimum and maximum mean that all packets have one size, on which PacketAt
            // depends. Zero is refused because callers divide by this size.
            if (nMinimum == 0 || nMinimum != ReadAsfNumber(fields, MinPacketSizeAt + 4 - nFieldsAt, 4))
                return false;
            nFilePropertiesAt = nAt;
            nPacketSize = nMinimum;
            nPreroll = ReadAsfNumber(fields, PrerollAt - nFieldsAt, 8);
            break;
        }
        nAt += nSize;
    }
    if (nPacketSize == 0 || !file.seek(nHeaderSize))
        return false;
    const QByteArray data = file.read(DataObjectHeaderSize);
    if (data.size() != DataObjectHeaderSize || !IsObject(data, DataObject))
        return false;
    nPackets = ReadAsfNumber(data, DataPacketCountAt, 8);
    return true;
}

bool CAsfPacketInfo::Read(const QByteArray& bytes)
{
    qint64 nField = 0;
    // The low four bits count the error correction bytes that follow: 0x82 puts the flags at index
    // 3.
    if (!bytes.isEmpty() && (static_cast<unsigned char>(bytes[0]) & ErrorCorrectionPresent))
        nField = 1 + (static_cast<unsigned char>(bytes[0]) & ErrorCorrectionLength);
    if (nField + 2 > bytes.size())
        return false;
    const auto flags = static_cast<unsigned char>(bytes[nField]);
    if (flags & LengthTypeReserved)
        return false;
    nField += 2;    // the length type flags and the property flags
    // Each length type takes two bits, and the fields lie in the order length, sequence, padding.
    // Flags of 0x50 mean a 2-byte length, no sequence and a 2-byte padding length.
    nLengthSize = FieldSize((flags >> 5) & 3);
    const int nSequenceSize = FieldSize((flags >> 1) & 3);
    nPaddingSize = FieldSize((flags >> 3) & 3);
    // The 6 bytes are the send time (4) and the duration (2).
    if (nField + nLengthSize + nSequenceSize + nPaddingSize + 6 > bytes.size())
        return false;
    nLengthAt = nField;
    nLength = ReadAsfNumber(bytes, nField, nLengthSize);
    nPadding = ReadAsfNumber(bytes, nField + nLengthSize + nSequenceSize, nPaddingSize);
    nSendTime = static_cast<quint32>(ReadAsfNumber(bytes, nField + nLengthSize + nSequenceSize + nPaddingSize, 4));
    return true;
}
