// Writes the shutter click "snap.wav": about 0.15 s of noise with a fast decay, 16-bit PCM
// mono at 44100 Hz. Run at build time; the only argument is the output path.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kSamples = kRate * 15 / 100;

void PutLe(std::vector<char>& bytes, std::uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<char>((nValue >> (8 * i)) & 0xff));
}

void PutTag(std::vector<char>& bytes, const char* pszTag)
{
    bytes.insert(bytes.end(), pszTag, pszTag + 4);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <snap.wav>\n", argv[0]);
        return 2;
    }
    const std::uint32_t nDataBytes = kSamples * 2;
    std::vector<char> bytes;
    PutTag(bytes, "RIFF");
    PutLe(bytes, 36 + nDataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);         // PCM
    PutLe(bytes, 1, 2);         // mono
    PutLe(bytes, kRate, 4);
    PutLe(bytes, kRate * 2, 4); // bytes per second
    PutLe(bytes, 2, 2);         // block size
    PutLe(bytes, 16, 2);        // bits per sample
    PutTag(bytes, "data");
    PutLe(bytes, nDataBytes, 4);

    // A fixed seed: the same file on every build.
    std::uint32_t nNoise = 0x2545f491u;
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        nNoise = nNoise * 1664525u + 1013904223u;
        const double dNoise = static_cast<double>(nNoise >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        const double dEnvelope = std::exp(-static_cast<double>(i) / (kRate * 0.012));
        const auto nSample = static_cast<std::int16_t>(std::lround(dNoise * dEnvelope * 26000.0));
        PutLe(bytes, static_cast<std::uint16_t>(nSample), 2);
    }

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
