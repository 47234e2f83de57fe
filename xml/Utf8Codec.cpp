#include "Utf8Codec.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#include <tmmintrin.h>
#define UTF8_TWO_BYTE_VECTOR 1   // SSSE3 and AVX-512 VBMI2, chosen at run time
#endif

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Widens a run of ASCII bytes. Returns the number of bytes taken; stops at the first
// byte of a multi-byte sequence. Settings and address lists are nearly all ASCII, so
// this loop carries most of the work. It may write up to sixteen units past what it
// returns; the caller leaves room for them.
size_t WidenAscii(const unsigned char* in, const unsigned char* end, char16_t* out)
{
    const unsigned char* const begin = in;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        const int high = _mm_movemask_epi8(bytes);
        if (high != 0)
            return static_cast<size_t>(in - begin) + __builtin_ctz(static_cast<unsigned>(high));
        in += 16;
        out += 16;
    }
#endif
    while (in < end && *in < 0x80)
        *out++ = *in++;
    return static_cast<size_t>(in - begin);
}

// Narrows a run of ASCII units; the counterpart of WidenAscii.
size_t NarrowAscii(const char16_t* in, const char16_t* end, char* out)
{
    const char16_t* const begin = in;
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        const __m128i wide = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
        in += 16;
        out += 16;
    }
#endif
    while (in < end && *in < 0x80)
        *out++ = static_cast<char>(*in++);
    return static_cast<size_t>(in - begin);
}

#if defined(UTF8_TWO_BYTE_VECTOR)

// Shuffles that gather the 16-bit lanes of eight positions whose bit in the index is
// clear: they drop the units computed at continuation bytes.
struct CompactTable
{
    alignas(16) uint8_t shuffle[256][16];
    uint8_t count[256];
};

constexpr CompactTable MakeCompactTable()
{
    CompactTable table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned kept = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if (mask >> lane & 1)
                continue;
            table.shuffle[mask][2 * kept] = static_cast<uint8_t>(2 * lane);
            table.shuffle[mask][2 * kept + 1] = static_cast<uint8_t>(2 * lane + 1);
            ++kept;
        }
        for (unsigned rest = 2 * kept; rest < 16; ++rest)
            table.shuffle[mask][rest] = 0x80;
        table.count[mask] = static_cast<uint8_t>(kept);
    }
    return table;
}

constexpr CompactTable kCompact = MakeCompactTable();

// Decodes one 16-bit lane set (eight positions) and stores the units that start a
// character; returns how many.
__attribute__((target("ssse3"))) inline size_t StoreCompacted(__m128i units, __m128i next, __m128i lead, unsigned drop,
                                                              char16_t* out)
{
    const __m128i twoByte = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(units, _mm_set1_epi16(0x1F)), 6),
                                         _mm_and_si128(next, _mm_set1_epi16(0x3F)));
    const __m128i decoded = _mm_or_si128(_mm_and_si128(lead, twoByte), _mm_andnot_si128(lead, units));
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kCompact.shuffle[drop]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(decoded, shuffle));
    return kCompact.count[drop];
}

// Widens a run of ASCII and well-formed two-byte sequences (accented Latin, Greek,
// Cyrillic text), sixteen bytes a step, so that switching between plain and accented
// letters costs no branch. Returns the number of bytes taken and advances out; stops
// at a block holding anything else, or a lead in its last byte, for the scalar path. Writes up to sixteen units
// past the bytes it takes, like WidenAscii.
__attribute__((target("ssse3"))) size_t WidenTwoByte(const unsigned char* in, const unsigned char* end, char16_t*& out)
{
    const unsigned char* const begin = in;
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        // All-ASCII blocks take the same steps: a branch for them would be mispredicted
        // about once a word in accented text. As signed bytes, continuations 0x80..0xBF
        // lie below -64 and leads 0xC2..0xDF between -63 and -32.
        const __m128i continuation = _mm_cmplt_epi8(bytes, _mm_set1_epi8(-64));
        const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-63)),
                                           _mm_cmplt_epi8(bytes, _mm_set1_epi8(-32)));
        const unsigned continuationMask = static_cast<unsigned>(_mm_movemask_epi8(continuation));
        const unsigned leadMask = static_cast<unsigned>(_mm_movemask_epi8(lead));
        // Every lead followed by a continuation and every continuation preceded by a
        // lead. A lead in the last byte (rare) goes to the scalar path: a fixed step
        // keeps the next load independent of this block's bytes.
        if ((continuationMask | leadMask) != high || continuationMask != leadMask << 1)
            break;
        const __m128i next = _mm_srli_si128(bytes, 1);
        out += StoreCompacted(_mm_unpacklo_epi8(bytes, zero), _mm_unpacklo_epi8(next, zero),
                              _mm_unpacklo_epi8(lead, lead), continuationMask & 0xFF, out);
        out += StoreCompacted(_mm_unpackhi_epi8(bytes, zero), _mm_unpackhi_epi8(next, zero),
                              _mm_unpackhi_epi8(lead, lead), continuationMask >> 8, out);
        in += 16;
    }
    return static_cast<size_t>(in - begin);
}

// The same as WidenTwoByte, thirty-two bytes a step, where the processor can compact
// sixteen-bit lanes in one instruction (AVX-512 VBMI2). Writes up to thirty-two units
// past the bytes it takes.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,popcnt"))) size_t
WidenTwoByteWide(const unsigned char* in, const unsigned char* end, char16_t*& out)
{
    const unsigned char* const begin = in;
    // Lane i + 1 moved to lane i: the byte after each one.
    alignas(64) static constexpr uint16_t kNext[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                       12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                                       23, 24, 25, 26, 27, 28, 29, 30, 31, 31};
    const __m512i next = _mm512_load_si512(kNext);
    while (end - in >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const uint64_t high = _mm256_movepi8_mask(bytes);
        const uint64_t continuation = _mm256_cmplt_epi8_mask(bytes, _mm256_set1_epi8(-64));
        const uint64_t lead = _mm256_cmpgt_epi8_mask(bytes, _mm256_set1_epi8(-63)) &
                              _mm256_cmplt_epi8_mask(bytes, _mm256_set1_epi8(-32));
        // As in WidenTwoByte; a lead in the last byte shifts into bit 32 and stops here.
        if ((continuation | lead) != high || continuation != lead << 1)
            break;
        const __m512i units = _mm512_cvtepu8_epi16(bytes);
        const __m512i following = _mm512_permutexvar_epi16(next, units);
        const __m512i twoByte = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(units, _mm512_set1_epi16(0x1F)), 6),
                                                _mm512_and_si512(following, _mm512_set1_epi16(0x3F)));
        const __m512i decoded = _mm512_mask_blend_epi16(static_cast<__mmask32>(lead), units, twoByte);
        const auto kept = static_cast<__mmask32>(~continuation);
        // Compacted in a register and stored whole: the compressing store is slow on
        // some processors.
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(kept, decoded));
        out += _mm_popcnt_u32(kept);
        in += 32;
    }
    return static_cast<size_t>(in - begin);
}

#endif

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

namespace {

// The vector paths the processor offers for runs of ASCII and two-byte sequences.
enum class Vector { None, Ssse3, Vbmi2 };

// Converts the characters that start in [in, stop) into out and returns the number of
// units written; a sequence that starts before stop may read on up to end. out needs
// room for (stop - in) + 32 units.
template <Vector vector>
size_t ConvertUtf8(const unsigned char*& in, const unsigned char* stop, const unsigned char* end, char16_t* out)
{
    char16_t* const begin = out;
    while (in < stop) {
#if defined(UTF8_TWO_BYTE_VECTOR)
        if constexpr (vector == Vector::Vbmi2)
            in += WidenTwoByteWide(in, stop, out);
        if constexpr (vector != Vector::None)
            in += WidenTwoByte(in, stop, out);
#endif
        const size_t ascii = WidenAscii(in, stop, out);
        in += ascii;
        out += ascii;
        if (in >= stop)
            break;

        const unsigned lead = *in;
        // Two-byte sequences (Latin, Greek, Cyrillic letters) are the common case.
        if (lead >= 0xC2 && lead <= 0xDF && in + 1 < end && (in[1] & 0xC0) == 0x80) {
            *out++ = static_cast<char16_t>((lead & 0x1F) << 6 | (in[1] & 0x3F));
            in += 2;
            continue;
        }
        unsigned need;
        uint32_t code;
        unsigned char low = 0x80, high = 0xBF;   // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;        // no overlong forms
            else if (lead == 0xED)
                high = 0x9F;       // no encoded surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;       // nothing above U+10FFFF
        } else {
            *out++ = kReplacement;
            ++in;
            continue;
        }

        const unsigned char* p = in + 1;
        bool complete = true;
        for (unsigned i = 0; i < need; ++i, ++p) {
            if (p == end || *p < low || *p > high) {
                complete = false;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        in = p;   // an ill-formed sequence ends before its offending byte
        if (!complete) {
            *out++ = kReplacement;
        } else if (code >= 0x10000) {
            code -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(code);
        }
    }
    return static_cast<size_t>(out - begin);
}

} // namespace

size_t AppendUtf8ToUtf16(std::u16string& out, std::string_view bytes, bool final)
{
    // Converted through a small buffer and appended, so the result is written once
    // instead of being cleared first.
    constexpr size_t kChunk = 8192;
    constexpr size_t kLongestSequence = 4;
    char16_t buffer[kChunk + 32];
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const unsigned char* const last =
        final || bytes.size() < kLongestSequence ? end : end - (kLongestSequence - 1);
    const unsigned char* in = begin;
    if (!final && last == end)
        return 0;
#if defined(UTF8_TWO_BYTE_VECTOR)
    static const Vector vector = __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512bw") &&
                                         __builtin_cpu_supports("avx512vl")
                                     ? Vector::Vbmi2
                                 : __builtin_cpu_supports("ssse3") ? Vector::Ssse3
                                                                   : Vector::None;
#else
    constexpr Vector vector = Vector::None;
#endif
    while (in < last) {
        const unsigned char* const stop = last - in > std::ptrdiff_t(kChunk) ? in + kChunk : last;
        size_t units;
        switch (vector) {
        case Vector::Vbmi2: units = ConvertUtf8<Vector::Vbmi2>(in, stop, end, buffer); break;
        case Vector::Ssse3: units = ConvertUtf8<Vector::Ssse3>(in, stop, end, buffer); break;
        default: units = ConvertUtf8<Vector::None>(in, stop, end, buffer); break;
        }
        out.append(buffer, units);
    }
    return static_cast<size_t>(in - begin);
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());   // never more units than bytes
    AppendUtf8ToUtf16(result, text, true);
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();

    size_t bytes = 0;
    for (const char16_t* p = begin; p < end; ++p) {
        const char16_t c = *p;
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (IsLeadSurrogate(c) && p + 1 < end && IsTrailSurrogate(p[1])) {
            bytes += 4;
            ++p;
        } else
            bytes += 3;
    }

    std::string result(bytes, '\0');
    char* out = result.data();
    const char16_t* in = begin;
    while (in < end) {
        const size_t ascii = NarrowAscii(in, end, out);
        in += ascii;
        out += ascii;
        if (in == end)
            break;

        uint32_t code = *in++;
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
            continue;
        }
        if (IsLeadSurrogate(static_cast<char16_t>(code)) && in < end && IsTrailSurrogate(*in))
            code = 0x10000 + ((code - 0xD800) << 10) + (*in++ - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = kReplacement;

        if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return result;
}
