// Reading the banner's address file and the fetched list.
#include "BannerList.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

using Pages = std::vector<std::string>;

// The close text must be exactly "2", so " 2" and "2 " enable nothing. In the second list the
// address before the close is left out, and the later close of 1 does not end the group: b and c
// are both taken.
TEST(BannerListTest, PagesFollowTheFirstCloseWithTextTwo)
{
    const struct
    {
        const char* pszList;
        Pages pages;
    } cases[] = {
        {"<l><close>1</close><addr>http://a/</addr><addr>http://b/</addr></l>", {}},
        {"<l><addr>http://a/</addr><close>2</close><addr>http://b/</addr><close>1</close><addr>http://c/</addr></l>",
         {"http://b/", "http://c/"}},
        {"<list><close>0</close><close>2</close><addr>x</addr><close>2</close></list>", {"x"}},
        {"<l><close> 2</close><addr>x</addr></l>", {}},
        {"<l><close>2 </close><addr>x</addr></l>", {}},
        {"<l><addr>x</addr></l>", {}},
        {"<l><close>2</close><address>no</address><note>skip</note><addr>y</addr></l>", {"y"}},
        {"<l><close>2</close></l>", {}},
        // Line breaks added by the fetch are only white space.
        {"\r\n<l>\r\n<close>2</close>\r\n<addr>http://a/x?p=1&amp;q=2</addr>\r\n</l>\r\n\r\n", {"http://a/x?p=1&q=2"}},
        // Not a well-formed document: nothing is trusted.
        {"<l><close>2</close><addr>http://a/</addr>", {}},
        {"<l><close>2</close><addr>http://a/</addr></l><l2/>", {}},
        {"not xml at all", {}},
        {"", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszList);
        EXPECT_EQ(ReadBannerPages(DecodeBannerList(test.pszList)), test.pages);
    }
}

// The same word in two encodings: c3 a9 is é in UTF-8, while a lone e9 is not valid UTF-8 and is
// read as Latin-1.
TEST(BannerListTest, ListBytesAreUtf8OrLatin1)
{
    EXPECT_EQ(DecodeBannerList("caf\xc3\xa9"), u"caf\u00e9");
    EXPECT_EQ(DecodeBannerList("caf\xe9"), u"caf\u00e9");
    // The length is given because a plain literal would end at the zero byte; the decoder must
    // keep that byte and what follows it.
    EXPECT_EQ(DecodeBannerList(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// With two addresses the second one wins, an element after the address does not matter, and a
// UTF-8 byte order mark before the root is accepted.
TEST(BannerListTest, ListAddressIsTheLastAddrOfTheFile)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("adaddr.xml").toStdString();
    // The file does not exist yet: a missing file reads as no address, the same as an empty one.
    EXPECT_EQ(ReadBannerListAddress(path), "");
    const struct
    {
        const char* pszFile;
        const char* pszAddress;
    } cases[] = {
        {"<adaddr><addr>http://one/</addr><addr>http://two/</addr></adaddr>", "http://two/"},
        {"<adaddr></adaddr>", ""},
        {"\xef\xbb\xbf<x><addr>http://bom/</addr><other>z</other></x>", "http://bom/"},
        {"", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszFile);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read; truncating removes the case before.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << test.pszFile;
        EXPECT_EQ(ReadBannerListAddress(path), test.pszAddress);
    }
}

TEST(BannerListTest, OnlyWebAddressesAreBannerPages)
{
    for (const char* pszAddress : {"http://a/", "https://a/", "HTTP://A/", "Https://a/"})
        EXPECT_TRUE(IsBannerPageAddress(pszAddress)) << pszAddress;
    for (const char* pszAddress : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "ftp://a/",
                                   "/etc/passwd", "http:/a", " http://a/", ""})
        EXPECT_FALSE(IsBannerPageAddress(pszAddress)) << pszAddress;
}

} // namespace
