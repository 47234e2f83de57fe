#pragma once

#include <QByteArray>

#include <vector>

// Small ASF files laid out as the muxer lays them out: the header object with the file
// properties, then the data object with packets of one size.

constexpr int AsfTestPacketSize = 64;
constexpr qint64 AsfTestFirstPacketAt = 30 + 104 + 50;    // header, file properties, data object

// The header fields a test chooses.
struct CAsfTestHeader
{
    quint32 nMaxPacketSize = AsfTestPacketSize;    // another size than the minimum: no one size
    quint64 nPreroll = 0;                          // milliseconds
    quint32 nFlags = 2;                            // seekable
    bool bCounted = true;                          // sizes and counts filled in, as at a finished file's end
};

// A little-endian number of nBytes.
QByteArray AsfNumber(quint64 nValue, int nBytes);

// A data packet: its parsing information, the rest zero up to the packet size.
QByteArray AsfTestPacket(const QByteArray& parsingInfo);

QByteArray AsfTestFile(const std::vector<QByteArray>& packets, const CAsfTestHeader& header = {});
