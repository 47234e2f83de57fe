#include "Utf8Codec.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Codec, DecodesAndReplacesEachInvalidSequenceOnce)
{
    const struct { std::string utf8; std::u16string utf16; } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00e9\u20ac\U0001F600"},
        {"\xEF\xBB\xBFx", u"\uFEFFx"},                 // a byte-order mark stays a character
        {"a\x80" "b", u"a\uFFFDb"},                    // stray continuation byte
        {"\xC3", u"\uFFFD"},                           // cut at the end
        {"\xE2\x82x", u"\uFFFDx"},                     // cut sequence: one replacement
        {"\xF0\x9F\x98x", u"\uFFFDx"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                 // overlong: no valid prefix
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},       // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // above U+10FFFF
        {"\xF5\xFF", u"\uFFFD\uFFFD"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf8Codec, EncodesAndReplacesLoneSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(u"a\u00e9\u20ac\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8Codec, RoundTripsAcrossBlockBoundaries)
{
    // Non-ASCII characters at every position around the sixteen-unit blocks.
    for (size_t at = 0; at < 40; ++at) {
        for (const std::u16string& special : {std::u16string(u"\u00e9"), std::u16string(u"\U0001F600")}) {
            std::u16string text(40, u'x');
            text.insert(at, special);
            const std::string utf8 = Utf16ToUtf8(text);
            EXPECT_EQ(utf8.size(), 40 + (special.size() == 1 ? 2u : 4u));
            EXPECT_EQ(Utf8ToUtf16(utf8), text) << at;
        }
    }
}

TEST(Utf8Codec, DecodesEachSequenceInsideAccentedTextAtEveryOffset)
{
    // Text mixing plain and accented letters goes sixteen or thirty-two bytes a step,
    // as the processor allows; a sequence must decode the same wherever it falls in a
    // block, in the first or the second half of a long one, or in the tail after it.
    const struct { std::string utf8; std::u16string utf16; } cases[] = {
        {"\xC3\xA9", u"\u00e9"},
        {"\xDF\xBF\xC2\x80", u"\u07FF\u0080"},
        {"\x80", u"\uFFFD"},                   // stray continuation byte
        {"\xC3x", u"\uFFFDx"},                 // lead without continuation
        {"\xC3\xC3\xA9", u"\uFFFD\u00e9"},
        {"\xC3\xA9\xBF", u"\u00e9\uFFFD"},
        {"\xC0\xAF\xC1\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // overlong
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20ac\U0001F600"},
    };
    const auto fill = [](std::string& utf8, std::u16string& utf16, size_t until) {
        while (utf8.size() < until) {
            if (utf8.size() % 3 == 0) {
                utf8 += "\xC3\xB6";
                utf16 += u'\u00f6';
            } else {
                utf8 += 'q';
                utf16 += u'q';
            }
        }
    };
    for (const auto& c : cases) {
        for (size_t at = 0; at < 70; ++at) {
            std::string utf8;
            std::u16string expected;
            fill(utf8, expected, at);
            utf8 += c.utf8;
            expected += c.utf16;
            fill(utf8, expected, utf8.size() + 72);
            EXPECT_EQ(Utf8ToUtf16(utf8), expected) << c.utf8 << " at " << at;
        }
    }
}

TEST(Utf8Codec, PiecesConvertLikeTheWhole)
{
    // A sequence cut at the end of a piece is left for the next piece.
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xE2\x82";
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::u16string out;
        const size_t used = AppendUtf8ToUtf16(out, std::string_view(bytes).substr(0, cut), false);
        EXPECT_LE(cut - used, 3u) << cut;
        EXPECT_EQ(AppendUtf8ToUtf16(out, std::string_view(bytes).substr(used), true), bytes.size() - used);
        EXPECT_EQ(out, Utf8ToUtf16(bytes)) << cut;
    }
}
