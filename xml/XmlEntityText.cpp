#include "XmlEntityText.h"

#include <cstdlib>

namespace {

struct NamedReference
{
    std::u16string_view text;
    char16_t character;
};

constexpr NamedReference kNamedReferences[] = {
    {u"&lt;", u'<'}, {u"&amp;", u'&'}, {u"&gt;", u'>'}, {u"&apos;", u'\''}, {u"&quot;", u'"'},
};

// Reach of the ";" behind "&#" or "&#x".
constexpr size_t kReferenceReach = 8;

// Decodes the numeric reference at text[at] ("&#..."). Returns the units it stands for
// and sets `used` to its length, or returns an empty string when the "&" is plain text.
std::u16string NumericReference(std::u16string_view text, size_t at, size_t& used)
{
    const bool hex = at + 2 < text.size() && text[at + 2] == u'x';
    const size_t digits = at + (hex ? 3 : 2);
    const size_t reach = std::min(text.size(), digits + kReferenceReach);
    size_t semicolon = digits;
    while (semicolon < reach && text[semicolon] != u';')
        ++semicolon;
    if (semicolon >= reach)
        return {};

    // Read as strtol reads: white space and a sign first, up to the first non-digit.
    char number[kReferenceReach + 1];
    size_t n = 0;
    for (size_t i = digits; i < semicolon; ++i)
        number[n++] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    number[n] = '\0';
    const long value = std::strtol(number, nullptr, hex ? 16 : 10);

    // Zero, negative values, surrogates and values beyond Unicode name no character.
    if (value <= 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    used = semicolon + 1 - at;
    if (value < 0x10000)
        return std::u16string(1, static_cast<char16_t>(value));
    const long above = value - 0x10000;
    return {static_cast<char16_t>(0xD800 + (above >> 10)), static_cast<char16_t>(0xDC00 + (above & 0x3FF))};
}

} // namespace

std::u16string DecodeText(std::u16string_view text)
{
    size_t amp = text.find(u'&');
    if (amp == std::u16string_view::npos)
        return std::u16string(text);

    std::u16string result;
    result.reserve(text.size());
    size_t copied = 0;
    while (amp != std::u16string_view::npos) {
        result.append(text.substr(copied, amp - copied));
        size_t used = 0;
        std::u16string replacement;
        if (amp + 1 < text.size() && text[amp + 1] == u'#') {
            replacement = NumericReference(text, amp, used);
        } else {
            for (const NamedReference& named : kNamedReferences) {
                if (text.substr(amp, named.text.size()) == named.text) {
                    replacement.assign(1, named.character);
                    used = named.text.size();
                    break;
                }
            }
        }
        if (used == 0) {
            result.push_back(u'&');
            copied = amp + 1;
        } else {
            result.append(replacement);
            copied = amp + used;
        }
        amp = text.find(u'&', copied);
    }
    result.append(text.substr(copied));
    return result;
}

std::u16string EncodeText(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        switch (c) {
        case u'<': result.append(u"&lt;"); break;
        case u'&': result.append(u"&amp;"); break;
        case u'>': result.append(u"&gt;"); break;
        default: result.push_back(c);
        }
    }
    return result;
}
