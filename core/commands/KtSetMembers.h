#pragma once
// The members of a selection, looked up once per entity of a walk over the
// drawing. Entities lie apart in memory by at least their size, so where
// the members lie close together a bit per 16 bytes of their address range
// marks them, and a walk that goes through the drawing in the order its
// entities were made reads the bits nearly in order. Members spread too
// widely go into an open-addressed table of their pointers instead. The
// pointers are only compared, never followed.
#include <cstddef>
#include <cstdint>
#include <vector>

class KtDbEntity;

class KtSetMembers {
public:
    KtSetMembers(KtDbEntity* const* members, std::size_t count);

    bool Holds(const KtDbEntity* entity) const;
    // Whether the members are marked in the bitmap (else in the table).
    bool ByBitmap() const { return !m_bits.empty(); }

private:
    std::size_t Slot(const KtDbEntity* entity) const;

    std::vector<std::uint64_t> m_bits;
    std::uintptr_t m_base = 0;
    std::uintptr_t m_top = 0;
    std::vector<const KtDbEntity*> m_slots;
    std::size_t m_mask = 0;
};
