/*
 * Splits a palette index into blue, green and red levels, blue varying fastest, reversing IndexOf.
 */
#include "ColourCube.h"

CColourCube::Colour CColourCube::At(int nIndex)
{
    const int nBlue = nIndex % nBlueLevels;
    const int nGreen = nIndex / nBlueLevels % nGreenLevels;
    const int nRed = nIndex / (nBlueLevels * nGreenLevels);
    return {Value(nRed, nRedLevels), Value(nGreen, nGreenLevels), Value(nBlue, nBlueLevels)};
}
