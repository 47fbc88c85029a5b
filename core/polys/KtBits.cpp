/*
 * Stores a run of numbered bits in a byte vector: Index turns a number into a bit position or -1,
 * and Set and Get derive byte and mask from it.
 */
#include "core/polys/KtBits.h"

#include <new>

KtBits::KtBits(std::int64_t count, std::int32_t first, int set) : m_first(first)
{
    if (count < 1 || count > kMaxCount)
        return;
    try {
        // 8 bits need (8 - 1) / 8 + 1 = 1 byte, 9 need 2. The count is stored only once the block
        // exists.
        m_block.assign(static_cast<std::size_t>((count - 1) / 8 + 1), set ? 0xFF : 0x00);
        m_count = count;
    } catch (const std::bad_alloc&) {
        m_block.clear();
    }
}

std::int64_t KtBits::Index(std::int64_t number) const
{
    if (m_block.empty())
        return -1;
    // With first = -3, number 6 has index 9: byte 1, mask 2.
    const std::int64_t index = number - m_first;
    return index >= 0 && index < m_count ? index : -1;
}

void KtBits::Set(std::int64_t number, int on)
{
    const std::int64_t index = Index(number);
    if (index < 0)
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    std::uint8_t& byte = m_block[static_cast<std::size_t>(index / 8)];
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

std::uint32_t KtBits::Get(std::int64_t number) const
{
    const std::int64_t index = Index(number);
    if (index < 0)
        return 0;
    return m_block[static_cast<std::size_t>(index / 8)] & (1u << (index % 8));
}
