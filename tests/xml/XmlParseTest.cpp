/*
 * Tests the parser behind CXmlDocument through its public interface: texts go in through
 * SetDocumentText, and the validity, the status text and the records of the element table that
 * come out are compared with expected values. Record 0 stands for the document itself, so elements
 * are numbered from 1 and GetElementCount is one more than the number of elements. Ill-formed
 * texts get as much attention as good ones, because recovery must still leave a tree that can be
 * walked. CheckTableLinks is therefore run after failed parses as well as good ones, to cover the
 * links a test does not spell out.
 */
#include "XmlDocument.h"
#include "XmlTableCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Record = XmlElementRecord;

struct ParseCase
{
    std::string text;
    bool valid;
    std::string status;
};

// Names of the children of the first top-level element, in order.
std::string ChildNames(CXmlDocument& document)
{
    // A space follows each name, the last one too, so expected strings end in a space, as "b c d "
    // does; no children give an empty string.
    std::string names;
    document.ResetPosition();
    while (document.FindNextChild())
        names += document.GetChildName() + " ";
    return names;
}

} // namespace

TEST(XmlParse, ReportsTheFirstProblemAndTheValidity)
{
    // Only "r" is open where this tag is used, so its name matches nothing either. The expected
    // status is still the one about the length, which must therefore be tested before the name is
    // looked up.
    const std::string longEndTag = "</a" + std::string(1021, ' ') + ">";   // 1,025 units
    // Offsets count from 0 and point at the "<" of the tag at fault. In the first row "<a>" takes
    // 0 to 2 and "<b>" 3 to 5, so "</a>" is at 6. The status must match to the letter, and a valid
    // text leaves it empty.
    const ParseCase cases[] = {
        {"<a><b></a>", false, "End tag 'a' at offset 6 does not match start tag 'b' at offset 3"},
        {"<a>", false, "Element 'a' at offset 0 not ended"},
        {"</a>", false, "No root element"},
        {"<a/><b/>", false, "Root element has sibling"},
        {"", false, "Empty document"},
        {"<r><1/></r>", false, "Incorrect tag name character at offset 3"},
        {"<r><!--x</r>", false, "Comment at offset 3 unterminated"},
        {"<r><!x></r>", false, "Incorrect ! tag at offset 3"},
        {"<r><!-x></r>", false, "Incorrect comment tag at offset 3"},
        {"<r><![x></r>", false, "Incorrect tag at offset 3"},
        {"<r></x></r>", false, "No start tag for end tag 'x' at offset 3"},
        {"<r/><r", false, "Element tag at offset 4 unterminated"},
        {"<r></r", false, "Element end tag at offset 3 unterminated"},
        {"<r><![CDATA[x</r>", false, "CDATA Section at offset 3 unterminated"},
        {"<r><?pi </r>", false, "Processing instruction at offset 3 unterminated"},
        {"<r/><!DOCTYPE r [<!ENTITY e 'x'>", false, "Doctype at offset 4 unterminated"},
        {"<r/><!DOCTYPE r [<!-- c", false, "Doctype at offset 4 unterminated"},
        {"<r/><!ELEMENT r", false, "Doctype at offset 4 unterminated"},
        {"<r", false, "No root element"},
        {"<r/><", false, "tag at offset 4 unterminated"},
        {"<r/><1", false, "tag at offset 4 unterminated"},
        {"<r/><!-", false, "tag at offset 4 unterminated"},
        {"<!DOCTYPE r [<![CDATA[x]]>]><r/>", false, "Incorrect ! tag at offset 13"},
        {"<!DOCTYPE r [<!DOCTYPE x>]><r/>", false, "Incorrect ! tag at offset 13"},
        {"<a x=1/>", false, "Element 'a' at offset 0 not ended"},
        {"<ab></a>", false, "No start tag for end tag 'a' at offset 4"},
        {"<r>" + longEndTag + "</r>", false, "Incorrect tag length at offset 3"},
        // The first message stays; the two root messages replace it.
        {"<r><1/></x></r>", false, "Incorrect tag name character at offset 3"},
        {"<a></b><c/>", false, "Root element has sibling"},
        {"x<1>", false, "No root element"},
        // Well formed.
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"a>b\"><!-- > --><?p > ?>]>"
         "<r a='>' b=\"'>\"><![CDATA[<x>]]><!-- <y> --><?p <z>?></r>",
         true, ""},
        {"\xEF\xBB\xBF<r/>", true, ""},
        {" \r\n<r><!--></r> ", true, ""},
        {"<a=b></a>", true, ""},                   // "a=b" ends with "a" then "="
        {"<a></a \r\n>", true, ""},
        {"<a />", true, ""},
    };
    for (const ParseCase& c : cases) {
        // A new document for each case keeps the status and records of one text from reaching the
        // next.
        CXmlDocument document;
        // The failure output shows at most 80 units of the text, as one case holds an end tag of
        // more than a thousand. The returned value and IsDocumentValid must agree, so both are
        // compared.
        EXPECT_EQ(document.SetDocumentText(c.text), c.valid) << c.text.substr(0, 80);
        EXPECT_EQ(document.IsDocumentValid(), c.valid) << c.text.substr(0, 80);
        EXPECT_EQ(document.GetStatusText(), c.status) << c.text.substr(0, 80);
        // Runs for the invalid texts too: a parse that reports a problem must still leave links
        // that hold together.
        EXPECT_EQ(CheckTableLinks(document), "") << c.text.substr(0, 80);
    }
}

TEST(XmlParse, RecordsEveryElementWithItsTagsAndLinks)
{
    CXmlDocument document;
    // The line breaks count as two units each: "<r>" and "\r\n" fill 0 to 4, so a starts at 5; its
    // 10 units end before 15, and after two more b starts at 17.
    ASSERT_TRUE(document.SetDocumentText("<r>\r\n<a>1</a  >\r\n<b/>\r\n<c x='1'></c></r>"));
    // Four elements and the document record. A fatal assertion, since the loop below reads records
    // 0 to 4.
    ASSERT_EQ(document.GetElementCount(), 5u);
    const CXmlElementTable& table = document.GetElementTable();
    struct Expected { uint32_t start, length, startTag, endTag, flags, parent, firstChild, next, prev; };
    // The low bits of the flags hold the level: 0 for r, 1 for its children. The previous link of
    // a first child leads to the last one, so a has 4 (c), and r, alone at the top, has its own
    // index 1. The next link does not wrap and ends in 0.
    const Expected expected[] = {
        {0, 40, 0, 0, 0, 0, 1, 0, 0},                          // document record
        {0, 40, 3, 4, 0 | Record::kFirstChild, 0, 2, 0, 1},    // r
        {5, 10, 3, 6, 1 | Record::kFirstChild, 1, 0, 3, 4},    // a; its previous is the last child
        {17, 4, 4, 0, 1, 1, 0, 4, 2},                          // b, empty
        {23, 13, 9, 4, 1, 1, 0, 0, 3},                         // c
    };
    for (uint32_t i = 0; i < 5; ++i) {
        const Record& r = table[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.start, e.start) << i;
        EXPECT_EQ(r.length, e.length) << i;
        EXPECT_EQ(r.StartTagLength(), e.startTag) << i;
        EXPECT_EQ(r.EndTagLength(), e.endTag) << i;
        EXPECT_EQ(r.flags, e.flags) << i;
        EXPECT_EQ(r.parent, e.parent) << i;
        EXPECT_EQ(r.firstChild, e.firstChild) << i;
        EXPECT_EQ(r.nextSibling, e.next) << i;
        // The document record is in no sibling chain, so its previous link is not compared.
        if (i != 0) {
            EXPECT_EQ(r.prevSibling, e.prev) << i;
        }
    }
}

TEST(XmlParse, RecoveryMakesTheChildrenOfUnendedElementsTheirFollowingSiblings)
{
    CXmlDocument document;
    // "</a>" at offset 13 arrives while b and c are open. Both are closed without an end tag, and
    // their children move up behind them, so that b, c and d all become children of a.
    EXPECT_FALSE(document.SetDocumentText("<a><b><c><d/></a>"));
    EXPECT_EQ(document.GetStatusText(), "End tag 'a' at offset 13 does not match start tag 'c' at offset 6");
    EXPECT_EQ(ChildNames(document), "b c d ");
    const CXmlElementTable& table = document.GetElementTable();
    // "</a>" takes offsets 13 to 16, so a covers all 17 units.
    EXPECT_EQ(table[1].length, 17u);                     // a is complete
    for (const uint32_t closed : {2u, 3u}) {             // b and c keep only their start tags
        EXPECT_EQ(table[closed].flags & Record::kNoEndTag, Record::kNoEndTag);
        EXPECT_EQ(table[closed].length, 3u);
        EXPECT_EQ(table[closed].EndTagLength(), 0u);
        EXPECT_EQ(table[closed].firstChild, 0u);
    }
    // All three are children of a now, but c was opened inside b (level 2) and d inside c (level
    // 3). A level is thus no measure of the depth in a recovered tree.
    EXPECT_EQ(table[3].Level(), 2u);                     // recovery keeps the level of creation
    EXPECT_EQ(table[4].Level(), 3u);
    // The mark for an ill-formed text sits in the document record, not in the elements concerned.
    EXPECT_EQ(table[0].flags & Record::kIllFormed, Record::kIllFormed);
    EXPECT_EQ(CheckTableLinks(document), "");

    // Elements unended at the end of the text all end up at the top level.
    EXPECT_FALSE(document.SetDocumentText("<a><b><c/>"));
    // The unended elements would have given a "not ended" message, but once a, b and c are all at
    // the top level, the message about root siblings replaces it.
    EXPECT_EQ(document.GetStatusText(), "Root element has sibling");
    EXPECT_TRUE(document.FindNextElement("a"));
    EXPECT_TRUE(document.FindNextElement("b"));
    EXPECT_TRUE(document.FindNextElement("c"));
    // Without a name any element would match, so this shows that there are exactly three at the
    // top.
    EXPECT_FALSE(document.FindNextElement());
    EXPECT_EQ(CheckTableLinks(document), "");
}

TEST(XmlParse, AnIllFormedDocumentStaysNavigable)
{
    CXmlDocument document;
    // While the text is read, b is opened inside a, which "</x>" did not close. Only "</r>" closes
    // a by recovery and turns b into its sibling, which is why b is found below as a child of r.
    EXPECT_FALSE(document.SetDocumentText("<r><a>1</x><b>2</b></r>"));
    EXPECT_EQ(document.GetStatusText(), "No start tag for end tag 'x' at offset 7");
    EXPECT_TRUE(document.FindNextElement("r"));
    EXPECT_TRUE(document.FindNextChild("a"));
    EXPECT_TRUE(document.FindNextChild("b"));
    EXPECT_EQ(document.GetChildText(), "2");
}

TEST(XmlParse, GrowsTheTableAcrossSegments)
{
    // 70,000 elements: the reservation (text length / 64 + 8) is far too small, and the
    // table grows past its first segment of 65,536 records.
    std::string text = "<r>";
    // The text is 3 + 280,000 + 4 = 280,007 units long, which reserves 4,375 + 8 = 4,383 records
    // for the 70,002 needed.
    for (int i = 0; i < 70000; ++i)
        text += "<e/>";
    text += "</r>";
    CXmlDocument document;
    ASSERT_TRUE(document.SetDocumentText(text));
    EXPECT_EQ(document.GetElementCount(), 70002u);
    // Capacity may run up to one segment past the records in use, while the allocated bytes
    // checked below must match them exactly.
    EXPECT_GE(document.GetElementTable().GetCapacity(), 70002u);
    EXPECT_LE(document.GetElementTable().GetCapacity(), 70002u + CXmlElementTable::kSegmentSize);
    // Room taken ahead while growing is given back: the table holds only its records.
    EXPECT_EQ(document.GetElementTable().GetAllocatedBytes(), 70002u * sizeof(Record));
    EXPECT_EQ(CheckTableLinks(document), "");
    // Index 1 is r and index 2 the first "e", so 70001 is the last one. It has 69,999 tags of four
    // units and the three units of "<r>" before it.
    const Record& last = document.GetElementTable()[70001];
    EXPECT_EQ(last.start, 3u + 4u * 69999u);
    // The link from the first child to the last spans two segments here.
    EXPECT_EQ(document.GetElementTable()[document.GetElementTable()[1].firstChild].prevSibling, 70001u);
}

TEST(XmlParse, AMovedFromDocumentParsesAgain)
{
    std::string text = "<r>";
    for (int i = 0; i < 100; ++i)
        text += "<e/>";
    text += "</r>";
    CXmlDocument first;
    ASSERT_TRUE(first.SetDocumentText(text));
    // The move takes the 102 records along: 100 children, r and the document record. What stays
    // behind must be able to build a table from nothing.
    const CXmlDocument second = std::move(first);
    EXPECT_EQ(second.GetElementCount(), 102u);
    // The small text reserves fewer records than the moved table had.
    EXPECT_TRUE(first.SetDocumentText(std::string("<a><b/></a>")));
    EXPECT_EQ(first.GetElementCount(), 3u);
    EXPECT_EQ(CheckTableLinks(first), "");
}

TEST(XmlParse, HandlesDeepNesting)
{
    constexpr int kDepth = 20000;   // the open-element stack grows many times
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<d>";
    for (int i = 0; i < kDepth; ++i)
        text += "</d>";
    CXmlDocument document;
    ASSERT_TRUE(document.SetDocumentText(text));
    const CXmlElementTable& table = document.GetElementTable();
    // The outermost element has index 1 and level 0, so index 20,000 has level 19,999. It is the
    // innermost, "<d></d>", hence the length of 7 below.
    EXPECT_EQ(table[kDepth].Level(), uint32_t(kDepth - 1));
    EXPECT_EQ(table[kDepth].length, 7u);
    EXPECT_EQ(table[1].length, text.size());
    EXPECT_EQ(CheckTableLinks(document), "");

    // Unended, all of them are closed by recovery in one go.
    EXPECT_FALSE(document.SetDocumentText(text.substr(0, 3 * kDepth)));
    EXPECT_EQ(document.GetStatusText(), "Root element has sibling");
    EXPECT_EQ(CheckTableLinks(document), "");
}

TEST(XmlParse, RejectsAStartTagTooLongForItsField)
{
    // 4,194,304 units do not fit in 22 bits: the tag is refused, not wrapped.
    std::u16string text = u"<r><a" + std::u16string(Record::kMaxStartTagLength - 2, u' ') + u"></a></r>";
    CXmlDocument document;
    EXPECT_FALSE(document.SetDocumentText(text));
    EXPECT_EQ(document.GetStatusText(), "Incorrect tag length at offset 3");
    // Only the document record and r: the refused tag gets no record. Its "</a>" then matches
    // nothing, but the first message stays.
    EXPECT_EQ(document.GetElementCount(), 2u);
    EXPECT_EQ(CheckTableLinks(document), "");

    // One unit shorter fits.
    text.erase(5, 1);
    EXPECT_TRUE(document.SetDocumentText(text));
    EXPECT_EQ(document.GetElementTable()[2].StartTagLength(), Record::kMaxStartTagLength);
}

TEST(XmlParse, MatchesEndTagsInEveryUnitNearAndFarFromTheEnd)
{
    // An end tag is compared with its start tag in one step where the text goes on far
    // enough behind it, unit by unit where it does not; a difference in any unit counts
    // either way, and a shorter end tag matches only a name that goes on as "[", "]" or
    // "=" allow.
    const std::string letters = "abcdefghijkl";
    // The tail of 0 ends the text at the end tag, and 16 spaces put room behind it, so each name
    // goes through both ways of comparing.
    for (const size_t tail : {size_t(0), size_t(16)}) {
        const std::string after(tail, ' ');
        for (size_t length = 1; length <= letters.size(); ++length) {
            const std::string name = letters.substr(0, length);
            // One unit of the end name is changed at a time; the last round, at == length, changes
            // none and is the one that must parse. For length 3 and at 1 the text is
            // "<abc></aXc>".
            for (size_t at = 0; at <= length; ++at) {
                std::string endName = name;
                if (at < length)
                    endName[at] = 'X';
                const std::string text = "<" + name + "></" + endName + ">" + after;
                CXmlDocument document;
                EXPECT_EQ(document.SetDocumentText(text), at == length) << text;
            }
        }
        // The unit of the start name just after the shorter end name decides: "[" in "addr[2]"
        // lets "addr" close it, "e" in "address" does not. The last two rows have an end name of
        // eight letters and differ only in the ninth unit of the start name.
        const struct { std::string start, end; bool valid; } prefixes[] = {
            {"addr[2]", "addr", true}, {"a=b", "a", true}, {"address", "addr", false}, {"addr", "address", false},
            {"abcdefgh]", "abcdefgh", true}, {"abcdefghi", "abcdefgh", false},
        };
        for (const auto& c : prefixes) {
            const std::string text = "<" + c.start + "></" + c.end + ">" + after;
            CXmlDocument document;
            EXPECT_EQ(document.SetDocumentText(text), c.valid) << text;
        }
    }
}
