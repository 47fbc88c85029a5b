#pragma once
#include <cstdint>
#include <vector>

#include "photo/document/CLumoraComponent.h"

// Components moved and edited as one. The members stay in the document's
// list; the group points to them and each member points back.
class CLumoraGroup : public CLumoraComponent {
public:
    static const PfSerialClass kClass;

    CLumoraGroup() = default;
    explicit CLumoraGroup(const tagRECT& rect) : CLumoraComponent(rect) {}

    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // Each member as its 1-based position in the document's list, -1 when
    // the group or the member has no document.
    void Store(PfArchiveWriter& ar) const override;
    // Keeps the positions; ResolveMembers turns them into members.
    void Load(PfArchiveReader& ar) override;

    void CollectInto(std::vector<CLumoraComponent*>& list) override;
    void AttachMembers() override;
    void DetachMembers() override;
    // Rebuilds the members from the stored positions in the document's list
    // and forgets the positions. Positions that name no component, the group
    // itself, a member of another group or one named twice are passed over.
    void ResolveMembers() override;

    void AddMember(CLumoraComponent* member);
    const std::vector<CLumoraComponent*>& GetMembers() const { return m_members; }
    const std::vector<std::int32_t>& GetStoredPositions() const { return m_positions; }

private:
    std::vector<CLumoraComponent*> m_members; // not owned
    std::vector<std::int32_t> m_positions;
};
