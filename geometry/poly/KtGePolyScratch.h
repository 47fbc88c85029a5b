#pragma once
// Working tables kept from call to call, one set per thread. A boolean of
// large operands fills megabytes of search tables; taken from the heap and
// given back on every call, they made the allocator return the pages to the
// system and fault them in again, a good part of the call's time.
#include <cstddef>
#include <memory>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeVertex.h"

namespace ktpoly {

// The tables of one call: the thread's own set, or, when a call of the same
// thread already holds it (a call made from inside another), a set of its
// own for this call only. T offers Reset(), which empties its tables and
// keeps their memory, and Capacity(), about the bytes they hold.
template <class T>
class ScratchLease {
public:
    ScratchLease()
    {
        Slot& slot = ThreadSlot();
        if (slot.busy) {
            m_local = std::make_unique<T>();
            m_scratch = m_local.get();
            return;
        }
        if (!slot.scratch)
            slot.scratch = std::make_unique<T>();
        slot.busy = true;
        m_scratch = slot.scratch.get();
        m_scratch->Reset();
    }
    ~ScratchLease()
    {
        if (m_local)
            return;
        Slot& slot = ThreadSlot();
        // One huge call does not keep its memory for the small ones after it.
        if (m_scratch->Capacity() > kKeptBytes)
            slot.scratch.reset();
        slot.busy = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    T& operator*() const { return *m_scratch; }
    T* operator->() const { return m_scratch; }

private:
    static constexpr size_t kKeptBytes = size_t{64} << 20;
    struct Slot {
        std::unique_ptr<T> scratch;
        bool busy = false;
    };
    static Slot& ThreadSlot()
    {
        thread_local Slot slot;
        return slot;
    }
    T* m_scratch = nullptr;
    std::unique_ptr<T> m_local;
};

// Points and their vertices gathered before they are handed to a polygon.
struct PointTables {
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> verts;

    void Reset()
    {
        pts.clear();
        verts.clear();
    }
    size_t Capacity() const { return pts.capacity() * sizeof(KtGePoint3d) + verts.capacity() * sizeof(KtGeVertex); }
};

} // namespace ktpoly
