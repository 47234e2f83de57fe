#pragma once

#include <QImage>

// The page's light and print: whether the print is lighter than its paper, and the page with
// its paper evened out and its print darkened, whatever the lamp, a hot spot on glossy paper or
// a grey print on cream.
class CPageLight
{
public:
    // True when more of the picture's print is light on dark paper than dark on light.
    static bool IsInverted(const QImage& grey);

    // The paper flattened to one level and, where print stands clearly off it, the contrast
    // stretched tile by tile; tiles are about nTile pixels, a few lines of print. The picture
    // itself when that fails.
    static QImage Normalised(const QImage& grey, int nTile);
};
