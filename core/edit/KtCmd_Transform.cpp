/*
 * Gives the selection transforms their common start, end, key handling and copy choice, built
 * around one check box on the edit bar. Init clears the bar, picks the snap mode and fills the
 * command's control set; End closes set 0 with nothing added to it. The Ctrl handlers write the
 * box and CopyMode reads it back, so the box carries the choice from keyboard to transform.
 */
#include "core/edit/KtCmd_Transform.h"

#include "core/app/KtControlIds.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtEvent.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The style word bit that carries the interrupted command's snap mode over,
// and the snap mode taken when nothing was interrupted.
constexpr uint32_t kStyleCarrySnap = 0x200000;
constexpr uint32_t kSnapWhenAlone = 1024;
// Control styles of the transform controls.
constexpr unsigned kCopyStyle = 0;
constexpr unsigned kValueStyle = 128;
// The virtual key of Ctrl.
constexpr unsigned kVkControl = 0x11;

// Looked up again on every call, so no pointer is held once the bar's control set changes. Null
// without a bar, or when the control found is not a check box.
KtCtlCheckBox* CopyBox()
{
    KtControlBarFace* bar = KtEditBarFace();
    return bar ? dynamic_cast<KtCtlCheckBox*>(bar->FindCheckBox(kCtl_XfmCopy)) : nullptr;
}

} // namespace

int KtCmd_Transform::Init(unsigned, long)
{
    if (m_dwg)
        if (KtDbEntities* entities = m_dwg->Entities())
            entities->EditBarClear();
    SetNumPointsEntered(0);
    EnableLBDown(1);
    if (m_commandStyle & kStyleCarrySnap)
        SetSnapFlags(m_previous ? m_previous->GetSnapFlags() : kSnapWhenAlone);
    else
        SetSnapDefault(1);
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(m_commandId))
        return 0;
    bar->AddControl(kCtl_XfmCopy, kCopyStyle, false);
    switch (m_commandId) {
    case kCmdTransformScale:
        bar->AddControl(kCtl_XfmAboutBase, kValueStyle, false);
        bar->AddControl(kCtl_XfmScale, kValueStyle, false);
        break;
    case kCmdTransformRotate:
    case kCmdTransformRotate3D:
        bar->AddControl(kCtl_XfmAngleZ, kValueStyle, false);
        break;
    default:
        break;
    }
    return bar->EndControlSet() ? 1 : 0;
}

void KtCmd_Transform::End(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace())
        if (bar->BeginControlSet(0))
            bar->EndControlSet();
    KtCmd::End(wParam, lParam);
}

void KtCmd_Transform::LBDown(KtEvent* event)
{
    if (KtGrips* grips = KtDwgGrips(m_dwg))
        grips->Unrubberband();
    KtCmd::LBDown(event);
}

int KtCmd_Transform::KeyDown(KtEvent* event)
{
    if (event && event->GetKey() == kVkControl)
        SyncCopyBox(true);
    return 0;
}

int KtCmd_Transform::KeyUp(KtEvent* event)
{
    if (event && event->GetKey() == kVkControl)
        SyncCopyBox(false);
    return KtCmd::KeyUp(event);
}

void KtCmd_Transform::SyncCopyBox(bool ctrl) const
{
    KtCtlCheckBox* box = CopyBox();
    if (!box)
        return;
    // Reduced to 0 or 1 to compare with the check state. With TranCopy on, both Ctrl positions
    // give 1 and the box stays ticked.
    const int wanted = ctrl ? 1 : (m_dwg && m_dwg->TranCopy() ? 1 : 0);
    if (box->GetCheckState() != wanted)
        box->SetCheckState(wanted);
}

bool KtCmd_Transform::CopyMode(const KtEvent* event) const
{
    const bool ctrl = event && (event->GetMouseFlags() & kEvtKeyCtrl);
    // A box that exists overrules TranCopy: unticked, with Ctrl up, it means a move even while
    // TranCopy is on.
    if (KtCtlCheckBox* box = CopyBox())
        return ctrl || box->GetCheckState() != 0;
    return ctrl || (m_dwg && m_dwg->TranCopy() != 0);
}
