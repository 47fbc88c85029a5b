// The bit array: its byte count, the initial state, setting and clearing
// inside the range, numbers outside it ignored, and counts it refuses.
#include "core/polys/KtBits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(KtBits, ByteCountIsCountMinusOneOverEightPlusOne)
{
    // ((n - 1) / 8) + 1 worked by hand.
    struct {
        std::int64_t count;
        std::size_t bytes;
    } cases[] = {{1, 1}, {7, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}, {64, 8}, {65, 9}};
    for (const auto& c : cases) {
        KtBits bits(c.count, 0, 0);
        EXPECT_TRUE(bits.HasBlock()) << c.count;
        EXPECT_EQ(bits.ByteCount(), c.bytes) << c.count;
    }
}

TEST(KtBits, NineBitsFromOneHundred)
{
    KtBits bits(9, 100, 0);
    ASSERT_EQ(bits.ByteCount(), 2u);
    for (int n = 100; n < 109; ++n)
        EXPECT_EQ(bits.Get(n), 0u) << n;
    bits.Set(100, 1);
    bits.Set(103, 7); // any nonzero sets
    bits.Set(108, 1);
    bits.Set(109, 1); // first + 9: outside
    bits.Set(99, 1);  // first - 1: outside
    EXPECT_EQ(bits.Get(100), 0x01u);
    // The masked byte value, not 1: bit 3 of byte 0 and bit 0 of byte 1.
    EXPECT_EQ(bits.Get(103), 0x08u);
    EXPECT_EQ(bits.Get(108), 0x01u);
    EXPECT_EQ(bits.Get(101), 0u);
    EXPECT_EQ(bits.Get(109), 0u);
    EXPECT_EQ(bits.Get(99), 0u);
    bits.Set(103, 0);
    EXPECT_EQ(bits.Get(103), 0u);
    EXPECT_EQ(bits.Get(100), 0x01u);
}

TEST(KtBits, SetStartsWithEveryBitOn)
{
    KtBits bits(12, -5, 1);
    // Bit positions i % 8 for i = 0 .. 11 from first -5.
    const std::uint32_t masks[] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bits.Get(-5 + i), masks[i]) << i;
    EXPECT_EQ(bits.Get(7), 0u); // first + count
    bits.Set(2, 0);             // index 7
    EXPECT_EQ(bits.Get(2), 0u);
    EXPECT_EQ(bits.Get(1), 64u);
}

TEST(KtBits, BadCountsLeaveNoBlockAndEveryCallDoesNothing)
{
    const std::int64_t counts[] = {0, -1, std::int64_t(1) << 31, INT64_MIN};
    for (std::int64_t count : counts) {
        KtBits bits(count, 0, 1);
        EXPECT_FALSE(bits.HasBlock()) << count;
        EXPECT_EQ(bits.ByteCount(), 0u) << count;
        EXPECT_EQ(bits.Count(), 0) << count;
        bits.Set(0, 1);
        EXPECT_EQ(bits.Get(0), 0u) << count;
    }
}

TEST(KtBits, RangeNearTheEndsOfTheNumbers)
{
    // The range is computed without overflow: first near INT32_MAX.
    KtBits bits(16, INT32_MAX - 3, 0);
    bits.Set(INT32_MAX, 1);
    EXPECT_EQ(bits.Get(INT32_MAX), 0x08u);
    bits.Set(std::int64_t(INT32_MAX) + 12, 1); // index 15: inside
    EXPECT_EQ(bits.Get(std::int64_t(INT32_MAX) + 12), 0x80u);
    EXPECT_EQ(bits.Get(std::int64_t(INT32_MAX) + 13), 0u);
    EXPECT_EQ(bits.Get(INT32_MIN), 0u);
}

} // namespace
