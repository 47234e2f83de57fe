#pragma once

#include <QString>

// Completes an ASF file whose writer was stopped before it wrote its end (a killed program):
// the muxer fills in the header's sizes, counts and durations only then, so that readers see
// an empty or endless file although its packets are all there. The fields are set from the
// whole packets present, a packet cut short at the end is dropped, and the packet lengths are
// completed as for a finished file (CAsfPacketLengths).
class CAsfRecovery
{
public:
    enum class EResult
    {
        Recovered,    // the file is complete and playable
        Empty,        // the file holds no complete packet: nothing to play
        Unreadable,   // no ASF file the muxer wrote, or it could not be read or written
    };

    // Completes the file in place; nPlayMilliseconds gets the duration it now states.
    static EResult Complete(const QString& strPath, qint64& nPlayMilliseconds);
};
