#pragma once

#include <string>
#include <string_view>

// Whole-text conversion between UTF-8 (files, the program's strings) and UTF-16 (the
// XML document text).
//
// Reading: every invalid UTF-8 sequence (a maximal ill-formed subpart: a stray byte, a
// truncated or overlong sequence, an encoded surrogate, a value above U+10FFFF) becomes
// one U+FFFD. A byte-order mark is kept as the character U+FEFF.
std::u16string Utf8ToUtf16(std::string_view text);

// Converts bytes and appends them to out; returns the number of bytes used. Unless
// final is set, up to three bytes at the end that may begin a sequence continued in the
// next piece are left unused, for the caller to pass again in front of that piece.
size_t AppendUtf8ToUtf16(std::u16string& out, std::string_view bytes, bool final);

// Writing: a surrogate that is not part of a pair becomes U+FFFD, so the output is
// always valid UTF-8. No byte-order mark is written.
std::string Utf16ToUtf8(std::u16string_view text);
