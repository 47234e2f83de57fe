#include "RasterImage.h"
#include "ImageEncoders.h"
#include "ImageReaders.h"
#include "StagedFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <tiff.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr SaveFlags kSnapshotFlags = 0x020000F0;
constexpr int nBandRows = 16;

// Test pictures with a distinct top band, so that a file written bottom row first shows.
// 24 bits: a red band over a blue/green ramp.
void PaintColour(CRasterImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        unsigned char* pRow = image.GetRow(y);
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const bool bBand = y < nBandRows;
            pRow[3 * x] = bBand ? 0 : static_cast<unsigned char>(x * 255 / (image.GetWidth() - 1));
            pRow[3 * x + 1] = bBand ? 0 : static_cast<unsigned char>(y * 255 / (image.GetHeight() - 1));
            pRow[3 * x + 2] = bBand ? 255 : 64;
        }
    }
}

// 8 bits: a light band over a grey ramp.
void PaintGrey(CRasterImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image.GetRow(y)[x] = y < nBandRows ? 230 : static_cast<unsigned char>(20 + x * 180 / (image.GetWidth() - 1));
}

// 1 bit: a fully set band over a checkerboard of 8 x 8 blocks.
void PaintBilevel(CRasterImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (y < nBandRows || (x / 8 + y / 8) % 2 == 1)
                image.GetRow(y)[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
}

// A test picture of the bit count, x 300 dpi by y 200 dpi.
CRasterImage MakePicture(int nBitCount, int nWidth = 385, int nHeight = 289)
{
    CRasterImage image;
    EXPECT_EQ(image.Create(nWidth, nHeight, nBitCount, 300), 1);
    image.SetResolution(300, 200);
    if (nBitCount == 24)
        PaintColour(image);
    else if (nBitCount == 8)
        PaintGrey(image);
    else
        PaintBilevel(image);
    return image;
}

// What a pixel of the image looks like: a set bit of a 1-bit image is black.
Rgb Shown(const CRasterImage& image, int x, int y)
{
    const unsigned char* pRow = image.GetRow(y);
    switch (image.GetBitCount())
    {
    case 24: return {pRow[3 * x + 2], pRow[3 * x + 1], pRow[3 * x]};
    case 8: return {pRow[x], pRow[x], pRow[x]};
    default:
    {
        const int nLevel = (pRow[x / 8] & (0x80u >> (x % 8))) ? 0 : 255;
        return {nLevel, nLevel, nLevel};
    }
    }
}

// Largest difference of any channel of any pixel between the file and the image.
int MaxDifference(const DecodedImage& decoded, const CRasterImage& image)
{
    int nMax = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const Rgb& seen = decoded.At(x, y);
            const Rgb expected = Shown(image, x, y);
            nMax = std::max({nMax, std::abs(seen.red - expected.red), std::abs(seen.green - expected.green),
                             std::abs(seen.blue - expected.blue)});
        }
    }
    return nMax;
}

std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ContentOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class ImageSave : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "imaging-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }

    void TearDown() override
    {
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

} // namespace

// Extension table, flags table and forced JPEG together: which file comes out, with which
// compression and quality, and whether it shows the picture top row first.
TEST_F(ImageSave, ExtensionAndFlagsChooseTheFileWritten)
{
    constexpr int nNotTiff = -1;
    constexpr int nDefaultQuality = 75; // the JPEG library's own, used without a quality value
    const struct Case
    {
        int nBitCount;
        const char* name;
        SaveFlags flags;
        std::optional<FileFormat> format; // nothing: no file at all
        int nTiffCompression;
        int nJpegQuality;
        int nTolerance;
    } cases[] = {
        {24, "snap.jpg", kSnapshotFlags, FileFormat::Jpeg, nNotTiff, 100, 8},
        {24, "snap.bmp", kSnapshotFlags, FileFormat::Jpeg, nNotTiff, 100, 8},
        {24, "snap.tif", kSnapshotFlags, FileFormat::Jpeg, nNotTiff, 100, 8},
        {24, "plain.BMP", 0, FileFormat::Bmp, nNotTiff, 0, 0},
        {24, "plain.jpg", 0, FileFormat::Jpeg, nNotTiff, nDefaultQuality, 16},
        {24, "lzw.tif", MakeSaveFlags(1, 2), FileFormat::Tiff, COMPRESSION_LZW, 0, 0},
        {24, "other.tif", MakeSaveFlags(1, 3), FileFormat::Tiff, COMPRESSION_NONE, 0, 0},
        {24, "plain.TiF", MakeSaveFlags(0, 2), FileFormat::Tiff, COMPRESSION_NONE, 0, 0},
        {24, "kind5.tif", MakeSaveFlags(5, 2), FileFormat::Tiff, COMPRESSION_NONE, 0, 0},
        {24, "cube.gif", 0, FileFormat::Gif, nNotTiff, 0, 26},
        {24, "none.png", MakeSaveFlags(1, 0), std::nullopt, nNotTiff, 0, 0},
        {24, "forced.png", MakeSaveFlags(2, 80), FileFormat::Jpeg, nNotTiff, 80, 16},
        {24, "long.jpeg", 0, std::nullopt, nNotTiff, 0, 0},
        {24, "jpg", 0, FileFormat::Jpeg, nNotTiff, nDefaultQuality, 16},
        {8, "grey.tif", MakeSaveFlags(1, 2), FileFormat::Tiff, COMPRESSION_LZW, 0, 0},
        {8, "grey.bmp", 0, FileFormat::Bmp, nNotTiff, 0, 0},
        {8, "grey.gif", 0, FileFormat::Gif, nNotTiff, 0, 0},
        {8, "grey.gif.x", MakeSaveFlags(2, 90), FileFormat::Jpeg, nNotTiff, 90, 8},
        {8, "grey.jpg", MakeSaveFlags(2, 100), FileFormat::Jpeg, nNotTiff, 100, 4},
        {1, "g4.tif", MakeSaveFlags(1, 3), FileFormat::Tiff, COMPRESSION_CCITTFAX4, 0, 0},
        {1, "g3.tif", MakeSaveFlags(1, 9), FileFormat::Tiff, COMPRESSION_CCITTFAX3, 0, 0},
        {1, "level1.tif", MakeSaveFlags(1, 1), FileFormat::Tiff, COMPRESSION_NONE, 0, 0},
        {1, "lzw2.tif", MakeSaveFlags(1, 2), FileFormat::Tiff, COMPRESSION_NONE, 0, 0},
        {1, "plain.tif", 0, FileFormat::Tiff, COMPRESSION_NONE, 0, 0},
        {1, "quality.tif", MakeSaveFlags(2, 50), FileFormat::Tiff, COMPRESSION_LZW, 0, 0},
        {1, "quality.bmp", MakeSaveFlags(2, 50), FileFormat::Bmp, nNotTiff, 0, 0},
        {1, "quality.png", MakeSaveFlags(2, 50), std::nullopt, nNotTiff, 0, 0},
        {1, "bits.GIF", 0, FileFormat::Gif, nNotTiff, 0, 0},
        {1, "bits.jpg", MakeSaveFlags(2, 100), FileFormat::Jpeg, nNotTiff, 100, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nBitCount << " bits to " << c.name << " with 0x" << std::hex << c.flags);
        const CRasterImage image = MakePicture(c.nBitCount);
        const std::string path = PathOf(c.name);
        EXPECT_EQ(image.Save(path, c.flags), c.format ? 1 : 0);
        EXPECT_EQ(image.GetLastSaveError().nCode, c.format ? 0 : ENOTSUP);
        if (!c.format)
        {
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        const std::optional<DecodedImage> decoded = ReadImageFile(path);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->format, *c.format);
        ASSERT_EQ(decoded->nWidth, 385);
        ASSERT_EQ(decoded->nHeight, 289);
        EXPECT_LE(MaxDifference(*decoded, image), c.nTolerance);
        // The band is on top: red, light grey or black by bit count.
        const Rgb top = decoded->At(200, 3);
        const Rgb expectedTop = Shown(image, 200, 3);
        EXPECT_NEAR(top.red, expectedTop.red, 8);
        EXPECT_NEAR(top.green, expectedTop.green, 8);
        EXPECT_NEAR(top.blue, expectedTop.blue, 8);

        switch (*c.format)
        {
        case FileFormat::Jpeg:
            EXPECT_EQ(decoded->luminanceQuant, ReferenceLuminanceQuant(c.nJpegQuality));
            EXPECT_EQ(decoded->nBitCount, c.nBitCount == 24 ? 24 : 8);
            EXPECT_DOUBLE_EQ(decoded->dXDpi, 300);
            EXPECT_DOUBLE_EQ(decoded->dYDpi, 200);
            break;
        case FileFormat::Tiff:
            EXPECT_EQ(decoded->nCompression, c.nTiffCompression);
            EXPECT_EQ(decoded->nBitCount, c.nBitCount);
            EXPECT_DOUBLE_EQ(decoded->dXDpi, 300);
            EXPECT_DOUBLE_EQ(decoded->dYDpi, 200);
            break;
        case FileFormat::Bmp:
            EXPECT_EQ(decoded->nCompression, 0);
            EXPECT_EQ(decoded->nBitCount, c.nBitCount);
            EXPECT_NEAR(decoded->dXDpi, 300, 0.01); // 11811 pixels per metre
            EXPECT_NEAR(decoded->dYDpi, 200, 0.01); // 7874
            break;
        case FileFormat::Gif:
            EXPECT_EQ(decoded->nBitCount, c.nBitCount == 1 ? 1 : 8);
            break;
        }
    }
    // Nothing but the files themselves is left in the folder.
    for (const std::string& name : Listing(m_folder))
        EXPECT_NE(name.front(), '.') << name;
}

// The road of a camera snapshot: a frame stored bottom row first, flipped, saved.
TEST_F(ImageSave, SnapshotIsATopRowFirstJpegAt300DpiAndTopQuality)
{
    const CRasterImage picture = MakePicture(24, 641, 479);
    CRasterImage snapshot;
    ASSERT_EQ(snapshot.Create(641, 479, 24, 300), 1);
    for (int y = 0; y < 479; ++y)
        std::copy_n(picture.GetRow(478 - y), picture.GetStride(), snapshot.GetRow(y));
    ASSERT_EQ(snapshot.FlipVertical(), 1);
    const std::string path = PathOf("20240101120000.jpg");
    EXPECT_EQ(snapshot.Save(path, kSnapshotFlags), 1);

    const std::optional<DecodedImage> decoded = ReadImageFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format, FileFormat::Jpeg);
    EXPECT_EQ(decoded->nWidth, 641);
    EXPECT_EQ(decoded->nHeight, 479);
    EXPECT_DOUBLE_EQ(decoded->dXDpi, 300);
    EXPECT_DOUBLE_EQ(decoded->dYDpi, 300);
    EXPECT_EQ(decoded->luminanceQuant, std::vector<int>(64, 1)); // quality 240 is taken as 100
    EXPECT_LE(MaxDifference(*decoded, picture), 8);
    EXPECT_GT(decoded->At(320, 0).red, 240);
    EXPECT_LT(decoded->At(320, 0).green, 16);
}

TEST_F(ImageSave, BilevelImagesAreBlackWhereTheBitIsSet)
{
    const struct { const char* name; SaveFlags flags; } cases[] = {
        {"a.bmp", 0}, {"a.gif", 0}, {"a.tif", 0}, {"g3.tif", MakeSaveFlags(1, 9)},
        {"g4.tif", MakeSaveFlags(1, 3)}, {"a.jpg", MakeSaveFlags(2, 100)},
    };
    CRasterImage image;
    ASSERT_EQ(image.Create(21, 9, 1, 96), 1);
    image.GetRow(0)[0] = 0x80; // only the top-left pixel and the bottom-right one are set
    image.GetRow(8)[2] = 0x08;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(image.Save(PathOf(c.name), c.flags), 1);
        const std::optional<DecodedImage> decoded = ReadImageFile(PathOf(c.name));
        ASSERT_TRUE(decoded);
        int nBlack = 0;
        for (const Rgb& pixel : decoded->pixels)
            nBlack += pixel.red < 128;
        EXPECT_EQ(nBlack, 2);
        EXPECT_LT(decoded->At(0, 0).red, 128);
        EXPECT_LT(decoded->At(20, 8).red, 128);
    }
}

TEST_F(ImageSave, EncodersAreFoundByTheirExactMimeType)
{
    const struct { const char* mimeType; bool bFound; } cases[] = {
        {"image/jpeg", true}, {"image/tiff", true}, {"image/bmp", true}, {"image/gif", true},
        {"image/JPEG", false}, {"image/png", false}, {"image/jpg", false}, {"", false},
    };
    for (const auto& c : cases)
    {
        ImageCodecInfo encoder;
        const int nIndex = GetEncoderClsid(c.mimeType, encoder);
        EXPECT_EQ(nIndex >= 0, c.bFound) << c.mimeType;
        if (c.bFound)
        {
            EXPECT_EQ(encoder.mimeType, c.mimeType);
            EXPECT_NE(encoder.pfnEncode, nullptr);
        }
    }
}

TEST_F(ImageSave, AnEmptyImageWritesNothing)
{
    const CRasterImage empty;
    EXPECT_EQ(empty.Save(PathOf("empty.jpg"), kSnapshotFlags), 0);
    EXPECT_EQ(empty.GetLastSaveError().nCode, EINVAL);
    EXPECT_EQ(empty.Save(PathOf("empty.bmp"), 0), 0);
    EXPECT_TRUE(Listing(m_folder).empty());
}

// Paths that cannot be written leave nothing behind: no file, no temporary file, and an
// existing folder or file in the way unchanged, and the save says it failed and why. A folder
// that holds the name takes it as a file would: the picture gets a free name beside it.
TEST_F(ImageSave, UnwritablePathsLeaveNothingBehindAndTellWhy)
{
    WriteText(m_folder / "plain.txt", "text");
    fs::create_directory(m_folder / "folder.jpg");
    std::set<std::string> expected = Listing(m_folder);
    const CRasterImage image = MakePicture(24, 33, 17);
    const struct { const char* name; int nCode; const char* saved; } cases[] = {
        {"missing/snap.jpg", ENOENT, nullptr}, {"plain.txt/snap.jpg", ENOTDIR, nullptr}, {"folder.jpg", 0, "folder-2.jpg"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string saved;
        EXPECT_EQ(image.Save(PathOf(c.name), kSnapshotFlags, &saved), c.nCode == 0 ? 1 : 0);
        EXPECT_EQ(image.GetLastSaveError().nCode, c.nCode);
        EXPECT_EQ(image.GetLastSaveError().strText, c.nCode ? std::strerror(c.nCode) : "");
        EXPECT_EQ(saved, c.saved ? PathOf(c.saved) : "");
        if (c.saved)
            expected.insert(c.saved);
        EXPECT_EQ(Listing(m_folder), expected);
        EXPECT_TRUE(fs::is_directory(m_folder / "folder.jpg"));
        EXPECT_TRUE(fs::is_empty(m_folder / "folder.jpg"));
        EXPECT_EQ(ContentOf(m_folder / "plain.txt"), "text");
    }
}

TEST_F(ImageSave, AReadOnlyFolderGetsNoFile)
{
    const fs::path folder = m_folder / "read-only";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const CRasterImage image = MakePicture(24, 33, 17);
    const std::string path = (folder / "snap.jpg").string();
    if (geteuid() != 0)
    {
        EXPECT_EQ(image.Save(path, kSnapshotFlags), 0);
        EXPECT_EQ(image.GetLastSaveError().nCode, EACCES);
    }
    else
    {
        // Permissions do not bind root: save as an unprivileged user in a child process.
        fs::permissions(m_folder, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            _exit(image.Save(path, kSnapshotFlags) == 0 && image.GetLastSaveError().nCode == EACCES ? 0 : 1);
        }
        int nStatus = 0;
        ASSERT_EQ(waitpid(child, &nStatus, 0), child);
        ASSERT_TRUE(WIFEXITED(nStatus));
        if (WEXITSTATUS(nStatus) == 2)
            GTEST_SKIP() << "this machine lets root take no unprivileged user";
        EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    }
    EXPECT_TRUE(Listing(folder).empty());
}

// A write that fails part-way (here the file size limit) keeps the old file and leaves no
// partial one.
TEST_F(ImageSave, AWriteFailingPartWayKeepsTheOldFile)
{
    const struct { const char* name; SaveFlags flags; } cases[] = {
        {"old.jpg", kSnapshotFlags}, {"old.bmp", 0}, {"old.tif", 0}, {"old.gif", 0},
    };
    const CRasterImage image = MakePicture(24, 640, 480);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction{};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteText(m_folder / c.name, "previous picture");
        const std::set<std::string> before = Listing(m_folder);
        rlimit limit = previousLimit;
        limit.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_EQ(image.Save(PathOf(c.name), c.flags), 0);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previousLimit), 0);
        EXPECT_EQ(image.GetLastSaveError().nCode, EFBIG);
        EXPECT_EQ(ContentOf(m_folder / c.name), "previous picture");
        EXPECT_EQ(Listing(m_folder), before);
    }
    sigaction(SIGXFSZ, &previousAction, nullptr);
}

// Capture names repeat (two runs give their first snapshots the same name): an existing file
// is never replaced; the new one gets the first free numbered name, with the usual permissions.
TEST_F(ImageSave, AnExistingFileIsKeptAndTheNewOneGetsAFreeName)
{
    WriteText(m_folder / "snap.gif", std::string(1 << 20, 'x'));
    const mode_t previousMask = umask(022);
    const CRasterImage image = MakePicture(8, 40, 30);
    std::string savedGif;
    std::string savedBmp;
    EXPECT_EQ(image.Save(PathOf("snap.gif"), 0, &savedGif), 1);
    EXPECT_EQ(image.Save(PathOf("new.bmp"), 0, &savedBmp), 1);
    umask(previousMask);

    EXPECT_EQ(savedGif, PathOf("snap-2.gif"));
    EXPECT_EQ(savedBmp, PathOf("new.bmp"));
    EXPECT_EQ(ContentOf(m_folder / "snap.gif"), std::string(1 << 20, 'x'));
    const std::optional<DecodedImage> decoded = ReadImageFile(savedGif);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->format, FileFormat::Gif);
    EXPECT_EQ(MaxDifference(*decoded, image), 0);
    for (const std::string& path : {savedGif, savedBmp})
    {
        struct stat status{};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0644u) << path;
    }
}

// Every format saved three times under one name: three files, each earlier one unchanged byte
// for byte, the caller told each name; the name itself is kept exactly when it is free.
TEST_F(ImageSave, SavingTwiceUnderOneNameKeepsBothFiles)
{
    const struct { const char* name; SaveFlags flags; const char* second; const char* third; } cases[] = {
        {"20240101_10123_1.jpg", kSnapshotFlags, "20240101_10123_1-2.jpg", "20240101_10123_1-3.jpg"},
        {"snap.bmp", 0, "snap-2.bmp", "snap-3.bmp"},
        {"snap.tif", MakeSaveFlags(1, 2), "snap-2.tif", "snap-3.tif"},
        {"snap.gif", 0, "snap-2.gif", "snap-3.gif"},
        {"noextension", MakeSaveFlags(2, 90), "noextension-2", "noextension-3"},
    };
    const CRasterImage first = MakePicture(24, 64, 48);
    CRasterImage second = MakePicture(24, 64, 48);
    second.GetRow(40)[5] ^= 0xFF;    // a different picture, so that a replaced file shows
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string saved;
        ASSERT_EQ(first.Save(PathOf(c.name), c.flags, &saved), 1);
        EXPECT_EQ(saved, PathOf(c.name));
        const std::string firstBytes = ContentOf(saved);
        ASSERT_FALSE(firstBytes.empty());

        ASSERT_EQ(second.Save(PathOf(c.name), c.flags, &saved), 1);
        EXPECT_EQ(saved, PathOf(c.second));
        EXPECT_EQ(ContentOf(PathOf(c.name)), firstBytes);
        const std::string secondBytes = ContentOf(saved);
        EXPECT_NE(secondBytes, firstBytes);

        ASSERT_EQ(first.Save(PathOf(c.name), c.flags, &saved), 1);
        EXPECT_EQ(saved, PathOf(c.third));
        EXPECT_EQ(ContentOf(PathOf(c.name)), firstBytes);
        EXPECT_EQ(ContentOf(PathOf(c.second)), secondBytes);
    }
    for (const std::string& name : Listing(m_folder))
        EXPECT_NE(name.front(), '.') << name;
}

TEST_F(ImageSave, AFailedSaveReportsNoName)
{
    const CRasterImage image = MakePicture(24, 33, 17);
    std::string saved = "stale";
    EXPECT_EQ(image.Save(PathOf("missing/snap.jpg"), kSnapshotFlags, &saved), 0);
    EXPECT_EQ(saved, "");
    saved = "stale";
    EXPECT_EQ(image.Save(PathOf("snap.png"), 0, &saved), 0);
    EXPECT_EQ(saved, "");
}

namespace {

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// A save killed part-way leaves its temporary file; the next start removes what dead
// processes left, and nothing else: not a live process's save, not a name of another pattern.
TEST_F(ImageSave, StaleTemporariesOfKilledSavesAreRemoved)
{
    // A real leftover: a child opens a staged file and dies without committing.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0)
    {
        CStagedFile file(PathOf("snap.jpg"));
        _exit(file.Open() ? 0 : 1);
    }
    int nStatus = 0;
    ASSERT_EQ(waitpid(killed, &nStatus, 0), killed);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    ASSERT_EQ(Listing(m_folder).size(), 1u);
    const std::string leftover = *Listing(m_folder).begin();
    EXPECT_EQ(leftover.rfind(".save-" + std::to_string(killed) + "-", 0), 0u) << leftover;

    const std::string dead = std::to_string(EndedProcess());
    const std::string own = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    WriteText(m_folder / (".save-" + dead + "-Ab3dEf7h.tmp"), "stale");
    const std::set<std::string> kept = {
        ".save-" + own + "-Ab3dEf7h.tmp",        // this process may be saving
        ".save-" + parent + "-Ab3dEf7h.tmp",     // so may another live one
        ".save-" + dead + "-Ab3dEf7.tmp",        // not our pattern
        ".save-" + dead + "-Ab3dEf7h.tmp.jpg",
        "save-" + dead + "-Ab3dEf7h.tmp",
        ".save-x" + dead + "-Ab3dEf7h.tmp",
        "snap.jpg",
    };
    for (const std::string& name : kept)
        WriteText(m_folder / name, "keep");

    EXPECT_EQ(CStagedFile::RemoveStale(m_folder.string()), 2);
    EXPECT_EQ(Listing(m_folder), kept);
    EXPECT_EQ(CStagedFile::RemoveStale((m_folder / "missing").string()), 0);
}
