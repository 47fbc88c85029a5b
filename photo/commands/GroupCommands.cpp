// Grouping the selection and ungrouping a group.
#include "photo/commands/GroupCommands.h"

#include <algorithm>
#include <vector>

#include "photo/document/CAction.h"
#include "photo/document/CComponentActions.h"
#include "photo/document/CLumoraGroup.h"
#include "photo/view/CDocView.h"

// The test for groups covers the whole document, not the selection: one group anywhere on the page
// turns grouping off, even with two plain components selected.
bool CDocView::CanGroup() const
{
    if (m_selection.size() <= 1 || !m_pDocument)
        return false;
    const auto& list = m_pDocument->GetComponents();
    return std::none_of(list.begin(), list.end(),
                        [](const CLumoraComponent* c) { return dynamic_cast<const CLumoraGroup*>(c) != nullptr; });
}

bool CDocView::CanUngroup() const
{
    return m_selection.size() == 1 && dynamic_cast<const CLumoraGroup*>(m_selection.front()) != nullptr;
}

void CDocView::OnGroup()
{
    CancelTracking();
    if (m_selection.empty() || !m_pDocument)
        return;
    auto* group = new CLumoraGroup();
    group->m_bLocked = 0;
    group->m_bInProposal = 1;
    auto* action = new CAddAction(this, kActionGroup, group);
    SetLastAction(action);
    // A copy, so the loop does not depend on m_selection while its components move into the group.
    const std::vector<CLumoraComponent*> members = m_selection;
    for (CLumoraComponent* member : members)
        group->AddMember(member);
    Select(nullptr, false);
    // The bounds come from the members, so this has to follow the AddMember loop and precede Do,
    // which puts the group on the page.
    group->RecalcGroupBounds(this);
    group->m_objectData = CObjectData();
    action->Do(); // adds the group and makes it the selection
    action->Finish();
    group->UpdateViews();
    RefreshPanes(1);
}

void CDocView::OnUngroup()
{
    CancelTracking();
    if (m_selection.empty())
        return;
    // Only the first selected component is looked at; if it is not a group, nothing happens and no
    // action is recorded.
    auto* group = dynamic_cast<CLumoraGroup*>(m_selection.front());
    if (!group)
        return;
    // Copied before Do takes the group apart, because the list is needed afterwards to select the
    // former members: a group of three leaves three components selected.
    const std::vector<CLumoraComponent*> members = group->GetMembers();
    auto* action = new CUngroupAction(this, kActionUngroup, group);
    SetLastAction(action);
    action->Do(); // takes the group out and finishes
    for (CLumoraComponent* member : members)
        Select(member, true);
    RefreshPanes(1);
}
