#pragma once
#include <cstdint>
#include <vector>

#include "photo/document/CLumoraComponent.h"

// Components moved and edited as one. The members stay in the document's
// list; the group points to them and each member points back. Groups nest:
// a member may be a group. Nothing here recurses, so nesting of any depth
// is walked without growing the stack.
class CLumoraGroup : public CLumoraComponent {
public:
    static const PfSerialClass kClass;

    CLumoraGroup() = default;
    explicit CLumoraGroup(const tagRECT& rect) : CLumoraComponent(rect) {}
    // Only empties the list; the members are not destroyed.
    ~CLumoraGroup() override;

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // Each member as its 1-based position in its own document's list: 0
    // when it is not in that list, -1 when it has no document.
    void Store(PfArchiveWriter& ar) const override;
    // Keeps the positions; ResolveMembers turns them into members.
    void Load(PfArchiveReader& ar) override;

    // The members (theirs first, nested groups' members before the groups),
    // then the group itself.
    void CollectInto(std::vector<CLumoraComponent*>& list) override;
    void AttachMembers() override;
    void DetachMembers() override;
    // Rebuilds the members from the stored positions in the document's list
    // and forgets the positions. Positions that name no component, the group
    // itself, a member of another group, a group that holds this one or one
    // named twice are passed over.
    void ResolveMembers() override;
    // ResolveMembers for every group among the components, in their order
    // and with the same choices, in time that grows with the list and not
    // with the depth of nesting: a reader resolves all its groups at once.
    static void ResolveAll(const std::vector<CLumoraComponent*>& components);
    // A new, empty group on the same rectangle.
    CLumoraComponent* Clone(CLumoraEngineDoc* document) const override;
    // Maps every member from the group's rectangle onto the new one (axes
    // of no extent only translate); nothing for a rectangle at x = 0 or
    // y = 0 or one equal to the group's.
    void MoveTo(const tagRECT& rect, CLumoraViewBase* view = nullptr) override;
    // Moves the group by the transformed pivot's distance, then has every
    // member move its pivot to its centre.
    void MovePivot(PfPointF pivot) override;
    void OnEditProperties(CDocView*) override {}

    // Appends the component and makes this group its owner; nothing for
    // null, this group, a member already here or a group that holds this one.
    void AddMember(CLumoraComponent* member);
    // The union of the members' normalised rectangles; unchanged without
    // members.
    void RecalcGroupBounds(CLumoraViewBase* view);
    const std::vector<CLumoraComponent*>& GetMembers() const { return m_members; }
    const std::vector<std::int32_t>& GetStoredPositions() const { return m_positions; }
    // Whether the component is this group or holds it through its members.
    bool IsHeldBy(const CLumoraComponent* component) const;

private:
    std::vector<CLumoraComponent*> m_members; // not owned
    std::vector<std::int32_t> m_positions;
};

// Groups as lists of component positions: each entry the group's own
// position first, then its members'. Read from files that hold one; the
// program writes none of its own.
class CLumoraGroupTable : public PfSerializable {
public:
    static const PfSerialClass kClass;

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override;
    // Clears the table first; counts are checked against the bytes that
    // remain. A record that ends early leaves the table empty.
    void Load(PfArchiveReader& ar) override;

    void Clear() { m_entries.clear(); }
    // Appends a position to an entry; an index one past the last entry
    // starts a new entry, any other index beyond the table is ignored.
    void Append(int entry, std::int32_t position);
    // The positions of an entry; 0 for an entry that does not exist.
    int CountPositions(int entry) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::int32_t>& GetEntry(int entry) const { return m_entries.at(std::size_t(entry)); }

private:
    std::vector<std::vector<std::int32_t>> m_entries;
};
