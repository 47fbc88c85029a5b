#include "core/entities/KtEntityIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

// Children of one node: few enough that a node's boxes are read in one go,
// many enough that 100,000 entities make a tree of five levels.
constexpr std::size_t kFanOut = 16;

} // namespace

void KtEntityIndex::Refresh(KtDbList& list)
{
    if (m_built && m_list == &list && m_changes == list.Changes())
        return;
    if (!m_built || m_list != &list || !Follow(list))
        Build(list);
}

std::int64_t KtEntityIndex::RankOf(const KtDbEntity* entity) const
{
    const auto placed = m_placed.find(entity);
    if (placed != m_placed.end())
        return placed->second;
    const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), entity,
        [](const std::pair<const KtDbEntity*, std::uint32_t>& a, const KtDbEntity* b) {
            return std::less<const KtDbEntity*>()(a.first, b);
        });
    if (at == m_sorted.end() || at->first != entity)
        return -1;
    return at->second;
}

bool KtEntityIndex::Holds(const KtDbEntity* entity) const
{
    const std::int64_t rank = RankOf(entity);
    return rank >= 0 && m_state[static_cast<std::size_t>(rank)] != kGone;
}

bool KtEntityIndex::Follow(KtDbList& list)
{
    // Changes older than the list's record, or that named no entity.
    if (m_changes < list.TouchesFrom())
        return false;
    const std::vector<KtDbList::TouchNote>& touches = list.Touches();
    auto next = std::upper_bound(touches.begin(), touches.end(), m_changes,
        [](std::uint64_t stamp, const KtDbList::TouchNote& note) { return stamp < note.stamp; });
    // Many entities beside the tree cost more on every answer than one
    // reading of the list.
    const auto pending = static_cast<std::size_t>(touches.end() - next);
    if (m_aside.size() + pending > 64 + m_treeItems / 8)
        return false;
    // The pointers are followed only once every change is taken in: an
    // entity removed after a change may be gone.
    std::vector<std::uint32_t> rebox;
    for (; next != touches.end(); ++next) {
        const KtDbEntity* entity = next->entity;
        const std::int64_t rank = RankOf(entity);
        const bool held = rank >= 0 && m_state[static_cast<std::size_t>(rank)] != kGone;
        switch (next->touch) {
        case KtDbList::Touch::Added: {
            if (held)
                return false;
            const auto place = static_cast<std::uint32_t>(m_byRank.size());
            m_byRank.push_back(const_cast<KtDbEntity*>(entity));
            m_state.push_back(kAside);
            m_placed[entity] = place;
            rebox.push_back(place);
            break;
        }
        case KtDbList::Touch::Removed:
            if (held)
                m_state[static_cast<std::size_t>(rank)] = kGone;
            break;
        case KtDbList::Touch::Changed:
            if (!held)
                return false;
            m_state[static_cast<std::size_t>(rank)] = kAside;
            rebox.push_back(static_cast<std::uint32_t>(rank));
            break;
        }
    }
    for (std::uint32_t rank : rebox)
        if (m_state[rank] != kGone)
            Rebox(rank);
    // As after a build: asking the extents may count as a change.
    m_changes = list.Changes();
    return true;
}

void KtEntityIndex::Rebox(std::uint32_t rank)
{
    KtGeExtent extent;
    const bool has = m_byRank[rank]->GetExtent(extent) && !extent.IsEmpty();
    Aside aside{{extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y}, rank, has};
    const Box& b = aside.box;
    if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) || !std::isfinite(b.maxY) ||
        b.minX > b.maxX || b.minY > b.maxY)
        aside.boxed = false;
    const auto at = m_asideAt.find(rank);
    if (at != m_asideAt.end()) {
        m_aside[at->second] = aside;
    } else {
        m_asideAt.emplace(rank, m_aside.size());
        m_aside.push_back(aside);
    }
}

void KtEntityIndex::Build(KtDbList& list)
{
    m_list = &list;
    m_changes = list.Changes();
    m_built = true;
    ++m_builds;
    m_placed.clear();
    m_aside.clear();
    m_asideAt.clear();
    m_byRank.clear();
    m_unboxed.clear();
    m_items.clear();
    m_nodes.clear();
    m_byRank.reserve(list.GetCount());
    for (KtDbEntity* entity : list.Entities()) {
        const auto rank = static_cast<std::uint32_t>(m_byRank.size());
        m_byRank.push_back(entity);
        KtGeExtent extent;
        const bool has = entity->GetExtent(extent) && !extent.IsEmpty();
        const Box box{extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y};
        // An entity whose extent is not a box of numbers is asked on every walk.
        if (!has || !std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX) ||
            !std::isfinite(box.maxY) || box.minX > box.maxX || box.minY > box.maxY)
            m_unboxed.push_back(rank);
        else
            m_items.push_back({box, rank});
    }
    // Asking the extents may not change the list, but a kind's cache may
    // count as a change: the index stands for the list as it is now.
    m_changes = list.Changes();
    m_treeItems = m_byRank.size();
    m_state.assign(m_byRank.size(), kInTree);
    m_sorted.clear();
    m_sorted.reserve(m_byRank.size());
    for (std::size_t rank = 0; rank < m_byRank.size(); ++rank)
        m_sorted.emplace_back(m_byRank[rank], static_cast<std::uint32_t>(rank));
    std::sort(m_sorted.begin(), m_sorted.end(),
        [](const std::pair<const KtDbEntity*, std::uint32_t>& a, const std::pair<const KtDbEntity*, std::uint32_t>& b) {
            return std::less<const KtDbEntity*>()(a.first, b.first);
        });

    // Sort-tile-recursive packing: items in vertical slices by centre x, each
    // slice by centre y, then runs of kFanOut become the leaves.
    const std::size_t n = m_items.size();
    if (n == 0)
        return;
    auto cx = [](const Box& b) { return b.minX + (b.maxX - b.minX) / 2; };
    auto cy = [](const Box& b) { return b.minY + (b.maxY - b.minY) / 2; };
    std::sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) { return cx(a.box) < cx(b.box); });
    const std::size_t leaves = (n + kFanOut - 1) / kFanOut;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    const std::size_t perSlice = slices * kFanOut;
    for (std::size_t start = 0; start < n; start += perSlice) {
        const std::size_t end = std::min(n, start + perSlice);
        std::sort(m_items.begin() + static_cast<std::ptrdiff_t>(start), m_items.begin() + static_cast<std::ptrdiff_t>(end),
                  [&](const Item& a, const Item& b) { return cy(a.box) < cy(b.box); });
    }
    auto unite = [](Box& into, const Box& b) {
        into.minX = std::min(into.minX, b.minX);
        into.minY = std::min(into.minY, b.minY);
        into.maxX = std::max(into.maxX, b.maxX);
        into.maxY = std::max(into.maxY, b.maxY);
    };
    for (std::size_t start = 0; start < n; start += kFanOut) {
        const std::size_t end = std::min(n, start + kFanOut);
        Node node{m_items[start].box, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start), true};
        for (std::size_t i = start + 1; i < end; ++i)
            unite(node.box, m_items[i].box);
        m_nodes.push_back(node);
    }
    // Upper levels: runs of kFanOut nodes of the level below, in the order
    // the leaves were made (already close together), until one root is left.
    std::size_t levelStart = 0;
    std::size_t levelEnd = m_nodes.size();
    while (levelEnd - levelStart > 1) {
        for (std::size_t start = levelStart; start < levelEnd; start += kFanOut) {
            const std::size_t end = std::min(levelEnd, start + kFanOut);
            Node node{m_nodes[start].box, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start),
                      false};
            for (std::size_t i = start + 1; i < end; ++i)
                unite(node.box, m_nodes[i].box);
            m_nodes.push_back(node);
        }
        levelStart = levelEnd;
        levelEnd = m_nodes.size();
    }
}

void KtEntityIndex::Query(KtDbList& list, const KtGeExtent& box, std::vector<KtDbEntity*>& found)
{
    found.clear();
    Refresh(list);
    const Box want{std::min(box.Min().x, box.Max().x), std::min(box.Min().y, box.Max().y),
                   std::max(box.Min().x, box.Max().x), std::max(box.Min().y, box.Max().y)};
    auto meets = [&](const Box& b) {
        return b.minX <= want.maxX && want.minX <= b.maxX && b.minY <= want.maxY && want.minY <= b.maxY;
    };
    // The places found are marked in a bit set over the list, which is read
    // back in list order: cheaper than sorting the places of a box's many
    // entities, and at most one word for every 64 entities of the list.
    m_marks.resize((m_byRank.size() + 63) / 64, 0);
    std::size_t lowWord = m_marks.size(), highWord = 0, marked = 0;
    auto mark = [&](std::uint32_t rank) {
        const std::size_t word = rank / 64;
        m_marks[word] |= std::uint64_t(1) << (rank % 64);
        lowWord = std::min(lowWord, word);
        highWord = std::max(highWord, word);
        ++marked;
    };
    for (std::uint32_t rank : m_unboxed)
        if (m_state[rank] == kInTree)
            mark(rank);
    if (!m_nodes.empty()) {
        std::vector<std::uint32_t>& stack = m_stack;
        stack.assign(1, static_cast<std::uint32_t>(m_nodes.size() - 1));
        while (!stack.empty()) {
            const Node& node = m_nodes[stack.back()];
            stack.pop_back();
            if (!meets(node.box))
                continue;
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                if (!node.leaf)
                    stack.push_back(i);
                else if (meets(m_items[i].box) && m_state[m_items[i].rank] == kInTree)
                    mark(m_items[i].rank); // the box first: it lies beside the place
            }
        }
    }
    for (const Aside& aside : m_aside)
        if (m_state[aside.rank] == kAside && (!aside.boxed || meets(aside.box)))
            mark(aside.rank);
    if (marked == 0)
        return;
    found.reserve(marked);
    for (std::size_t word = lowWord; word <= highWord; ++word) {
        std::uint64_t bits = m_marks[word];
        m_marks[word] = 0;
        while (bits) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
            bits &= bits - 1;
            found.push_back(m_byRank[word * 64 + bit]);
        }
    }
}
