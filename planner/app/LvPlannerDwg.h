#pragma once
// The planner's drawing: a landscape drawing whose tables start with the
// planner layers (Miscellaneous current) and the planner fields. Its planner
// values, the options of the edit-bar controls, the target walk and the
// selection tests come with the planner's drawing commands.
#include <cstdint>

#include "core/landscape/LvDwg.h"

class LvApp;

class LvPlannerDwg : public LvDwg {
public:
    // The program kind of the planner.
    static constexpr int kAppPlanner = 2;

    LvPlannerDwg(LvApp* app, KtDwg* parent, uint32_t flags) : LvDwg(app, parent, flags) {}

    // The core's tables, then the layer table emptied of the core's default
    // layer and filled with the planner layers, then the planner fields.
    int InitTables() override
    {
        const int made = KtDwg::InitTables();
        if (KtTblSort* layers = GetSortPtr(kLayerTableId))
            layers->ZeroContents();
        InitLayers(kAppPlanner, LvLayers::kMiscellaneous);
        InitFields(kAppPlanner);
        return made;
    }

private:
    static constexpr int kLayerTableId = 2;
};
