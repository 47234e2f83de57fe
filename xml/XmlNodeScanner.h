#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Kinds of node the scanner tells apart.
enum class XmlNodeKind : uint8_t
{
    End,                    // end of the text
    StartTag,
    EndTag,
    ProcessingInstruction,  // includes the XML declaration
    Comment,
    CData,
    Doctype,                // DOCTYPE and the declarations <!ELEMENT, <!ATTLIST, <!NOTATION, <!ENTITY
    WhiteSpace,
    Text,
    Error,
};

// Why a node is an error node. The Unterminated* values mean the text ends inside it.
enum class XmlNodeError : uint8_t
{
    None,
    TagNameCharacter,       // "<" followed by a character that cannot start a name
    BangTag,                // "<!" followed by an unknown character
    CommentTag,             // "<!-" not followed by "-"
    Tag,                    // "<![" not followed by "C"
    TagLength,              // a tag too long for its field in the element table (set by the parser)
    UnterminatedElementTag,
    UnterminatedEndTag,
    UnterminatedCData,
    UnterminatedInstruction,
    UnterminatedComment,
    UnterminatedDoctype,
    UnterminatedTag,        // a lone "<", or an error node cut by the end of the text
};

struct XmlNode
{
    XmlNodeKind kind = XmlNodeKind::End;
    XmlNodeError error = XmlNodeError::None;
    bool empty = false;         // start tag of an empty element (<a/>)
    uint32_t start = 0;         // offset of the node's first unit
    uint32_t length = 0;
    uint32_t nameStart = 0;     // tag name of a start tag, end tag or processing instruction
    uint32_t nameLength = 0;
    uint32_t errorOffset = 0;   // the "<" the error message names
};

// True for a unit that may start a tag name: A to Z, "_", ":" and every unit above 0x60
// (a to z, "{", "}", "~" and all non-ASCII).
inline bool StartsTagName(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c > 0x60;
}

// True when the error means the text ended inside the node.
inline bool IsUnterminatedError(XmlNodeError error)
{
    return error >= XmlNodeError::UnterminatedElementTag;
}

// The parse message for a node error, e.g. "Incorrect tag name character at offset 3".
std::string XmlNodeErrorMessage(XmlNodeError error, uint32_t offset);

// Splits a UTF-16 text into nodes, one per NextToken call. It does not own the text.
// Defined inline below: the parser calls it for every node, and its common paths are a
// few comparisons each.
class CXmlNodeScanner
{
public:
    // Scans text[position, length).
    CXmlNodeScanner(const char16_t* text, size_t length, size_t position = 0);

    // Classifies the node at the position, fills node and moves the position behind it.
    XmlNodeKind NextToken(XmlNode& node);

    size_t GetPosition() const { return m_nPosition; }

private:
    // Scans the markup node that starts with the "<" at the position. The rarer kinds
    // come back by value, so that the caller's node never has its address taken and can
    // stay in registers.
    XmlNode ScanMarkup(bool insideDoctype);
    void ScanMarkup(XmlNode& node, bool insideDoctype);
    void ScanStartTag(XmlNode& node);
    void ScanEndTag(XmlNode& node);
    void ScanInstruction(XmlNode& node);
    void ScanTerminated(XmlNode& node, XmlNodeKind kind, size_t from, char16_t before, XmlNodeError unterminated);
    void ScanQuoted(XmlNode& node, XmlNodeKind kind, XmlNodeError unterminated);
    void ScanDoctype(XmlNode& node);
    void ScanError(XmlNode& node, XmlNodeError error);
    void Finish(XmlNode& node, XmlNodeKind kind, size_t end);
    void Unterminated(XmlNode& node, XmlNodeError error);

    const char16_t* m_pText;
    size_t m_nLength;
    size_t m_nPosition;
};

// ---------------------------------------------------------------------------------------
// Implementation

namespace XmlScanDetail {

inline bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Character classes of the ASCII units that matter inside tags, looked up in one step.
enum : uint8_t
{
    kEndsName = 1,   // white space, "/", ">"
    kQuote = 2,
};

constexpr std::array<uint8_t, 128> MakeClasses()
{
    std::array<uint8_t, 128> classes{};
    for (const char c : {' ', '\t', '\r', '\n', '/', '>'})
        classes[static_cast<unsigned char>(c)] = kEndsName;
    classes['"'] = classes['\''] = kQuote;
    return classes;
}

inline constexpr std::array<uint8_t, 128> kClasses = MakeClasses();

inline uint8_t ClassOf(char16_t c)
{
    return c < 128 ? kClasses[c] : 0;
}

// First unit in [p, end) equal to one of units, or end. Eight units a step where the
// processor allows: text runs and long tags are where the parser spends its time.
template <typename... Units>
[[gnu::always_inline]] inline const char16_t* FindFirstOf(const char16_t* p, const char16_t* end, Units... units)
{
#if defined(__SSE2__)
    while (end - p >= 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(units))))), ...);
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
        p += 8;
    }
#endif
    while (p < end && ((*p != units) && ...))
        ++p;
    return p;
}

// End of the tag name that starts at name: the first white space, "/" or ">".
// quoted tells whether a quote stands in the name. Start-tag names are short: unit by
// unit (measured faster than the vector search here).
[[gnu::always_inline]] inline const char16_t* NameEnd(const char16_t* name, const char16_t* end, bool& quoted)
{
    uint8_t seen = 0;
    const char16_t* p = name;
    for (; p < end; ++p) {
        const uint8_t cls = ClassOf(*p);
        if (cls & kEndsName)
            break;
        seen |= cls;
    }
    quoted = (seen & kQuote) != 0;
    return p;
}

// End of the name of an end tag or an instruction, where quotes mean nothing. The
// vector search: one step takes most names whole, with no loop exit to mispredict.
[[gnu::always_inline]] inline const char16_t* PlainNameEnd(const char16_t* name, const char16_t* end)
{
    return FindFirstOf(name, end, u' ', u'\t', u'\r', u'\n', u'/', u'>');
}

// First ">" in [p, end) outside a quoted section, or end when there is none (also when
// a quoted section is not closed). Attribute lists are mostly short, and a plain loop
// beats the vector search on them; what is longer goes to the vector search.
[[gnu::always_inline]] inline const char16_t* FindTagEnd(const char16_t* p, const char16_t* end)
{
    constexpr std::ptrdiff_t kShort = 32;
    const char16_t* const shortEnd = end - p > kShort ? p + kShort : end;
    while (p < shortEnd) {
        const char16_t c = *p;
        if (c == u'>')
            return p;
        if (c == u'"' || c == u'\'') {
            ++p;
            while (p < shortEnd && *p != c)
                ++p;
            if (p == shortEnd) {
                p = FindFirstOf(p, end, c);
                if (p == end)
                    return end;
            }
        }
        ++p;
    }
    for (;;) {
        const char16_t* q = FindFirstOf(p, end, u'>', u'"', u'\'');
        if (q == end || *q == u'>')
            return q;
        const char16_t* close = FindFirstOf(q + 1, end, *q);
        if (close == end)
            return end;
        p = close + 1;
    }
}

} // namespace XmlScanDetail

inline CXmlNodeScanner::CXmlNodeScanner(const char16_t* text, size_t length, size_t position)
    : m_pText(text), m_nLength(length), m_nPosition(position)
{
}

[[gnu::always_inline]] inline XmlNodeKind CXmlNodeScanner::NextToken(XmlNode& node)
{
    node = XmlNode{};
    node.start = static_cast<uint32_t>(m_nPosition);
    if (m_nPosition >= m_nLength) {
        node.kind = XmlNodeKind::End;
        node.length = 0;
        return node.kind;
    }
    if (m_pText[m_nPosition] == u'<') {
        // Start and end tags are most of the markup: straight to them.
        if (m_nPosition + 1 < m_nLength) {
            const char16_t next = m_pText[m_nPosition + 1];
            if (StartsTagName(next))
                ScanStartTag(node);
            else if (next == u'/')
                ScanEndTag(node);
            else
                node = ScanMarkup(false);
        } else {
            node = ScanMarkup(false);
        }
        return node.kind;
    }

    // White space stays white space only up to the next "<" or the end of the text.
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* p = m_pText + m_nPosition;
    while (p < end && XmlScanDetail::IsSpace(*p))
        ++p;
    if (p == end || *p == u'<')
        Finish(node, XmlNodeKind::WhiteSpace, static_cast<size_t>(p - m_pText));
    else
        Finish(node, XmlNodeKind::Text, static_cast<size_t>(XmlScanDetail::FindFirstOf(p, end, u'<') - m_pText));
    return node.kind;
}

inline XmlNode CXmlNodeScanner::ScanMarkup(bool insideDoctype)
{
    XmlNode node;
    node.start = static_cast<uint32_t>(m_nPosition);
    ScanMarkup(node, insideDoctype);
    return node;
}

inline void CXmlNodeScanner::ScanMarkup(XmlNode& node, bool insideDoctype)
{
    const size_t s = m_nPosition;
    // A markup node that the end of the text cuts before it can be classified is a
    // lone "<" as far as the message goes.
    if (s + 1 >= m_nLength)
        return Unterminated(node, XmlNodeError::UnterminatedTag);

    const char16_t c = m_pText[s + 1];
    if (c == u'/')
        return ScanEndTag(node);
    if (c == u'?')
        return ScanInstruction(node);
    if (c != u'!')
        return StartsTagName(c) ? ScanStartTag(node) : ScanError(node, XmlNodeError::TagNameCharacter);

    if (s + 2 >= m_nLength)
        return Unterminated(node, XmlNodeError::UnterminatedTag);
    switch (m_pText[s + 2]) {
    case u'-':
        if (s + 3 >= m_nLength)
            return Unterminated(node, XmlNodeError::UnterminatedTag);
        if (m_pText[s + 3] != u'-')
            return ScanError(node, XmlNodeError::CommentTag);
        // "-->" may share its dashes with the opening: <!--> is a whole comment.
        return ScanTerminated(node, XmlNodeKind::Comment, s + 4, u'-', XmlNodeError::UnterminatedComment);
    case u'[':
        if (insideDoctype)
            return ScanError(node, XmlNodeError::BangTag);
        if (s + 3 >= m_nLength)
            return Unterminated(node, XmlNodeError::UnterminatedTag);
        if (m_pText[s + 3] != u'C')
            return ScanError(node, XmlNodeError::Tag);
        return ScanTerminated(node, XmlNodeKind::CData, s + 4, u']', XmlNodeError::UnterminatedCData);
    case u'D':
        if (insideDoctype)
            return ScanError(node, XmlNodeError::BangTag);
        return ScanDoctype(node);
    case u'E':
    case u'A':
    case u'N':
        return ScanQuoted(node, XmlNodeKind::Doctype, XmlNodeError::UnterminatedDoctype);
    default:
        return ScanError(node, XmlNodeError::BangTag);
    }
}

[[gnu::always_inline]] inline void CXmlNodeScanner::ScanStartTag(XmlNode& node)
{
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* const name = m_pText + node.start + 1;
    bool quoted;
    const char16_t* const nameEnd = XmlScanDetail::NameEnd(name, end, quoted);
    node.nameStart = node.start + 1;
    node.nameLength = static_cast<uint32_t>(nameEnd - name);

    // Most tags end right after the name: <a>, <a/>.
    const char16_t* close;
    if (!quoted && nameEnd < end && *nameEnd == u'>')
        return Finish(node, XmlNodeKind::StartTag, static_cast<size_t>(nameEnd + 1 - m_pText));
    if (!quoted && end - nameEnd >= 2 && nameEnd[0] == u'/' && nameEnd[1] == u'>') {
        node.empty = true;
        return Finish(node, XmlNodeKind::StartTag, static_cast<size_t>(nameEnd + 2 - m_pText));
    }
    // A quote opens a quoted section wherever it stands, in the name too.
    close = XmlScanDetail::FindTagEnd(quoted ? name : nameEnd, end);
    if (close == end)
        return Unterminated(node, XmlNodeError::UnterminatedElementTag);
    // <a/>, <a />, <a x="1"/> are empty; in <a x=1/> the "/" belongs to the value.
    const char16_t* slash = close - 1;
    node.empty = *slash == u'/' &&
                 (slash == nameEnd || XmlScanDetail::IsSpace(slash[-1]) || slash[-1] == u'"' || slash[-1] == u'\'');
    Finish(node, XmlNodeKind::StartTag, static_cast<size_t>(close + 1 - m_pText));
}

[[gnu::always_inline]] inline void CXmlNodeScanner::ScanEndTag(XmlNode& node)
{
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* const name = m_pText + node.start + 2;
    node.nameStart = node.start + 2;

    const char16_t* const nameEnd = XmlScanDetail::PlainNameEnd(name, end);
    node.nameLength = static_cast<uint32_t>(nameEnd - name);
    const char16_t* close = nameEnd < end && *nameEnd == u'>' ? nameEnd : XmlScanDetail::FindFirstOf(nameEnd, end, u'>');
    if (close == end)
        return Unterminated(node, XmlNodeError::UnterminatedEndTag);
    Finish(node, XmlNodeKind::EndTag, static_cast<size_t>(close + 1 - m_pText));
}

inline void CXmlNodeScanner::ScanInstruction(XmlNode& node)
{
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* const name = m_pText + node.start + 2;
    const char16_t* const nameEnd = XmlScanDetail::PlainNameEnd(name, end);
    node.nameStart = node.start + 2;
    node.nameLength = static_cast<uint32_t>(nameEnd - name);
    ScanTerminated(node, XmlNodeKind::ProcessingInstruction, node.start + 2, u'?',
                   XmlNodeError::UnterminatedInstruction);
}

// Nodes closed by "?>", "-->" or "]]>": found at their ">" by looking back. A comment
// and a CDATA section need two marks before the ">", an instruction one.
inline void CXmlNodeScanner::ScanTerminated(XmlNode& node, XmlNodeKind kind, size_t from, char16_t before,
                                            XmlNodeError unterminated)
{
    const char16_t* const end = m_pText + m_nLength;
    const bool twice = kind != XmlNodeKind::ProcessingInstruction;
    const char16_t* p = m_pText + from;
    for (;;) {
        const char16_t* close = XmlScanDetail::FindFirstOf(p, end, u'>');
        if (close == end)
            return Unterminated(node, unterminated);
        if (close[-1] == before && (!twice || close[-2] == before))
            return Finish(node, kind, static_cast<size_t>(close + 1 - m_pText));
        p = close + 1;
    }
}

inline void CXmlNodeScanner::ScanQuoted(XmlNode& node, XmlNodeKind kind, XmlNodeError unterminated)
{
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* close = XmlScanDetail::FindTagEnd(m_pText + node.start + 2, end);
    if (close == end)
        return Unterminated(node, unterminated);
    Finish(node, kind, static_cast<size_t>(close + 1 - m_pText));
}

// A DOCTYPE ends at the first ">" outside quotes and outside the declarations, comments
// and instructions of its internal subset.
inline void CXmlNodeScanner::ScanDoctype(XmlNode& node)
{
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* p = m_pText + node.start + 3;
    for (;;) {
        p = XmlScanDetail::FindFirstOf(p, end, u'>', u'<', u'"', u'\'');
        if (p == end)
            return Unterminated(node, XmlNodeError::UnterminatedDoctype);
        if (*p == u'>')
            return Finish(node, XmlNodeKind::Doctype, static_cast<size_t>(p + 1 - m_pText));
        if (*p != u'<') {
            const char16_t* close = XmlScanDetail::FindFirstOf(p + 1, end, *p);
            if (close == end)
                return Unterminated(node, XmlNodeError::UnterminatedDoctype);
            p = close + 1;
            continue;
        }

        m_nPosition = static_cast<size_t>(p - m_pText);
        const XmlNode inner = ScanMarkup(true);
        if (inner.kind == XmlNodeKind::Error) {
            if (IsUnterminatedError(inner.error))
                return Unterminated(node, XmlNodeError::UnterminatedDoctype);
            // The DOCTYPE turns into an error node that ends where the faulty one ends.
            node.kind = XmlNodeKind::Error;
            node.error = inner.error;
            node.errorOffset = inner.errorOffset;
            node.length = static_cast<uint32_t>(m_nPosition - node.start);
            return;
        }
        p = m_pText + m_nPosition;
    }
}

// An error node runs to the next ">" or stops before the next "<".
inline void CXmlNodeScanner::ScanError(XmlNode& node, XmlNodeError error)
{
    const char16_t* const end = m_pText + m_nLength;
    const char16_t* p = XmlScanDetail::FindFirstOf(m_pText + node.start + 1, end, u'>', u'<');
    if (p == end)
        return Unterminated(node, XmlNodeError::UnterminatedTag);
    Finish(node, XmlNodeKind::Error, static_cast<size_t>(p - m_pText) + (*p == u'>' ? 1 : 0));
    node.error = error;
    node.errorOffset = node.start;
}

[[gnu::always_inline]] inline void CXmlNodeScanner::Finish(XmlNode& node, XmlNodeKind kind, size_t end)
{
    node.kind = kind;
    node.length = static_cast<uint32_t>(end - node.start);
    m_nPosition = end;
}

[[gnu::always_inline]] inline void CXmlNodeScanner::Unterminated(XmlNode& node, XmlNodeError error)
{
    Finish(node, XmlNodeKind::Error, m_nLength);
    node.error = error;
    node.errorOffset = node.start;
}
