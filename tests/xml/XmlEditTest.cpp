#include "Utf8Codec.h"
#include "XmlDocument.h"
#include "XmlTableCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::string Text(const CXmlDocument& document)
{
    return Utf16ToUtf8(document.GetDocumentText());
}

// The table kept up by AddElement must be the one a parse of the new text gives.
void ExpectConsistent(const CXmlDocument& document, bool wellFormedStart)
{
    EXPECT_EQ(CheckTableLinks(document), "") << Text(document);
    EXPECT_EQ(CompareWithReparse(document, wellFormedStart), "") << Text(document);
}

} // namespace

TEST(XmlEdit, BuildsADocumentLineByLine)
{
    CXmlDocument document;
    document.SetDocumentText("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_TRUE(document.AddElement("r", ""));
    EXPECT_TRUE(document.EnterElement());
    EXPECT_TRUE(document.AddElement("a", "1"));
    EXPECT_TRUE(document.AddElement("b", ""));
    EXPECT_EQ(Text(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\r\n<a>1</a>\r\n<b/>\r\n</r>\r\n");
    EXPECT_TRUE(document.IsDocumentValid());
    ExpectConsistent(document, true);
}

TEST(XmlEdit, InsertsWhereTheCursorSays)
{
    struct EditCase
    {
        const char* name;
        const char* text;
        std::function<void(CXmlDocument&)> position;
        const char* expected;
    };
    // Parent position on `element` (top level or child of the root), no current element.
    const auto enter = [](const char* element) {
        return [element](CXmlDocument& d) {
            if (!d.FindNextElement(element)) {
                d.FindNextElement();
                d.EnterElement();
                d.FindNextElement(element);
            }
            d.EnterElement();
        };
    };
    // Current element `element`, a child of the root.
    const auto at = [](const char* element) {
        return [element](CXmlDocument& d) { d.FindNextElement(); d.EnterElement(); d.FindNextElement(element); };
    };
    const EditCase cases[] = {
        // After the current element, behind the white space before the next markup.
        {"<r><a/>\r\n  <b/></r>", "x", at("a"), "<r><a/>\r\n  <n>x</n>\r\n<b/></r>"},
        // Directly after it when text follows.
        {"<r><a/>tail<b/></r>", "", at("a"), "<r><a/><n/>\r\ntail<b/></r>"},
        // Behind the last child, before the end tag of the parent.
        {"<r>\r\n<a/>\r\n</r>", "", at("a"), "<r>\r\n<a/>\r\n<n/>\r\n</r>"},
        // An empty parent is opened up.
        {"<r><p/></r>", "1", enter("p"), "<r><p>\r\n<n>1</n>\r\n</p></r>"},
        {"<r><p x=\"1\" /></r>", "", enter("p"), "<r><p x=\"1\" >\r\n<n/>\r\n</p></r>"},
        // So is a parent that has only its start tag.
        {"<r><p x='1'></r>", "", enter("p"), "<r><p x='1'>\r\n<n/>\r\n</p></r>"},
        // A parent with empty content gets a line break first.
        {"<r><p></p></r>", "", enter("p"), "<r><p>\r\n<n/>\r\n</p></r>"},
        // Otherwise the element goes before the parent's end tag.
        {"<r><p>text</p></r>", "", enter("p"), "<r><p>text<n/>\r\n</p></r>"},
        {"<r><p><a/></p></r>", "", enter("p"), "<r><p><a/><n/>\r\n</p></r>"},
        // At the document level, at the end of the text.
        {"<r/>", "", [](CXmlDocument&) {}, "<r/><n/>\r\n"},
        {"", "", [](CXmlDocument&) {}, "<n/>\r\n"},
        // Text is escaped.
        {"<r/>", "a&b<c>\"'", enter("r"), "<r>\r\n<n>a&amp;b&lt;c&gt;\"'</n>\r\n</r>"},
    };
    for (const EditCase& c : cases) {
        CXmlDocument document;
        const bool wellFormed = document.SetDocumentText(c.name) || document.GetStatusText() == "Root element has sibling";
        c.position(document);
        ASSERT_TRUE(document.AddElement("n", c.text)) << c.name;
        EXPECT_EQ(Text(document), c.expected) << c.name;
        EXPECT_EQ(document.GetElementText(), c.text) << c.name;   // the new element is current
        ExpectConsistent(document, wellFormed);
    }
}

TEST(XmlEdit, KeepsTheTableConsistentThroughManyEdits)
{
    CXmlDocument document;
    document.SetDocumentText("<!-- head --><r>\r\n<a><x/><y>1</y></a>\r\n<b/>\r\n<c>t</c>\r\n</r><!-- tail -->");
    ASSERT_TRUE(document.FindNextElement("r"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.FindNextElement("a"));
    ASSERT_TRUE(document.AddElement("a2", "after a"));       // between a and b: b and c shift
    ExpectConsistent(document, true);
    ASSERT_TRUE(document.FindNextElement("b"));
    ASSERT_TRUE(document.EnterElement());
    ASSERT_TRUE(document.AddElement("b1", ""));              // opens b up
    ASSERT_TRUE(document.AddNumberElement("b2", -12));
    ExpectConsistent(document, true);
    document.ResetPosition();
    ASSERT_TRUE(document.AddElement("b3", "z"));             // last child of b
    ExpectConsistent(document, true);
    EXPECT_NE(Text(document).find("<b>\r\n<b1/>\r\n<b2>-12</b2>\r\n<b3>z</b3>\r\n</b>"), std::string::npos);
    EXPECT_TRUE(document.IsDocumentValid());
}

TEST(XmlEdit, EditsOfIllFormedDocumentsMatchTheirReparse)
{
    const struct { const char* text; int steps; } cases[] = {
        {"<a><b><c><d/></a>", 3},
        {"<r><p><q/></r>", 2},
        {"<a>", 1},
        {"<r/><!-- open comment", 0},     // appending goes before the cut-off comment
        {"<r/><b x='", 0},
        {"<r/></b", 0},
        {"<r/><?pi", 0},
        {"<r/><!DOCTYPE [", 0},
    };
    for (const auto& c : cases) {
        CXmlDocument document;
        document.SetDocumentText(c.text);
        // Walk down by the first child `steps` times, adding an element at each level.
        for (int i = 0; i <= c.steps; ++i) {
            ASSERT_TRUE(document.AddElement("n" + std::to_string(i), i % 2 ? "t" : "")) << c.text;
            ExpectConsistent(document, false);
            document.ResetPosition();
            if (!document.FindNextElement())
                break;
            document.FindNextChild();
            document.EnterElement();
        }
    }
    CXmlDocument document;
    document.SetDocumentText("<r/><!-- open");
    ASSERT_TRUE(document.AddElement("n", ""));
    EXPECT_EQ(Text(document), "<r/><n/>\r\n<!-- open");
}

TEST(XmlEdit, RefusesNamesThatCannotBeReadBack)
{
    CXmlDocument document;
    document.SetDocumentText("<r/>");
    const std::string names[] = {"", "1a", "-a", "a b", "a/b", "a>", "a<b", "a\"", "a'", std::string(1021, 'n')};
    for (const std::string& name : names) {
        EXPECT_FALSE(document.AddElement(name, "x")) << name;
        EXPECT_EQ(Text(document), "<r/>");
    }
    EXPECT_TRUE(document.AddElement(std::string(1020, 'n'), "x"));
    EXPECT_TRUE(document.AddElement("\xC3\xA9l\xC3\xA9ment", "x"));
    ExpectConsistent(document, false);
}

TEST(XmlEdit, AppendingManyChildrenKeepsTheTable)
{
    CXmlDocument document;
    document.SetDocumentText("<r/>");
    document.FindNextElement("r");
    document.EnterElement();
    for (int i = 0; i < 70000; ++i)
        ASSERT_TRUE(document.AddNumberElement("i", i));
    EXPECT_EQ(document.GetElementCount(), 70002u);
    ExpectConsistent(document, true);
}
