/*
 * Assembles ASF files field by field for the tests: AsfNumber encodes the numbers, AsfTestPacket
 * fills a packet up to its size, and AsfTestFile joins header, file properties, data object and
 * packets. Tests read at fixed offsets, so the order and width of the fields appended here must
 * stay.
 */
#include "AsfTestFile.h"

#include <initializer_list>
#include <iterator>

namespace
{
QByteArray Identifier(std::initializer_list<unsigned char> bytes)
{
    // The explicit length keeps the zero bytes inside an identifier, where a plain C string would
    // end.
    return QByteArray(reinterpret_cast<const char*>(std::data(bytes)), static_cast<int>(bytes.size()));
}
}

QByteArray AsfNumber(quint64 nValue, int nBytes)
{
    QByteArray bytes;
    // Low byte first: 300 in two bytes gives 2C 01. What does not fit into nBytes is dropped.
    for (int i = 0; i < nBytes; ++i)
        bytes.append(static_cast<char>((nValue >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray AsfTestPacket(const QByteArray& parsingInfo)
{
    return parsingInfo + QByteArray(AsfTestPacketSize - parsingInfo.size(), '\0');
}

QByteArray AsfTestFile(const std::vector<QByteArray>& packets, const CAsfTestHeader& header)
{
    // Uncounted, the sizes leave out packets that are still appended below. With two packets
    // counted, the data object has 50 + 128 = 178 bytes and the file 134 + 178 = 312.
    const quint64 nPackets = header.bCounted ? packets.size() : 0;
    const quint64 nDataSize = 50 + AsfTestPacketSize * nPackets;
    QByteArray properties = Identifier({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C,
                                        0x20, 0x53, 0x65});
    // Size, file id, file size, creation date, packets, play and send duration, preroll, flags.
    properties += AsfNumber(104, 8) + QByteArray(16, '\0');
    properties += AsfNumber(header.bCounted ? AsfTestFirstPacketAt - 50 + nDataSize : 0, 8) + AsfNumber(0, 8);
    properties += AsfNumber(nPackets, 8) + AsfNumber(0, 8) + AsfNumber(0, 8) + AsfNumber(header.nPreroll, 8);
    properties += AsfNumber(header.nFlags, 4);
    properties += AsfNumber(AsfTestPacketSize, 4) + AsfNumber(header.nMaxPacketSize, 4) + AsfNumber(0, 4);
    QByteArray file = Identifier({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62,
                                  0xCE, 0x6C});
    file += AsfNumber(30 + properties.size(), 8) + AsfNumber(1, 4) + "\x01\x02" + properties;
    file += Identifier({0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
    file += AsfNumber(nDataSize, 8) + QByteArray(16, '\0') + AsfNumber(nPackets, 8);
    file += "\x01\x01";
    for (const QByteArray& packet : packets)
        file += packet;
    return file;
}
