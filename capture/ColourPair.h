#pragma once

#include <QRgb>
#include <QString>

#include <cstddef>
#include <span>

// The two colours black-and-white pictures are shown in: the print's and the paper's. The
// threshold's black becomes the text colour and its white the paper colour, so that the
// inverted mode shows the pair the other way round.
struct CColourPair
{
    QRgb text = 0xFF000000u;
    QRgb paper = 0xFFFFFFFFu;

    bool operator==(const CColourPair&) const = default;
};

// The pairs users choose from, in the order a key steps through them; the first, black on
// white, is the threshold's own output. Every pair reaches a contrast of 7:1 or more.
std::span<const CColourPair> ColourPairs();

// The pair's name for the user ("Yellow on black"), translated.
QString ColourPairName(std::size_t nPair);
