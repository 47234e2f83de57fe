#pragma once

#include <cstddef>

// Counts the bytes the process holds on the heap. The program that links HeapCounter.cpp
// has its malloc family replaced by counting wrappers around the C library's allocator, so
// allocations inside the codec libraries are counted as well as our own.
class CHeapCounter
{
public:
    static std::size_t CurrentBytes();
    static std::size_t PeakBytes();
    // Starts a new peak at the current level.
    static void ResetPeak();
};
