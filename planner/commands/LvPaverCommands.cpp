/*
 * Holds the steps the paver and stepping stone commands share, as free functions that take the
 * command's drawing. The prepare functions set the widths and groups before drawing,
 * LvPaverFinishArea or LvSteppingStoneLink works on what was added, and LvPaverRestore gives the
 * widths back. Each finds its planner drawing through LvPaverDrawing and does nothing without one.
 * The last two functions create the command objects by id and register them by name.
 */
#include "planner/commands/LvPaverCommands.h"

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "planner/commands/LvCmd_PaverFromEdges.h"
#include "planner/commands/LvEdgingCommands.h"
#include "planner/drawing/LvPlannerDwg.h"

LvPlannerDwg* LvPaverDrawing(KtDwg* drawing)
{
    // Only a null drawing is replaced by the active view's. Another kind of drawing is not: the
    // cast turns it into null, which callers must expect.
    if (!drawing) {
        KtCmdHost& host = KtGetCmdHost();
        drawing = host.DrawingOf(host.ActiveView());
    }
    return dynamic_cast<LvPlannerDwg*>(drawing);
}

void LvPaverPrepare(KtDwg* dwg)
{
    LvPlannerDwg* drawing = LvPaverDrawing(dwg);
    if (!drawing)
        return;
    // Changes the drawing's own segment widths, so it has to be paired with LvPaverRestore.
    drawing->SetSegmentWidths(0);
    drawing->SetPolyGroup2(LvApp::kEdging);
}

void LvPaverPrepareCurve(KtDwg* dwg)
{
    LvPlannerDwg* drawing = LvPaverDrawing(dwg);
    if (!drawing)
        return;
    drawing->SetOpenClose(1);
    drawing->SetSegmentBulge(0);
}

// False when there are no bar builders or they refuse the controls.
bool LvPaverControls(int command)
{
    LvPlannerBarBuilders* builders = LvGetPlannerBarBuilders();
    return builders && builders->SetPolyControls(LvApp::kPaver, command);
}

void LvPaverFinishArea(KtDwg* dwg, KtDbEntity* entity)
{
    LvPlannerDwg* drawing = LvPaverDrawing(dwg);
    if (!drawing || !entity)
        return;
    // The core opened the area's undo step when it added the area; the
    // link, the inset, the band and the course are recorded into that same
    // step, so one undo takes all of them away.
    drawing->SetPolyGroup(entity);
    // Read once for both calls, so the area is drawn in by the same width the edging then takes
    // up.
    const double width = drawing->PlannerValue(LvPlannerDwg::kPathEdgingWidth);
    drawing->InsetPaverForEdging(entity, width);
    drawing->AddPaverEdging(entity, width);
}

void LvPaverRestore(KtDwg* dwg)
{
    if (LvPlannerDwg* drawing = LvPaverDrawing(dwg))
        drawing->RestoreSegmentWidths();
}

void LvSteppingStonePrepare(KtDwg* dwg)
{
    LvPlannerDwg* drawing = LvPaverDrawing(dwg);
    if (!drawing)
        return;
    drawing->SetSegmentWidths(0);
    drawing->SetPolyGroup(LvApp::kPaver);
}

// Makes the stones of one run share their ids. The caller keeps first, objectId and priceId
// between calls and sets first to true for a new run.
void LvSteppingStoneLink(KtDwg* dwg, bool& first, int& objectId, int& priceId)
{
    LvPlannerDwg* drawing = LvPaverDrawing(dwg);
    KtDbEntities* entities = drawing ? drawing->Entities() : nullptr;
    KtDbEntity* stone = entities ? entities->GetEditBarEntity() : nullptr;
    if (!stone)
        return;
    drawing->SetPolyGroup(stone);
    // The first stone sets the ids and keeps its own. If it has object id 7 and price id -1, later
    // stones get object id 7 and keep the price id they came with.
    if (first) {
        first = false;
        objectId = stone->ObjectID();
        priceId = stone->PriceID();
        return;
    }
    stone->SetObjectID(objectId);
    if (priceId != -1)
        stone->SetPriceID(priceId);
}

KtCmd* LvPaverCommandObject(int id)
{
    switch (id) {
    case kLvCmdPaverRectangle: return new LvCmd_PaverRectangle;
    case kLvCmdPaverRotatedRectangle: return new LvCmd_PaverRotatedRectangle;
    case kLvCmdPaverElliptical: return new LvCmd_PaverElliptical;
    case kLvCmdPaverClosed: return new LvCmd_PaverClosed;
    case kLvCmdPaverSpline: return new LvCmd_PaverSpline;
    case kLvCmdPaverFitted: return new LvCmd_PaverFitted;
    case kLvCmdPaverSteppingStone: return new LvCmd_PaverSteppingStone;
    default: return nullptr;
    }
}

void LvInstallPaverCommands()
{
    // By the names the planner's executor pushes them by.
    KtRegisterCommandClass("LvCmd_PaverRectangle", [] { return static_cast<KtCmd*>(new LvCmd_PaverRectangle); });
    KtRegisterCommandClass(
        "LvCmd_PaverRotatedRectangle", [] { return static_cast<KtCmd*>(new LvCmd_PaverRotatedRectangle); });
    KtRegisterCommandClass("LvCmd_PaverElliptical", [] { return static_cast<KtCmd*>(new LvCmd_PaverElliptical); });
    KtRegisterCommandClass("LvCmd_PaverClosed", [] { return static_cast<KtCmd*>(new LvCmd_PaverClosed); });
    KtRegisterCommandClass("LvCmd_PaverSpline", [] { return static_cast<KtCmd*>(new LvCmd_PaverSpline); });
    KtRegisterCommandClass("LvCmd_PaverFitted", [] { return static_cast<KtCmd*>(new LvCmd_PaverFitted); });
    KtRegisterCommandClass(
        "LvCmd_PaverSteppingStone", [] { return static_cast<KtCmd*>(new LvCmd_PaverSteppingStone); });
    // The commands made from edges and the edging commands have their own installers, run here so
    // that one call registers them too.
    LvInstallPaverFromEdges();
    LvInstallEdgingCommands();
}
