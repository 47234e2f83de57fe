#include "SpeechWordMap.h"

#include <algorithm>

QVector<qint64> MapWordEvents(const QVector<int>& wordStarts, const QVector<bool>& punctuation,
                              const QVector<CSpeechWordEvent>& events, qint64 nSampleCount)
{
    const int nWords = wordStarts.size();
    QVector<qint64> samples(nWords, -1);
    for (const CSpeechWordEvent& event : events) {
        // The last word that starts at or before the event's position holds it.
        const auto after = std::upper_bound(wordStarts.begin(), wordStarts.end(), event.nTextPosition);
        int nWord = std::max(0, static_cast<int>(after - wordStarts.begin()) - 1);
        int nSpoken = nWord;
        while (nSpoken < nWords && nSpoken < punctuation.size() && punctuation[nSpoken])
            ++nSpoken;
        if (nSpoken < nWords)
            nWord = nSpoken;
        if (nWord < nWords && samples[nWord] < 0)
            samples[nWord] = std::clamp<qint64>(event.nSample, 0, nSampleCount);
    }
    // Unspoken words start with the next spoken word; then keep the order.
    qint64 nNext = nSampleCount;
    for (int i = nWords - 1; i >= 0; --i) {
        if (samples[i] < 0)
            samples[i] = nNext;
        nNext = samples[i];
    }
    for (int i = 1; i < nWords; ++i)
        samples[i] = std::max(samples[i], samples[i - 1]);
    return samples;
}
