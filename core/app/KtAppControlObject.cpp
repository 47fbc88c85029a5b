#include "core/app/KtApp.h"

#include <new>

#include "core/app/KtCommandTable.h"
#include "core/app/KtControlIds.h"
#include "core/app/KtControlTable.h"
#include "core/app/KtCtlRegistry.h"
#include "core/entities/KtCtl.h"

KtCtl* KtApp::GetControlObject(int id)
{
    const KtControlRow* row = KtFindControlRow(id);
    if (!row)
        return nullptr;
    try {
        const KtCtlCreator create = KtFindControlClass(row->className);
        // The divider is its folder's class; without that folder, a plain
        // control without an id of its own.
        if (row->family == KtCtlFamily::Plain && !create)
            return new KtCtl();
        return create ? create(id) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool KtApp::IsControlNotBuilt(int id)
{
    // The bar controls whose classes come later; until a folder registers
    // one, its bars show the greyed button.
    static constexpr int kWaiting[] = {kCtl_ZoomLevel, kCtl_VportDraw, kCtl_Scene, kCtl_ViewportPageScale,
        kCtl_ViewportWorldScale, kCtl_DrawingScaleMessage, kCtl_ViewportTransparent, kCtl_ViewportFixedScale};
    for (int waiting : kWaiting)
        if (id == waiting)
            return !KtFindControlClass(id) && !KtCommandTableRow(id);
    return false;
}
