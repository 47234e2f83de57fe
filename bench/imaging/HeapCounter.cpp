/*
 * Replaces the process's malloc family with wrappers that take memory from glibc's own entry
 * points and keep two shared totals, the bytes held now and their peak. Allocating wrappers pass
 * their result through Counted, and free passes its block through Uncount first. Both sides
 * measure with malloc_usable_size, so the totals follow the block's real size, not the size
 * requested.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t nBytes);
void* __libc_calloc(std::size_t nCount, std::size_t nBytes);
void* __libc_realloc(void* pBlock, std::size_t nBytes);
void* __libc_memalign(std::size_t nAlignment, std::size_t nBytes);
void* __libc_valloc(std::size_t nBytes);
void* __libc_pvalloc(std::size_t nBytes);
void __libc_free(void* pBlock);
}

namespace {

// Constant initialization sets both to zero before any constructor runs, so early allocations are
// counted too.
std::atomic<std::size_t> g_nCurrentBytes{0};
std::atomic<std::size_t> g_nPeakBytes{0};

void* Counted(void* pBlock)
{
    if (pBlock == nullptr)
        return nullptr;
    const std::size_t nNow = g_nCurrentBytes.fetch_add(malloc_usable_size(pBlock), std::memory_order_relaxed)
        + malloc_usable_size(pBlock);
    std::size_t nPeak = g_nPeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads nPeak. With nNow 500 and a peak of 400, another thread storing 600
    // makes the exchange fail, and the loop ends with 600 kept.
    while (nNow > nPeak && !g_nPeakBytes.compare_exchange_weak(nPeak, nNow, std::memory_order_relaxed))
    {
    }
    return pBlock;
}

void Uncount(void* pBlock)
{
    if (pBlock != nullptr)
        g_nCurrentBytes.fetch_sub(malloc_usable_size(pBlock), std::memory_order_relaxed);
}

} // namespace

std::size_t CHeapCounter::CurrentBytes()
{
    return g_nCurrentBytes.load(std::memory_order_relaxed);
}

std::size_t CHeapCounter::PeakBytes()
{
    return g_nPeakBytes.load(std::memory_order_relaxed);
}

void CHeapCounter::ResetPeak()
{
    g_nPeakBytes.store(CurrentBytes(), std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t nBytes) noexcept
{
    return Counted(__libc_malloc(nBytes));
}

void* calloc(std::size_t nCount, std::size_t nBytes) noexcept
{
    return Counted(__libc_calloc(nCount, nBytes));
}

void* realloc(void* pBlock, std::size_t nBytes) noexcept
{
    // Read before the call, because a successful realloc may release the old block.
    const std::size_t nOldBytes = pBlock != nullptr ? malloc_usable_size(pBlock) : 0;
    void* pResized = __libc_realloc(pBlock, nBytes);
    // A null result for zero bytes is no failure: glibc has freed the block, so its size must
    // still come off below.
    if (pResized == nullptr && nBytes != 0)
        return nullptr; // the old block stays
    g_nCurrentBytes.fetch_sub(nOldBytes, std::memory_order_relaxed);
    return Counted(pResized);
}

void free(void* pBlock) noexcept
{
    // The size can only be read while the block is still allocated.
    Uncount(pBlock);
    __libc_free(pBlock);
}

void* memalign(std::size_t nAlignment, std::size_t nBytes) noexcept
{
    return Counted(__libc_memalign(nAlignment, nBytes));
}

void* aligned_alloc(std::size_t nAlignment, std::size_t nBytes) noexcept
{
    return Counted(__libc_memalign(nAlignment, nBytes));
}

void* valloc(std::size_t nBytes) noexcept
{
    return Counted(__libc_valloc(nBytes));
}

void* pvalloc(std::size_t nBytes) noexcept
{
    return Counted(__libc_pvalloc(nBytes));
}

int posix_memalign(void** ppBlock, std::size_t nAlignment, std::size_t nBytes) noexcept
{
    // The alignment must be a power of two no smaller than a pointer: 24 & 23 is 16, so 24 is
    // refused, while 32 & 31 is 0. Errors are returned and *ppBlock stays untouched.
    if (nAlignment < sizeof(void*) || (nAlignment & (nAlignment - 1)) != 0)
        return EINVAL;
    void* pBlock = Counted(__libc_memalign(nAlignment, nBytes));
    if (pBlock == nullptr)
        return ENOMEM;
    *ppBlock = pBlock;
    return 0;
}

} // extern "C"
