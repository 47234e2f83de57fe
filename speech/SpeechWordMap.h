#pragma once

#include <QVector>
#include <QtGlobal>

// One word event of the synthesiser: the character where the spoken word starts in the
// text, and the sample at which it starts in the audio.
struct CSpeechWordEvent
{
    int nTextPosition = 0;
    qint64 nSample = 0;
};

// The sample at which each word of the text starts, from the synthesiser's word events.
// wordStarts: where each word starts in the text (increasing); punctuation: which words hold
// no letter or digit (a lone dash or quote; empty when none). Events are matched to the word
// whose text holds their position, so that a word the synthesiser splits ("3.5", "e-mail")
// takes its first event; an event on a word of punctuation belongs to the next word with
// letters, as the synthesiser reports some words from the punctuation before them. A word
// without an event starts with the next one that has one, or at the end of the audio. The
// result never decreases, so the words are announced in reading order, each once.
QVector<qint64> MapWordEvents(const QVector<int>& wordStarts, const QVector<bool>& punctuation,
                              const QVector<CSpeechWordEvent>& events, qint64 nSampleCount);
