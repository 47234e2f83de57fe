/*
 * Works on a copy, so the caller's font stays as it was.
 */
#include "ReadableFont.h"

QFont ReadableFont(const QFont& base, bool bBold)
{
    QFont font(base);
    // A font sized in pixels reports -1 here and so becomes 16 points.
    if (font.pointSizeF() < kMinimumPointSize)
        font.setPointSizeF(kMinimumPointSize);
    if (bBold)
        font.setBold(true);
    return font;
}
