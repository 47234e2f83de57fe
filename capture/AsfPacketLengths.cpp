/*
 * Walks the packets that the data object counts and rewrites, in place, the length field of those
 * whose length and padding add up to the packet size. It stops at the first packet it cannot read
 * or write, and earlier corrections then stay in the file.
 */
#include "AsfPacketLengths.h"

#include "AsfLayout.h"

#include <QFile>

namespace
{
// Gives the packet at nAt its full length when it names only its payload; false when its
// parsing information cannot be read.
bool CompletePacket(QFile& file, qint64 nAt, quint64 nPacketSize)
{
    if (!file.seek(nAt))
        return false;
    CAsfPacketInfo info;
    if (!info.Read(file.read(CAsfPacketInfo::MaxSize)))
        return false;
    if (info.nLengthSize == 0 || info.nPaddingSize == 0)
        return true;
    // The new value must fit the existing field, as widening it would shift the rest of the
    // packet: one byte holds at most 255.
    const bool bFits = info.nLengthSize == 4 || nPacketSize < (quint64(1) << (8 * info.nLengthSize));
    // With packets of 3200 bytes, a length of 3000 and padding of 200 is rewritten to 3200.
    if (info.nLength >= nPacketSize || info.nLength + info.nPadding != nPacketSize || !bFits)
        return true;
    char length[4];
    for (int i = 0; i < info.nLengthSize; ++i)
        length[i] = static_cast<char>((nPacketSize >> (8 * i)) & 0xFF);
    return file.seek(nAt + info.nLengthAt) && file.write(length, info.nLengthSize) == info.nLengthSize;
}
}

bool CAsfPacketLengths::Complete(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    CAsfLayout layout;
    if (!layout.Read(file))
        return false;
    for (quint64 nPacket = 0; nPacket < layout.nPackets; ++nPacket)
    {
        if (!CompletePacket(file, layout.PacketAt(nPacket), layout.nPacketSize))
            return false;
    }
    return true;
}
