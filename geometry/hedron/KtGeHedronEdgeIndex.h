#pragma once
// Used by the hedron's own sources only.
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "geometry/hedron/KtGeHedron.h"

// The edges of a hedron that is being built by one operation, by their
// unordered pair of vertices, so that finding the edge of a pair costs no
// scan of the edge list. It answers exactly as FindEdge does as long as
// every edge of the hedron went through it (one edge per pair).
class KtGeHedron::EdgeIndex {
public:
    KtGeEdge3d* Find(const KtGeVertex3d* a, const KtGeVertex3d* b, bool& reversed) const
    {
        auto it = m_map.find(key(a, b));
        if (it == m_map.end())
            return nullptr;
        reversed = it->second->StartVertex() != a;
        return it->second;
    }
    void Add(KtGeEdge3d* e) { m_map.emplace(key(e->StartVertex(), e->EndVertex()), e); }
    void Reserve(std::size_t n) { m_map.reserve(n); }

private:
    struct Key {
        const KtGeVertex3d* lo;
        const KtGeVertex3d* hi;
        bool operator==(const Key& k) const { return lo == k.lo && hi == k.hi; }
    };
    struct Hash {
        std::size_t operator()(const Key& k) const
        {
            std::size_t a = std::hash<const void*>()(k.lo), b = std::hash<const void*>()(k.hi);
            return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
        }
    };
    static Key key(const KtGeVertex3d* a, const KtGeVertex3d* b)
    {
        return std::less<const KtGeVertex3d*>()(a, b) ? Key{a, b} : Key{b, a};
    }
    std::unordered_map<Key, KtGeEdge3d*, Hash> m_map;
};
