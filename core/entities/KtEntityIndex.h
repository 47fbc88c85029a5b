#pragma once
// A spatial index of one entity list: the entities' extents in x and y,
// packed into a tree of boxes, so that the entities meeting a small box (the
// pick aperture) are found without asking every entity of the list. The index
// follows the list by its change count: a list that changed since the index
// was built is read afresh before the next answer.
#include <cstddef>
#include <cstdint>
#include <vector>

class KtDbEntity;
class KtDbList;
class KtGeExtent;

class KtEntityIndex {
public:
    KtEntityIndex() = default;
    KtEntityIndex(const KtEntityIndex&) = delete;
    KtEntityIndex& operator=(const KtEntityIndex&) = delete;

    // The entities of list whose extent meets box in x and y, and those
    // that have no usable extent, in list order (head to tail) into found.
    void Query(KtDbList& list, const KtGeExtent& box, std::vector<KtDbEntity*>& found);
    // Builds the index again when list is another list or changed since.
    void Refresh(KtDbList& list);
    // Whether entity was in the list when the index was last built (the
    // pointer is compared only, never followed).
    bool Holds(const KtDbEntity* entity) const;
    // The list's change count the index was built at.
    std::uint64_t BuiltAt() const { return m_changes; }

private:
    struct Box {
        double minX, minY, maxX, maxY;
    };
    // A tree node: the box of its children and the range of them, either
    // further nodes or items (leaves).
    struct Node {
        Box box;
        std::uint32_t first;
        std::uint32_t count;
        bool leaf;
    };
    struct Item {
        Box box;
        std::uint32_t rank; // place in the list
    };

    void Build(KtDbList& list);

    const KtDbList* m_list = nullptr;
    std::uint64_t m_changes = 0;
    bool m_built = false;
    std::vector<KtDbEntity*> m_byRank;
    std::vector<std::uint32_t> m_unboxed; // ranks of entities without an extent
    std::vector<Item> m_items;
    std::vector<Node> m_nodes; // the root last
    std::vector<const KtDbEntity*> m_sorted; // the entities sorted by address, for Holds
};
