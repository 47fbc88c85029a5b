/*
 * Selects the whole drawing and puts width, height, constrain and close controls on the edit bar;
 * Init goes on to the base class only when the bar has accepted the set, and End takes the
 * controls off again.
 */
#include "core/edit/KtCmd_ResizeDrawing.h"

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtControlIds.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtControlBarFace.h"
#include "core/tables/KtTblLayer.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The planner's picture layer: made editable for the selection, then put
// back in the background.
constexpr int kPictureLayerKind = 15;
constexpr unsigned kSizeStyle = 0;
constexpr unsigned kCloseStyle = 128;
constexpr int kCursorArrow = 32;

const KtCmdClassRegistrar kRegistration("KtCmd_ResizeDrawing",
    [] { return static_cast<KtCmd*>(new KtCmd_ResizeDrawing); });

} // namespace

int KtCmd_ResizeDrawing::Init(unsigned wParam, long lParam)
{
    KtSets* sets = m_dwg ? KtDwgGetSets(m_dwg) : nullptr;
    if (!sets)
        return 0;
    // The layer is editable only around UserSelectAll. The returned flag remembers whether the
    // change was made, so the background state is put back only in that case.
    const bool planner = m_dwg->SetPlannerLayerState(kPictureLayerKind, KtLayer::kEditable);
    sets->UserSelectAll();
    if (planner)
        m_dwg->SetPlannerLayerState(kPictureLayerKind, KtLayer::kBackground);
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(kCmdResizeDrawing))
        return 0;
    bar->AddControl(kCtl_SizeWidth, kSizeStyle, false);
    bar->AddControl(kCtl_SizeHeight, kSizeStyle, false);
    bar->AddControl(kCtl_SizeConstrain, kSizeStyle, false);
    bar->AddControl(kCtl_EditClose, kCloseStyle, false);
    if (!bar->EndControlSet())
        return 0;
    SetCursor(kCursorArrow, 0);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_ResizeDrawing::End(unsigned wParam, long lParam)
{
    // Opening and closing set 0 with nothing added replaces the size controls. Without a bar only
    // the base's end runs.
    if (KtControlBarFace* bar = KtEditBarFace())
        if (bar->BeginControlSet(0))
            bar->EndControlSet();
    KtCmd::End(wParam, lParam);
}
