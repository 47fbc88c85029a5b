#pragma once
// What the planner's drawing commands ask of the planner's edit bar, which
// lies above them: the control set of a poly group's command and of a kind
// of command. The application's edit bar installs itself at start-up; with
// none installed the commands keep the core's set.
#include <string>

class LvPlannerBarBuilders {
public:
    virtual ~LvPlannerBarBuilders() = default;
    // The set of command drawing an area of group; false when none was built.
    virtual bool SetPolyControls(int group, int command) = 0;
    // The set of a kind of command (0 paver path, 1 symbol, 2 call-out, 3 wall).
    virtual bool SetCommandControls(int kind) = 0;
    // The irrigation zone typed on the bar's zone control.
    virtual std::string ZoneText() const { return std::string(); }
};

// Installs builders (null: none) and answers the ones installed before.
LvPlannerBarBuilders* LvSetPlannerBarBuilders(LvPlannerBarBuilders* builders);
LvPlannerBarBuilders* LvGetPlannerBarBuilders();
