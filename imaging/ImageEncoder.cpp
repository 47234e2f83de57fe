/*
 * Widens packed 1-bit rows to bytes; pixel 10, for example, is mask 0x20 of byte 1.
 */
#include "ImageEncoder.h"

void ExpandBilevelRow(const unsigned char* pRow, int nWidth, unsigned char* pOut,
                      unsigned char clearValue, unsigned char setValue)
{
    for (int x = 0; x < nWidth; ++x)
        pOut[x] = (pRow[x / 8] & (0x80u >> (x % 8))) ? setValue : clearValue;
}
