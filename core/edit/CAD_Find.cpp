/*
 * Passes the pick to the edit host and makes result and output agree: kFindNone always comes with
 * a null entity.
 */
#include "core/edit/CAD_Find.h"

int CAD_FindEntity(KtView* view, const CPoint& point, KtDbEntity** entity, int callerId, unsigned hitFlags,
                   unsigned searchFlags)
{
    KtDbEntity* found = nullptr;
    int result = KtGetEditHost().FindEntity(view, point, &found, callerId, hitFlags, searchFlags);
    if (!found)
        result = kFindNone;
    if (entity)
        *entity = result == kFindNone ? nullptr : found;
    return result;
}
