#pragma once
// A fixed-size array of bits over the numbers first .. first + count - 1,
// used by the macro engine, the registry key arrays and the symbol and
// printing code. The bits live in ((count - 1) / 8) + 1 bytes, bit i of
// the range in byte i / 8 at bit position i % 8.
#include <cstddef>
#include <cstdint>
#include <vector>

class KtBits {
public:
    // The most bits one array holds: counts beyond give an empty array.
    static constexpr std::int64_t kMaxCount = 0x7FFFFFFF;

    // count bits, all on when set is nonzero, else all off. A count below
    // 1 or above kMaxCount, or a block that cannot be had, leaves the array
    // without a block: every later call then does nothing and Get answers 0.
    KtBits(std::int64_t count, std::int32_t first, int set);

    // Sets (on nonzero) or clears the bit of number; numbers outside the
    // range are ignored.
    void Set(std::int64_t number, int on);
    // The masked byte value of number's bit (nonzero when set, not
    // necessarily 1); 0 outside the range or without a block.
    std::uint32_t Get(std::int64_t number) const;

    bool HasBlock() const { return !m_block.empty(); }
    std::int64_t Count() const { return m_block.empty() ? 0 : m_count; }
    std::int32_t First() const { return m_first; }
    std::size_t ByteCount() const { return m_block.size(); }

private:
    // The bit index of number, or -1 when it is outside the range.
    std::int64_t Index(std::int64_t number) const;

    std::vector<std::uint8_t> m_block;
    std::int64_t m_count = 0;
    std::int32_t m_first = 0;
};
