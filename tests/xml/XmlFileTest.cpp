/*
 * Checks loading and saving of settings files through real files in a temporary folder that lives
 * as long as its test. Files are written and read back as raw bytes, so the conversion between
 * UTF-8 and UTF-16 is checked apart from the document's own file code. The status text is part of
 * what is checked: sizes on success, the strerror text on failure.
 */
#include "TemporaryFolder.h"
#include "Utf8Codec.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iterator>

TEST(XmlFile, LoadFileReadsUtf8AndTellsTheSizes)
{
    CTemporaryFolder folder;
    // Wide chars are UTF-16 units, so U+1F600 counts as two: 3 + 4 + 4 = 11 bytes become 3 + 2 + 4
    // = 9 units.
    const struct { std::string bytes; bool valid; std::string status; } cases[] = {
        {"<r>\xC3\xA9</r>", true, "9 bytes to 8 wide chars"},
        {"\xEF\xBB\xBF<r/>", true, "7 bytes to 5 wide chars"},   // the mark is skipped as text
        {"<r>\xF0\x9F\x98\x80</r>", true, "11 bytes to 9 wide chars"},
        {"", false, "0 bytes to 0 wide chars, Empty document"},
        {"<a/><b/>", false, "8 bytes to 8 wide chars, Root element has sibling"},
        {"<r>\xFF\xC3</r>", true, "9 bytes to 9 wide chars"},    // two invalid sequences
    };
    for (const auto& c : cases) {
        const std::string path = folder.File("in.xml");
        WriteWholeFile(path, c.bytes);
        CXmlDocument document;
        // The result tells whether the text is valid, not whether the file was read: an empty file
        // gives false, yet its sizes and file name are set.
        EXPECT_EQ(document.LoadFile(path), c.valid) << c.bytes;
        EXPECT_EQ(document.GetStatusText(), c.status) << c.bytes;
        EXPECT_EQ(document.GetFileName(), path);
    }
    // The sizes above would also match other replacement characters, so the text itself is
    // compared here.
    CXmlDocument document;
    WriteWholeFile(folder.File("bad.xml"), "<r>\xFF\xC3</r>");
    document.LoadFile(folder.File("bad.xml"));
    EXPECT_EQ(document.GetDocumentText(), u"<r>\uFFFD\uFFFD</r>");
}

TEST(XmlFile, LoadFileDecodesSequencesCutBetweenReadPieces)
{
    // Large files are read in pieces; multi-byte and invalid sequences at every offset
    // land on piece boundaries somewhere in 300 KB.
    std::string bytes = "<r>";
    // Seven pieces against five filler lengths repeat every 35 rounds, which is 145 bytes. That is
    // odd, so boundaries at multiples of a power of two keep falling on different places in the
    // pattern.
    const char* const pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\xFF", "bc"};
    for (size_t i = 0; bytes.size() < 300000; ++i)
        bytes += pieces[i % std::size(pieces)] + std::string(i % 5, 'x');
    bytes += "</r>";
    CTemporaryFolder folder;
    WriteWholeFile(folder.File("large.xml"), bytes);
    CXmlDocument document;
    EXPECT_TRUE(document.LoadFile(folder.File("large.xml")));
    EXPECT_EQ(document.GetDocumentText(), Utf8ToUtf16(bytes));
    EXPECT_EQ(document.GetStatusText(), std::to_string(bytes.size()) + " bytes to " +
                                            std::to_string(Utf8ToUtf16(bytes).size()) + " wide chars");
}

TEST(XmlFile, AFileThatCannotBeReadLeavesTheDocument)
{
    CTemporaryFolder folder;
    CXmlDocument document;
    ASSERT_TRUE(document.SetDocumentText("<keep/>"));
    EXPECT_FALSE(document.LoadFile(folder.File("missing.xml")));
    EXPECT_EQ(document.GetStatusText(), std::strerror(ENOENT));
    EXPECT_FALSE(document.LoadFile(folder.Path()));             // a folder opens but cannot be read
    EXPECT_EQ(document.GetStatusText(), std::strerror(EISDIR));
    // Both failures changed the status text but neither the text nor the table, so the search
    // below still finds the element.
    EXPECT_EQ(document.GetDocumentText(), u"<keep/>");
    EXPECT_TRUE(document.FindNextElement("keep"));
}

TEST(XmlFile, SaveFileWritesUtf8WithoutMark)
{
    CTemporaryFolder folder;
    CXmlDocument document;
    document.SetDocumentText(u"<r>\u00e9\U0001F600</r>");
    const std::string path = folder.File("out.xml");
    EXPECT_TRUE(document.SaveFile(path));
    // In units 3 + 1 + 2 + 4 = 10, in bytes 3 + 2 + 4 + 4 = 13.
    EXPECT_EQ(document.GetStatusText(), "10 wide chars to 13 bytes");
    EXPECT_EQ(ReadWholeFile(path), "<r>\xC3\xA9\xF0\x9F\x98\x80</r>");

    // Without a path, the file last loaded is written; the table and cursor stay.
    CXmlDocument loaded;
    ASSERT_TRUE(loaded.LoadFile(path));
    ASSERT_TRUE(loaded.FindNextElement("r"));
    loaded.AddElement("n", "");
    EXPECT_TRUE(loaded.SaveFile());
    // r has text, so an empty result shows that saving did not move the cursor back to it.
    EXPECT_EQ(loaded.GetElementText(), "");
    EXPECT_EQ(ReadWholeFile(path), "<r>\xC3\xA9\xF0\x9F\x98\x80</r><n/>\r\n");

    // Saving an empty document succeeds and cuts the existing file to nothing.
    CXmlDocument empty;
    EXPECT_TRUE(empty.SaveFile(path));
    EXPECT_EQ(empty.GetStatusText(), "0 wide chars to 0 bytes");
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST(XmlFile, SaveFileReportsFailures)
{
    CXmlDocument document;
    document.SetDocumentText("<r/>");
    EXPECT_FALSE(document.SaveFile("/dev/null/x.xml"));
    EXPECT_EQ(document.GetStatusText(), std::strerror(ENOTDIR));
    EXPECT_FALSE(document.SaveFile("/dev/full"));               // the disk-full error shows at close
    EXPECT_EQ(document.GetStatusText(), std::strerror(ENOSPC));
    // ENOENT rather than ENOSPC here shows that a path given to a failed save is not kept as the
    // document's file.
    EXPECT_FALSE(document.SaveFile());                          // no file loaded
    EXPECT_EQ(document.GetStatusText(), std::strerror(ENOENT));
}
