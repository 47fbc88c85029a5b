// Groups: their members, bounds, moves and records, and the group table.
#include "photo/document/CLumoraGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraViewBase.h"
#include "photo/document/LumoraGeometry.h"

using lumora_geometry::Normalised;
using lumora_geometry::SameRect;
using lumora_geometry::Truncate;

namespace {

void Repaint(const CLumoraComponent* c, CLumoraViewBase* view)
{
    if (view)
        view->InvalidateComponent(c);
    else
        c->UpdateViews();
}

// The affine map of the rectangle g onto r: translate by r's corner, scale
// by the ratio of the sides, translate by minus g's corner. A side of no
// extent scales by 1, so that axis only translates.
struct RectMap {
    double sx, sy, gx, gy, rx, ry;
    RectMap(const tagRECT& g, const tagRECT& r)
    {
        const double gw = double(g.right) - g.left, gh = double(g.bottom) - g.top;
        const double rw = double(r.right) - r.left, rh = double(r.bottom) - r.top;
        sx = gw != 0 ? rw / gw : 1.0;
        sy = gh != 0 ? rh / gh : 1.0;
        gx = g.left;
        gy = g.top;
        rx = r.left;
        ry = r.top;
    }
    tagRECT operator()(const tagRECT& m) const
    {
        return tagRECT{Truncate(rx + sx * (m.left - gx)), Truncate(ry + sy * (m.top - gy)),
                       Truncate(rx + sx * (m.right - gx)), Truncate(ry + sy * (m.bottom - gy))};
    }
};

} // namespace

CLumoraGroup::~CLumoraGroup()
{
    m_members.clear();
}

bool CLumoraGroup::IsHeldBy(const CLumoraComponent* component) const
{
    // Up the chain of owning groups: every group has one owner at most, so
    // the chain ends, and a component holds this group exactly when it
    // lies on it.
    for (const CLumoraComponent* c = this; c; c = c->m_pGroup)
        if (c == component)
            return true;
    return false;
}

void CLumoraGroup::AddMember(CLumoraComponent* member)
{
    if (!member || IsHeldBy(member) || std::find(m_members.begin(), m_members.end(), member) != m_members.end())
        return;
    m_members.push_back(member);
    member->m_pGroup = this;
}

void CLumoraGroup::RecalcGroupBounds(CLumoraViewBase*)
{
    if (m_members.empty())
        return;
    tagRECT box = Normalised(m_members.front()->m_rect);
    for (const CLumoraComponent* m : m_members) {
        const tagRECT r = Normalised(m->m_rect);
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    m_rect = box;
    m_rectSaved = box;
}

void CLumoraGroup::CollectInto(std::vector<CLumoraComponent*>& list)
{
    // Members before their group, depth first, with a stack of our own.
    std::vector<std::pair<CLumoraGroup*, std::size_t>> stack{{this, 0}};
    std::unordered_set<const CLumoraComponent*> seen{this};
    while (!stack.empty()) {
        auto& [group, next] = stack.back();
        if (next == group->m_members.size()) {
            list.push_back(group);
            stack.pop_back();
            continue;
        }
        CLumoraComponent* member = group->m_members[next++];
        if (!seen.insert(member).second)
            continue;
        if (auto* inner = dynamic_cast<CLumoraGroup*>(member))
            stack.emplace_back(inner, 0);
        else
            member->CollectInto(list);
    }
}

void CLumoraGroup::AttachMembers()
{
    for (CLumoraComponent* member : m_members)
        member->m_pGroup = this;
}

void CLumoraGroup::DetachMembers()
{
    for (CLumoraComponent* member : m_members)
        if (member->m_pGroup == this)
            member->m_pGroup = nullptr;
}

void CLumoraGroup::ResolveMembers()
{
    ResolveAll({this});
}

namespace {

// The trees of owning groups as disjoint sets, so that whether a component
// already holds a group is one look-up rather than a walk up a chain of any
// length. Links are only added while groups resolve, so a set stays one
// tree; each set knows the root of its tree.
class OwnerTrees {
public:
    // The root of the tree the component is in. A component met for the
    // first time brings its chain of owners in, each owner once.
    const CLumoraComponent* RootOf(const CLumoraComponent* c) { return m_root[Find(Node(c))]; }
    // The root component has become a member of the group.
    void Join(const CLumoraComponent* root, const CLumoraComponent* group)
    {
        const std::size_t a = Find(Node(root)), b = Find(Node(group));
        if (a == b)
            return;
        m_parent[a] = b; // b's root stays the root of both
    }

private:
    std::size_t Node(const CLumoraComponent* c)
    {
        std::vector<const CLumoraComponent*> chain;
        std::size_t joinTo = SIZE_MAX;
        for (const CLumoraComponent* up = c; up; up = up->m_pGroup) {
            if (const auto known = m_index.find(up); known != m_index.end()) {
                joinTo = Find(known->second);
                break;
            }
            chain.push_back(up);
        }
        // The chain ends at a known tree or at a root of its own.
        if (joinTo == SIZE_MAX && !chain.empty()) {
            joinTo = Add(chain.back(), SIZE_MAX);
            m_root[joinTo] = chain.back();
            chain.pop_back();
        }
        for (const CLumoraComponent* link : chain)
            Add(link, joinTo);
        return m_index.at(c);
    }
    std::size_t Add(const CLumoraComponent* c, std::size_t parent)
    {
        const std::size_t n = m_parent.size();
        m_parent.push_back(parent == SIZE_MAX ? n : parent);
        m_root.push_back(c);
        m_index.emplace(c, n);
        return n;
    }
    std::size_t Find(std::size_t n)
    {
        while (m_parent[n] != n) {
            m_parent[n] = m_parent[m_parent[n]];
            n = m_parent[n];
        }
        return n;
    }

    std::unordered_map<const CLumoraComponent*, std::size_t> m_index;
    std::vector<std::size_t> m_parent;
    std::vector<const CLumoraComponent*> m_root; // meaningful at set representatives
};

} // namespace

void CLumoraGroup::ResolveAll(const std::vector<CLumoraComponent*>& components)
{
    std::vector<CLumoraGroup*> groups;
    for (CLumoraComponent* c : components)
        if (auto* group = dynamic_cast<CLumoraGroup*>(c)) {
            group->DetachMembers();
            group->m_members.clear();
            groups.push_back(group);
        }
    OwnerTrees trees;
    for (CLumoraGroup* group : groups) {
        if (group->m_pDocument) {
            const auto& list = group->m_pDocument->GetComponents();
            for (std::int32_t position : group->m_positions) {
                if (position < 1 || std::size_t(position) > list.size())
                    continue;
                CLumoraComponent* member = list[static_cast<std::size_t>(position) - 1];
                // A member of a group (this one, when named twice) is
                // passed over; so is a component holding this group, which
                // is then the root of the group's tree.
                if (!member || member->m_pGroup || member == group || trees.RootOf(group) == member)
                    continue;
                group->m_members.push_back(member);
                member->m_pGroup = group;
                trees.Join(member, group);
            }
        }
        group->m_positions.clear();
        group->m_positions.shrink_to_fit();
    }
}

CLumoraComponent* CLumoraGroup::Clone(CLumoraEngineDoc* document) const
{
    auto* copy = new CLumoraGroup(m_rect);
    if (document)
        document->AddComponent(copy);
    return copy;
}

void CLumoraGroup::MoveTo(const tagRECT& rect, CLumoraViewBase* view)
{
    if (rect.left == 0 || rect.top == 0 || SameRect(rect, m_rect))
        return;
    // Nested groups are moved from a work list of their own rather than by
    // calling their MoveTo, so that depth costs no stack.
    std::vector<std::pair<CLumoraGroup*, tagRECT>> work{{this, rect}};
    std::unordered_set<const CLumoraGroup*> seen{this};
    for (std::size_t i = 0; i < work.size(); ++i) {
        CLumoraGroup* group = work[i].first;
        const tagRECT target = work[i].second;
        const RectMap map(group->m_rect, target);
        for (CLumoraComponent* member : group->m_members) {
            const tagRECT moved = map(member->m_rect);
            auto* inner = dynamic_cast<CLumoraGroup*>(member);
            if (!inner) {
                member->MoveTo(moved, view);
            } else if (seen.insert(inner).second && moved.left != 0 && moved.top != 0 &&
                       !SameRect(moved, inner->m_rect)) {
                work.emplace_back(inner, moved);
            }
        }
        Repaint(group, view);
        group->m_rect = target;
        group->m_rectSaved = target;
        group->ResetPivot();
        Repaint(group, view);
    }
}

void CLumoraGroup::MovePivot(PfPointF pivot)
{
    std::vector<std::pair<CLumoraComponent*, PfPointF>> work{{this, pivot}};
    std::unordered_set<const CLumoraComponent*> seen{this};
    for (std::size_t i = 0; i < work.size(); ++i) {
        CLumoraComponent* c = work[i].first;
        auto* group = dynamic_cast<CLumoraGroup*>(c);
        if (!group) {
            c->MovePivot(work[i].second);
            continue;
        }
        const PfPointF p = work[i].second;
        const std::unique_ptr<PfMatrix> m = group->CopyTransforms();
        const PfPointF mapped = m ? m->Transform(p) : p;
        const PfPointF anchor = group->GetPivot();
        group->CLumoraComponent::Offset(Truncate(double(mapped.x) - anchor.x), Truncate(double(mapped.y) - anchor.y));
        group->m_pivot = p;
        for (CLumoraComponent* member : group->m_members)
            if (seen.insert(member).second)
                work.emplace_back(member, member->GetCenter());
    }
}

// Records ---------------------------------------------------------------------

namespace {

// The 1-based position of a component in a list, 0 when it is not there.
// A save asks for every member of every group: the positions are kept from
// one question to the next and each one checked against the list before it
// is given, so that a list that changed in between is looked through again
// and the answer is always the list's own.
std::int32_t PositionIn(const std::vector<CLumoraComponent*>& list, const CLumoraComponent* component)
{
    static std::unordered_map<const CLumoraComponent*, std::size_t> known;
    const auto valid = [&](std::size_t at) { return at < list.size() && list[at] == component; };
    if (const auto it = known.find(component); it != known.end() && valid(it->second))
        return static_cast<std::int32_t>(it->second + 1);
    known.clear();
    for (std::size_t i = 0; i < list.size(); ++i)
        known.emplace(list[i], i);
    if (const auto it = known.find(component); it != known.end())
        return static_cast<std::int32_t>(it->second + 1);
    return 0;
}

} // namespace

void CLumoraGroup::Store(PfArchiveWriter& ar) const
{
    CLumoraComponent::Store(ar);
    ar.WriteLong(static_cast<std::int32_t>(m_members.size()));
    for (const CLumoraComponent* member : m_members)
        ar.WriteLong(member->m_pDocument ? PositionIn(member->m_pDocument->GetComponents(), member) : -1);
}

void CLumoraGroup::Load(PfArchiveReader& ar)
{
    CLumoraComponent base;
    const std::int32_t rotation = ReadBase(ar, base);
    const std::int32_t count = ar.ReadLong();
    if (count < 0 || std::size_t(count) * 4 > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::BadValue, "group: member count beyond the data");
    std::vector<std::int32_t> positions(static_cast<std::size_t>(count));
    for (std::int32_t& p : positions)
        p = ar.ReadLong();
    TakeBase(base, rotation);
    DetachMembers();
    m_members.clear();
    m_positions = std::move(positions);
}

void CLumoraGroupTable::Store(PfArchiveWriter& ar) const
{
    ar.WriteLong(static_cast<std::int32_t>(m_entries.size()));
    for (const std::vector<std::int32_t>& entry : m_entries) {
        ar.WriteLong(static_cast<std::int32_t>(entry.size()));
        for (std::int32_t p : entry)
            ar.WriteLong(p);
    }
}

void CLumoraGroupTable::Load(PfArchiveReader& ar)
{
    Clear();
    const std::int32_t count = ar.ReadLong();
    // Each entry takes at least its count's four bytes.
    if (count < 0 || std::size_t(count) * 4 > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::BadValue, "group table: entry count beyond the data");
    std::vector<std::vector<std::int32_t>> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t m = ar.ReadLong();
        if (m < 0 || std::size_t(m) * 4 > ar.GetRemaining())
            throw PfArchiveError(PfArchiveCause::BadValue, "group table: position count beyond the data");
        std::vector<std::int32_t> entry(static_cast<std::size_t>(m));
        for (std::int32_t& p : entry)
            p = ar.ReadLong();
        entries.push_back(std::move(entry));
    }
    m_entries = std::move(entries);
}

void CLumoraGroupTable::Append(int entry, std::int32_t position)
{
    // An entry past the end is made only right after the last one.
    if (entry < 0 || std::size_t(entry) > m_entries.size())
        return;
    if (std::size_t(entry) == m_entries.size())
        m_entries.emplace_back();
    m_entries[std::size_t(entry)].push_back(position);
}

int CLumoraGroupTable::CountPositions(int entry) const
{
    if (entry < 0 || std::size_t(entry) >= m_entries.size())
        return 0;
    return static_cast<int>(m_entries[std::size_t(entry)].size());
}
