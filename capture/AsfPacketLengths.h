#pragma once

#include <QString>

// The muxer gives a data packet that ends in padding the length of its payload alone and the
// padding besides. The format means the length of the whole packet, so careful readers reject
// such a packet (the last of nearly every recording with sound) and lose the end of the
// recording. Sets those lengths to the packet size, in place; every other byte stays.
class CAsfPacketLengths
{
public:
    // False when the file cannot be read or written or is not an ASF file with packets of
    // one size; packets already right are left alone.
    static bool Complete(const QString& strPath);
};
