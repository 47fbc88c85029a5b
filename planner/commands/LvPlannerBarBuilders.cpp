/*
 * Keeps one unowned pointer to the installed builders, null for none; installing swaps it and
 * returns the former one.
 */
#include "planner/commands/LvPlannerBarBuilders.h"

namespace {

LvPlannerBarBuilders* g_builders = nullptr;

} // namespace

LvPlannerBarBuilders* LvSetPlannerBarBuilders(LvPlannerBarBuilders* builders)
{
    LvPlannerBarBuilders* before = g_builders;
    g_builders = builders;
    return before;
}

LvPlannerBarBuilders* LvGetPlannerBarBuilders() { return g_builders; }
