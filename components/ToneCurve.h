#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Brightness and contrast of the virtual camera as one lookup table over byte values.
class CToneCurve
{
public:
    static constexpr int kMinBrightness = -100;
    static constexpr int kMaxBrightness = 100;
    static constexpr int kDefaultBrightness = 0;
    static constexpr int kMinContrast = 0;
    static constexpr int kMaxContrast = 200;
    static constexpr int kDefaultContrast = 100; // percent: 100 leaves the picture as it is

    CToneCurve();

    // Brightness shifts every value by up to half the range; contrast scales the distance
    // from mid-grey. Values outside the ranges are clamped.
    void Set(int nBrightness, int nContrast);

    bool IsIdentity() const { return m_bIdentity; }

    void Apply(const uint8_t* pSource, uint8_t* pTarget, size_t nBytes) const;

private:
    std::array<uint8_t, 256> m_table{};
    bool m_bIdentity = true;
};
