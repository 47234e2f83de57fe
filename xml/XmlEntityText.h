#pragma once

#include <string>
#include <string_view>

// Replaces the references in a range of document text: "&#" decimal or "&#x" hexadecimal
// character references closed by ";" within eight units, and &lt; &amp; &gt; &apos;
// &quot;. Anything else, including a reference to zero, to a surrogate, or to a value
// above U+10FFFF, is kept as it stands. Characters above U+FFFF become a surrogate pair.
std::u16string DecodeText(std::u16string_view text);

// Escapes "<", "&" and ">" for element text; quotes are copied unchanged.
std::u16string EncodeText(std::u16string_view text);
