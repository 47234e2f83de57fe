#include "AsfPacketLengths.h"
#include "CaptureTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int PacketSize = 64;
constexpr qint64 FirstPacketAt = 30 + 104 + 50;    // header, file properties, data object

// Length type flags: several payloads, and the length and padding fields as words or bytes.
constexpr char WordLengthWordPadding = 0x51;
constexpr char ByteLengthWordPadding = 0x31;
constexpr char NoLengthWordPadding = 0x11;
constexpr char ErrorCorrection = char(0x82);    // two bytes of it follow
constexpr char PropertyFlags = 0x5D;

QByteArray Number(quint64 nValue, int nBytes)
{
    QByteArray bytes;
    for (int i = 0; i < nBytes; ++i)
        bytes.append(static_cast<char>((nValue >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray Identifier(std::initializer_list<unsigned char> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(std::data(bytes)), static_cast<int>(bytes.size()));
}

// A data packet: its parsing information, the rest zero up to the packet size.
QByteArray Packet(const QByteArray& parsingInfo)
{
    return parsingInfo + QByteArray(PacketSize - parsingInfo.size(), '\0');
}

QByteArray WordLengthPacket(int nLength, int nPadding)
{
    return Packet(QByteArray(1, WordLengthWordPadding) + PropertyFlags + Number(nLength, 2) + Number(nPadding, 2));
}

// An ASF file as the muxer lays it out: header object with the file properties, then the
// data object with its packets.
QByteArray AsfFile(const std::vector<QByteArray>& packets, quint32 nMaxPacketSize = PacketSize)
{
    QByteArray properties = Identifier({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C,
                                        0x20, 0x53, 0x65});
    properties += Number(104, 8) + QByteArray(16 + 8 * 6, '\0') + Number(2, 4);
    properties += Number(PacketSize, 4) + Number(nMaxPacketSize, 4) + Number(0, 4);
    QByteArray file = Identifier({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62,
                                  0xCE, 0x6C});
    file += Number(30 + properties.size(), 8) + Number(1, 4) + "\x01\x02" + properties;
    file += Identifier({0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
    file += Number(50 + PacketSize * packets.size(), 8) + QByteArray(16, '\0') + Number(packets.size(), 8);
    file += "\x01\x01";
    for (const QByteArray& packet : packets)
        file += packet;
    return file;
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
}

// Each case: the last packet before and after, behind a full packet that stays as it is.
TEST(AsfPacketLengths, LengthOfPayloadAndPaddingBecomesThePacketSize)
{
    const struct
    {
        const char* name;
        QByteArray last;
        QByteArray expected;
    } cases[] = {
        {"payload length and padding", WordLengthPacket(20, 44), WordLengthPacket(64, 44)},
        {"already the packet size", WordLengthPacket(64, 44), WordLengthPacket(64, 44)},
        {"after error correction data",
         Packet(QByteArray(1, ErrorCorrection) + "\x01\x02" + WordLengthWordPadding + PropertyFlags + Number(30, 2)
                + Number(34, 2)),
         Packet(QByteArray(1, ErrorCorrection) + "\x01\x02" + WordLengthWordPadding + PropertyFlags + Number(64, 2)
                + Number(34, 2))},
        {"byte length field",
         Packet(QByteArray(1, ByteLengthWordPadding) + PropertyFlags + Number(10, 1) + Number(54, 2)),
         Packet(QByteArray(1, ByteLengthWordPadding) + PropertyFlags + Number(64, 1) + Number(54, 2))},
        {"no length field", Packet(QByteArray(1, NoLengthWordPadding) + PropertyFlags + Number(44, 2)),
         Packet(QByteArray(1, NoLengthWordPadding) + PropertyFlags + Number(44, 2))},
        {"length and padding short of the packet", WordLengthPacket(20, 10), WordLengthPacket(20, 10)},
    };
    const std::string path = TemporaryPath("packets.wmv");
    for (const auto& packet : cases)
    {
        SCOPED_TRACE(packet.name);
        const QByteArray full = WordLengthPacket(64, 0);
        Written(path, AsfFile({full, packet.last}));
        EXPECT_TRUE(CAsfPacketLengths::Complete(QString::fromStdString(path)));
        EXPECT_EQ(ReadBack(path), AsfFile({full, packet.expected}));
    }
}

TEST(AsfPacketLengths, WhatItCannotReadIsLeftAloneAndRefused)
{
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
