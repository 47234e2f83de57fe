#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVector>

// What the synthesiser is asked to speak: a sentence (or the rest of one) and where each of
// its words starts in the text, in characters (Unicode code points, as eSpeak counts them).
struct CSpeechRequest
{
    QString strText;
    QVector<int> wordStarts;
    int nWordsPerMinute = 175;
};

// What it made: 16-bit mono PCM at nSampleRate, and the sample at which each requested
// word starts (in the order of the request's words, never decreasing).
struct CSpeechAudio
{
    QByteArray pcm;
    int nSampleRate = 0;
    QVector<qint64> wordSamples;

    qint64 GetSampleCount() const { return pcm.size() / 2; }
};

Q_DECLARE_METATYPE(CSpeechRequest)
Q_DECLARE_METATYPE(CSpeechAudio)
