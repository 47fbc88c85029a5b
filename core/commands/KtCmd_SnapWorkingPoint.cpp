/*
 * Lets the user click one snapped point while another command is waiting, makes it the last point
 * of both commands, marks the spot and ends.
 */
#include "core/commands/KtCmd_SnapWorkingPoint.h"

#include "core/app/KtCmdRegistry.h"
#include "core/document/KtDwg.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Object snap and save.
constexpr unsigned long kSnapObjectSave = 0x80002;
// The last point changes without its marks being drawn.
constexpr unsigned kLastPointQuiet = 4;

const KtCmdClassRegistrar kRegistration("KtCmd_SnapWorkingPoint", [] { return static_cast<KtCmd*>(new KtCmd_SnapWorkingPoint); });

} // namespace

int KtCmd_SnapWorkingPoint::Init(unsigned wParam, long lParam)
{
    KtCmd* interrupted = GetPreviousCommand();
    const KtDwg* dwg = GetDwg();
    // Turned away with a beep when no command lies beneath, when that one takes no snap, or when
    // SnapInputMethod is 1; having no drawing is no reason to refuse.
    if (!interrupted || !interrupted->IsSnapValid() || (dwg && dwg->Variables().SnapInputMethod == 1)) {
        CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, "");
        return 0;
    }
    SetSnapDefault(1);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_SnapWorkingPoint::Start()
{
    EnableLBUp(1);
    SetMsgPrompt(kIdsEnterPoint);
    KtCmd::Start();
}

void KtCmd_SnapWorkingPoint::LBUp(KtEvent* event)
{
    // Any answer but 1 leaves the command waiting for another click.
    if (!event || SnapXYZ(event, kSnapObjectSave, 0) != 1)
        return;
    const KtGePoint3d point = event->WorldPoint();
    SaveLastXYZ(point, kLastPointQuiet);
    // Must come before End, while the interrupted command can still be reached from here.
    if (KtCmd* interrupted = GetPreviousCommand())
        interrupted->SaveLastXYZ(point, kLastPointQuiet);
    if (KtDwg* dwg = GetDwg())
        dwg->SpotMark(point, true);
    End(0, 0);
}
