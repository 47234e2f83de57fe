/*
 * Translates between GStreamer caps and plain size and frame time values. Offered expands a
 * camera's caps into a sorted list of formats, and Choose turns one wanted format back into fixed
 * caps by narrowing each usable structure and keeping the one closest in rate. Default joins the
 * two: it runs Choose on each offered format and ranks the results. Choose and Default both end in
 * CapsOf, which reduces the winner to encoding, size and rate. No state is kept between calls.
 */
#include "CaptureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace
{
constexpr std::int64_t UnitsPerSecond = 10000000;
constexpr int DefaultRate = 30;
constexpr int SmoothRate = 25;
constexpr int DefaultLargestWidth = 1920;
constexpr int DefaultLargestHeight = 1080;

struct CCommonSize
{
    int nWidth;
    int nHeight;
};
// Tried against structures that give a range or list of sizes; a structure with a fixed size
// bypasses this table.
const CCommonSize CommonSizes[] = {
    {320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 720},
    {1280, 1024}, {1600, 1200}, {1920, 1080}, {2592, 1944}, {3840, 2160},
};
const int CommonRates[] = {5, 10, 15, 20, 25, 30, 60};

// Gives 0 when the structure has no single fixed rate, which is why FixedAt settles the rate
// before Choose measures it.
double RateOf(const GstStructure* structure)
{
    int numerator = 0;
    int denominator = 1;
    if (!gst_structure_get_fraction(structure, "framerate", &numerator, &denominator) || denominator == 0)
        return 0.0;
    return static_cast<double>(numerator) / denominator;
}

// A copy of the structure narrowed to one size and fixed at the rate nearest the target;
// null when it cannot take that size.
CGstStructurePtr FixedAt(const GstStructure* structure, int width, int height, int rateNumerator,
                      int rateDenominator)
{
    // Names only the size, so the intersection keeps the structure's other fields and is null when
    // the size does not fit.
    CGstStructurePtr wanted(gst_structure_new(gst_structure_get_name(structure), "width", G_TYPE_INT, width,
                                           "height", G_TYPE_INT, height, nullptr));
    CGstStructurePtr fixed(gst_structure_intersect(structure, wanted.get()));
    if (!fixed)
        return fixed;
    // From a list of 15 and 30 with a target of 25, the distances are 10 and 5, so 30 is taken. A
    // structure without the field sets no limit on the rate and gets the target itself.
    if (gst_structure_has_field(fixed.get(), "framerate"))
        gst_structure_fixate_field_nearest_fraction(fixed.get(), "framerate", rateNumerator, rateDenominator);
    else
        gst_structure_set(fixed.get(), "framerate", GST_TYPE_FRACTION, rateNumerator, rateDenominator, nullptr);
    gst_structure_fixate(fixed.get());
    return fixed;
}

// The widths and heights a structure field offers at the usual sizes, or its fixed value.
std::vector<CCommonSize> SizesOf(const GstStructure* structure)
{
    std::vector<CCommonSize> sizes;
    int width = 0;
    int height = 0;
    // Reading an int fails on a range or list, so a structure with only one fixed dimension also
    // goes through the usual sizes below.
    if (gst_structure_get_int(structure, "width", &width) && gst_structure_get_int(structure, "height", &height))
    {
        sizes.push_back({width, height});
        return sizes;
    }
    for (const CCommonSize& size : CommonSizes)
    {
        CGstStructurePtr wanted(gst_structure_new(gst_structure_get_name(structure), "width", G_TYPE_INT, size.nWidth,
                                               "height", G_TYPE_INT, size.nHeight, nullptr));
        // With widths 16 to 2000 and heights 16 to 1200, 1920 x 1080 passes and 2592 x 1944 does
        // not. The result is empty when no usual size fits.
        if (gst_structure_can_intersect(structure, wanted.get()))
            sizes.push_back(size);
    }
    return sizes;
}

// The frame rates a structure offers: its fixed rate or list entries, and the usual rates
// within a range. Cameras offer one structure per size, so the rates belong to its sizes.
std::vector<std::pair<int, int>> RatesOf(const GstStructure* structure)
{
    std::vector<std::pair<int, int>> rates;
    const GValue* value = gst_structure_get_value(structure, "framerate");
    if (!value)
    {
        // No framerate field means no limit, so one ordinary rate stands in for all; FixedAt can
        // set that rate later.
        rates.emplace_back(DefaultRate, 1);
        return rates;
    }
    auto addFraction = [&rates](const GValue* fraction) {
        const int numerator = gst_value_get_fraction_numerator(fraction);
        const int denominator = gst_value_get_fraction_denominator(fraction);
        // Drops 0/1, the notation for a variable rate, which has no frame time.
        if (numerator > 0 && denominator > 0)
            rates.emplace_back(numerator, denominator);
    };
    if (GST_VALUE_HOLDS_FRACTION(value))
        addFraction(value);
    else if (GST_VALUE_HOLDS_LIST(value))
    {
        for (guint i = 0; i < gst_value_list_get_size(value); ++i)
        {
            const GValue* entry = gst_value_list_get_value(value, i);
            if (GST_VALUE_HOLDS_FRACTION(entry))
                addFraction(entry);
        }
    }
    else if (GST_VALUE_HOLDS_FRACTION_RANGE(value))
    {
        // A range from 7 to 30 frames per second yields 10, 15, 20, 25 and 30; the ends of the
        // range are not added themselves.
        for (int rate : CommonRates)
        {
            GValue candidate = G_VALUE_INIT;
            g_value_init(&candidate, GST_TYPE_FRACTION);
            gst_value_set_fraction(&candidate, rate, 1);
            if (gst_value_can_intersect(&candidate, value))
                rates.emplace_back(rate, 1);
            // The value is initialised anew in each pass, so it must be unset before the next.
            g_value_unset(&candidate);
        }
    }
    return rates;
}
}

bool CCaptureFormat::IsSameSizeAndRate(const CCaptureFormat& other) const
{
    // The tolerance of one unit absorbs rounding only: 30000/1001 frames per second gives 333666,
    // which stays distinct from the 333333 of 30/1.
    return nWidth == other.nWidth && nHeight == other.nHeight && std::abs(nFrameTime - other.nFrameTime) <= 1;
}

std::int32_t CCaptureFormats::FrameTimeOf(int numerator, int denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return 0;
    // Needs 64 bits: for 30000/1001 the product is 10010000000, beyond a 32-bit int. The division
    // truncates, so 30/1 gives 333333.
    const std::int64_t units = UnitsPerSecond * denominator / numerator;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(units));
}

bool CCaptureFormats::Read(const GstCaps* caps, CCaptureFormat& format)
{
    if (!caps || gst_caps_get_size(caps) == 0)
        return false;
    // Only the first structure is read, which is all there is in fixed caps.
    const GstStructure* structure = gst_caps_get_structure(caps, 0);
    int width = 0;
    int height = 0;
    // Returns before the format is touched, so the caller's values survive a failure.
    if (!gst_structure_get_int(structure, "width", &width) || !gst_structure_get_int(structure, "height", &height))
        return false;
    int numerator = 0;
    int denominator = 1;
    // The result is not tested: a missing rate leaves 0/1, which becomes a frame time of 0.
    gst_structure_get_fraction(structure, "framerate", &numerator, &denominator);
    format.nWidth = width;
    format.nHeight = height;
    format.nFrameTime = FrameTimeOf(numerator, denominator);
    format.bCompressed = gst_structure_has_name(structure, "image/jpeg");
    return true;
}

CGstCapsPtr CCaptureFormats::Choose(const GstCaps* deviceCaps, int width, int height, std::int32_t frameTime)
{
    if (!deviceCaps || width <= 0 || height <= 0)
        return {};
    // 1e7 / frame time frames per second, as a fraction the caps can fixate to.
    const int rateNumerator = frameTime > 0 ? static_cast<int>(UnitsPerSecond) : DefaultRate;
    // A frame time of 333333 asks for 10000000/333333, about 30.00003 frames per second. The
    // truncation error is harmless because the nearest offered rate is taken.
    const int rateDenominator = frameTime > 0 ? frameTime : 1;
    const double wantedRate = static_cast<double>(rateNumerator) / rateDenominator;

    CGstStructurePtr best;
    double bestDistance = 0.0;
    for (guint i = 0; i < gst_caps_get_size(deviceCaps); ++i)
    {
        const GstStructure* structure = gst_caps_get_structure(deviceCaps, i);
        if (!IsUsable(structure))
            continue;
        CGstStructurePtr fixed = FixedAt(structure, width, height, rateNumerator, rateDenominator);
        if (!fixed)
            continue;
        const double distance = std::fabs(RateOf(fixed.get()) - wantedRate);
        const bool raw = gst_structure_has_name(fixed.get(), "video/x-raw");
        // Rate comes before encoding: for a target of 30, JPEG at 30 beats raw video at 10. Raw
        // wins only when the distances are equal, and between equals of one encoding the earlier
        // structure stays.
        const bool better = !best || distance < bestDistance
                            || (distance == bestDistance && raw && !gst_structure_has_name(best.get(), "video/x-raw"));
        if (better)
        {
            bestDistance = distance;
            best = std::move(fixed);
        }
    }
    return best ? CapsOf(best.get()) : CGstCapsPtr();
}

CGstCapsPtr CCaptureFormats::Default(const GstCaps* deviceCaps)
{
    // Ranked by: smooth rate, then size within the usual largest, then size, then rate.
    using Rank = std::tuple<bool, bool, long long, double>;
    CGstStructurePtr best;
    Rank bestRank{};
    for (const CCaptureFormat& format : Offered(deviceCaps))
    {
        // Offered merges the encodings of a format, so Choose decides here between raw video and
        // JPEG.
        CGstCapsPtr caps = Choose(deviceCaps, format.nWidth, format.nHeight, format.nFrameTime);
        if (!caps)
            continue;
        const GstStructure* structure = gst_caps_get_structure(caps.get(), 0);
        // Taken from the chosen caps, not from the frame time, so the rank reflects the rate the
        // camera will really be asked for.
        const double rate = RateOf(structure);
        const long long area = static_cast<long long>(format.nWidth) * format.nHeight;
        // Tuples compare from left to right. 1280 x 720 at 30 beats 1920 x 1080 at 5 on the first
        // field, and 1920 x 1080 at 30 beats 3840 x 2160 at 30 on the second. Area counts only
        // when both flags are equal.
        const Rank rank{rate >= SmoothRate,
                        format.nWidth <= DefaultLargestWidth && format.nHeight <= DefaultLargestHeight, area, rate};
        if (!best || rank > bestRank)
        {
            bestRank = rank;
            // Copied because the structure belongs to caps, which is released at the end of this
            // pass.
            best.reset(gst_structure_copy(structure));
        }
    }
    return best ? CapsOf(best.get()) : CGstCapsPtr();
}

std::vector<CCaptureFormat> CCaptureFormats::Offered(const GstCaps* deviceCaps)
{
    std::vector<CCaptureFormat> formats;
    if (!deviceCaps || gst_caps_is_any(deviceCaps))
        return formats;
    for (guint i = 0; i < gst_caps_get_size(deviceCaps); ++i)
    {
        const GstStructure* structure = gst_caps_get_structure(deviceCaps, i);
        if (!IsUsable(structure))
            continue;
        for (const CCommonSize& size : SizesOf(structure))
        {
            for (const auto& [numerator, denominator] : RatesOf(structure))
            {
                // Each size is paired with each rate of the same structure: two sizes and three
                // rates add six entries.
                formats.push_back({size.nWidth, size.nHeight, FrameTimeOf(numerator, denominator),
                                   gst_structure_has_name(structure, "image/jpeg") != FALSE});
            }
        }
    }
    // The order also serves the step below: std::unique drops only neighbours, so equal sizes and
    // rates must stand together.
    std::sort(formats.begin(), formats.end(), [](const CCaptureFormat& a, const CCaptureFormat& b) {
        // Larger sizes first; faster rates (shorter frame times) first.
        return std::tuple(a.nWidth, a.nHeight, -a.nFrameTime) > std::tuple(b.nWidth, b.nHeight, -b.nFrameTime);
    });
    // One entry per size and rate, whatever the camera's encodings of it.
    formats.erase(std::unique(formats.begin(), formats.end(),
                              [](const CCaptureFormat& a, const CCaptureFormat& b) {
                                  // The compressed flag is left out, so the flag of the kept entry
                                  // speaks for just one of the merged encodings.
                                  return a.nWidth == b.nWidth && a.nHeight == b.nHeight
                                         && a.nFrameTime == b.nFrameTime;
                              }),
                  formats.end());
    return formats;
}

bool CCaptureFormats::IsUsable(const GstStructure* structure)
{
    return gst_structure_has_name(structure, "video/x-raw") || gst_structure_has_name(structure, "image/jpeg");
}

CGstCapsPtr CCaptureFormats::CapsOf(const GstStructure* fixedStructure)
{
    // Expects a structure whose size and rate are already fixed, as FixedAt leaves them; a field
    // that cannot be read would enter the caps as 0.
    int width = 0;
    int height = 0;
    int numerator = 0;
    int denominator = 1;
    gst_structure_get_int(fixedStructure, "width", &width);
    gst_structure_get_int(fixedStructure, "height", &height);
    gst_structure_get_fraction(fixedStructure, "framerate", &numerator, &denominator);
    // Only the encoding, size and rate are fixed: the pixel layout of raw video is left to
    // the camera and the converter.
    return CGstCapsPtr(gst_caps_new_simple(gst_structure_get_name(fixedStructure), "width", G_TYPE_INT, width,
                                        "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, numerator,
                                        denominator, nullptr));
}
