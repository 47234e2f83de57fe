#pragma once

#include <cstdint>

// A fixed palette of 6 x 7 x 6 evenly spaced levels of red, green and blue (green gets the
// extra level: the eye tells its shades apart best). Every colour maps to its nearest cube
// colour, so the error stays below half a step in each channel.
class CColourCube
{
public:
    static constexpr int nRedLevels = 6;
    static constexpr int nGreenLevels = 7;
    static constexpr int nBlueLevels = 6;
    static constexpr int nColours = nRedLevels * nGreenLevels * nBlueLevels;

    struct Colour
    {
        std::uint8_t red;
        std::uint8_t green;
        std::uint8_t blue;
    };

    // Palette entry i for 0 <= i < nColours.
    static Colour At(int nIndex);

    // Index of the cube colour nearest to the given one.
    static int IndexOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return (Level(red, nRedLevels) * nGreenLevels + Level(green, nGreenLevels)) * nBlueLevels
            + Level(blue, nBlueLevels);
    }

private:
    static int Level(std::uint8_t value, int nLevels)
    {
        return (value * (nLevels - 1) + 127) / 255;
    }

    static std::uint8_t Value(int nLevel, int nLevels)
    {
        return static_cast<std::uint8_t>((nLevel * 255 + (nLevels - 1) / 2) / (nLevels - 1));
    }
};
