#include "core/entities/KtEntityIndex.h"

#include <algorithm>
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
    if (!m_built || m_list != &list || m_changes != list.Changes())
        Build(list);
}

bool KtEntityIndex::Holds(const KtDbEntity* entity) const
{
    return std::binary_search(m_sorted.begin(), m_sorted.end(), entity, std::less<const KtDbEntity*>());
}

void KtEntityIndex::Build(KtDbList& list)
{
    m_list = &list;
    m_changes = list.Changes();
    m_built = true;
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
    m_sorted.assign(m_byRank.begin(), m_byRank.end());
    std::sort(m_sorted.begin(), m_sorted.end(), std::less<const KtDbEntity*>());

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
    std::vector<std::uint32_t> ranks(m_unboxed);
    if (!m_nodes.empty()) {
        std::vector<std::uint32_t> stack{static_cast<std::uint32_t>(m_nodes.size() - 1)};
        while (!stack.empty()) {
            const Node& node = m_nodes[stack.back()];
            stack.pop_back();
            if (!meets(node.box))
                continue;
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                if (!node.leaf)
                    stack.push_back(i);
                else if (meets(m_items[i].box))
                    ranks.push_back(m_items[i].rank);
            }
        }
    }
    std::sort(ranks.begin(), ranks.end());
    found.reserve(ranks.size());
    for (std::uint32_t rank : ranks)
        found.push_back(m_byRank[rank]);
}
