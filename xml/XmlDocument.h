#pragma once

#include "XmlElementTable.h"

#include <cstdint>
#include <string>
#include <string_view>

// One XML document: its UTF-16 text and a table of element records that point into it,
// with a cursor of three element positions (parent, current, child). Parsing is
// tolerant: unended elements, stray end tags and markup errors are recovered from, the
// first problem is kept as the status text, and IsDocumentValid tells whether the
// document is well formed. Offsets count UTF-16 units. Names, element text, paths and
// the status text are UTF-8.
//
// Nothing throws; results and the status text report problems.
class CXmlDocument
{
public:
    // An empty document; the status text reads "Empty document".
    CXmlDocument();

    // Replace the text and parse it. True when the new document is valid.
    bool SetDocumentText();
    bool SetDocumentText(std::string_view text);        // UTF-8
    bool SetDocumentText(std::u16string text);          // UTF-16, taken as it is

    // Well formed, with a root element that has no sibling.
    bool IsDocumentValid() const;

    const std::string& GetStatusText() const { return m_strStatus; }
    const std::u16string& GetDocumentText() const { return m_strText; }
    const std::string& GetFileName() const { return m_strFileName; }

    // Reads the file as UTF-8 and parses it; true when the document read is valid. A file
    // that cannot be read leaves the text and the table as they were.
    bool LoadFile(const std::string& path);
    // Writes the text as UTF-8 to path, or to the file last loaded; true when written.
    bool SaveFile(const std::string& path);
    bool SaveFile();

    // Cursor. Current and child positions become none; the parent position stays.
    void ResetPosition();
    // Next sibling of the current element (or first element under the parent position)
    // whose name matches; an empty name matches every element.
    bool FindNextElement(std::string_view name = {});
    // Next child of the current element after the child position whose name matches.
    bool FindNextChild(std::string_view name = {});
    // Parent <- current, current <- child, child <- none; false without a current element.
    bool EnterElement();

    // Text content of the current element with its references decoded; empty for an
    // element with children, an empty element and one without end tag.
    std::string GetElementText() const;
    std::string GetChildText() const;
    std::string GetChildName() const;

    // Inserts <name>text</name> (or <name/> for empty text) and a line break after the
    // current element, or as the last child of the parent position, and makes it current.
    // False, and nothing changes, when name cannot be read back as the element's tag name
    // (empty, starting with a character that cannot start a tag, or holding white
    // space, "/", "<", ">" or a quote). No option is defined; options is ignored.
    bool AddElement(std::string_view name, std::string_view text, int options = 0);
    bool AddNumberElement(std::string_view name, int32_t value, int options = 0);

    // The element table, for inspection. Index 0 is the document record; indexes below
    // GetElementCount() are in use.
    const CXmlElementTable& GetElementTable() const { return m_table; }
    uint32_t GetElementCount() const { return m_nNextFree; }

private:
    // An element whose end tag the parser has not met yet.
    struct OpenElement
    {
        uint32_t index;
        uint32_t nameStart;
        uint32_t nameLength;
        uint32_t lastChild;
    };

    bool ParseDocument();
    bool ReadUtf8File(const std::string& path);
    bool WriteUtf8File(const std::string& path);

    uint32_t NewRecord()
    {
        if (m_nNextFree >= m_table.GetCapacity())
            m_table.Grow(m_nNextFree);
        return m_nNextFree++;
    }
    void AppendChild(uint32_t parent, uint32_t index);
    void AppendParsed(uint32_t parent, uint32_t& lastChild, uint32_t index);
    void LinkLastChild(uint32_t parent, uint32_t lastChild);
    uint32_t CloseByRecovery(const OpenElement* open, size_t count);
    void ShiftFollowing(uint32_t inserted, uint32_t delta);

    std::u16string_view TagName(uint32_t index) const;   // as navigation reads it
    std::u16string_view StartTagName(uint32_t index) const;   // as the parser reads it
    std::u16string ElementText(uint32_t index) const;
    std::string NameAt(uint32_t offset, uint32_t length) const;

    std::string m_strFileName;
    std::u16string m_strText;
    std::string m_strStatus;
    CXmlElementTable m_table;
    uint32_t m_nNextFree = 1;
    // Offset of a markup node that the end of the text cuts off; appending at the
    // document level goes before it so that the new element does not vanish into it.
    uint32_t m_nOpenTail = 0;
    uint32_t m_nParentPos = 0;
    uint32_t m_nCurrentPos = 0;
    uint32_t m_nChildPos = 0;
};
