#pragma once

#include "RecognisedText.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The demonstration page and what is printed on it, to measure text recognition against.

// One word printed on the page, its box in the page picture's pixels.
struct CPageWord
{
    QString strText;
    QRect rcBox;
};

// The page's words in reading order, from the list the page generator writes beside it; empty
// when the list cannot be read.
std::vector<CPageWord> LoadPageWords(const QString& strPath);

// The frame of frameSize the document camera makes of the page picture (scaled to cover,
// centred) as a BGR picture; null when the page cannot be read.
QImage DocumentCameraFrame(const QString& strPagePath, QSize frameSize);

// The words lying wholly within rcShown of the camera's frame, in reading order, that the frame
// still shows: the black-and-white threshold turns faint print white.
QStringList WordsInFrame(const std::vector<CPageWord>& words, QSize pageSize, const QImage& frame, QRect rcShown);

// What a user hears the same: lower case, without the punctuation at the word's edges.
QString NormalisedWord(const QString& strWord);

// The words of the recognised blocks, or of a text, in order.
QStringList WordsOf(const std::vector<CRecognisedBlock>& blocks);
QStringList WordsOf(const QString& strText);

// The share of the printed words that were recognised: the longest sequence of normalised
// words both have in the same order (insertions and losses are both allowed for), divided
// by the number of printed words.
double WordAccuracy(const QStringList& printed, const QStringList& recognised);

// The share of the spoken words that are printed: each printed word (normalised) stands for
// one spoken word, in any order; marks alone are not counted. 1 when nothing was spoken.
double SpokenPrecision(const QStringList& printed, const QStringList& spoken);

// Processes events until condition holds or nMilliseconds passed, stretched by
// TALWICK_TEST_WAIT_SCALE (the sanitizer build runs slower); true when it held. An upper bound
// only: the tests never judge how fast anything is.
bool WaitFor(const std::function<bool()>& condition, int nMilliseconds = 60000);
