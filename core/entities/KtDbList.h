#pragma once
// An owning, ordered list of entities: the drawing's entity lists and the
// lists of symbol definitions, groups and dimensions, and scratch lists. The
// links live in the entities themselves, so adding and removing take no heap
// block and removal is constant time; removing an entity moves the drawing's
// walkers that stand on it to its neighbour in their direction. The list
// keeps a cached extent and reads and writes itself in the native format.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "geometry/primitives/KtGeExtent.h"

class KtDbDrawing;
class KtDbEntity;
class KtLoad;
class KtSaveContext;

class KtDbList {
public:
    // Kind of a scratch list whose changes are not recorded for undo.
    static constexpr std::int32_t kKindScratch = -1;
    // Kind of the drawing's own entity list.
    static constexpr std::int32_t kKindMain = 0;

    // A forward walk over the entities, head to tail. The entity an iterator
    // stands on must stay in the list while the iterator is used.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = KtDbEntity*;
        using difference_type = std::ptrdiff_t;
        using pointer = KtDbEntity* const*;
        using reference = KtDbEntity* const&;

        Iterator() = default;
        explicit Iterator(KtDbEntity* at) : m_at(at) {}
        reference operator*() const { return m_at; }
        Iterator& operator++();
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        KtDbEntity* m_at = nullptr;
    };
    // The list seen as a range (for loops and copies into containers).
    class Range {
    public:
        explicit Range(const KtDbList& list) : m_list(list) {}
        Iterator begin() const { return Iterator(m_list.Head()); }
        Iterator end() const { return Iterator(); }
        KtDbEntity* front() const { return m_list.Head(); }
        KtDbEntity* back() const { return m_list.Tail(); }

    private:
        const KtDbList& m_list;
    };

    // A list of no drawing, kind -1 and no owner (the dynamic-creation form).
    KtDbList() : KtDbList(nullptr, kKindScratch) {}
    KtDbList(KtDbDrawing* drawing, std::int32_t kind, KtDbEntity* owner = nullptr);
    // Deletes the entities it holds.
    ~KtDbList();
    KtDbList(const KtDbList&) = delete;
    KtDbList& operator=(const KtDbList&) = delete;

    // Stores the drawing when it differs and gives it to every entity (which
    // numbers the unnumbered ones).
    void SetDwg(KtDbDrawing* drawing);
    // Takes entity out of any previous list and links it at the end (atEnd)
    // or the front; the entity is numbered for the drawing and the extent
    // marked for recomputation.
    void Add(KtDbEntity* entity, bool atEnd = true);
    // Unlinks entity (the caller owns it again); false when it is not here.
    // Walkers of the drawing whose next entity it was move on to its
    // neighbour in their own direction.
    bool Remove(KtDbEntity* entity);
    // Links the list's own entities in the order given, which must hold each
    // of them exactly once; nothing leaves or joins the list, so no entity
    // hears of it. False, and the list as it was, for any other order.
    bool Reorder(const std::vector<KtDbEntity*>& order);
    // Deletes every entity, from the last to the first; the extent becomes
    // empty.
    void Clear();

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    KtDbEntity* GetOwner() const { return m_owner; }
    std::int32_t Kind() const { return m_kind; }
    // The list type the entity-list table stores with the list: its kind.
    std::int32_t GetListType() const { return m_kind; }
    bool IsEmpty() const { return m_head == nullptr; }
    std::size_t GetCount() const { return m_count; }
    Range Entities() const { return Range(*this); }
    Iterator begin() const { return Iterator(m_head); }
    Iterator end() const { return Iterator(); }
    // The ends of the list and the neighbours of an entity held here; null at
    // the ends, for an empty list and for an entity of another list.
    KtDbEntity* Head() const { return m_head; }
    KtDbEntity* Tail() const { return m_tail; }
    KtDbEntity* Next(const KtDbEntity* entity) const;
    KtDbEntity* Prev(const KtDbEntity* entity) const;

    // False for an empty list; otherwise the extent of all entities (the
    // cache recomputed when dirty or empty).
    bool GetExtent(KtGeExtent& extent);
    // The extent of the entities whose layer is not masked, computed afresh
    // into extent (set empty first) without touching the cache: true when at
    // least one entity's layer passed, even if none of them has an extent.
    bool GetVisibleExtent(KtGeExtent& extent) const;
    bool IsExtentDirty() const { return m_extentDirty; }
    // Marks the cached extent for recomputation and tells the drawing. The
    // drawing hears of the change once until the extent is computed again
    // (GetExtent clears the mark): a removal during a walk of the whole
    // drawing must not call out for every entity. The list of the entity
    // that owns this one (a group's) changes with it: the owner's extent is
    // this list's.
    void SetExtentDirty();
    // The same for a change of the one entity touched (held in this list):
    // an index of the list then reads that entity again instead of the list.
    void SetExtentDirty(const KtDbEntity* touched);
    // A stamp that every add, removal, reorder and change of an entity's
    // extent (and every recorded change) renews: what keeps an index of the
    // list knows by it when it is stale. Stamps are drawn from one counter of
    // all lists, so a list made where another was never repeats its stamp:
    // a list takes them in blocks, each above every stamp handed out before,
    // so that a change takes no locked step of the processor (a removal
    // during a walk of the whole drawing makes one for every entity).
    std::uint64_t Changes() const { return m_changes; }
    // A change that names no entity: what follows the list reads it afresh.
    void NoteChange()
    {
        m_changes = NextStamp();
        m_touches.clear();
        m_touchesFrom = m_changes;
    }

    // What the drawing's own list keeps for an index that follows it without
    // reading it afresh: its changes since the stamp TouchesFrom(), each with
    // the one entity it touched (an entity added at the end, removed, or
    // changed in place). The pointer of a removed entity is a name only: the
    // entity may be gone. A change that names no entity (a reorder, an add
    // at the front, a layer's state, the list cleared) starts the record
    // afresh, and so does a change of any other list; the record keeps its
    // latest changes only, so an index far behind reads the list again.
    enum class Touch : std::uint8_t { Added, Removed, Changed };
    struct TouchNote {
        std::uint64_t stamp;
        const KtDbEntity* entity;
        Touch touch;
    };
    const std::vector<TouchNote>& Touches() const { return m_touches; }
    std::uint64_t TouchesFrom() const { return m_touchesFrom; }
    void NoteChange(const KtDbEntity* entity, Touch touch);

    // The list record: the count, then each entity's framed record; with the
    // writer's selection-only flag just the entities of the user's selection.
    void Save_CAD3D(KtSaveContext& ctx) const;
    // Reads a list record. Entities with valid geometry are added (and, with
    // the reader's select flag, selected when this is the drawing's own
    // list); invalid ones are dropped. A record of an unknown kind is skipped
    // by its length and reading goes on: the answer is then false, and the
    // drawing is told at the first skip of the reader (the reader counts
    // them all). A damaged record throws.
    bool Load_CAD3D(KtLoad& load);
    // Records of unknown kinds the last Load_CAD3D skipped.
    std::uint32_t SkippedRecords() const { return m_skipped; }

private:
    void Unlink(KtDbEntity* entity);
    // Moves the drawing's walkers off entity before it leaves this list.
    void MoveWalkersOff(KtDbEntity* entity);
    // SetExtentDirty on a clean extent.
    void MarkExtentDirty();
    // The change of this list (touched and touch, or one naming no entity
    // when touched is null), then of the owners' lists up, each of which sees
    // its owning entity changed.
    void Dirty(const KtDbEntity* touched, Touch touch);
    // NoteChange, and dropping the older half of a full record of touches.
    void NoteTouch(const KtDbEntity* entity, Touch touch);
    void DropOldTouches();
    static constexpr std::size_t kKeptTouches = 8192;
    std::uint64_t NextStamp()
    {
        if (m_stampNext == m_stampEnd) {
            m_stampNext = s_changeStamps.fetch_add(kStampBlock, std::memory_order_relaxed) + 1;
            m_stampEnd = m_stampNext + kStampBlock;
        }
        return m_stampNext++;
    }
    static constexpr std::uint64_t kStampBlock = 1024;

    KtDbDrawing* m_drawing;
    std::int32_t m_kind;
    KtDbEntity* m_owner;
    KtDbEntity* m_head = nullptr;
    KtDbEntity* m_tail = nullptr;
    std::size_t m_count = 0;
    KtGeExtent m_extent;
    bool m_extentDirty = true;
    // Lists may be read in a worker (a preview, a file opened aside).
    inline static std::atomic<std::uint64_t> s_changeStamps{0};
    // The rest of the list's block of stamps, [next, end).
    std::uint64_t m_stampNext = 0;
    std::uint64_t m_stampEnd = 0;
    std::uint64_t m_changes = NextStamp();
    std::vector<TouchNote> m_touches;
    std::uint64_t m_touchesFrom = m_changes;
    std::uint32_t m_skipped = 0;
};
