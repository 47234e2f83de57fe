#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One element of a parsed document: where its tags lie in the text and how it is linked.
struct XmlElementRecord
{
    static constexpr uint32_t kStartTagMask = 0x3FFFFF;   // start-tag length: low 22 bits
    static constexpr uint32_t kEndTagShift = 22;          // end-tag length: high 10 bits
    static constexpr uint32_t kMaxStartTagLength = kStartTagMask;
    static constexpr uint32_t kMaxEndTagLength = 0x3FF;
    static constexpr uint32_t kLevelMask = 0xFFFF;
    static constexpr uint32_t kFirstChild = 0x80000;      // created or inserted as a first child
    static constexpr uint32_t kNoEndTag = 0x100000;       // closed by recovery
    static constexpr uint32_t kIllFormed = 0x800000;      // on the document record

    uint32_t start;         // offset of the "<" of the start tag
    uint32_t length;        // up to the end of the end tag (of the start tag when there is none)
    uint32_t tagLengths;
    uint32_t flags;         // level in the low 16 bits, then the flags above
    uint32_t parent;        // 0 at the document level
    uint32_t firstChild;
    uint32_t nextSibling;
    uint32_t prevSibling;   // of a first child: the last child of the same parent

    uint32_t StartTagLength() const { return tagLengths & kStartTagMask; }
    uint32_t EndTagLength() const { return tagLengths >> kEndTagShift; }
    uint32_t ContentStart() const { return start + StartTagLength(); }
    uint32_t ContentLength() const { return length - StartTagLength() - EndTagLength(); }
    uint32_t Level() const { return flags & kLevelMask; }
};
static_assert(sizeof(XmlElementRecord) == 32, "eight 32-bit fields");

// Element records in segments of 65,536, so that a large document never needs one huge
// block and growing never moves more than a segment. An index holds the segment in its
// high 16 bits and the record in its low 16 bits, so indexes 0, 1, 2 ... count records.
class CXmlElementTable
{
public:
    static constexpr uint32_t kSegmentSize = 0x10000;

    CXmlElementTable() = default;
    CXmlElementTable(const CXmlElementTable& other);
    CXmlElementTable& operator=(const CXmlElementTable& other);
    // A moved-from table is empty, so that it can be reserved and filled again.
    CXmlElementTable(CXmlElementTable&& other) noexcept;
    CXmlElementTable& operator=(CXmlElementTable&& other) noexcept;

    XmlElementRecord& operator[](uint32_t index) { return m_segments[index >> 16][index & 0xFFFF]; }
    const XmlElementRecord& operator[](uint32_t index) const { return m_segments[index >> 16][index & 0xFFFF]; }

    // Room for at least count records; never shrinks.
    void Reserve(uint32_t count);

    // Called when all `used` records are taken: grows to one and a half times that,
    // by one record at least and by one segment at most.
    void Grow(uint32_t used);

    // Releases the room beyond the first count records (a parse is done with it).
    void Trim(uint32_t count);

    uint32_t GetCapacity() const { return m_nCapacity; }

    // Bytes allocated for records, for memory measurements.
    size_t GetAllocatedBytes() const;

private:
    struct FreeSegment
    {
        void operator()(XmlElementRecord* segment) const;
    };
    using Segment = std::unique_ptr<XmlElementRecord[], FreeSegment>;

    // A segment reaching this many records is allocated whole, so that growing within
    // it copies nothing; its untouched pages cost no memory.
    static constexpr uint32_t kWholeSegmentFrom = 4096;

    void Resize(uint32_t capacity, bool exact);
    static uint32_t SegmentLength(uint32_t capacity, size_t segment);
    uint32_t SegmentRoom(size_t segment) const;

    std::vector<Segment> m_segments;
    uint32_t m_nCapacity = 0;
    uint32_t m_nLastRoom = 0;   // records allocated in the last segment; the others are whole
};
