/*
 * Maps six selection command ids to actions on the active view. A registered performer passes the
 * id to CAD_CmdStartSelection, which looks up the view and its drawing, lets Start choose the
 * action and then restores the focus. One id table serves installing, removing and checking, so an
 * id added to the switch in Start must be added to the table as well.
 */
#include "core/draw/CAD_CmdStartSelection.h"

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_SelectGetArea.h"
#include "core/edit/CADGET.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtCmd_SelectMarqueeGetXYZ.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr unsigned kIdsEnterVertex = 50062;
constexpr unsigned kIdsMarqueeSelection = 50067;
// The two-point marquee: once, dragged or clicked, a box rubber band.
constexpr uint32_t kMarqueeRequest = kGetOnce | kGetDrag | kGetBox;
// The polygon and the fence: once; the irregular marquee with the lock and
// the cross-hair cursor.
constexpr uint32_t kAreaRequest = kGetOnce;
constexpr uint32_t kIrrMarqueeRequest = kGetOnce | kGetLock | kGetBox;

constexpr int kRoadIds[] = { kCmdCommand93, kCmdSelect, kCmdCommand102, kCmdCommand107, kCmdSelectMarquee,
    kCmdStartSelection };

long PerformSelection(int id, int /*code*/, long /*value*/)
{
    // The code and value sent with the command are dropped; the id alone decides.
    return CAD_CmdStartSelection(id);
}

int Start(int id, KtView* view, KtDwg* drawing)
{
    switch (id) {
    case kCmdCommand102:
        // Without a drawing only the clearing is skipped; the command is still started.
        if (drawing)
            CAD_MarqueeClear(drawing, false);
        return CAD_UserGetXYZ(id, view, new KtCmd_SelectMarqueeGetXYZ, kIdsMarqueeSelection, nullptr, 2,
                   kMarqueeRequest) == KT_STATUS_OK ? 1 : 0;
    case kCmdSelectMarquee:
        if (drawing)
            CAD_MarqueeClear(drawing, false);
        return CAD_UserGetArea(id, view, new KtCmd_SelectIrrMarqueeGetArea, kIdsEnterVertex, nullptr,
                   kIrrMarqueeRequest) == KT_STATUS_OK ? 1 : 0;
    case kCmdCommand93:
        return CAD_UserGetArea(id, view, new KtCmd_SelectFenceGetArea, kIdsEnterVertex, nullptr, kAreaRequest)
                == KT_STATUS_OK ? 1 : 0;
    case kCmdCommand107:
        return CAD_UserGetArea(id, view, new KtCmd_SelectInPolygonGetArea, kIdsEnterVertex, nullptr, kAreaRequest)
                == KT_STATUS_OK ? 1 : 0;
    case kCmdSelect:
        // With no command active there is nothing to start again, and the answer is 0.
        if (KtCmd* active = KtGetCmdHost().ActiveCommand()) {
            active->Start();
            return 1;
        }
        return 0;
    case kCmdStartSelection: {
        if (!drawing)
            return 0;
        KtCmd* active = KtGetCmdHost().ActiveCommand();
        // The flag is true only while the active command is itself kCmdStartSelection.
        return CAD_MarqueeClear(drawing, active && active->GetCommandID() == kCmdStartSelection);
    }
    default:
        return 0;
    }
}

} // namespace

int CAD_CmdStartSelection(int id)
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    if (!view)
        return 0;
    // The drawing may be null here; the cases of Start that use it test it themselves.
    const int result = Start(id, view, host.DrawingOf(view));
    // Runs whether or not the command started, but not when there was no view.
    CAD_AppRestoreFocus();
    return result;
}

void KtInstallSelectionCommands()
{
    for (int id : kRoadIds)
        KtRegisterCommandPerformer(id, &PerformSelection);
}

void KtRemoveSelectionCommands()
{
    // An id that meanwhile got another performer is left alone.
    for (int id : kRoadIds)
        if (KtFindCommandPerformer(id) == &PerformSelection)
            KtRegisterCommandPerformer(id, nullptr);
}

bool KtSelectionCommandsInstalled()
{
    for (int id : kRoadIds)
        if (KtFindCommandPerformer(id) != &PerformSelection)
            return false;
    return true;
}
