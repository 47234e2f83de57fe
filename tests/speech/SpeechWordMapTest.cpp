#include "SpeechWordMap.h"

#include <gtest/gtest.h>

namespace {

struct CWordMapCase
{
    const char* pszName;
    QVector<int> wordStarts;
    QVector<bool> punctuation;
    QVector<CSpeechWordEvent> events;
    qint64 nSampleCount;
    QVector<qint64> expected;
};

// Text positions in the comments: the words as they stand in the synthesised text.
const CWordMapCase kCases[] = {
    // "one two six"
    {"one event a word", {0, 4, 8}, {}, {{0, 0}, {4, 100}, {8, 200}}, 300, {0, 100, 200}},
    // "is 3.5": the number is spoken as three words; the first of them starts it
    {"a word spoken as several", {0, 3}, {}, {{0, 0}, {3, 100}, {5, 150}, {5, 180}}, 300, {0, 100}},
    // "go - now": the lone dash is not spoken; it starts with the next word
    {"an unspoken word in the middle", {0, 3, 5}, {}, {{0, 0}, {5, 200}}, 300, {0, 200, 200}},
    // "go -": nothing follows the unspoken word; it starts at the end of the audio
    {"an unspoken word at the end", {0, 3}, {}, {{0, 0}}, 300, {0, 300}},
    // "\"Hello\" she": an event at the opening quote, before the word's first letter
    {"an event on leading punctuation", {0, 8}, {}, {{-1, 10}, {8, 120}}, 300, {10, 120}},
    // an event past the text's end belongs to the last word
    {"an event past the text", {0, 4}, {}, {{0, 0}, {40, 90}}, 300, {0, 90}},
    // samples that run backwards are kept in reading order
    {"samples out of order", {0, 4, 8}, {}, {{0, 100}, {4, 50}, {8, 200}}, 300, {100, 100, 200}},
    // a sample beyond the audio is held to its end
    {"a sample past the audio", {0, 4}, {}, {{0, 0}, {4, 500}}, 300, {0, 300}},
    // "said - and": the synthesiser reports "and" from the dash before it
    {"an event on a word of punctuation", {0, 5, 7}, {false, true, false}, {{0, 0}, {5, 150}}, 300, {0, 150, 150}},
    // ". ." only punctuation: the events stay on their words
    {"punctuation only", {0, 2}, {true, true}, {{0, 0}, {2, 40}}, 300, {0, 40}},
    {"no events at all", {0, 4}, {}, {}, 300, {300, 300}},
    {"no words", {}, {}, {{0, 0}}, 300, {}},
};

TEST(SpeechWordMapTest, EachWordStartsAtItsFirstEventInReadingOrder)
{
    for (const CWordMapCase& testCase : kCases) {
        SCOPED_TRACE(testCase.pszName);
        EXPECT_EQ(MapWordEvents(testCase.wordStarts, testCase.punctuation, testCase.events, testCase.nSampleCount), testCase.expected);
    }
}

} // namespace
