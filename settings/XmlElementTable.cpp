/*
 * Keeps records in separately allocated segments of kSegmentSize records, of which only the last
 * may be shorter. Copying, Reserve, Grow and Trim all allocate through Resize, and segment lengths
 * are not stored but worked out from m_nCapacity. Full segments therefore stay where they are
 * while the table grows; a shorter last one can move.
 */
#include "XmlElementTable.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>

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
    m_nCapacity = 0;
    Resize(other.m_nCapacity);
    for (size_t s = 0; s < m_segments.size(); ++s)
        std::copy_n(other.m_segments[s].get(), SegmentLength(m_nCapacity, s), m_segments[s].get());
    return *this;
}

void CXmlElementTable::Reserve(uint32_t count)
{
    if (count > m_nCapacity)
        Resize(count);
}

void CXmlElementTable::Grow(uint32_t used)
{
    // Half as much again, but at least one record and at most one segment: 0 used gives a capacity
    // of 1.
    const uint32_t step = std::clamp<uint32_t>(used / 2, 1, kSegmentSize);
    Resize(used + step);
}

void CXmlElementTable::Trim(uint32_t count)
{
    if (count < m_nCapacity)
        Resize(count);
}

uint32_t CXmlElementTable::SegmentLength(uint32_t capacity, size_t segment)
{
    // The segment must not start past capacity, or the unsigned subtraction wraps. With a segment
    // size of 1000, a capacity of 2500 gives 1000, 1000 and 500.
    const size_t before = segment * kSegmentSize;
    return static_cast<uint32_t>(std::min<size_t>(kSegmentSize, capacity - before));
}

void CXmlElementTable::Resize(uint32_t capacity)
{
    const size_t segments = (size_t(capacity) + kSegmentSize - 1) / kSegmentSize;
    for (size_t s = 0; s < segments; ++s) {
        const uint32_t length = SegmentLength(capacity, s);
        const uint32_t held = s < m_segments.size() ? SegmentLength(m_nCapacity, s) : 0;
        if (length == held)
            continue;
        // Records are written before they are read, so new room is left uninitialised.
        XmlElementRecord* const old = held != 0 ? m_segments[s].get() : nullptr;
        auto* grown = static_cast<XmlElementRecord*>(std::realloc(old, size_t(length) * sizeof(XmlElementRecord)));
        if (grown == nullptr)
            throw std::bad_alloc();
        if (s < m_segments.size()) {
            (void)m_segments[s].release();
            // realloc has already disposed of the old block, so its pointer was released first:
            // reset alone would free it again.
            m_segments[s].reset(grown);
        } else {
            m_segments.emplace_back(grown);
        }
    }
    m_segments.resize(segments);
    m_nCapacity = capacity;
}
