#pragma once
// One of a drawing's numbered entity walkers. The C-callable walks reset it,
// step it along an entity list and push it down into the nested list of the
// entity it stands on (a dimension's parts, an insert's symbol, a symbol's own
// list, a group's members) and back up again. It holds pointers only: the
// lists and entities belong to the drawing, the nesting records to the
// drawing's small-block heap.
#include <cstddef>
#include <cstdint>
#include <vector>

class KtDbEntity;
class KtDbList;

// The position a walker leaves behind when it descends: three words, taken
// from the drawing's small-block heap and returned to it when popped.
struct KtGetNest {
    KtGetNest* next;      // the next older record
    KtDbEntity* position; // the entity the walker would have returned next
    KtDbList* list;       // the list it was walking
};

class KtGet {
public:
    // Flag bits.
    static constexpr std::uint32_t kKeepPosition = 0x1; // argument of the reset only
    static constexpr std::uint32_t kBackwards = 0x20;   // each list from its tail to its head
    static constexpr std::uint32_t kSymbolList1 = 0x100; // a symbol's list 1 is the first choice
    // The symbol cursor of a walk over the symbol table that has ended.
    static constexpr std::int32_t kSymbolsEnded = static_cast<std::int32_t>(0x80000000u);

    KtGet() = default;
    // The nesting records belong to the drawing's heap, which frees them with
    // the walker's reset or all at once; the walker is a plain record.
    KtGet(const KtGet&) = delete;
    KtGet& operator=(const KtGet&) = delete;

    std::uint32_t m_flags = 0;
    // The entity to return next (its node in m_list); null at the end.
    KtDbEntity* m_position = nullptr;
    KtDbList* m_list = nullptr;
    std::int32_t m_symbolCursor = kSymbolsEnded;
    std::int32_t m_depth = 0;
    KtGetNest* m_nest = nullptr; // newest first
    std::int32_t m_index = -1;
    // A walk of the main list confined to a world box (the reset's box): the
    // entities the drawing's spatial index gave, in list order, the place of
    // the next one in its direction, and the list's change count they were
    // taken at (a change since makes the walk check each before it returns
    // it).
    bool m_boxed = false;
    std::vector<KtDbEntity*> m_inBox;
    std::size_t m_inBoxNext = 0;
    std::uint64_t m_inBoxChanges = 0;
};
