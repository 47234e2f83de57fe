/*
 * Fills in the sizes, counts, durations and flags of a recording from the packets actually
 * present, then cuts off whatever follows the last readable one. The header must already be
 * readable, since the layout supplies the packet size and all the offsets. The packet lengths are
 * corrected last, because that step reads the packet count written here.
 */
#include "AsfRecovery.h"

#include "AsfLayout.h"
#include "AsfPacketLengths.h"

#include <QFile>

#include <algorithm>

namespace
{
constexpr quint64 HundredNanosecondsPerMillisecond = 10000;
constexpr quint32 BroadcastFlag = 0x1;    // sizes and durations not known: a live stream
constexpr quint32 SeekableFlag = 0x2;

bool WriteNumber(QFile& file, qint64 nAt, quint64 nValue, int nSize)
{
    char bytes[8];
    for (int i = 0; i < nSize; ++i)
        bytes[i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
    return file.seek(nAt) && file.write(bytes, nSize) == nSize;
}

// The packets that can be read from the start, with the span of their send times.
struct CPacketRun
{
    quint64 nPackets = 0;
    quint32 nFirstSend = 0;
    quint32 nLastSend = 0;
};

// Counts packets from the start up to the first whose parsing information cannot be read. The
// integer division leaves out an incomplete packet at the end: 10 packets and a half give 10. The
// last send time is the highest seen, so a lower one later does not shorten the span.
CPacketRun ReadPackets(QFile& file, const CAsfLayout& layout)
{
    CPacketRun run;
    const quint64 nWhole = file.size() > layout.PacketAt(0)
                               ? static_cast<quint64>(file.size() - layout.PacketAt(0)) / layout.nPacketSize
                               : 0;
    for (; run.nPackets < nWhole; ++run.nPackets)
    {
        CAsfPacketInfo info;
        if (!file.seek(layout.PacketAt(run.nPackets)) || !info.Read(file.read(CAsfPacketInfo::MaxSize)))
            break;
        if (run.nPackets == 0)
            run.nFirstSend = info.nSendTime;
        run.nLastSend = std::max(run.nLastSend, info.nSendTime);
    }
    return run;
}
}

CAsfRecovery::EResult CAsfRecovery::Complete(const QString& strPath, qint64& nPlayMilliseconds)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return EResult::Unreadable;
    CAsfLayout layout;
    if (!layout.Read(file))
        return file.size() == 0 ? EResult::Empty : EResult::Unreadable;
    const CPacketRun run = ReadPackets(file, layout);
    if (run.nPackets == 0)
        return EResult::Empty;

    // The send times run with the presentation: their span is the time recorded, short of
    // the last packet's own length.
    const quint64 nSendMilliseconds = run.nLastSend - std::min(run.nFirstSend, run.nLastSend);
    // The offset just past the last good packet, which becomes the new file size.
    const qint64 nEnd = layout.PacketAt(run.nPackets);
    const qint64 nProperties = layout.nFilePropertiesAt;
    quint32 nFlags = 0;
    {
        file.seek(nProperties + CAsfLayout::FlagsAt);
        const QByteArray flags = file.read(4);
        if (flags.size() == 4)
            nFlags = static_cast<quint32>(ReadAsfNumber(flags, 0, 4));
    }
    // Sizes and durations are about to be known, so the broadcast bit goes and the seekable bit is
    // set: flags of 1 become 2.
    nFlags = (nFlags & ~BroadcastFlag) | SeekableFlag;
    // The chain stops at the first failed write, and truncation comes after all the fields. Play
    // duration includes the preroll and send duration does not: a span of 5000 ms with a preroll
    // of 3000 ms is stored as 80000000 and 50000000 units of 100 ns.
    const bool bWritten =
        WriteNumber(file, nProperties + CAsfLayout::FileSizeAt, static_cast<quint64>(nEnd), 8)
        && WriteNumber(file, nProperties + CAsfLayout::PacketCountAt, run.nPackets, 8)
        && WriteNumber(file, nProperties + CAsfLayout::PlayDurationAt,
                       (nSendMilliseconds + layout.nPreroll) * HundredNanosecondsPerMillisecond, 8)
        && WriteNumber(file, nProperties + CAsfLayout::SendDurationAt,
                       nSendMilliseconds * HundredNanosecondsPerMillisecond, 8)
        && WriteNumber(file, nProperties + CAsfLayout::FlagsAt, nFlags, 4)
        && WriteNumber(file, layout.nHeaderSize + CAsfLayout::DataSizeAt,
                       static_cast<quint64>(nEnd - layout.nHeaderSize), 8)
        && WriteNumber(file, layout.nHeaderSize + CAsfLayout::DataPacketCountAt, run.nPackets, 8)
        && file.resize(nEnd) && file.flush();
    // Closed first because the next step opens the same path itself and must see the finished
    // header.
    file.close();
    if (!bWritten || !CAsfPacketLengths::Complete(strPath))
        return EResult::Unreadable;
    // Set only on success, and without the preroll; on the other results the caller's value is
    // untouched.
    nPlayMilliseconds = static_cast<qint64>(nSendMilliseconds);
    return EResult::Recovered;
}
