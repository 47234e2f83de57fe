/*
 * Checks how CAsfRecovery::Complete turns what a killed writer left into a finished recording, in
 * place. Interrupted and SentAt build the input, with the send times that the durations are worked
 * out from, and Field reads single header values back at their byte offsets. With at least one
 * whole packet the file must come out as AsfTestFile writes a finished one, durations apart;
 * otherwise its bytes stay and the result says why.
 */
#include "AsfRecovery.h"
#include "AsfTestFile.h"
#include "CaptureTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr quint64 Preroll = 3000;
constexpr qint64 FilePropertiesAt = 30;
constexpr qint64 DataAt = 30 + 104;

// A packet as the muxer writes it: word length and padding fields, then its send time.
QByteArray SentAt(quint32 nSendTime, int nLength = AsfTestPacketSize, int nPadding = 0)
{
    return AsfTestPacket(QByteArray("\x51\x5D") + AsfNumber(nLength, 2) + AsfNumber(nPadding, 2)
                         + AsfNumber(nSendTime, 4) + AsfNumber(0, 2));
}

// What a killed writer leaves: the header as it was written first, the packets written since.
QByteArray Interrupted(const std::vector<QByteArray>& packets)
{
    // Flag 1 instead of 2, and nothing counted: file size and packet count are 0 and the data
    // object states 50 bytes, though the packets follow it.
    return AsfTestFile(packets, {AsfTestPacketSize, Preroll, 1, false});
}

QByteArray Written(const std::string& path, const QByteArray& content)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return content;
}

QByteArray ReadBack(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

quint64 Field(const QByteArray& file, qint64 nAt, int nSize)
{
    quint64 nValue = 0;
    // From the highest byte down, the reverse of AsfNumber; without the unsigned cast a byte from
    // 0x80 up could be sign-extended and spoil the bits above it.
    for (int i = nSize - 1; i >= 0; --i)
        nValue = (nValue << 8) | static_cast<unsigned char>(file[nAt + i]);
    return nValue;
}
}

// The header states what the whole packets hold; what follows them (a packet cut short, bytes
// that are no packet) goes, and the packets themselves stay, their lengths completed.
TEST(AsfRecovery, TheHeaderComesFromThePacketsPresent)
{
    const QByteArray junk(AsfTestPacketSize, '\xFF');
    // The duration is the last kept send time less the first: 2400 - 400 = 2000, the cut packet at
    // 2500 not counting. In the second case the junk ends the recording, so the whole packet at
    // 1600 behind it goes too. In the third, 20 + 44 fills the 64 bytes, so that length becomes
    // 64.
    const struct
    {
        const char* name;
        QByteArray content;
        std::vector<QByteArray> kept;
        qint64 nMilliseconds;
    } cases[] = {
        {"cut short in a packet", Interrupted({SentAt(400), SentAt(900), SentAt(2400)}) + SentAt(2500).left(20),
         {SentAt(400), SentAt(900), SentAt(2400)}, 2000},
        {"bytes that are no packet", Interrupted({SentAt(0), SentAt(1500)}) + junk + SentAt(1600),
         {SentAt(0), SentAt(1500)}, 1500},
        {"a last packet that names its payload only", Interrupted({SentAt(10), SentAt(70, 20, 44)}),
         {SentAt(10), SentAt(70, AsfTestPacketSize, 44)}, 60},
        {"finished already", AsfTestFile({SentAt(5), SentAt(705)}, {AsfTestPacketSize, Preroll}),
         {SentAt(5), SentAt(705)}, 700},
    };
    const std::string path = TemporaryPath("interrupted.wmv.part");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Written(path, c.content);
        qint64 nMilliseconds = -1;
        ASSERT_EQ(CAsfRecovery::Complete(QString::fromStdString(path), nMilliseconds),
                  CAsfRecovery::EResult::Recovered);
        EXPECT_EQ(nMilliseconds, c.nMilliseconds);
        const QByteArray recovered = ReadBack(path);
        const quint64 nPackets = c.kept.size();
        // The header of a finished file of these packets, but for the durations.
        QByteArray header = recovered.left(DataAt);
        // AsfTestFile leaves both durations at 0, so these 16 bytes are blanked for the comparison
        // and checked by themselves below.
        header.replace(FilePropertiesAt + 64, 16, QByteArray(16, '\0'));
        EXPECT_EQ(header, AsfTestFile(c.kept, {AsfTestPacketSize, Preroll}).left(DataAt));
        EXPECT_EQ(Field(recovered, FilePropertiesAt + 40, 8), static_cast<quint64>(recovered.size()));
        EXPECT_EQ(Field(recovered, FilePropertiesAt + 56, 8), nPackets);
        // Durations are in units of 100 ns, and the play duration includes the preroll: 2000 ms
        // gives (2000 + 3000) * 10000 = 50000000, while the send duration is 20000000.
        EXPECT_EQ(Field(recovered, FilePropertiesAt + 64, 8), (c.nMilliseconds + Preroll) * 10000);
        EXPECT_EQ(Field(recovered, FilePropertiesAt + 72, 8), static_cast<quint64>(c.nMilliseconds) * 10000);
        EXPECT_EQ(Field(recovered, FilePropertiesAt + 88, 4), 2u) << "seekable, no longer a live stream";
        // Compared up to the end of the file, so a tail that was not cut off would show as extra
        // bytes.
        EXPECT_EQ(recovered.mid(DataAt), AsfTestFile(c.kept).mid(DataAt));
    }
}

TEST(AsfRecovery, WhatHoldsNoPacketIsEmptyAndWhatIsNoRecordingIsLeftAlone)
{
    const struct
    {
        const char* name;
        QByteArray content;
        CAsfRecovery::EResult result;
    } cases[] = {
        {"empty file", QByteArray(), CAsfRecovery::EResult::Empty},
        {"header alone", Interrupted({}), CAsfRecovery::EResult::Empty},
        {"less than a packet", Interrupted({}) + SentAt(0).left(30), CAsfRecovery::EResult::Empty},
        {"not an ASF file", QByteArray(400, 'x'), CAsfRecovery::EResult::Unreadable},
        {"packets of two sizes", AsfTestFile({SentAt(0)}, {128, Preroll, 1, false}), CAsfRecovery::EResult::Unreadable},
    };
    const std::string path = TemporaryPath("nothing.wmv.part");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QByteArray before = Written(path, c.content);
        qint64 nMilliseconds = -1;
        EXPECT_EQ(CAsfRecovery::Complete(QString::fromStdString(path), nMilliseconds), c.result);
        EXPECT_EQ(ReadBack(path), before);
    }
    // A file that cannot be opened is Unreadable, which keeps it apart from one that is there but
    // holds no packet.
    qint64 nMilliseconds = -1;
    EXPECT_EQ(CAsfRecovery::Complete(QString::fromStdString(TemporaryPath("missing/x.wmv.part")), nMilliseconds),
              CAsfRecovery::EResult::Unreadable);
}
