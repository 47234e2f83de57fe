/*
 * Keeps the colour pairs and their untranslated names in one table and serves both by the same
 * index. Colours() copies the colours out at compile time, because ColourPairs() returns a span
 * and so needs them side by side, without the names between. A pair's place in that span is
 * therefore the number ColourPairName() takes.
 */
#include "ColourPair.h"

#include <QCoreApplication>

#include <array>

namespace {

struct CNamedPair
{
    CColourPair colours;
    const char* pszName;
};

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kBlue = 0xFF0000A0u;     // dark enough for 7:1 under white and yellow
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kAmber = 0xFFFFBF00u;
constexpr QRgb kRed = 0xFFA00000u;

// In each entry the text colour comes first and the paper second.
constexpr std::array kPairs = {
    CNamedPair{{kBlack, kWhite}, QT_TRANSLATE_NOOP("Talwick", "Black on white")},
    CNamedPair{{kWhite, kBlack}, QT_TRANSLATE_NOOP("Talwick", "White on black")},
    CNamedPair{{kYellow, kBlack}, QT_TRANSLATE_NOOP("Talwick", "Yellow on black")},
    CNamedPair{{kBlack, kYellow}, QT_TRANSLATE_NOOP("Talwick", "Black on yellow")},
    CNamedPair{{kYellow, kBlue}, QT_TRANSLATE_NOOP("Talwick", "Yellow on blue")},
    CNamedPair{{kWhite, kBlue}, QT_TRANSLATE_NOOP("Talwick", "White on blue")},
    CNamedPair{{kGreen, kBlack}, QT_TRANSLATE_NOOP("Talwick", "Green on black")},
    CNamedPair{{kBlack, kGreen}, QT_TRANSLATE_NOOP("Talwick", "Black on green")},
    CNamedPair{{kAmber, kBlack}, QT_TRANSLATE_NOOP("Talwick", "Amber on black")},
    CNamedPair{{kWhite, kRed}, QT_TRANSLATE_NOOP("Talwick", "White on red")},
};

constexpr std::array<CColourPair, kPairs.size()> Colours()
{
    std::array<CColourPair, kPairs.size()> colours{};
    for (std::size_t n = 0; n < kPairs.size(); ++n)
        colours[n] = kPairs[n].colours;
    return colours;
}

constexpr std::array kColours = Colours();

} // namespace

std::span<const CColourPair> ColourPairs()
{
    return kColours;
}

QString ColourPairName(std::size_t nPair)
{
    // Translated at each call, so the name follows the translator installed at that moment; with
    // these ten pairs, 10 or more gives an empty string.
    return nPair < kPairs.size() ? QCoreApplication::translate("Talwick", kPairs[nPair].pszName) : QString();
}
