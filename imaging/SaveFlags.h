#pragma once

#include <cstdint>

// The save-options word of an image: bits 24-31 choose the kind of output, bits 0-7 carry
// the level that goes with it.
using SaveFlags = std::uint32_t;

// Kind 2: lossy output with a quality value (and JPEG whatever the extension for 8- and
// 24-bit images). Kind 1: a compression choice. Any other kind: no compression.
constexpr std::uint32_t SaveFlagsKindLossy = 2;
constexpr std::uint32_t SaveFlagsKindCompression = 1;

constexpr std::uint32_t SaveFlagsKind(SaveFlags flags)
{
    return flags >> 24;
}

constexpr std::uint32_t SaveFlagsLevel(SaveFlags flags)
{
    return flags & 0xFFu;
}

constexpr SaveFlags MakeSaveFlags(std::uint32_t kind, std::uint32_t level)
{
    return (kind << 24) | (level & 0xFFu);
}
