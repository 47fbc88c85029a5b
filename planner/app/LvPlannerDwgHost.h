#pragma once
// What the planner's drawings ask of the program: the landscape programs'
// answers (core/landscape/LvDwgHost.h), with the planner's drawing class.
#include "core/landscape/LvDwgHost.h"

class LvPlannerApp;

class LvPlannerDwgHost : public LvDwgHost {
public:
    explicit LvPlannerDwgHost(LvPlannerApp& app);
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override;

private:
    LvPlannerApp& m_app;
};
