#pragma once
// The planner's edit bar: the controls of the planner's drawing commands and
// of planner entities. Its controls come with the planner's drawing
// commands; until then it builds none, declines every command and entity,
// and so each keeps the drawing core's edit bar.
class KtCtl;
class KtDbEntity;
class LvApp;

class LvEditBar {
public:
    explicit LvEditBar(LvApp* owner) : m_owner(owner) {}
    virtual ~LvEditBar() = default;
    LvEditBar(const LvEditBar&) = delete;
    LvEditBar& operator=(const LvEditBar&) = delete;

    LvApp* Owner() const { return m_owner; }
    // A new control of id, owned by the caller; null when the planner has
    // no control of that id.
    virtual KtCtl* GetControlObject(int /*id*/) { return nullptr; }
    // Builds the bar's controls for entity; false when the bar declines.
    virtual bool SetEntityControls(KtDbEntity* /*entity*/, int /*flag*/) { return false; }
    // Builds the controls of a kind of command, or of a poly group's
    // command; false when the bar declines.
    virtual bool SetCommandControls(int /*kind*/) { return false; }
    virtual bool SetPolyControls(int /*group*/, int /*command*/) { return false; }

private:
    LvApp* m_owner;
};
