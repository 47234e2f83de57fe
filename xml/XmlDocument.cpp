#include "XmlDocument.h"

#include "Utf8Codec.h"
#include "XmlEntityText.h"
#include "XmlNodeScanner.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Record = XmlElementRecord;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Where navigation ends a tag name.
bool EndsTagName(char16_t c)
{
    return IsSpace(c) || c == u'<' || c == u'>' || c == u'=' || c == u'\\' || c == u'/' || c == u'?' ||
           c == u'!';
}

// Where the parser ends a tag name.
bool EndsStartTagName(char16_t c)
{
    return IsSpace(c) || c == u'/' || c == u'>';
}

// A longer name still matches a shorter one when it goes on with one of these, so that
// "addr[2]" finds the element "addr" but "addr" does not find "address".
bool ContinuesName(char16_t c)
{
    return c == u' ' || c == u'=' || c == u'/' || c == u'[' || c == u']';
}

// Whether `longer` begins with `name` and ends there or continues as ContinuesName allows.
bool NameMatches(std::u16string_view longer, std::u16string_view name)
{
    if (longer.size() < name.size() || longer.compare(0, name.size(), name) != 0)
        return false;
    return longer.size() == name.size() || ContinuesName(longer[name.size()]);
}

// NameMatches for the parser's end tags, on raw units: called for every end tag. Both
// names lie in the text, which ends at textEnd.
bool EndTagMatches(const char16_t* openName, uint32_t openLength, const char16_t* endName, uint32_t endLength,
                   const char16_t* textEnd)
{
    if (openLength < endLength)
        return false;
#if defined(__SSE2__)
    // Names of up to eight units, most of them, in one step where eight units can be read.
    constexpr uint32_t kStep = 8;
    if (endLength <= kStep && textEnd - openName >= kStep && textEnd - endName >= kStep) {
        const __m128i open = _mm_loadu_si128(reinterpret_cast<const __m128i*>(openName));
        const __m128i closing = _mm_loadu_si128(reinterpret_cast<const __m128i*>(endName));
        const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(open, closing)));
        const unsigned compared = (1u << (2 * endLength)) - 1;
        if ((equal & compared) != compared)
            return false;
        return openLength == endLength || ContinuesName(openName[endLength]);
    }
#endif
    // Names are short: four units a step in registers beat a library call.
    uint32_t i = 0;
    for (; i + 4 <= endLength; i += 4) {
        uint64_t a, b;
        std::memcpy(&a, openName + i, sizeof a);
        std::memcpy(&b, endName + i, sizeof b);
        if (a != b)
            return false;
    }
    for (; i < endLength; ++i)
        if (openName[i] != endName[i])
            return false;
    return openLength == endLength || ContinuesName(openName[endLength]);
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// A name AddElement can write so that the parser reads the same element back.
bool IsInsertableName(std::u16string_view name)
{
    if (name.empty() || name.size() + 3 > Record::kMaxEndTagLength || !StartsTagName(name.front()))
        return false;
    return std::none_of(name.begin(), name.end(), [](char16_t c) {
        return IsSpace(c) || c == u'/' || c == u'<' || c == u'>' || c == u'"' || c == u'\'';
    });
}

} // namespace

CXmlDocument::CXmlDocument()
{
    SetDocumentText();
}

bool CXmlDocument::SetDocumentText()
{
    return SetDocumentText(std::u16string());
}

bool CXmlDocument::SetDocumentText(std::string_view text)
{
    return SetDocumentText(Utf8ToUtf16(text));
}

bool CXmlDocument::SetDocumentText(std::u16string text)
{
    m_strText = std::move(text);
    m_strStatus.clear();
    return ParseDocument();
}

bool CXmlDocument::IsDocumentValid() const
{
    const Record& document = m_table[0];
    return (document.flags & Record::kIllFormed) == 0 && document.firstChild != 0 &&
           m_table[document.firstChild].nextSibling == 0;
}

// ---------------------------------------------------------------------------------------
// Parsing

void CXmlDocument::AppendChild(uint32_t parent, uint32_t index)
{
    Record& record = m_table[index];
    Record& owner = m_table[parent];
    record.nextSibling = 0;
    if (owner.firstChild == 0) {
        owner.firstChild = index;
        record.prevSibling = index;
        record.flags |= Record::kFirstChild;
        return;
    }
    Record& first = m_table[owner.firstChild];
    m_table[first.prevSibling].nextSibling = index;
    record.prevSibling = first.prevSibling;
    first.prevSibling = index;
}

// Appends a parsed element to its parent. The first child's link to the last child is
// set once, by LinkLastChild when the parent is complete; until then the parse keeps
// the last child itself, which saves touching the first child at every append.
inline void CXmlDocument::AppendParsed(uint32_t parent, uint32_t& lastChild, uint32_t index)
{
    Record& record = m_table[index];
    record.nextSibling = 0;
    if (lastChild == 0) {
        m_table[parent].firstChild = index;
        record.prevSibling = index;
        record.flags |= Record::kFirstChild;
    } else {
        m_table[lastChild].nextSibling = index;
        record.prevSibling = lastChild;
    }
    lastChild = index;
}

void CXmlDocument::LinkLastChild(uint32_t parent, uint32_t lastChild)
{
    if (lastChild != 0)
        m_table[m_table[parent].firstChild].prevSibling = lastChild;
}

// Closes open[0..count) (outermost first) as elements without end tag and returns the
// new last child of their parent. Closing innermost first moves each one's children
// behind it under its parent; done for all at once, the parent of open[0] ends up with
// open[0], then the children of open[0] (the last of which is open[1]), then those of
// open[1], and so on. Every child is moved only once.
uint32_t CXmlDocument::CloseByRecovery(const OpenElement* open, size_t count)
{
    const uint32_t parent = m_table[open[0].index].parent;
    uint32_t last = open[0].index;
    for (size_t i = 0; i < count; ++i) {
        Record& element = m_table[open[i].index];
        element.flags |= Record::kNoEndTag;
        const uint32_t first = element.firstChild;
        if (first == 0)
            continue;
        m_table[last].nextSibling = first;
        m_table[first].prevSibling = last;
        for (uint32_t child = first; child != 0; child = m_table[child].nextSibling)
            m_table[child].parent = parent;
        element.firstChild = 0;
        last = open[i].lastChild;
    }
    return last;
}

std::string CXmlDocument::NameAt(uint32_t offset, uint32_t length) const
{
    return Utf16ToUtf8(std::u16string_view(m_strText).substr(offset, length));
}

bool CXmlDocument::ParseDocument()
{
    const std::string kept = std::move(m_strStatus);
    std::string message;
    bool illFormed = false;
    // Every problem makes the document ill-formed; only the first one is told.
    const auto problem = [&](auto&& describe) {
        illFormed = true;
        if (message.empty())
            message = describe();
    };

    m_nParentPos = m_nCurrentPos = m_nChildPos = 0;
    m_nNextFree = 1;
    const char16_t* const text = m_strText.data();
    const auto length = static_cast<uint32_t>(m_strText.size());
    m_nOpenTail = length;
    m_table.Reserve(length / 64 + 8);
    m_table[0] = Record{0, length, 0, 0, 0, 0, 0, 0};

    if (length == 0) {
        message = "Empty document";
    } else {
        // open[0] stands for the document level, so that every element has an open
        // parent; the open elements proper start at open[1] (initial room for 6 of them).
        std::vector<OpenElement> open;
        open.reserve(1 + 6);
        open.push_back({0, 0, 0, 0});
        CXmlNodeScanner scanner(text, length);
        XmlNode node;
        while (scanner.NextToken(node) != XmlNodeKind::End) {
            switch (node.kind) {
            case XmlNodeKind::StartTag: {
                if (node.length > Record::kMaxStartTagLength) {
                    problem([start = node.start] { return XmlNodeErrorMessage(XmlNodeError::TagLength, start); });
                    break;
                }
                const uint32_t index = NewRecord();
                Record& record = m_table[index];
                OpenElement& parent = open.back();
                record.start = node.start;
                record.length = node.length;
                record.tagLengths = node.length;
                record.flags = static_cast<uint32_t>(std::min<size_t>(open.size() - 1, Record::kLevelMask));
                record.parent = parent.index;
                record.firstChild = 0;
                AppendParsed(parent.index, parent.lastChild, index);
                if (!node.empty) {
                    if (open.size() == open.capacity())
                        open.reserve(1 + (open.capacity() - 1) * 2 + 6);
                    open.push_back({index, node.nameStart, node.nameLength, 0});
                }
                break;
            }
            case XmlNodeKind::EndTag: {
                if (node.length > Record::kMaxEndTagLength) {
                    problem([start = node.start] { return XmlNodeErrorMessage(XmlNodeError::TagLength, start); });
                    break;
                }
                const char16_t* const name = text + node.nameStart;
                size_t match = open.size();
                while (match > 1) {
                    const OpenElement& candidate = open[match - 1];
                    if (EndTagMatches(text + candidate.nameStart, candidate.nameLength, name, node.nameLength,
                                      text + length))
                        break;
                    --match;
                }
                if (match == 1) {
                    problem([this, tag = node] {
                        return Format("No start tag for end tag '%s' at offset %d",
                                      NameAt(tag.nameStart, tag.nameLength).c_str(), static_cast<int>(tag.start));
                    });
                    break;
                }
                OpenElement& matched = open[match - 1];
                if (match < open.size()) {
                    problem([this, tag = node, inner = open.back()] {
                        return Format("End tag '%s' at offset %d does not match start tag '%s' at offset %d",
                                      NameAt(tag.nameStart, tag.nameLength).c_str(), static_cast<int>(tag.start),
                                      NameAt(inner.nameStart, inner.nameLength).c_str(),
                                      static_cast<int>(m_table[inner.index].start));
                    });
                    matched.lastChild = CloseByRecovery(open.data() + match, open.size() - match);
                }
                Record& element = m_table[matched.index];
                element.length = node.start + node.length - element.start;
                element.tagLengths |= node.length << Record::kEndTagShift;
                LinkLastChild(matched.index, matched.lastChild);
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(match - 1), open.end());
                break;
            }
            case XmlNodeKind::Error:
                problem([error = node.error, offset = node.errorOffset] { return XmlNodeErrorMessage(error, offset); });
                if (IsUnterminatedError(node.error))
                    m_nOpenTail = node.start;
                break;
            default:
                break;
            }
        }
        if (open.size() > 1) {
            problem([&] {
                const OpenElement& inner = open.back();
                return Format("Element '%s' at offset %d not ended", NameAt(inner.nameStart, inner.nameLength).c_str(),
                              static_cast<int>(m_table[inner.index].start));
            });
            open[0].lastChild = CloseByRecovery(open.data() + 1, open.size() - 1);
        }
        LinkLastChild(0, open[0].lastChild);

        const Record& document = m_table[0];
        if (document.firstChild == 0)
            message = "No root element";
        else if (m_table[document.firstChild].nextSibling != 0)
            message = "Root element has sibling";
    }

    if (illFormed)
        m_table[0].flags |= Record::kIllFormed;
    // The reservation guessed from the text length is mostly too large; what the
    // elements do not use goes back (shrinking in place copies nothing).
    m_table.Trim(m_nNextFree);
    if (kept.empty())
        m_strStatus = std::move(message);
    else
        m_strStatus = message.empty() ? kept : kept + ", " + message;
    return IsDocumentValid();
}

// ---------------------------------------------------------------------------------------
// Navigation

std::u16string_view CXmlDocument::TagName(uint32_t index) const
{
    const Record& record = m_table[index];
    const char16_t* p = m_strText.data() + record.start + 1;
    const char16_t* const end = m_strText.data() + record.start + record.StartTagLength();
    while (p < end && IsSpace(*p))
        ++p;
    const char16_t* nameEnd = p;
    while (nameEnd < end && !EndsTagName(*nameEnd))
        ++nameEnd;
    return {p, static_cast<size_t>(nameEnd - p)};
}

std::u16string_view CXmlDocument::StartTagName(uint32_t index) const
{
    const Record& record = m_table[index];
    const char16_t* const name = m_strText.data() + record.start + 1;
    const char16_t* const end = m_strText.data() + record.start + record.StartTagLength();
    const char16_t* nameEnd = name;
    while (nameEnd < end && !EndsStartTagName(*nameEnd))
        ++nameEnd;
    return {name, static_cast<size_t>(nameEnd - name)};
}

void CXmlDocument::ResetPosition()
{
    m_nCurrentPos = 0;
    m_nChildPos = 0;
}

bool CXmlDocument::FindNextElement(std::string_view name)
{
    const std::u16string search = Utf8ToUtf16(name);
    uint32_t candidate = m_nCurrentPos != 0 ? m_table[m_nCurrentPos].nextSibling : m_table[m_nParentPos].firstChild;
    for (; candidate != 0; candidate = m_table[candidate].nextSibling) {
        if (search.empty() || NameMatches(search, TagName(candidate))) {
            m_nCurrentPos = candidate;
            m_nParentPos = m_table[candidate].parent;
            m_nChildPos = 0;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::FindNextChild(std::string_view name)
{
    if (m_nCurrentPos == 0)
        FindNextElement();
    if (m_nCurrentPos == 0)
        return false;
    const std::u16string search = Utf8ToUtf16(name);
    uint32_t candidate = m_nChildPos != 0 ? m_table[m_nChildPos].nextSibling : m_table[m_nCurrentPos].firstChild;
    for (; candidate != 0; candidate = m_table[candidate].nextSibling) {
        if (search.empty() || NameMatches(search, TagName(candidate))) {
            m_nChildPos = candidate;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::EnterElement()
{
    if (m_nCurrentPos == 0)
        return false;
    m_nParentPos = m_nCurrentPos;
    m_nCurrentPos = m_nChildPos;
    m_nChildPos = 0;
    return true;
}

// ---------------------------------------------------------------------------------------
// Element text

std::u16string CXmlDocument::ElementText(uint32_t index) const
{
    const Record& element = m_table[index];
    if (element.firstChild != 0 || element.ContentLength() == 0)
        return {};
    const std::u16string_view content(m_strText.data() + element.ContentStart(), element.ContentLength());
    if (content.find(u'<') == std::u16string_view::npos)
        return DecodeText(content);

    // Mixed content: text and CDATA sections count, comments and the like do not.
    constexpr uint32_t kCDataOpen = 9;    // "<![CDATA["
    constexpr uint32_t kCDataClose = 3;   // "]]>"
    std::u16string result;
    CXmlNodeScanner scanner(m_strText.data(), element.ContentStart() + element.ContentLength(),
                            element.ContentStart());
    XmlNode node;
    while (scanner.NextToken(node) != XmlNodeKind::End) {
        if (node.kind == XmlNodeKind::Text)
            result += DecodeText(std::u16string_view(m_strText).substr(node.start, node.length));
        else if (node.kind == XmlNodeKind::CData && node.length > kCDataOpen + kCDataClose)
            result.append(m_strText, node.start + kCDataOpen, node.length - kCDataOpen - kCDataClose);
    }
    return result;
}

std::string CXmlDocument::GetElementText() const
{
    return Utf16ToUtf8(ElementText(m_nCurrentPos));
}

std::string CXmlDocument::GetChildText() const
{
    return m_nChildPos != 0 ? Utf16ToUtf8(ElementText(m_nChildPos)) : std::string();
}

std::string CXmlDocument::GetChildName() const
{
    return m_nChildPos != 0 ? Utf16ToUtf8(TagName(m_nChildPos)) : std::string();
}

// ---------------------------------------------------------------------------------------
// Editing

bool CXmlDocument::AddElement(std::string_view name, std::string_view text, int /*options*/)
{
    const std::u16string tagName = Utf8ToUtf16(name);
    if (!IsInsertableName(tagName))
        return false;

    std::u16string element = u"<" + tagName;
    uint32_t tagLengths;
    if (text.empty()) {
        element += u"/>";
        tagLengths = static_cast<uint32_t>(element.size());
    } else {
        element += u'>';
        tagLengths = static_cast<uint32_t>(element.size()) |
                     static_cast<uint32_t>(tagName.size() + 3) << Record::kEndTagShift;
        element += EncodeText(Utf8ToUtf16(text));
        element += u"</" + tagName + u'>';
    }
    const auto elementLength = static_cast<uint32_t>(element.size());
    element += u"\r\n";

    const uint32_t parent = m_nParentPos;
    const uint32_t current = m_nCurrentPos;
    size_t at;                  // where the text goes in
    size_t replaced = 0;        // units it replaces there
    uint32_t lead = 0;          // units in front of the element
    std::u16string inserted;
    bool openUp = false;
    uint32_t parentEndTag = 0;
    if (current != 0) {
        // Behind the current element, or behind the white space that follows it when
        // markup or the end of the text comes next.
        const Record& after = m_table[current];
        at = after.start + after.length;
        size_t next = at;
        while (next < m_strText.size() && IsSpace(m_strText[next]))
            ++next;
        if (next == m_strText.size() || m_strText[next] == u'<')
            at = next;
        inserted = std::move(element);
    } else if (parent != 0 && m_table[parent].EndTagLength() == 0) {
        // An empty element or one without end tag is opened up: <p/> or <p> becomes
        // <p>, line break, the element with its line break, </p>.
        const Record& owner = m_table[parent];
        const std::u16string_view ownerName = StartTagName(parent);
        parentEndTag = static_cast<uint32_t>(ownerName.size() + 3);
        if (parentEndTag > Record::kMaxEndTagLength)
            return false;
        at = owner.start + owner.StartTagLength() - 1;   // its ">"
        if ((owner.flags & Record::kNoEndTag) == 0) {
            --at;                                        // the "/" of />
            replaced = 1;
        }
        inserted = u">\r\n" + element + u"</";
        inserted += ownerName;
        lead = 3;
        openUp = true;
    } else if (parent != 0 && m_table[parent].ContentLength() == 0) {
        at = m_table[parent].ContentStart();
        inserted = u"\r\n" + element;
        lead = 2;
    } else if (parent != 0) {
        const Record& owner = m_table[parent];
        at = owner.start + owner.length - owner.EndTagLength();
        inserted = std::move(element);
    } else {
        at = m_nOpenTail;
        inserted = std::move(element);
    }

    const auto delta = static_cast<uint32_t>(inserted.size() - replaced);
    m_strText.replace(at, replaced, inserted);
    if (m_nOpenTail >= at)
        m_nOpenTail += delta;
    if (openUp) {
        Record& owner = m_table[parent];
        owner.tagLengths = (owner.StartTagLength() - static_cast<uint32_t>(replaced)) |
                           parentEndTag << Record::kEndTagShift;
        owner.flags &= ~Record::kNoEndTag;
    }

    const uint32_t index = NewRecord();
    Record& record = m_table[index];
    record.start = static_cast<uint32_t>(at) + lead;
    record.length = elementLength;
    record.tagLengths = tagLengths;
    record.flags = parent != 0 ? std::min(m_table[parent].Level() + 1, Record::kLevelMask) : 0;
    record.parent = parent;
    record.firstChild = 0;
    if (current != 0) {
        Record& before = m_table[current];
        record.prevSibling = current;
        record.nextSibling = before.nextSibling;
        if (before.nextSibling != 0)
            m_table[before.nextSibling].prevSibling = index;
        else
            m_table[m_table[before.parent].firstChild].prevSibling = index;
        before.nextSibling = index;
    } else {
        AppendChild(parent, index);
    }
    ShiftFollowing(index, delta);

    m_nCurrentPos = index;
    m_nChildPos = 0;
    return true;
}

bool CXmlDocument::AddNumberElement(std::string_view name, int32_t value, int options)
{
    return AddElement(name, Format("%d", value), options);
}

// Moves every element behind the inserted one in document order by delta and lengthens
// its ancestors. Only what follows is visited, so appending at the end stays cheap.
void CXmlDocument::ShiftFollowing(uint32_t inserted, uint32_t delta)
{
    for (uint32_t node = inserted;; node = m_table[node].parent) {
        for (uint32_t sibling = m_table[node].nextSibling; sibling != 0; sibling = m_table[sibling].nextSibling) {
            // Pre-order walk of the sibling's subtree.
            uint32_t walk = sibling;
            for (;;) {
                m_table[walk].start += delta;
                if (m_table[walk].firstChild != 0) {
                    walk = m_table[walk].firstChild;
                    continue;
                }
                while (walk != sibling && m_table[walk].nextSibling == 0)
                    walk = m_table[walk].parent;
                if (walk == sibling)
                    break;
                walk = m_table[walk].nextSibling;
            }
        }
        if (node == 0)
            break;
    }
    for (uint32_t ancestor = m_table[inserted].parent;; ancestor = m_table[ancestor].parent) {
        m_table[ancestor].length += delta;
        if (ancestor == 0)
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Files

bool CXmlDocument::LoadFile(const std::string& path)
{
    m_strFileName = path;
    if (!ReadUtf8File(path))
        return false;
    return ParseDocument();
}

bool CXmlDocument::SaveFile(const std::string& path)
{
    return WriteUtf8File(path);
}

bool CXmlDocument::SaveFile()
{
    return WriteUtf8File(m_strFileName);
}

bool CXmlDocument::ReadUtf8File(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        m_strStatus = std::strerror(errno);
        return false;
    }
    // Read and converted piece by piece, each piece while it is still in the cache. The
    // few bytes of a sequence cut by the end of a piece go in front of the next one.
    constexpr size_t kPiece = 65536;
    auto piece = std::make_unique_for_overwrite<char[]>(kPiece);
    std::u16string text;
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && info.st_size > 0)
        text.reserve(static_cast<size_t>(info.st_size));   // never more units than bytes
    size_t total = 0;
    size_t carried = 0;
    bool final = false;
    while (!final) {
        const size_t read = std::fread(piece.get() + carried, 1, kPiece - carried, file);
        total += read;
        final = read < kPiece - carried;
        const size_t held = carried + read;
        const size_t used = AppendUtf8ToUtf16(text, std::string_view(piece.get(), held), final);
        carried = held - used;
        std::memmove(piece.get(), piece.get() + used, carried);
    }
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        m_strStatus = std::strerror(error);
        return false;
    }

    m_strText = std::move(text);
    m_strStatus = Format("%s%d bytes to %d wide chars", "", static_cast<int>(total),
                         static_cast<int>(m_strText.size()));
    return true;
}

bool CXmlDocument::WriteUtf8File(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        m_strStatus = std::strerror(errno);
        return false;
    }
    const std::string bytes = Utf16ToUtf8(m_strText);
    int error = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = errno;
    // Buffered bytes reach the disk at close, so a full disk may show only here.
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        m_strStatus = std::strerror(error);
        return false;
    }
    m_strStatus = Format("%d wide chars to %s%d bytes", static_cast<int>(m_strText.size()), "",
                         static_cast<int>(bytes.size()));
    return true;
}
