#pragma once
// What the planner's drawings ask of the program: their class and their
// entity operations come from the planner's application, and they are
// landscape drawings. Everything else keeps the drawing core's answers.
#include "core/document/KtDwgHost.h"

class LvPlannerApp;

class LvPlannerDwgHost : public KtDwgHost {
public:
    explicit LvPlannerDwgHost(LvPlannerApp& app) : m_app(app) {}
    std::unique_ptr<KtDwg> GetDrawingObject(KtDwg* parent, uint32_t flags) override;
    std::unique_ptr<KtDbEntities> GetEntitiesObject(KtDwg& drawing) override;
    bool InLandscape() override;

private:
    LvPlannerApp& m_app;
};
