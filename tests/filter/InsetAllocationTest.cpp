// The inset's working copy is the one allocation per frame; when it fails, only the inset is
// skipped. Array allocations of this test program go through here so that one can be refused.
#include "FrameProcessing.h"
#include "TestFrame.h"

#include <gtest/gtest.h>

#include <new>

namespace {
bool g_bRefuseNextArray = false;
} // namespace

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    if (g_bRefuseNextArray) {
        g_bRefuseNextArray = false;
        return nullptr;
    }
    return ::operator new(size, nothrow);
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete[](void* pointer) noexcept
{
    ::operator delete(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    ::operator delete(pointer);
}

namespace {

TEST(ProcessFrame, WithoutMemoryForTheInsetKeepsTheLevelProcessing)
{
    const TestFrame page = TestFrame::TextPage(640, 480);
    ThresholdSettings settings;
    settings.mode = 1;
    TestFrame levelsOnly = page;
    ProcessFrame(levelsOnly.bytes.data(), levelsOnly.bytes.size(), 640, 480, 24, settings);

    settings.insetEnabled = 1;
    TestFrame withInset = page;
    ProcessFrame(withInset.bytes.data(), withInset.bytes.size(), 640, 480, 24, settings);
    EXPECT_FALSE(withInset.bytes == levelsOnly.bytes);

    TestFrame refused = page;
    g_bRefuseNextArray = true;
    ProcessFrame(refused.bytes.data(), refused.bytes.size(), 640, 480, 24, settings);
    EXPECT_FALSE(g_bRefuseNextArray) << "the inset asked for no memory";
    EXPECT_TRUE(refused.bytes == levelsOnly.bytes);
}

} // namespace
