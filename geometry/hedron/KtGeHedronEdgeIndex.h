#pragma once
// Used by the hedron's own sources only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/hedron/KtGeHedron.h"

// The edges of a hedron that one operation builds from fresh vertices whose
// m_index is their position, kept with the vertex of the lower position, so
// that finding the edge of a pair reads a few entries next to each other in
// memory instead of scanning the edge list. It answers exactly as FindEdge
// does as long as every edge of the hedron went through it (one edge per
// pair).
class KtGeHedron::EdgeIndex {
public:
    explicit EdgeIndex(std::size_t vertexCount) : m_slots(vertexCount) {}

    KtGeEdge3d* Find(const KtGeVertex3d* a, const KtGeVertex3d* b, bool& reversed) const
    {
        const KtGeVertex3d* lo = a->m_index < b->m_index ? a : b;
        const KtGeVertex3d* hi = lo == a ? b : a;
        const Slot& s = m_slots[static_cast<std::size_t>(lo->m_index)];
        for (uint32_t i = 0; i < s.count && i < kInline; ++i)
            if (s.near[i].other == hi)
                return found(s.near[i].edge, a, reversed);
        for (const Entry& e : s.more)
            if (e.other == hi)
                return found(e.edge, a, reversed);
        return nullptr;
    }
    void Add(KtGeEdge3d* e)
    {
        const KtGeVertex3d* a = e->StartVertex();
        const KtGeVertex3d* b = e->EndVertex();
        const KtGeVertex3d* lo = a->m_index < b->m_index ? a : b;
        Slot& s = m_slots[static_cast<std::size_t>(lo->m_index)];
        Entry entry{lo == a ? b : a, e};
        if (s.count < kInline)
            s.near[s.count] = entry;
        else
            s.more.push_back(entry);
        ++s.count;
    }

private:
    static KtGeEdge3d* found(KtGeEdge3d* e, const KtGeVertex3d* a, bool& reversed)
    {
        reversed = e->StartVertex() != a;
        return e;
    }
    // A grid vertex keeps at most three edges to higher positions; a pole
    // vertex (a collapsed row) keeps many.
    static constexpr uint32_t kInline = 4;
    struct Entry {
        const KtGeVertex3d* other = nullptr;
        KtGeEdge3d* edge = nullptr;
    };
    struct Slot {
        uint32_t count = 0;
        std::array<Entry, kInline> near;
        std::vector<Entry> more;
    };
    std::vector<Slot> m_slots;
};
