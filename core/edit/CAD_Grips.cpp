/*
 * Places the grips' about point for an entity and rebuilds the grips around it. CAD_GripsRecenter
 * uses CAD_GripsAboutFromEntity for the point, then rebuilds a second time from a cleared state.
 */
#include "core/edit/CAD_Grips.h"

#include "core/commands/CAD_SnapToGrid.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/entities/KtWalkDrawing.h"
#include "platform/PfGdiTypes.h"

namespace {

// Typed coordinates are being entered: the handle stays where it is.
bool KeyboardEntry(KtDwg* drawing)
{
    KtWalkDrawing* walks = drawing->EntityHost() ? drawing->EntityHost()->Walks() : nullptr;
    return walks && walks->KeyboardInput() != 0;
}

} // namespace

void CAD_GripsAboutFromEntity(KtDwg* drawing, KtDbEntity* entity, KtView* view)
{
    KtGrips* grips = KtDwgGrips(drawing);
    if (!grips || !entity || !drawing->Entities())
        return;
    KtGePoint3d about;
    // The entity's own point comes first, the grips' centre only when it has none; with neither,
    // nothing is changed.
    if (!drawing->Entities()->GetAbout(entity, &about) && !grips->GetCenterXYZ(about, 0))
        return;
    if (view && KtIni::GetBool(kSnapHandleToGrid) && !KeyboardEntry(drawing)) {
        CPoint device(0, 0);
        view->MapXYZ_WCtoDC(about, device, 0);
        // Starts as the unsnapped point and replaces it only when CAD_SnapToGrid succeeds.
        KtGePoint3d snapped = about;
        if (CAD_SnapToGrid(view, device, snapped))
            about = snapped;
    }
    grips->SetAboutPoint(about);
    grips->UpdateSet(view, 0, 0);
}

void CAD_GripsRecenter(KtDwg* drawing, KtDbEntity* entity, KtView* view)
{
    KtGrips* grips = KtDwgGrips(drawing);
    if (!grips || !entity || !drawing->Entities())
        return;
    KtGePoint3d about;
    if (!drawing->Entities()->GetAbout(entity, &about)) {
        grips->Update(0, 0);
        return;
    }
    CAD_GripsAboutFromEntity(drawing, entity, view);
    // Copied before Clear and set again after it, so the rebuild uses the placed, possibly snapped
    // point whatever Clear resets.
    const KtGePoint3d placed = grips->aboutPoint();
    grips->Clear();
    grips->SetAboutPoint(placed);
    grips->Update(1, 0);
}
