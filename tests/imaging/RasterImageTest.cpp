/*
 * Checks the in-memory pixel block of CRasterImage: its layout after Create, refused sizes,
 * vertical flips in place and into a target, and copying. The helpers work on raw bytes: one
 * snapshots the whole block, one fills it with non-zero bytes, and two split a row into pixel bits
 * and padding bits. Most tests fill an image, snapshot it, run one operation and compare, so a
 * stray write or stale byte shows up. Because padding is filled too, the tests can tell an
 * operation that clears it from one that carries it along.
 */
#include "RasterImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Returns an independent copy of the block, padding included, so a snapshot taken before an
// operation stays valid when the image changes or reallocates. The size is computed in size_t so
// that stride times height is not multiplied as int.
std::vector<unsigned char> BlockOf(const CRasterImage& image)
{
    const unsigned char* pBits = image.GetBits();
    return {pBits, pBits + static_cast<std::size_t>(image.GetStride()) * image.GetHeight()};
}

// Every byte, padding included, gets a value that differs from row to row and from 0.
void FillBlock(CRasterImage& image)
{
    unsigned char* pBits = image.GetBits();
    const std::size_t nBytes = static_cast<std::size_t>(image.GetStride()) * image.GetHeight();
    // Setting the lowest bit makes each byte odd and so never 0: the block starts 11, 49, 85. A
    // cleared byte can then always be told from a filled one.
    for (std::size_t i = 0; i < nBytes; ++i)
        pBits[i] = static_cast<unsigned char>(i * 37 + 11) | 0x01;
}

// The bytes of a row that hold pixels, with the unused low bits of a 1-bit row's last
// byte cleared.
std::vector<unsigned char> PixelsOfRow(const CRasterImage& image, int nRow)
{
    const int nBits = image.GetWidth() * image.GetBitCount();
    std::vector<unsigned char> pixels(image.GetRow(nRow), image.GetRow(nRow) + (nBits + 7) / 8);
    // With 13 pixels of 1 bit the row takes 2 bytes, and 0xFF00 >> 5 leaves 0xF8 in the low byte,
    // which keeps the 5 used high bits.
    if (nBits % 8 != 0)
        pixels.back() &= static_cast<unsigned char>(0xFF00u >> (nBits % 8));
    return pixels;
}

// The complement of PixelsOfRow: the bits after the last pixel up to the stride. The start index
// rounds down, so a partly used byte is included and its pixel bits are masked off; for 13 bits
// the mask 0xFF >> 5 is 0x07. The result is empty when the pixels fill the stride exactly.
std::vector<unsigned char> PaddingOfRow(const CRasterImage& image, int nRow)
{
    const int nBits = image.GetWidth() * image.GetBitCount();
    std::vector<unsigned char> padding(image.GetRow(nRow) + nBits / 8, image.GetRow(nRow) + image.GetStride());
    if (nBits % 8 != 0)
        padding.front() &= static_cast<unsigned char>(0xFFu >> (nBits % 8));
    return padding;
}

} // namespace

TEST(RasterImage, CreateMakesAZeroFilledBlockWithPaddedRows)
{
    // Strides are the row's bytes rounded up to a multiple of 4: 642 pixels of 24 bits need 1926
    // bytes and get 1928, while 33 pixels of 1 bit need 5 and get 8.
    const struct { int nWidth, nHeight, nBitCount, nDpi, nStride; } cases[] = {
        {640, 480, 24, 300, 1920},
        {642, 2, 24, 96, 1928},
        {385, 289, 24, 72, 1156},
        {10, 2, 8, 96, 12},
        {385, 289, 8, 96, 388},
        {33, 2, 1, 96, 8},
        {32, 1, 1, 96, 4},
        {1, 1, 1, 96, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << "x" << c.nBitCount);
        CRasterImage image;
        ASSERT_EQ(image.Create(c.nWidth, c.nHeight, c.nBitCount, c.nDpi), 1);
        EXPECT_FALSE(image.IsEmpty());
        EXPECT_EQ(image.GetWidth(), c.nWidth);
        EXPECT_EQ(image.GetHeight(), c.nHeight);
        EXPECT_EQ(image.GetBitCount(), c.nBitCount);
        EXPECT_EQ(image.GetStride(), c.nStride);
        EXPECT_EQ(image.Is8Bit(), c.nBitCount == 8);
        EXPECT_EQ(image.Is24Bit(), c.nBitCount == 24);
        EXPECT_EQ(image.GetXDpi(), c.nDpi);
        EXPECT_EQ(image.GetYDpi(), c.nDpi);
        const std::vector<unsigned char> block = BlockOf(image);
        EXPECT_EQ(block, std::vector<unsigned char>(block.size(), 0));
        for (int nRow = 0; nRow < c.nHeight; ++nRow)
            ASSERT_EQ(image.GetRow(nRow), image.GetBits() + static_cast<std::size_t>(c.nStride) * nRow);
    }
}

TEST(RasterImage, CreateRefusesWhatItCannotStoreAndKeepsThePixels)
{
    // The last row needs 2147483647 bytes, which an int still holds; rounding up to a multiple of
    // 4 is what overflows it.
    const struct { int nWidth, nHeight, nBitCount; } cases[] = {
        {16, 16, 32},
        {16, 16, 16},
        {16, 16, 4},
        {16, 16, 0},
        {0, 16, 24},
        {16, 0, 8},
        {-5, 16, 1},
        {16, -1, 24},
        {INT_MAX, 1, 24}, // the row would not fit the stride
        {INT_MAX, 1, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nHeight << "x" << c.nBitCount);
        CRasterImage fresh;
        EXPECT_EQ(fresh.Create(c.nWidth, c.nHeight, c.nBitCount, 96), 0);
        EXPECT_TRUE(fresh.IsEmpty());
        EXPECT_EQ(fresh.GetBits(), nullptr);

        // The same refusal on an image that already has pixels: size, resolution and bytes must
        // survive, so the arguments have to be checked before anything is replaced. The 150 dpi
        // differs from the refused call's 96, so a partial update would show.
        CRasterImage filled;
        ASSERT_EQ(filled.Create(7, 3, 24, 150), 1);
        FillBlock(filled);
        const std::vector<unsigned char> before = BlockOf(filled);
        EXPECT_EQ(filled.Create(c.nWidth, c.nHeight, c.nBitCount, 96), 0);
        EXPECT_EQ(filled.GetWidth(), 7);
        EXPECT_EQ(filled.GetXDpi(), 150);
        EXPECT_EQ(BlockOf(filled), before);
    }
}

TEST(RasterImage, CreateAgainReplacesThePixelsWithAZeroedBlock)
{
    CRasterImage image;
    ASSERT_EQ(image.Create(9, 4, 24, 96), 1);
    FillBlock(image);
    // The new shape has a different stride and bit count, so neither old pixels nor the old layout
    // can pass for the new block.
    ASSERT_EQ(image.Create(5, 6, 8, 72), 1);
    EXPECT_EQ(image.GetStride(), 8);
    EXPECT_EQ(image.GetXDpi(), 72);
    const std::vector<unsigned char> block = BlockOf(image);
    EXPECT_EQ(block, std::vector<unsigned char>(8 * 6, 0));
}

TEST(RasterImage, FlipInPlaceReversesTheRowsAndClearsThePadding)
{
    CRasterImage image;
    ASSERT_EQ(image.Create(5, 3, 24, 96), 1); // 15 pixel bytes and 1 padding byte a row
    FillBlock(image);
    const std::vector<unsigned char> original = BlockOf(image);
    const std::vector<unsigned char> rows[] = {PixelsOfRow(image, 0), PixelsOfRow(image, 1), PixelsOfRow(image, 2)};

    ASSERT_EQ(image.FlipVertical(), 1);
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.GetBitCount(), 24);
    EXPECT_EQ(image.GetStride(), 16);
    // Row 1 of 3 is its own mirror and needs no move, yet its padding must be cleared like that of
    // the other rows.
    for (int nRow = 0; nRow < 3; ++nRow)
    {
        EXPECT_EQ(PixelsOfRow(image, nRow), rows[2 - nRow]) << "row " << nRow;
        EXPECT_EQ(PaddingOfRow(image, nRow), std::vector<unsigned char>(1, 0)) << "row " << nRow;
    }

    // The image passed as its own target flips in place as well.
    ASSERT_EQ(image.FlipVertical(&image), 1);
    // Two flips restore the row order, so the block equals the original except for the padding,
    // which is byte 15 of each 16-byte row.
    std::vector<unsigned char> expected = original;
    for (int nRow = 0; nRow < 3; ++nRow)
        expected[16 * nRow + 15] = 0;
    EXPECT_EQ(BlockOf(image), expected);
}

TEST(RasterImage, FlipIntoATargetCopiesOnlyPixelsForEveryBitCount)
{
    // Widths that leave padding bytes, and for 1 bit a partly used last byte.
    const struct { int nWidth, nBitCount; } cases[] = {{13, 1}, {40, 1}, {13, 8}, {13, 24}, {385, 24}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nWidth << "x" << c.nBitCount);
        CRasterImage source;
        ASSERT_EQ(source.Create(c.nWidth, 5, c.nBitCount, 200), 1);
        FillBlock(source);
        const std::vector<unsigned char> sourceBefore = BlockOf(source);
        CRasterImage target;
        // The target starts with another size, bit count and non-zero content, so the flip has to
        // reshape it and leave none of its old bytes in the padding.
        ASSERT_EQ(target.Create(3, 9, 24, 72), 1);
        FillBlock(target);

        ASSERT_EQ(source.FlipVertical(&target), 1);
        EXPECT_EQ(BlockOf(source), sourceBefore);
        EXPECT_EQ(target.GetWidth(), c.nWidth);
        EXPECT_EQ(target.GetHeight(), 5);
        EXPECT_EQ(target.GetBitCount(), c.nBitCount);
        EXPECT_EQ(target.GetStride(), source.GetStride());
        for (int nRow = 0; nRow < 5; ++nRow)
        {
            EXPECT_EQ(PixelsOfRow(target, nRow), PixelsOfRow(source, 4 - nRow)) << "row " << nRow;
            const std::vector<unsigned char> padding = PaddingOfRow(target, nRow);
            EXPECT_EQ(padding, std::vector<unsigned char>(padding.size(), 0)) << "row " << nRow;
        }
    }
}

TEST(RasterImage, FlipGivesBothResolutionsTheHorizontalOne)
{
    CRasterImage image;
    ASSERT_EQ(image.Create(4, 4, 8, 96), 1);
    image.SetResolution(300, 150);
    CRasterImage target;
    ASSERT_EQ(image.FlipVertical(&target), 1);
    EXPECT_EQ(target.GetXDpi(), 300);
    EXPECT_EQ(target.GetYDpi(), 300);
    // Flipping into a target leaves the source's own vertical resolution alone; the in-place flip
    // below does change it.
    EXPECT_EQ(image.GetYDpi(), 150);

    ASSERT_EQ(image.FlipVertical(), 1);
    EXPECT_EQ(image.GetXDpi(), 300);
    EXPECT_EQ(image.GetYDpi(), 300);
}

TEST(RasterImage, FlipOfAnEmptyImageChangesNothing)
{
    CRasterImage empty;
    EXPECT_EQ(empty.FlipVertical(), 0);
    EXPECT_TRUE(empty.IsEmpty());

    // A failed flip must not empty or resize the target it was given.
    CRasterImage target;
    ASSERT_EQ(target.Create(3, 2, 8, 96), 1);
    FillBlock(target);
    const std::vector<unsigned char> before = BlockOf(target);
    EXPECT_EQ(empty.FlipVertical(&target), 0);
    EXPECT_EQ(BlockOf(target), before);
}

TEST(RasterImage, CopyHasTheSourcePixelsAndItsHorizontalResolution)
{
    const CRasterImage empty;
    const CRasterImage emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.IsEmpty());

    CRasterImage source;
    ASSERT_EQ(source.Create(11, 7, 1, 96), 1);
    FillBlock(source);
    source.SetResolution(120, 60);
    const CRasterImage copy(source);
    EXPECT_EQ(copy.GetWidth(), 11);
    EXPECT_EQ(copy.GetHeight(), 7);
    EXPECT_EQ(copy.GetBitCount(), 1);
    EXPECT_EQ(copy.GetStride(), 4);
    EXPECT_EQ(copy.GetXDpi(), 120);
    EXPECT_EQ(copy.GetYDpi(), 120);
    // The copy owns a separate block, so changing one image cannot alter the other.
    EXPECT_NE(copy.GetBits(), source.GetBits());
    // Unlike a flip, a copy carries the padding along: the whole blocks match, including the
    // filled bits after the 11th pixel.
    EXPECT_EQ(BlockOf(copy), BlockOf(source));
}
