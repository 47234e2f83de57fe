#include "XmlDocument.h"
#include "XmlEntityText.h"

#include <gtest/gtest.h>

#include <string>

TEST(XmlText, DecodeTextReplacesReferences)
{
    const struct { std::u16string text, decoded; } cases[] = {
        {u"&#65;", u"A"},
        {u"&#x41;", u"A"},
        {u"&#0;", u"&#0;"},                          // zero keeps the "&"
        {u"&foo;", u"&foo;"},
        {u"a &lt; b &amp;&gt;&apos;&quot;", u"a < b &>'\""},
        {u"&LT;&amp", u"&LT;&amp"},                  // case-sensitive, wholly inside the range
        {u"&#x1F600;", u"\U0001F600"},               // above U+FFFF: a surrogate pair
        {u"&#128512;", u"\U0001F600"},
        {u"&#x10FFFF;", u"\U0010FFFF"},
        {u"&#x110000;", u"&#x110000;"},              // beyond Unicode
        {u"&#xD800;", u"&#xD800;"},                  // a surrogate alone is no character
        {u"&#-65;", u"&#-65;"},
        {u"&# 65;", u"A"},                           // read as strtol reads: white space first
        {u"&#+65;", u"A"},
        {u"&#65abc;", u"A"},                         // the rest up to ";" is dropped
        {u"&#x0x41;", u"A"},
        {u"&#1234567;", u"&#1234567;"},              // ";" in reach, value too large
        {u"&#12345678;", u"&#12345678;"},            // ";" out of reach
        {u"&#65", u"&#65"},
        {u"&#x;", u"&#x;"},
        {u"&&#65;&", u"&A&"},
        {u"&#\u00e965;", u"&#\u00e965;"},            // a non-ASCII unit is no digit
        {u"plain", u"plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.text), c.decoded) << std::string(c.text.begin(), c.text.end());
}

TEST(XmlText, EncodeTextEscapesMarkupOnly)
{
    EXPECT_EQ(EncodeText(u"a&b <c> \"d\" 'e'"), u"a&amp;b &lt;c&gt; \"d\" 'e'");
    EXPECT_EQ(EncodeText(u""), u"");
}

TEST(XmlText, GetElementTextReadsTheContent)
{
    const struct { const char* text; const char* name; const char* content; } cases[] = {
        {"<a>  x &lt; y  </a>", "a", "  x < y  "},
        {"<a>  <![CDATA[x]]>  </a>", "a", "x"},
        {"<a>1<b/>2</a>", "a", ""},                       // an element with children
        {"<a/>", "a", ""},
        {"<r><a>x</r>", "a", ""},                         // without end tag
        {"<a>x<!--c-->y<?p?>&amp;z</a>", "a", "xy&z"},
        {"<a> <!--c--> </a>", "a", ""},                   // white-space nodes are dropped
        {"<a>x <![CDATA[<&amp;>]]> y</a>", "a", "x <&amp;> y"},
        {"<a><![C]]></a>", "a", ""},                      // too short to hold a body
        {"<a>&#x1F600;\xC3\xA9</a>", "a", "\xF0\x9F\x98\x80\xC3\xA9"},
    };
    for (const auto& c : cases) {
        CXmlDocument document;
        document.SetDocumentText(c.text);
        document.FindNextElement(c.name) || (document.FindNextElement() && document.EnterElement() &&
                                             document.FindNextElement(c.name));
        EXPECT_EQ(document.GetElementText(), c.content) << c.text;
    }
}

TEST(XmlText, WithoutCurrentElementTheTextIsTheDocuments)
{
    CXmlDocument document;
    document.SetDocumentText("<r>x</r>");
    EXPECT_EQ(document.GetElementText(), "");         // the document has a root
    document.SetDocumentText("a &lt; b<!--c-->");
    EXPECT_EQ(document.GetElementText(), "a < b");
    EXPECT_EQ(document.GetChildText(), "");
    EXPECT_EQ(document.GetChildName(), "");
}
