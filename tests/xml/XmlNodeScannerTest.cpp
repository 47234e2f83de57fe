/*
 * Checks how the scanner splits UTF-16 text into nodes: the kind, extent and name of a single
 * node, then the walk from one node to the next. Most tests go through FirstNode, which scans one
 * token from the start of a text and also checks where the scanner stopped. The later tests vary
 * the padding so that quotes and terminators fall on either side of the points where the search
 * changes its step.
 */
#include "XmlNodeScanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TokenCase
{
    std::u16string text;
    XmlNodeKind kind;
    uint32_t length;
    // Set for a start tag with "/" directly before its ">". A space between them, or a "/" that
    // ends an unquoted value, leaves it false.
    bool empty;
    // Compared for start tags, end tags and processing instructions; other kinds leave it empty.
    std::u16string name;
};

// Returns the first node of the text. Callers may pass a temporary string, because the node's
// position and name are offsets, not pointers into the text.
XmlNode FirstNode(const std::u16string& text)
{
    CXmlNodeScanner scanner(text.data(), text.size());
    XmlNode node;
    scanner.NextToken(node);
    EXPECT_EQ(scanner.GetPosition(), node.start + node.length) << "position behind the node";
    return node;
}

} // namespace

TEST(XmlNodeScanner, ClassifiesTheNodeAtThePosition)
{
    using K = XmlNodeKind;
    const TokenCase cases[] = {
        {u"<a/>", K::StartTag, 4, true, u"a"},
        {u"<a />", K::StartTag, 5, true, u"a"},
        {u"<a x=\"1\"/>", K::StartTag, 10, true, u"a"},
        {u"<a x='1'/>", K::StartTag, 10, true, u"a"},
        {u"<a x=1/>", K::StartTag, 8, false, u"a"},          // the "/" belongs to the value
        {u"<a / >", K::StartTag, 6, false, u"a"},
        {u"<a x=\"/>\" y='\">'>rest", K::StartTag, 17, false, u"a"},   // quotes hide ">"
        {u"<a<b>", K::StartTag, 5, false, u"a<b"},           // "<" does not end a start tag
        {u"<a\tb>", K::StartTag, 5, false, u"a"},
        {u"<~>", K::StartTag, 3, false, u"~"},
        {u"<\u00e9t\u00e9>", K::StartTag, 5, false, u"\u00e9t\u00e9"},
        {u"<_:x>", K::StartTag, 5, false, u"_:x"},
        {u"</a >x", K::EndTag, 5, false, u"a"},
        {u"</a x='>'>", K::EndTag, 8, false, u"a"},          // end tags have no quotes
        {u"<?xml version=\"1.0\"?><r/>", K::ProcessingInstruction, 21, false, u"xml"},
        {u"<?>", K::ProcessingInstruction, 3, false, u""},   // "?>" may overlap "<?"
        {u"<!-->", K::Comment, 5, false, u""},               // "-->" may overlap "<!--"
        {u"<!-- a > b -- >-->x", K::Comment, 18, false, u""},
        {u"<![CDATA[a]>]]>x", K::CData, 15, false, u""},
        {u"<!DOCTYPE r [<!ENTITY e \"a>b\"><!-- > --><?p > ?>]>x", K::Doctype, 50, false, u""},
        {u"<!DOCTYPE r SYSTEM 'a>b'>x", K::Doctype, 25, false, u""},
        {u"<!ELEMENT r (#PCDATA)>x", K::Doctype, 22, false, u""},
        {u"<!ATTLIST r a CDATA '>'>x", K::Doctype, 24, false, u""},
        {u"<!NOTATION n SYSTEM \"n\">", K::Doctype, 24, false, u""},
        {u" \r\n\t<a/>", K::WhiteSpace, 4, false, u""},
        {u" \r\n\t", K::WhiteSpace, 4, false, u""},
        {u"  x y <a/>", K::Text, 6, false, u""},             // white space turns into text
        {u"x&amp;y", K::Text, 7, false, u""},
        {u"<1>", K::Error, 3, false, u""},
        {u"<<a/>", K::Error, 1, false, u""},                 // an error node stops before "<"
        {u"<!x y>z", K::Error, 6, false, u""},
        {u"<!-x>", K::Error, 5, false, u""},
        {u"<![x>", K::Error, 5, false, u""},
        {u"", K::End, 0, false, u""},
    };
    // The label narrows each unit to a char, which garbles accented letters, but it serves failure
    // messages and nothing else.
    for (const TokenCase& c : cases) {
        const std::string label(c.text.begin(), c.text.end());
        const XmlNode node = FirstNode(c.text);
        EXPECT_EQ(node.kind, c.kind) << label;
        EXPECT_EQ(node.length, c.length) << label;
        EXPECT_EQ(node.empty, c.empty) << label;
        if (c.kind == XmlNodeKind::StartTag || c.kind == XmlNodeKind::EndTag ||
            c.kind == XmlNodeKind::ProcessingInstruction) {
            // The node starts at offset 0 of the case's text, and nameStart counts from there too,
            // so it can index the text directly.
            EXPECT_EQ(c.text.substr(node.nameStart, node.nameLength), c.name) << label;
        }
    }
}

TEST(XmlNodeScanner, FindsTheEndOfALongStartTagOutsideItsQuotes)
{
    // Attribute lists go unit by unit up to 32 units, then by the vector search; each
    // list is shifted across that bound by white space in front of it. The tag ends at
    // the list's last unit.
    const struct { std::u16string attributes; bool empty; } cases[] = {
        {u"x=\"a>b\">", false},
        {u"x=\"a\" y=\"b>\" z=\"c\">", false},
        {u"x='a>b' y=\"c'>d\">", false},                     // the other kind is text inside
        {u"x='\"' y=\">'\">", false},
        {u"x=\"" + std::u16string(40, u'>') + u"\">", false},   // a section longer than a step
        {u"x='" + std::u16string(17, u'"') + u"'/>", true},
        {u"x=\"1\"/>", true},
    };
    // Quotes and ">" behind the tag make an overrun visible: a search that misses the right end
    // would stop at one of these and give a longer node.
    const std::u16string after = u"<b y='>'>\"'>";
    for (const auto& c : cases) {
        // The padding starts at 1 because the first space separates the name from the attributes.
        // The shortest list has 7 units, so with its padding it runs from 8 to 46 and crosses the
        // bound of 32.
        for (size_t pad = 1; pad < 40; ++pad) {
            const std::u16string tag = u"<a" + std::u16string(pad, u' ') + c.attributes;
            const std::string label(c.attributes.begin(), c.attributes.end());
            const XmlNode node = FirstNode(tag + after);
            EXPECT_EQ(node.kind, XmlNodeKind::StartTag) << label << " after " << pad;
            EXPECT_EQ(node.length, tag.size()) << label << " after " << pad;
            EXPECT_EQ(node.empty, c.empty) << label << " after " << pad;
            // Cut before its last unit, the tag is unterminated.
            const XmlNode cut = FirstNode(tag.substr(0, tag.size() - 1) + std::u16string(pad, u' '));
            // Each ">" still in the cut tag lies inside quotes, so the search has to reach the end
            // of the text without accepting one.
            EXPECT_EQ(cut.kind, XmlNodeKind::Error) << label << " after " << pad;
            EXPECT_EQ(cut.error, XmlNodeError::UnterminatedElementTag) << label << " after " << pad;
        }
    }
}

TEST(XmlNodeScanner, ScansOnBehindEachNode)
{
    const std::u16string text = u"<r>\r\n <!--c--><a x='1'>t&lt;</a></r>";
    const XmlNodeKind expected[] = {XmlNodeKind::StartTag, XmlNodeKind::WhiteSpace, XmlNodeKind::Comment,
                                    XmlNodeKind::StartTag, XmlNodeKind::Text,       XmlNodeKind::EndTag,
                                    XmlNodeKind::EndTag,   XmlNodeKind::End};
    CXmlNodeScanner scanner(text.data(), text.size());
    XmlNode node;
    // Nodes must follow each other without gap or overlap: their starts are 0, 3, 6, 14, 23, 28,
    // 32, and End sits at 36.
    uint32_t expectedStart = 0;
    for (const XmlNodeKind kind : expected) {
        EXPECT_EQ(scanner.NextToken(node), kind);
        EXPECT_EQ(node.start, expectedStart);
        expectedStart += node.length;
    }
    // The sum includes the End node, so this also shows that its length is zero.
    EXPECT_EQ(expectedStart, text.size());
}

TEST(XmlNodeScanner, StopsAtTheLimitGiven)
{
    const std::u16string text = u"<a>text<b/></a>";
    // The second argument is an end offset, not a count: with start 3 the scanner sees units 3 to
    // 6. Taken as a count, 7 would reach into the <b/> tag and the second token would not be End.
    CXmlNodeScanner scanner(text.data(), 7, 3);   // the content "text" only
    XmlNode node;
    EXPECT_EQ(scanner.NextToken(node), XmlNodeKind::Text);
    EXPECT_EQ(node.length, 4u);
    EXPECT_EQ(scanner.NextToken(node), XmlNodeKind::End);
}

TEST(XmlNodeScanner, FindsTerminatorsBeyondTheVectorWidth)
{
    // Long runs cross the eight-unit blocks the search reads at a time.
    for (size_t padding = 0; padding < 20; ++padding) {
        const std::u16string filler(padding, u'x');
        const std::u16string text = u"<a b='" + filler + u">'" + filler + u">" + filler + u"<";
        const XmlNode tag = FirstNode(text);
        EXPECT_EQ(tag.kind, XmlNodeKind::StartTag);
        // 6 units up to the opening quote, 2 for the quoted ">" and its closing quote, 1 for the
        // final ">", plus two fillers. With padding 3 that is 15; stopping at the quoted ">" would
        // give 10.
        EXPECT_EQ(tag.length, 2 * padding + 9) << padding;
        const XmlNode comment = FirstNode(u"<!--" + filler + u"-->");
        // The delimiters take 4 + 3 units, so padding 0 checks the empty comment of 7 units.
        EXPECT_EQ(comment.length, padding + 7) << padding;
    }
}
