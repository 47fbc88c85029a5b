/*
 * Answers whether an entity belongs to a list of members handed over at construction. The
 * constructor measures the span of the members' addresses and fills either a bitmap over that span
 * or a hash table, and Holds reads whichever was filled. Neither is updated afterwards, so a
 * changed list needs a new object.
 */
#include "core/commands/KtSetMembers.h"

#include <algorithm>

#include "core/entities/KtDbEntity.h"

namespace {

// Address bits below the grain never tell two entities apart.
constexpr unsigned kGrain = 4;
// Two entities within one 16-byte grain would share a bit, and Holds would take one for the other.
static_assert(sizeof(KtDbEntity) >= (1u << kGrain));
// The bitmap may take a few times the table's memory, and a little more for
// small selections.
constexpr std::size_t kBitmapWordsPerMember = 8;
constexpr std::size_t kBitmapWordsFree = 512;
constexpr std::size_t kBitsPerWord = 64;

std::uintptr_t Address(const KtDbEntity* entity) { return reinterpret_cast<std::uintptr_t>(entity); }

} // namespace

KtSetMembers::KtSetMembers(KtDbEntity* const* members, std::size_t count)
{
    if (!members || count == 0)
        return;
    std::uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (std::size_t i = 0; i < count; ++i) {
        lo = std::min(lo, Address(members[i]));
        hi = std::max(hi, Address(members[i]));
    }
    const std::uintptr_t words = ((hi - lo) >> kGrain) / kBitsPerWord + 1;
    // For 100 members the limit is 8 * 100 + 512 = 1312 words, each covering 64 * 16 = 1024 bytes:
    // a span of about 1.3 MB.
    if (words <= kBitmapWordsPerMember * count + kBitmapWordsFree) {
        m_base = lo;
        m_top = hi;
        m_bits.assign(static_cast<std::size_t>(words), 0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uintptr_t at = (Address(members[i]) - lo) >> kGrain;
            m_bits[at / kBitsPerWord] |= std::uint64_t(1) << (at % kBitsPerWord);
        }
        return;
    }
    std::size_t size = 16;
    // At least half the slots stay empty, so a probe for an absent entity ends at a null slot; 100
    // members get 256 slots.
    while (size < 2 * count)
        size *= 2;
    m_mask = size - 1;
    m_slots.assign(size, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const KtDbEntity* e = members[i];
        std::size_t at = Slot(e);
        while (m_slots[at] && m_slots[at] != e)
            at = (at + 1) & m_mask;
        m_slots[at] = e;
    }
}

bool KtSetMembers::Holds(const KtDbEntity* entity) const
{
    if (!m_bits.empty()) {
        const std::uintptr_t p = Address(entity);
        // Checked first because the unsigned subtraction below would wrap for an address under
        // m_base.
        if (p < m_base || p > m_top)
            return false;
        const std::uintptr_t at = (p - m_base) >> kGrain;
        return ((m_bits[at / kBitsPerWord] >> (at % kBitsPerWord)) & 1u) != 0;
    }
    if (m_slots.empty() || !entity)
        return false;
    for (std::size_t at = Slot(entity); m_slots[at]; at = (at + 1) & m_mask)
        if (m_slots[at] == entity)
            return true;
    return false;
}

std::size_t KtSetMembers::Slot(const KtDbEntity* entity) const
{
    // Fibonacci hashing of the address above its grain.
    const std::uint64_t bits = Address(entity) >> kGrain;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 17) & m_mask;
}
