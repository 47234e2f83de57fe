#pragma once

#include <QImage>

// The page's light and print: whether the print is lighter than its paper, and the page with
// its paper made evenly white and its print dark, whatever the lamp, a hot spot on glossy paper
// or a grey print on cream.
class CPageLight
{
public:
    // True when more of the picture's fine strokes are light on dark than dark on light.
    static bool IsInverted(const QImage& grey);

    // The paper flattened to white and the print's contrast stretched tile by tile; tiles are
    // about nTile pixels, a few lines of print. The picture itself when that fails.
    static QImage Normalised(const QImage& grey, int nTile);
};
