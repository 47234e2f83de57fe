// Saving a camera snapshot: CRasterImage::Save with the snapshot's flags against the JPEG
// library called directly on the same pixels, both writing a file in /tmp. Besides the time,
// each benchmark reports the peak heap growth during one save (malloc family counted by
// HeapCounter), in bytes and in frames of 1920 x 1080 x 3 bytes.
#include "RasterImage.h"
#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <jpeglib.h>

namespace {

constexpr int nWidth = 1920;
constexpr int nHeight = 1080;
constexpr int nDpi = 300;
constexpr SaveFlags kSnapshotFlags = 0x020000F0;

// A page-like picture: smooth shading with fine noise, crossed by dark text-like bars.
void PaintPage(CRasterImage& image)
{
    image.Create(nWidth, nHeight, 24, nDpi);
    unsigned nSeed = 12345;
    for (int y = 0; y < nHeight; ++y)
    {
        unsigned char* pRow = image.GetRow(y);
        for (int x = 0; x < nWidth; ++x)
        {
            nSeed = nSeed * 1103515245u + 12345u;
            const int nNoise = static_cast<int>((nSeed >> 16) % 16);
            const bool bInk = (y % 40) < 14 && (x % 23) < 15;
            const int nLevel = bInk ? 30 + nNoise : 170 + x * 60 / nWidth + nNoise;
            pRow[3 * x] = static_cast<unsigned char>(std::min(255, nLevel - 10));
            pRow[3 * x + 1] = static_cast<unsigned char>(std::min(255, nLevel));
            pRow[3 * x + 2] = static_cast<unsigned char>(std::min(255, nLevel + y * 20 / nHeight));
        }
    }
}

const CRasterImage& Frame()
{
    static CRasterImage frame;
    if (frame.IsEmpty())
        PaintPage(frame);
    return frame;
}

// Made once by main; empty when it could not be made.
std::filesystem::path g_outputFolder;

// The reference: one plain libjpeg compression of the frame, quality 100, 300 dpi.
void CompressDirectly(const CRasterImage& image, const std::string& path)
{
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile == nullptr)
        return;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, pFile);
    info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    info.density_unit = 1;
    info.X_density = nDpi;
    info.Y_density = nDpi;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW pRow = const_cast<JSAMPROW>(image.GetRow(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(pFile);
}

template <typename SaveOnce>
void MeasureSaves(benchmark::State& state, const std::string& path, SaveOnce saveOnce)
{
    std::size_t nPeakGrowth = 0;
    for (auto _ : state)
    {
        CHeapCounter::ResetPeak();
        const std::size_t nBaseline = CHeapCounter::CurrentBytes();
        saveOnce();
        nPeakGrowth = std::max(nPeakGrowth, CHeapCounter::PeakBytes() - nBaseline);
    }
    const double dFrameBytes = static_cast<double>(Frame().GetStride()) * nHeight;
    state.counters["peak_heap_bytes"] = static_cast<double>(nPeakGrowth);
    state.counters["peak_heap_frames"] = static_cast<double>(nPeakGrowth) / dFrameBytes;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dFrameBytes));
}

void BM_SnapshotSave(benchmark::State& state)
{
    const CRasterImage& frame = Frame();
    const std::string path = (g_outputFolder / "snapshot.jpg").string();
    // A save never replaces a file: the last one goes first, as each snapshot has a new name.
    MeasureSaves(state, path, [&] {
        std::filesystem::remove(path);
        frame.Save(path, kSnapshotFlags);
    });
}
BENCHMARK(BM_SnapshotSave)->Unit(benchmark::kMillisecond);

void BM_DirectLibjpeg(benchmark::State& state)
{
    const CRasterImage& frame = Frame();
    const std::string path = (g_outputFolder / "direct.jpg").string();
    MeasureSaves(state, path, [&] { CompressDirectly(frame, path); });
}
BENCHMARK(BM_DirectLibjpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string folder = "/tmp/imaging-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    g_outputFolder = folder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_outputFolder);
    return 0;
}
