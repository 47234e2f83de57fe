#include "XmlElementTable.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// Records are plain data, so segments live in malloc'd blocks: realloc lets the system
// move a large block by remapping its pages instead of copying and faulting them in.
static_assert(std::is_trivially_copyable_v<XmlElementRecord>);

void CXmlElementTable::FreeSegment::operator()(XmlElementRecord* segment) const
{
    std::free(segment);
}

CXmlElementTable::CXmlElementTable(const CXmlElementTable& other)
{
    *this = other;
}

CXmlElementTable& CXmlElementTable::operator=(const CXmlElementTable& other)
{
    if (this == &other)
        return *this;
    m_segments.clear();
    m_nCapacity = m_nLastRoom = 0;
    Resize(other.m_nCapacity, true);
    for (size_t s = 0; s < m_segments.size(); ++s)
        std::copy_n(other.m_segments[s].get(), SegmentLength(m_nCapacity, s), m_segments[s].get());
    return *this;
}

CXmlElementTable::CXmlElementTable(CXmlElementTable&& other) noexcept
{
    *this = std::move(other);
}

CXmlElementTable& CXmlElementTable::operator=(CXmlElementTable&& other) noexcept
{
    if (this == &other)
        return *this;
    m_segments = std::move(other.m_segments);
    m_nCapacity = std::exchange(other.m_nCapacity, 0);
    m_nLastRoom = std::exchange(other.m_nLastRoom, 0);
    other.m_segments.clear();
    return *this;
}

void CXmlElementTable::Reserve(uint32_t count)
{
    if (count > m_nCapacity)
        Resize(count, false);
}

void CXmlElementTable::Grow(uint32_t used)
{
    const uint32_t step = std::clamp<uint32_t>(used / 2, 1, kSegmentSize);
    Resize(used + step, false);
}

void CXmlElementTable::Trim(uint32_t count)
{
    count = std::min(count, m_nCapacity);
    if (count != m_nCapacity || (count != 0 && m_nLastRoom != SegmentLength(count, m_segments.size() - 1)))
        Resize(count, true);
}

size_t CXmlElementTable::GetAllocatedBytes() const
{
    const size_t records = m_segments.empty() ? 0 : (m_segments.size() - 1) * kSegmentSize + m_nLastRoom;
    return records * sizeof(XmlElementRecord);
}

uint32_t CXmlElementTable::SegmentLength(uint32_t capacity, size_t segment)
{
    const size_t before = segment * kSegmentSize;
    return static_cast<uint32_t>(std::min<size_t>(kSegmentSize, capacity - before));
}

uint32_t CXmlElementTable::SegmentRoom(size_t segment) const
{
    if (segment >= m_segments.size())
        return 0;
    return segment + 1 == m_segments.size() ? m_nLastRoom : kSegmentSize;
}

// Sets the capacity to `capacity` records. Unless exact, the room of a large segment
// is allocated whole, and what is already allocated is kept; exact leaves each segment
// with just the room its records need.
void CXmlElementTable::Resize(uint32_t capacity, bool exact)
{
    const size_t segments = (size_t(capacity) + kSegmentSize - 1) / kSegmentSize;
    uint32_t lastRoom = 0;
    for (size_t s = 0; s < segments; ++s) {
        const uint32_t length = SegmentLength(capacity, s);
        const uint32_t held = SegmentRoom(s);
        uint32_t room = exact || length < kWholeSegmentFrom ? length : kSegmentSize;
        if (!exact)
            room = std::max(room, held);
        lastRoom = room;
        if (room == held)
            continue;
        // Records are written before they are read, so new room is left uninitialised.
        XmlElementRecord* const old = held != 0 ? m_segments[s].get() : nullptr;
        auto* grown = static_cast<XmlElementRecord*>(std::realloc(old, size_t(room) * sizeof(XmlElementRecord)));
        if (grown == nullptr)
            throw std::bad_alloc();
        if (s < m_segments.size()) {
            (void)m_segments[s].release();
            m_segments[s].reset(grown);
        } else {
            m_segments.emplace_back(grown);
        }
    }
    m_segments.resize(segments);
    m_nCapacity = capacity;
    m_nLastRoom = lastRoom;
}
