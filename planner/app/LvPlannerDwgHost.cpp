/*
 * Forwards requests for drawing objects to the planner application, held by reference, which must
 * outlive this host.
 */
#include "planner/app/LvPlannerDwgHost.h"

#include "core/document/KtDwg.h"
#include "planner/app/LvPlannerApp.h"

LvPlannerDwgHost::LvPlannerDwgHost(LvPlannerApp& app) : LvDwgHost(app), m_app(app) {}

std::unique_ptr<KtDwg> LvPlannerDwgHost::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return m_app.GetDrawingObject(parent, flags);
}
