#pragma once

#include <cstdint>

// The stereo camera's properties as the stereo camera control component offers them: 32-bit
// integers in one property set, each named by an id. Results of the component's calls are
// HRESULT-style integers: kStereoOk (0) on success, negative on failure.

// Identifier of a property set, in the usual 128-bit layout.
struct CStereoPropertySetId
{
    std::uint32_t nData1;
    std::uint16_t nData2;
    std::uint16_t nData3;
    std::uint8_t data4[8];

    friend bool operator==(const CStereoPropertySetId&, const CStereoPropertySetId&) = default;
};

// {18459DDB-8BEB-4EF5-A3D7-099D9B3EAE0F}, the set all stereo properties belong to.
inline constexpr CStereoPropertySetId kStereoPropertySet{
    0x18459DDB, 0x8BEB, 0x4EF5, {0xA3, 0xD7, 0x09, 0x9D, 0x9B, 0x3E, 0xAE, 0x0F}};

enum EStereoProperty : std::uint32_t
{
    STEREO_PROP_ENABLE = 0x1200,    // stereo processing on (1) or off (0: the plain picture of one eye)
    STEREO_PROP_SWAP_EYES = 0x1201, // left and right eye exchanged (1) or not (0)
    STEREO_PROP_COLOUR = 0x1202,    // anaglyph colour pair, EStereoColour
    STEREO_PROP_OFFSET_Y = 0x1203,  // right eye moved up by this many pixels (down when negative)
    STEREO_PROP_OFFSET_X = 0x1204,  // right eye moved right by this many pixels (left when negative)
    STEREO_PROP_MODE = 0x1205,      // kStereoModePolarised, kStereoModeAnaglyph; others give the plain picture
    STEREO_PROP_CAPABLE = 0x1206,   // read only: non-zero when the attached camera is a stereo camera
};

// Output modes.
inline constexpr int kStereoModePolarised = 2; // the eyes on alternate lines, left eye on even lines
inline constexpr int kStereoModeAnaglyph = 3;  // the eyes in complementary colours

// Anaglyph colour pairs: the left eye is seen through the first colour, the right eye through
// the second.
enum EStereoColour : int
{
    kStereoColourRedCyan = 0,
    kStereoColourRedGreen = 1,
    kStereoColourRedBlue = 2,
    kStereoColourGreenMagenta = 3,
    kStereoColourYellowBlue = 4,
};
inline constexpr int kStereoColourCount = 5;

// Largest shift of the right eye either way, in pixels.
inline constexpr int kMaxStereoOffset = 2048;

// How a camera's frame holds the two eyes side by side (the locator's unread out-value).
enum class EStereoLayout : int
{
    None = 0,      // not a stereo camera
    LeftRight = 1, // left eye in the left half
    RightLeft = 2, // left eye in the right half
};

// Access flags returned beside a property's value.
inline constexpr std::int32_t kStereoPropertyReadable = 1;
inline constexpr std::int32_t kStereoPropertyWritable = 2;

// Results.
inline constexpr int kStereoOk = 0;
inline constexpr int kStereoInvalidPointer = static_cast<int>(0x80004003);            // E_POINTER
inline constexpr int kStereoInvalidArgument = static_cast<int>(0x80070057);           // E_INVALIDARG
inline constexpr int kStereoNotAttached = static_cast<int>(0x8000FFFF);               // E_UNEXPECTED
inline constexpr int kStereoReadOnly = static_cast<int>(0x80070005);                  // E_ACCESSDENIED
inline constexpr int kStereoDeviceNotFound = static_cast<int>(0x80070002);            // no such device
inline constexpr int kStereoPropertySetUnsupported = static_cast<int>(0x80070492);    // E_PROP_SET_UNSUPPORTED
inline constexpr int kStereoPropertyIdUnsupported = static_cast<int>(0x80070490);     // E_PROP_ID_UNSUPPORTED
