/*
 * Runs the edit-bar controls that hold the settings of the transform commands. Init copies a
 * variable of the active drawing into the control, and the apply methods write an accepted entry
 * back, so the drawing is the only link between these controls and a command that reads the
 * values. Number entries are checked before anything is stored, and a refused one is replaced in
 * the field by the stored value. The about-base button differs: it stores nothing, is enabled by
 * the contents of the selection, and acts by sending a flagged mouse press to the active command.
 */
#include "core/edit/KtCtl_Xfm.h"

#include <cmath>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// How the controls are made: style, field options, value class and icons.
constexpr std::uint32_t kCheckStyle = 0x6000;
constexpr int kIconCopySet = 3208;
constexpr int kIconCopyClear = 3220;
constexpr int kIconExtrudeSet = 3209;
constexpr int kIconExtrudeClear = 3221;
constexpr std::uint32_t kAngleStyle = 0x2800;
constexpr std::uint32_t kAngleOptions = 8;
constexpr std::uint32_t kClassRelativeAngle = 0x4030103;
constexpr int kIconAngle = 3212;
constexpr std::uint32_t kScaleStyle = 0x6000;
constexpr std::uint32_t kScaleOptions = 0x341;
constexpr std::uint32_t kClassScalar = 0x10103;
constexpr int kIconScale = 163;
constexpr int kIconScaleLinked = 3200;
constexpr int kIconScaleUnlinked = 3201;
constexpr std::uint32_t kAboutBaseStyle = 8192;

const char* const kXfmControlClasses[] = {"KtCtl_XfmCopy", "KtCtl_XfmExtrude", "KtCtl_XfmAngleZ", "KtCtl_XfmScale",
                                          "KtCtl_XfmAboutBase"};
// Hands the class names and the factory to the registry during static initialization; a new
// control needs a name in the list and a case in the factory.
const KtCtlClassRegistrar kRegistration(kXfmControlClasses, KtXfmControlObject);

// Looked up again on each call, since the active view can change while the controls exist. Callers
// must expect null.
KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// Negative factors pass, which mirrors the selection; negative zero compares equal to 0.0 and is
// refused like zero.
bool UsableFactor(double f) { return std::isfinite(f) && f != 0.0; }

} // namespace

// Each call returns a newly allocated control to which no pointer is kept here.
KtCtl* KtXfmControlObject(int id)
{
    switch (id) {
    case KtCtl_XfmCopy::kId:
        return new KtCtl_XfmCopy;
    case KtCtl_XfmExtrude::kId:
        return new KtCtl_XfmExtrude;
    case KtCtl_XfmAngleZ::kId:
        return new KtCtl_XfmAngleZ;
    case KtCtl_XfmScale::kId:
        return new KtCtl_XfmScale;
    case KtCtl_XfmAboutBase::kId:
        return new KtCtl_XfmAboutBase;
    default:
        return nullptr;
    }
}

// Stops at the first matching entity, so the whole selection is walked only when there is none. A
// null drawing, a missing selection set and an empty one all give false.
bool KtXfmSelectionHasBasePoints(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    KtSet* selection = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    if (!selection)
        return false;
    for (KtDbEntity* e : selection->Entities()) {
        const std::int32_t type = e->GetTYPE();
        if (type == KtDbMarker::kType || type == KtDbText::kType || type == KtDbInsert::kType)
            return true;
    }
    return false;
}

// ---- The check boxes ----

bool KtCtl_XfmCopy::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    // Without a drawing the box starts unchecked.
    if (!CreateCheckBox(kCheckStyle, dwg && dwg->TranCopy() ? 1 : 0, kIconCopySet))
        return false;
    // The icon pair for the set and cleared states is given only after the box has been created.
    SetCheckIcons(kIconCopySet, kIconCopyClear);
    return true;
}

void KtCtl_XfmCopy::Apply()
{
    // The new state is stored before the base class's Apply runs, so whatever that triggers
    // already finds it in the drawing. Without a drawing the base Apply still runs.
    if (KtDwg* dwg = ActiveDrawing())
        dwg->SetTranCopy(GetCheckState() ? 1 : 0);
    KtCtlCheckBox::Apply();
}

bool KtCtl_XfmExtrude::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateCheckBox(kCheckStyle, dwg && dwg->TranExtrude() ? 1 : 0, kIconExtrudeSet))
        return false;
    SetCheckIcons(kIconExtrudeSet, kIconExtrudeClear);
    return true;
}

void KtCtl_XfmExtrude::Apply()
{
    // Keeps the same order as the copy box: first the drawing's flag, then the base class.
    if (KtDwg* dwg = ActiveDrawing())
        dwg->SetTranExtrude(GetCheckState() ? 1 : 0);
    KtCtlCheckBox::Apply();
}

// ---- The rotation angle ----

bool KtCtl_XfmAngleZ::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    // A stored angle that is not finite is shown as 0 but is not corrected in the drawing.
    const double angle = dwg ? double(dwg->TranRotateZ()) : 0.0;
    return CreateNumber(kAngleStyle, kAngleOptions, kClassRelativeAngle, kIconAngle,
                        std::isfinite(angle) ? angle : 0.0, 0, 0, false);
}

void KtCtl_XfmAngleZ::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // Refused before the angle object is built, so the drawing keeps its old angle; the field is
    // then refilled from it.
    if (!std::isfinite(value)) {
        WarningSound();
        const double stored = double(dwg->TranRotateZ());
        SetNumber(std::isfinite(stored) ? stored : 0.0, 0, 0, false);
        return;
    }
    dwg->SetTranRotateZ(KtGeAngle(value));
}

// ---- The scale factors ----

bool KtCtl_XfmScale::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    // Without a drawing the field shows the factors of no scaling.
    const double x = dwg ? dwg->TranScaleX() : 1.0;
    const double y = dwg ? dwg->TranScaleY() : 1.0;
    const double z = dwg ? dwg->TranScaleZ() : 1.0;
    if (!CreateNumber(kScaleStyle, kScaleOptions, kClassScalar, kIconScale, x, y, z, false))
        return false;
    // The two icons show whether the three factors are linked or independent.
    SetConstrainIcons(kIconScaleLinked, kIconScaleUnlinked);
    return true;
}

void KtCtl_XfmScale::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // All three factors are tested before the first is stored, so the drawing never takes part of
    // a triple: (2, 0, 1) is refused as a whole and the 2 is not kept either.
    if (!UsableFactor(point.x) || !UsableFactor(point.y) || !UsableFactor(point.z)) {
        WarningSound();
        SetNumber(dwg->TranScaleX(), dwg->TranScaleY(), dwg->TranScaleZ(), false);
        return;
    }
    dwg->SetTranScaleX(point.x);
    dwg->SetTranScaleY(point.y);
    dwg->SetTranScaleZ(point.z);
    // The field holds what the drawing holds, also the factor it does not show.
    SetNumber(point.x, point.y, point.z, false);
}

// ---- The about-base button ----

bool KtCtl_XfmAboutBase::Init()
{
    if (!CreateCommand(kAboutBaseStyle, kId, kId))
        return false;
    // Sets the starting state from the current selection; UpdateState follows later changes.
    Enable(KtXfmSelectionHasBasePoints(ActiveDrawing()));
    return true;
}

void KtCtl_XfmAboutBase::UpdateState()
{
    const bool on = KtXfmSelectionHasBasePoints(ActiveDrawing());
    // Enables and repaints only when the answer has changed, so repeated calls with the same
    // selection do not redraw the button.
    if (on != IsEnabled()) {
        Enable(on);
        Invalidate(true);
    }
}

void KtCtl_XfmAboutBase::Apply()
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    // View and drawing are taken before the press is sent, because the command may end while
    // handling it.
    KtDwg* dwg = host.DrawingOf(view);
    // With no active command the press is left out, but the grips are still updated and the focus
    // still goes back.
    if (KtCmd* command = host.ActiveCommand()) {
        // The event lives on the stack for this one call, so the command must not keep its
        // address. The mouse data is all zeros; the flag is what tells this press from a click in
        // the view.
        KtEvent press(view, kEvtAboutBase);
        press.SetMouse(0, 0, 0);
        command->SendLBDown(&press);
    }
    // The press may have ended the command and closed the drawing's
    // selection: the grips are asked for again.
    if (KtGrips* grips = dwg ? KtDwgGrips(dwg) : nullptr)
        grips->Update(0, 0);
    CAD_AppRestoreFocus();
}
