#pragma once
// A spatial index of one entity list: the entities' extents in x and y,
// packed into a tree of boxes, so that the entities meeting a small box (the
// pick aperture) are found without asking every entity of the list. The index
// follows the list by its change count: the changes the list names entity by
// entity (added at the end, removed, changed in place) are taken in as they
// are, the touched entities kept beside the tree until they are many; any
// other change has the list read afresh before the next answer.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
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
    // Whether entity was in the list when the index was last brought up to
    // date (the pointer is compared only, never followed).
    bool Holds(const KtDbEntity* entity) const;
    // How often the list was read whole (for tests and benchmarks).
    std::uint64_t Builds() const { return m_builds; }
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
    // Takes in the list's named changes since the index was brought up to
    // date; false when they cannot be (the list must be read whole).
    bool Follow(KtDbList& list);
    // The place of entity in m_byRank, or -1.
    std::int64_t RankOf(const KtDbEntity* entity) const;
    void Rebox(std::uint32_t rank);

    // What became of an entity's place since the tree was built.
    enum : std::uint8_t { kInTree = 0, kAside = 1, kGone = 2 };

    const KtDbList* m_list = nullptr;
    std::uint64_t m_changes = 0;
    bool m_built = false;
    std::vector<KtDbEntity*> m_byRank;
    std::vector<std::uint32_t> m_unboxed; // ranks of entities without an extent
    std::vector<Item> m_items;
    std::vector<Node> m_nodes; // the root last
    // The entities of the tree sorted by address with their places.
    std::vector<std::pair<const KtDbEntity*, std::uint32_t>> m_sorted;
    // Places taken since by entities added (a later place than every other,
    // as the list adds them at its end), newest first over m_sorted.
    std::unordered_map<const KtDbEntity*, std::uint32_t> m_placed;
    std::vector<std::uint8_t> m_state; // by place: kInTree, kAside, kGone
    // Entities added or changed since the tree was built: their boxes asked
    // on every answer (an entity without one always comes).
    struct Aside {
        Box box;
        std::uint32_t rank;
        bool boxed;
    };
    std::vector<Aside> m_aside;
    std::unordered_map<std::uint32_t, std::size_t> m_asideAt; // place -> index in m_aside
    std::size_t m_treeItems = 0; // live entities when the tree was built
    // Scratch of Query, kept between answers: a bit for every place (all
    // clear between answers) and the stack of nodes to visit.
    std::vector<std::uint64_t> m_marks;
    std::vector<std::uint32_t> m_stack;
    std::uint64_t m_builds = 0;
};
