#pragma once
// The planner's edit bar: the planner's control factory and the builders of
// the control sets of its drawing commands and of a selected planner entity.
// One object per application, an edit bar that is never created as a
// window; its builders always work on the frame's edit bar (KtEditBarFace),
// never on itself. The planner's commands
// below the application reach the builders through LvPlannerBarBuilders,
// which the edit bar installs while it lives.
#include <vector>

#include "core/bars/KtBar_Edit.h"
#include "planner/commands/LvPlannerBarBuilders.h"

class KtCtl;
class KtDbEntity;
class KtDwg;
class LvApp;
class LvDwg;

class LvEditBar : public KtBar_Edit, public LvPlannerBarBuilders {
public:
    // What one place of a control set holds.
    struct Item {
        enum Kind { Control, Command };
        Kind kind;
        int id;
        bool operator==(const Item& other) const { return kind == other.kind && id == other.id; }
    };

    explicit LvEditBar(LvApp* owner);
    ~LvEditBar() override;
    LvEditBar(const LvEditBar&) = delete;
    LvEditBar& operator=(const LvEditBar&) = delete;

    LvApp* Owner() const { return m_owner; }

    // A new planner control of id, owned by the caller; null for an id the
    // planner has no control of (the core's factory is asked then).
    virtual KtCtl* GetControlObject(int id);
    // The set of a selected entity; false leaves the bar to the core.
    virtual bool SetEntityControls(KtDbEntity* entity, int flag);
    // The set of a kind of command: 0 paver path, 1 symbol, 2 call-out, 3
    // wall; false for another kind or without a bar.
    bool SetCommandControls(int kind) override;
    // The set of a poly group's command, after making the group current.
    bool SetPolyControls(int group, int command) override;
    // The zone of the zone control, for the irrigation pipe.
    std::string ZoneText() const override;

    // The sets as data, in their order.
    static std::vector<Item> PolyControlItems(int group, int command);
    static std::vector<Item> CommandControlItems(int kind, int command, bool beginner);
    // The group's set of a selected planner poly, between commands 149 and
    // 157; empty for a group without one.
    static std::vector<Item> EntityControlItems(int group);

private:
    bool BuildSet(const std::vector<Item>& items);

    LvApp* m_owner;
    LvPlannerBarBuilders* m_before = nullptr;
};
