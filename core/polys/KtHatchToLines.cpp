/*
 * Turns the hatch of the drawing's selection into line entities held by one new group. The
 * registered command finds the active drawing and calls HatchToLines, which runs the hatch
 * computation with TakeSegment as its callback; each reported segment goes on to
 * AddHatchLineEntity. The callback carries no group argument, so g_group links the two ends and
 * has to be set before the computation starts and put back after it.
 */
#include "core/polys/KtHatchToLines.h"

#include <memory>
#include <new>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_ComputeHatchLines.h"
#include "core/render/KtView.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kCmdHatchToLines = 240;
constexpr unsigned kHatchMessageFlags = 0x9820;

// The group the running conversion fills; null outside it.
KtDbGroup* g_group = nullptr;

// Answers 1 for a segment passed over as too short as well, since AddHatchLineEntity returns true
// for it.
int TakeSegment(KtDwg* drawing, AcGeLineSeg3d* segment, KtProperty* property)
{
    return AddHatchLineEntity(drawing, segment, property) ? 1 : 0;
}

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    return view ? host.DrawingOf(view) : nullptr;
}

long HatchToLinesAction(int, int, long)
{
    KtDwg* drawing = ActiveDrawing();
    return drawing ? HatchToLines(drawing) : 0;
}

// Its constructor registers the action during static initialisation, so no explicit call is
// needed.
const KtCmdActionRegistrar kHatchToLinesAction(kCmdHatchToLines, HatchToLinesAction);

} // namespace

bool AddHatchLineEntity(KtDwg*, AcGeLineSeg3d* segment, KtProperty* property)
{
    if (!g_group || !segment || !property)
        return false;
    const KtGePoint3d start(segment->startPoint()), end(segment->endPoint());
    // Ends equal within the tolerance count as handled, not as a failure, and leave no zero-length
    // line in the group.
    if (start.IsEqualTo(end, KtGe::m_tol))
        return true;
    try {
        g_group->GetEntList()->Add(new KtDbLine(start, end, property));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int HatchToLines(KtDwg* drawing)
{
    if (!drawing || !drawing->EntityHost())
        return 0;
    KtProperty property(drawing);
    auto group = std::make_unique<KtDbGroup>();
    group->SetProperty(property);
    // The lines are gathered before the drawing changes: a selection that
    // bounds nothing leaves no group and no undo step behind.
    KtDbGroup* const before = g_group;
    // The earlier pointer was saved above, so a nested run hands the outer run its own group back.
    g_group = group.get();
    try {
        CAD_ComputeHatchLines(drawing, nullptr, &property, drawing->Variables().HatchStyle, 1, &TakeSegment);
    } catch (...) {
        // Unwinding destroys the group, so g_group would dangle if it were not restored here
        // first.
        g_group = before;
        throw;
    }
    g_group = before;
    if (!group->GetEntList() || group->GetEntList()->GetCount() == 0) {
        CAD_MsgDispatch(kHatchMessageFlags, kIdsNoHatchCanBeGeneratedForThe);
        return 0;
    }
    drawing->UndoOpen(kCmdHatchToLines);
    // Ownership leaves the unique_ptr before the group is offered to the drawing, which keeps it
    // once it is added.
    KtDbGroup* added = group.release();
    added->AddToDwg(drawing->EntityHost(), nullptr, 0);
    // A group that is in no list was not taken by the drawing and is still this function's to
    // delete.
    if (!added->GetList()) {
        delete added;
        return 0;
    }
    added->RenderAllPanes(0);
    return 1;
}
