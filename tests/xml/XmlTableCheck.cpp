/*
 * Checks an element table against its text and against a new parse of that text, and describes the
 * first problem met as a string, empty when there is none. Both functions walk the tree from
 * record 0 with a stack of their own, so deep nesting does not use up the call stack.
 * CheckTableLinks tests a record before it follows its links or reads the text at its offsets, so
 * the order of its tests matters. CompareWithReparse makes no such tests and compares the two
 * trees node by node.
 */
#include "XmlTableCheck.h"

#include <utility>
#include <vector>

namespace {

using Record = XmlElementRecord;

std::string Fault(const char* what, uint32_t index, const Record& record)
{
    return std::string(what) + " (element " + std::to_string(index) + " at offset " + std::to_string(record.start) + ")";
}

} // namespace

std::string CheckTableLinks(const CXmlDocument& document)
{
    const CXmlElementTable& table = document.GetElementTable();
    const std::u16string& text = document.GetDocumentText();
    if (table[0].length != text.size())
        return "document record length differs from the text length";

    uint32_t visited = 0;
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const uint32_t parent = pending.back();
        pending.pop_back();
        const Record& owner = table[parent];
        const uint32_t first = owner.firstChild;
        if (first == 0)
            continue;
        // Recovery moves the children of an unended element up to its parent, so such an element
        // must have none. Record 0 is exempt, as it is no element.
        if (parent != 0 && (owner.flags & Record::kNoEndTag) != 0)
            return Fault("element without end tag has children", parent, owner);
        // Children must lie between the tags of their parent; for the document record the whole
        // text counts. An element at 0 with length 40 and an end tag of 4 has content up to 36.
        const uint64_t contentStart = parent == 0 ? 0 : owner.ContentStart();
        const uint64_t contentEnd = parent == 0 ? text.size() : uint64_t(owner.start) + owner.length - owner.EndTagLength();
        uint32_t previous = 0;
        uint64_t minimum = contentStart;
        for (uint32_t child = first; child != 0; child = table[child].nextSibling) {
            // Must come before the record is read, since a broken link may lead anywhere.
            if (child >= document.GetElementCount())
                return "link to an unused record";
            // With 5 records there are 4 elements to visit, so a fifth visit means that one was
            // reached twice. This also ends the walk on a cyclic chain.
            if (++visited >= document.GetElementCount())
                return "the tree holds a cycle or more elements than the table";
            const Record& record = table[child];
            if (record.parent != parent)
                return Fault("wrong parent", child, record);
            // A first child is passed over here because its previous link leads to the last child,
            // which is known only after the loop.
            if (previous != 0 && record.prevSibling != previous)
                return Fault("wrong previous sibling", child, record);
            // Added in 64 bits so that a bad length cannot wrap around and seem to fit. The text
            // accesses below rely on this test and the next one.
            if (record.start < minimum || uint64_t(record.start) + record.length > contentEnd)
                return Fault("element outside its parent or before its previous sibling", child, record);
            if (record.StartTagLength() < 2 || record.StartTagLength() + record.EndTagLength() > record.length)
                return Fault("tag lengths do not fit the length", child, record);
            if (text[record.start] != u'<' || text[record.start + record.StartTagLength() - 1] != u'>')
                return Fault("start tag not where the record says", child, record);
            const uint32_t end = record.start + record.length;
            if (record.EndTagLength() != 0 &&
                (text.compare(end - record.EndTagLength(), 2, u"</") != 0 || text[end - 1] != u'>'))
                return Fault("end tag not where the record says", child, record);
            if (record.EndTagLength() == 0 && record.length != record.StartTagLength())
                return Fault("element without end tag longer than its start tag", child, record);
            minimum = end;
            previous = child;
            pending.push_back(child);
        }
        if (table[first].prevSibling != previous)
            return Fault("first child does not link to the last", first, table[first]);
    }
    // The document record is not counted as visited, hence the 1. A lower count means that some
    // record hangs on no parent.
    if (visited + 1 != document.GetElementCount())
        return "elements unreachable from the document record";
    return {};
}

std::string CompareWithReparse(const CXmlDocument& document, bool compareHistory)
{
    CXmlDocument fresh;
    // The result is not looked at, because ill-formed texts are compared too.
    fresh.SetDocumentText(document.GetDocumentText());
    const CXmlElementTable& edited = document.GetElementTable();
    const CXmlElementTable& parsed = fresh.GetElementTable();
    if (document.GetElementCount() != fresh.GetElementCount())
        return "element count " + std::to_string(document.GetElementCount()) + ", re-parse " +
               std::to_string(fresh.GetElementCount());
    if (edited[0].length != parsed[0].length)
        return "document length differs";

    constexpr uint32_t kAlways = Record::kNoEndTag;
    constexpr uint32_t kHistory = Record::kLevelMask | Record::kFirstChild;
    const uint32_t flagMask = compareHistory ? kAlways | kHistory : kAlways;
    // Holds pairs of indexes, one from each table, for the same place in the tree. The two tables
    // may number their records differently, so links are followed and not compared as numbers.
    std::vector<std::pair<uint32_t, uint32_t>> pending{{0, 0}};
    while (!pending.empty()) {
        const auto [mine, theirs] = pending.back();
        pending.pop_back();
        const Record& a = edited[mine];
        const Record& b = parsed[theirs];
        if (mine != 0 &&
            (a.start != b.start || a.length != b.length || a.tagLengths != b.tagLengths ||
             (a.flags & flagMask) != (b.flags & flagMask)))
            return Fault("record differs from the re-parse", mine, a) + " (re-parse: start " + std::to_string(b.start) +
                   " length " + std::to_string(b.length) + " tags " + std::to_string(b.tagLengths) + " flags " +
                   std::to_string(b.flags) + ", edited: length " + std::to_string(a.length) + " tags " +
                   std::to_string(a.tagLengths) + " flags " + std::to_string(a.flags) + ")";
        uint32_t x = a.firstChild;
        uint32_t y = b.firstChild;
        for (; x != 0 && y != 0; x = edited[x].nextSibling, y = parsed[y].nextSibling)
            pending.emplace_back(x, y);
        // The loop stops when either chain ends; an index left over means that one side has more
        // children.
        if (x != 0 || y != 0)
            return Fault("children differ from the re-parse", mine, a);
    }
    return {};
}
