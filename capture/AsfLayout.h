#pragma once

#include <QByteArray>
#include <QFile>

// Where the parts of an ASF file lie, as its header tells: the header object with the file
// properties, then the data object with its packets. Only files whose data packets all have
// one size, as the muxer writes them, are understood.
struct CAsfLayout
{
    // Offsets in the file properties object and the data object of the fields a writer fills
    // in once it knows the whole file.
    static constexpr qint64 FileSizeAt = 40;
    static constexpr qint64 PacketCountAt = 56;
    static constexpr qint64 PlayDurationAt = 64;
    static constexpr qint64 SendDurationAt = 72;
    static constexpr qint64 PrerollAt = 80;
    static constexpr qint64 FlagsAt = 88;
    static constexpr qint64 DataSizeAt = 16;
    static constexpr qint64 DataPacketCountAt = 40;
    static constexpr qint64 DataObjectHeaderSize = 50;

    qint64 nHeaderSize = 0;           // the header object; the data object follows it
    qint64 nFilePropertiesAt = 0;     // the file properties object
    quint64 nPacketSize = 0;          // the size of every data packet
    quint64 nPackets = 0;             // the packets the data object counts
    quint64 nPreroll = 0;             // milliseconds the time stamps are ahead of the play time

    qint64 PacketAt(quint64 nPacket) const
    {
        return nHeaderSize + DataObjectHeaderSize + static_cast<qint64>(nPacket * nPacketSize);
    }

    // Reads the layout of the open file; false when it is not an ASF file of that kind.
    bool Read(QFile& file);
};

// The parsing information at the start of a data packet.
struct CAsfPacketInfo
{
    // The most it can take: error correction data (up to 16 bytes), two flag bytes, length,
    // sequence and padding fields of up to 4 bytes each, send time and duration.
    static constexpr qint64 MaxSize = 36;

    qint64 nLengthAt = 0;      // where the packet length field lies in the packet
    int nLengthSize = 0;       // its bytes; 0 when the packet has none
    int nPaddingSize = 0;      // the same for the padding length field
    quint64 nLength = 0;
    quint64 nPadding = 0;
    quint32 nSendTime = 0;     // milliseconds

    // Reads it from the first bytes of a packet; false when they are too few or no packet's.
    bool Read(const QByteArray& bytes);
};

// A little-endian number of nSize bytes at nAt of bytes, which must hold them.
quint64 ReadAsfNumber(const QByteArray& bytes, qint64 nAt, int nSize);
