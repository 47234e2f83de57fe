/*
 * Feeds CNumberUnit::UnitStart rows of symbols with made-up boxes and checks at which symbol it
 * says the unit begins, -1 for none, and which unit it gives back. No picture is read: the text,
 * the gaps and the depth of the last box are the only evidence, so a case can change one of them
 * alone.
 */
#include "NumberUnit.h"

#include <gtest/gtest.h>

namespace
{
// Symbols of one printed line: digits 20 pixels tall on the line at y = 20, letters spaced by
// nLetterGap, a space before the symbol at nSpaceBefore (-1: none); a "g" or "9" read for a g
// hangs 5 pixels below the line when bDescender.
QVector<CRecognisedSymbol> Symbols(const QString& strText, int nSpaceBefore, bool bDescender = false)
{
    QVector<CRecognisedSymbol> symbols;
    int x = 0;
    for (int i = 0; i < strText.size(); ++i) {
        // In "16.49" with the space before symbol 4, the 4 covers x 39 to 51 and the 9 starts at
        // 65: 13 free pixels instead of the usual 3.
        if (i == nSpaceBefore)
            x += 10;
        const QString strSymbol = strText.mid(i, 1);
        // Only the last symbol can hang; its box keeps its height and moves down as a whole.
        const bool bHangs = bDescender && i == strText.size() - 1;
        symbols.append({strSymbol, QRect(x, bHangs ? 4 : 0, strSymbol == QLatin1String(".") ? 4 : 13, 21)});
        x += (strSymbol == QLatin1String(".") ? 4 : 13) + 3;
    }
    return symbols;
}

struct CCase
{
    const char* pszName;
    QVector<CRecognisedSymbol> symbols;
    int nUnitStart;
    const char* pszUnit;
};

TEST(NumberUnitTest, SplitsANumberFromTheUnitPrintedASpaceAfterIt)
{
    const CCase cases[] = {
        {"a g read as 9, a space after the number", Symbols(QStringLiteral("16.49"), 4, true), 4, "g"},
        {"a g read as 9 after a whole number", Symbols(QStringLiteral("1009"), 3, true), 3, "g"},
        {"a unit read right", Symbols(QStringLiteral("100g"), 3, true), 3, "g"},
        {"a unit of two letters", Symbols(QStringLiteral("1820kJ"), 4), 4, "kJ"},
        {"a number ending in 9", Symbols(QStringLiteral("16.49"), -1), -1, ""},
        {"a 9 after a space without a tail", Symbols(QStringLiteral("16.49"), 4, false), -1, ""},
        {"a 9 with a tail but no space", Symbols(QStringLiteral("16.49"), -1, true), -1, ""},
        {"a unit printed without a space", Symbols(QStringLiteral("100g"), -1, true), -1, ""},
        {"a word without digits", Symbols(QStringLiteral("dog"), 2), -1, ""},
        {"letters before the number", Symbols(QStringLiteral("ab12"), 2), -1, ""},
        {"a single digit", Symbols(QStringLiteral("7"), -1), -1, ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        QString strUnit;
        EXPECT_EQ(CNumberUnit::UnitStart(c.symbols, strUnit), c.nUnitStart);
        // Where no unit is expected only the -1 is checked; what strUnit then holds is left open.
        if (c.nUnitStart >= 0) {
            EXPECT_EQ(strUnit, QString::fromLatin1(c.pszUnit));
        }
    }
}
}
