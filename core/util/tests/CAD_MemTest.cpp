// The small-block heap hands out zeroed, aligned blocks, reuses freed space, merges neighbours and gives back pages that empty.
#include "core/util/CAD_Mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

uintptr_t at(void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

bool zeroed(void* p, size_t n)
{
    auto* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i])
            return false;
    return true;
}

class CAD_Mem : public ::testing::Test {
protected:
    void TearDown() override
    {
        CAD_MemBlockFreeAll(&m_heap);
        EXPECT_EQ(m_heap, nullptr);
    }
    KtMemHeap m_heap = nullptr;
};

TEST_F(CAD_Mem, BlocksComeFromTheEndOfAPage)
{
    EXPECT_EQ(CAD_MemBlockAlloc(&m_heap, 0), nullptr);
    EXPECT_EQ(CAD_MemBlockAlloc(nullptr, 8), nullptr);
    void* a = CAD_MemBlockAlloc(&m_heap, 10);
    void* b = CAD_MemBlockAlloc(&m_heap, 10);
    ASSERT_TRUE(a && b);
    // The second lies directly before the first: 10 bytes round to 16, plus the header.
    EXPECT_EQ(at(a) - at(b), 24u);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 1u);
    EXPECT_EQ(at(a) % 8, 0u);
    EXPECT_EQ(at(b) % 8, 0u);
    EXPECT_TRUE(zeroed(a, 10) && zeroed(b, 10));
    void* one = CAD_MemBlockAlloc(&m_heap, 1);
    EXPECT_EQ(at(b) - at(one), 16u); // the smallest block
}

TEST_F(CAD_Mem, LargestSharedBlockAndPagesOfTheirOwn)
{
    void* whole = CAD_MemBlockAlloc(&m_heap, 4072);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 1u);
    void* small = CAD_MemBlockAlloc(&m_heap, 8); // no room left in the full page
    EXPECT_EQ(CAD_MemPageCount(m_heap), 2u);
    void* own = CAD_MemBlockAlloc(&m_heap, 4073);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 3u);
    std::memset(own, 0xAB, 4073);
    CAD_MemBlockFree(&m_heap, own); // the head page of its own is released too
    EXPECT_EQ(CAD_MemPageCount(m_heap), 2u);
    void* big = CAD_MemBlockAlloc(&m_heap, 100000);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(zeroed(big, 100000));
    CAD_MemBlockFree(&m_heap, small);
    CAD_MemBlockFree(&m_heap, whole);
}

TEST_F(CAD_Mem, FreedNeighboursMergeAndAreReused)
{
    // a, b and c (32-byte blocks) at the end of the page, a filler before them.
    void* a = CAD_MemBlockAlloc(&m_heap, 24);
    void* b = CAD_MemBlockAlloc(&m_heap, 24);
    void* c = CAD_MemBlockAlloc(&m_heap, 24);
    void* filler = CAD_MemBlockAlloc(&m_heap, 4080 - 3 * 32 - 8);
    ASSERT_TRUE(a && b && c && filler);
    ASSERT_EQ(CAD_MemPageCount(m_heap), 1u);
    std::memset(b, 0x5A, 24);
    // A freed block is found again, zero-filled.
    CAD_MemBlockFree(&m_heap, b);
    void* again = CAD_MemBlockAlloc(&m_heap, 24);
    EXPECT_EQ(again, b);
    EXPECT_TRUE(zeroed(again, 24));

    // Freeing the middle block and then its neighbours leaves one free block
    // covering all three.
    CAD_MemBlockFree(&m_heap, b);
    CAD_MemBlockFree(&m_heap, a);
    CAD_MemBlockFree(&m_heap, c);
    EXPECT_EQ(CAD_MemBlockAlloc(&m_heap, 3 * 32 - 8), c);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 1u);
}

TEST_F(CAD_Mem, EmptiedPagesOtherThanTheHeadAreReleased)
{
    void* first = CAD_MemBlockAlloc(&m_heap, 2000);
    void* firstToo = CAD_MemBlockAlloc(&m_heap, 2000);
    void* second = CAD_MemBlockAlloc(&m_heap, 2000); // a new head page
    ASSERT_EQ(CAD_MemPageCount(m_heap), 2u);
    CAD_MemBlockFree(&m_heap, first);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 2u);
    CAD_MemBlockFree(&m_heap, firstToo);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 1u);
    CAD_MemBlockFree(&m_heap, second);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 1u); // the head stays
    // Space freed in the remaining page is used again before a new page is taken.
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(CAD_MemBlockAlloc(&m_heap, 2000), nullptr);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 1u);
}

TEST_F(CAD_Mem, ForeignPointersChangeNothing)
{
    void* a = CAD_MemBlockAlloc(&m_heap, 32);
    void* b = CAD_MemBlockAlloc(&m_heap, 32);
    void* filler = CAD_MemBlockAlloc(&m_heap, 4080 - 2 * 40 - 8); // the page is full
    ASSERT_TRUE(a && b && filler);
    int local = 0;
    CAD_MemBlockFree(&m_heap, &local);
    CAD_MemBlockFree(&m_heap, static_cast<char*>(a) + 8); // inside a block
    CAD_MemBlockFree(&m_heap, nullptr);
    KtMemHeap other = nullptr;
    void* elsewhere = CAD_MemBlockAlloc(&other, 32);
    CAD_MemBlockFree(&m_heap, elsewhere);
    // Nothing was freed: the next block needs a new page.
    void* next = CAD_MemBlockAlloc(&m_heap, 4072);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 2u);
    CAD_MemBlockFree(&m_heap, next);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 2u); // the new page is the head and stays

    // A block freed twice is free once.
    CAD_MemBlockFree(&m_heap, b);
    CAD_MemBlockFree(&m_heap, b);
    EXPECT_EQ(CAD_MemBlockAlloc(&m_heap, 4072), next);
    EXPECT_EQ(CAD_MemBlockAlloc(&m_heap, 32), b);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 2u);
    EXPECT_NE(CAD_MemBlockAlloc(&m_heap, 32), b);
    EXPECT_EQ(CAD_MemPageCount(m_heap), 3u);
    CAD_MemBlockFreeAll(&other);
}

} // namespace
