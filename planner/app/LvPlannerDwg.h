#pragma once
// The planner's drawing. Its planner values, the options of the edit-bar
// controls, the target walk and the selection tests come with the planner's
// drawing commands; until they do it is the drawing core's drawing, made for
// the planner.
#include <cstdint>

#include "core/document/KtDwg.h"

class LvApp;

class LvPlannerDwg : public KtDwg {
public:
    LvPlannerDwg(LvApp* app, KtDwg* parent, uint32_t flags) : KtDwg(parent, flags), m_app(app) {}
    LvApp* App() const { return m_app; }

private:
    LvApp* m_app;
};
