/*
 * Builds small ASF files in memory, lets CAsfPacketLengths::Complete rewrite them in place on disk
 * and compares the bytes afterwards. Written stores a case at a temporary path and ReadBack
 * fetches what Complete made of it. The first test states the last packet expected for each
 * combination of length and padding fields; the second expects a refusal and an untouched file.
 */
#include "AsfPacketLengths.h"
#include "AsfTestFile.h"
#include "CaptureTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int PacketSize = AsfTestPacketSize;
constexpr qint64 FirstPacketAt = AsfTestFirstPacketAt;

// Length type flags: several payloads, and the length and padding fields as words or bytes.
constexpr char WordLengthWordPadding = 0x51;
// The bits under the mask 0x60 tell the three flag bytes apart: 0x40 in 0x51 for a word length,
// 0x20 in 0x31 for a byte, none in 0x11 for no length field.
constexpr char ByteLengthWordPadding = 0x31;
constexpr char NoLengthWordPadding = 0x11;
constexpr char ErrorCorrection = char(0x82);    // two bytes of it follow
constexpr char PropertyFlags = 0x5D;

QByteArray WordLengthPacket(int nLength, int nPadding)
{
    return AsfTestPacket(QByteArray(1, WordLengthWordPadding) + PropertyFlags + AsfNumber(nLength, 2)
                         + AsfNumber(nPadding, 2));
}

QByteArray AsfFile(const std::vector<QByteArray>& packets, quint32 nMaxPacketSize = PacketSize)
{
    return AsfTestFile(packets, {nMaxPacketSize});
}

QByteArray Written(const std::string& path, const QByteArray& content)
{
    // WriteOnly truncates, so a shorter case keeps no tail of a longer one at the same path; the
    // file is closed on return, before Complete opens it.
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
}

// Each case: the last packet before and after, behind a full packet that stays as it is.
TEST(AsfPacketLengths, LengthOfPayloadAndPaddingBecomesThePacketSize)
{
    // The length becomes 64 where length and padding add up to the packet: 20 + 44 and 30 + 34 as
    // words, 10 + 54 with a byte. 20 + 10 gives only 30, so that packet stays, and without a
    // length field there is nothing to fill in.
    const struct
    {
        const char* name;
        QByteArray last;
        QByteArray expected;
    } cases[] = {
        {"payload length and padding", WordLengthPacket(20, 44), WordLengthPacket(64, 44)},
        {"already the packet size", WordLengthPacket(64, 44), WordLengthPacket(64, 44)},
        {"after error correction data",
         AsfTestPacket(QByteArray(1, ErrorCorrection) + "\x01\x02" + WordLengthWordPadding + PropertyFlags
                       + AsfNumber(30, 2) + AsfNumber(34, 2)),
         AsfTestPacket(QByteArray(1, ErrorCorrection) + "\x01\x02" + WordLengthWordPadding + PropertyFlags
                       + AsfNumber(64, 2) + AsfNumber(34, 2))},
        {"byte length field",
         AsfTestPacket(QByteArray(1, ByteLengthWordPadding) + PropertyFlags + AsfNumber(10, 1) + AsfNumber(54, 2)),
         AsfTestPacket(QByteArray(1, ByteLengthWordPadding) + PropertyFlags + AsfNumber(64, 1) + AsfNumber(54, 2))},
        {"no length field", AsfTestPacket(QByteArray(1, NoLengthWordPadding) + PropertyFlags + AsfNumber(44, 2)),
         AsfTestPacket(QByteArray(1, NoLengthWordPadding) + PropertyFlags + AsfNumber(44, 2))},
        {"length and padding short of the packet", WordLengthPacket(20, 10), WordLengthPacket(20, 10)},
    };
    const std::string path = TemporaryPath("packets.wmv");
    for (const auto& packet : cases)
    {
        SCOPED_TRACE(packet.name);
        const QByteArray full = WordLengthPacket(64, 0);
        Written(path, AsfFile({full, packet.last}));
        // True also where nothing had to change: it tells that the file could be read, not that it
        // was altered.
        EXPECT_TRUE(CAsfPacketLengths::Complete(QString::fromStdString(path)));
        EXPECT_EQ(ReadBack(path), AsfFile({full, packet.expected}));
    }
}

TEST(AsfPacketLengths, WhatItCannotReadIsLeftAloneAndRefused)
{
    // 312 bytes: 184 before the packets, then two of 64. Cut to 248 it still counts two packets
    // but holds one; cut to 60 it ends inside the file properties, which run from 30 to 134.
    const QByteArray valid = AsfFile({WordLengthPacket(64, 0), WordLengthPacket(20, 44)});
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty file", QByteArray()},
        {"not an ASF file", QByteArray(400, 'x')},
        {"packets of two sizes", AsfFile({WordLengthPacket(20, 44)}, 128)},
        {"fewer packets than counted", valid.left(FirstPacketAt + PacketSize)},
        {"header cut short", valid.left(60)},
    };
    const std::string path = TemporaryPath("unreadable.wmv");
    for (const auto& unreadable : cases)
    {
        SCOPED_TRACE(unreadable.name);
        const QByteArray before = Written(path, unreadable.content);
        EXPECT_FALSE(CAsfPacketLengths::Complete(QString::fromStdString(path)));
        EXPECT_EQ(ReadBack(path), before);
    }
    EXPECT_FALSE(CAsfPacketLengths::Complete(QString::fromStdString(TemporaryPath("missing/file.wmv"))));
}
