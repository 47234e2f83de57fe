#include "XmlDocument.h"

#include <gtest/gtest.h>

TEST(XmlNavigation, NamesMatchWholeOrWithAnIndexSuffix)
{
    const struct { const char* search; bool found; const char* text; } cases[] = {
        {"addr", true, "b"},            // "address" is passed over
        {"addr[2]", true, "b"},
        {"addr x", true, "b"},
        {"address", true, "a"},
        {"add", false, ""},
        {"Addr", false, ""},            // case-sensitive
        {"", true, "a"},                // any element
    };
    for (const auto& c : cases) {
        CXmlDocument document;
        ASSERT_TRUE(document.SetDocumentText("<r><address>a</address><addr>b</addr></r>"));
        ASSERT_TRUE(document.FindNextElement("r"));
        ASSERT_TRUE(document.EnterElement());
        EXPECT_EQ(document.FindNextElement(c.search), c.found) << c.search;
        EXPECT_EQ(document.GetElementText(), c.text) << c.search;
    }
}

TEST(XmlNavigation, FindNextElementSearchesTheSiblingsAfterTheCurrentOne)
{
    CXmlDocument document;
    ASSERT_TRUE(document.SetDocumentText("<r><a>1</a><b>2</b><a>3</a></r>"));
    EXPECT_TRUE(document.FindNextElement("r"));
    EXPECT_TRUE(document.EnterElement());
    EXPECT_TRUE(document.FindNextElement("b"));
    EXPECT_FALSE(document.FindNextElement("b"));      // a miss leaves the cursor
    EXPECT_EQ(document.GetElementText(), "2");
    EXPECT_TRUE(document.FindNextElement("a"));
    EXPECT_EQ(document.GetElementText(), "3");
    document.ResetPosition();                         // back to the first child
    EXPECT_TRUE(document.FindNextElement("a"));
    EXPECT_EQ(document.GetElementText(), "1");
}

TEST(XmlNavigation, FindNextChildWalksTheChildrenOfTheCurrentElement)
{
    CXmlDocument document;
    ASSERT_TRUE(document.SetDocumentText("<r><a>1</a><b x='y'>2</b><a>3</a></r>"));
    // Without a current element the first element becomes current first.
    EXPECT_TRUE(document.FindNextChild("b"));
    EXPECT_EQ(document.GetChildName(), "b");
    EXPECT_EQ(document.GetChildText(), "2");
    EXPECT_EQ(document.GetElementText(), "");         // r itself has children
    EXPECT_TRUE(document.FindNextChild("a"));
    EXPECT_EQ(document.GetChildText(), "3");
    EXPECT_FALSE(document.FindNextChild());
    EXPECT_EQ(document.GetChildText(), "3");          // a miss leaves the child position

    // Entering makes the child current.
    EXPECT_TRUE(document.EnterElement());
    EXPECT_EQ(document.GetElementText(), "3");
    EXPECT_FALSE(document.FindNextElement());
    EXPECT_TRUE(document.EnterElement());             // into the last a, which has no child
    EXPECT_FALSE(document.EnterElement());            // no current element now
    EXPECT_FALSE(document.FindNextChild());
}

TEST(XmlNavigation, TagNamesEndAtTheirDelimiters)
{
    CXmlDocument document;
    ASSERT_TRUE(document.SetDocumentText("<r><a=1></a><b\tx='1'/><c?/><d!/><e\\f/></r>"));
    std::string names;
    while (document.FindNextChild())
        names += document.GetChildName() + ",";
    EXPECT_EQ(names, "a,b,c,d,e,");
}
