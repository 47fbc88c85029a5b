#include "core/edit/KtCmd_AecRoof.h"

#include <cmath>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_AddRoof2D.h"
#include "core/edit/KtCtl_Roof.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtProperty.h"
#include "core/polys/CAD_Find.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The pick: the cursor point without object snap, not saved; the kind
// selector of the polygon picks, its hit flags and passes (no background
// layers).
constexpr unsigned long kPickSnap = 0x120000;
constexpr int kFootprintSelector = 197;
constexpr unsigned kPickHitFlags = 0x20000;
constexpr unsigned kPickSearch = 0x18;
constexpr int kPickCursor = 4;
constexpr int kSolidFill = 1;

const KtCmdClassRegistrar kRegistration("KtCmd_AecRoof", [] { return static_cast<KtCmd*>(new KtCmd_AecRoof); });

void NoRoof() { CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantCreateARoofUnlessYouSelect)); }

// The number control id holds, or fallback when it holds none.
double ControlNumber(int id, double fallback)
{
    KtControlBarFace* bar = KtEditBarFace();
    auto* data = bar ? dynamic_cast<KtCtlData*>(bar->FindData(id)) : nullptr;
    double x = 0, y = 0, z = 0;
    if (!data || !data->GetNumber(&x, &y, &z))
        return fallback;
    return x;
}

} // namespace

KtCmd_AecRoof::~KtCmd_AecRoof() = default;

int KtCmd_AecRoof::Init(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(kCmdAecRoof)) {
        bar->AddControl(KtCtl_RoofBaseColor::kId, 0, false);
        bar->AddControl(KtCtl_RoofOverhang::kId, 0, false);
        bar->AddControl(KtCtl_RoofAngle::kId, 0, false);
        bar->EndControlSet();
    }
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_AecRoof::Start()
{
    EnableLBUp(1);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsSelectPolygon);
    SetCursor(kPickCursor, 0);
    KtCmd::Start();
}

KtDbEntity* KtCmd_AecRoof::PickFootprint(KtEvent* event)
{
    KtView* view = event->GetView();
    KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : GetDwg();
    if (!dwg)
        return nullptr;
    const CPoint device(event->GetMouseX(), event->GetMouseY());
    KtDbEntity* entity = nullptr;
    int type = CAD_FindEntity(view, &device, &entity, kFootprintSelector, kPickHitFlags, kPickSearch, nullptr, 0);
    if (type == kFindNoEntity || !entity) {
        // Groups refuse the polygon selector; a group is picked for the
        // member under the cursor, which the pick records.
        type = CAD_FindEntity(view, &device, &entity, kCmdSelect, kPickHitFlags, kPickSearch, nullptr, 0);
        if (type != KtDbGroup::kType || !entity)
            return nullptr;
    }
    if (type == KtDbGroup::kType)
        return dwg->PickRecord().entity;
    return entity;
}

int KtCmd_AecRoof::BaseColorRow()
{
    KtControlBarFace* bar = KtEditBarFace();
    auto* table = bar ? dynamic_cast<KtCtlTable*>(bar->FindTable(KtCtl_RoofBaseColor::kId)) : nullptr;
    return table ? table->GetRow() : KtRoofRememberedRow();
}

double KtCmd_AecRoof::Overhang() { return ControlNumber(KtCtl_RoofOverhang::kId, kFallbackOverhang); }

double KtCmd_AecRoof::Angle() { return ControlNumber(KtCtl_RoofAngle::kId, kRoofDefaultAngle); }

void KtCmd_AecRoof::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kPickSnap, 0))
        return;
    KtDbEntity* footprint = PickFootprint(event);
    KtDwg* dwg = event->GetView() ? KtGetCmdHost().DrawingOf(event->GetView()) : GetDwg();
    if (!footprint || !dwg) {
        NoRoof();
        return;
    }
    KtProperty property(dwg);
    property.SetPattern(kSolidFill, BaseColorRow());
    const double overhang = Overhang();
    if (CAD_AddRoof2D(dwg, footprint, &property, &overhang, KtGeAngle(Angle()), false) != kRoofAdded) {
        NoRoof();
        return;
    }
    // The command ends before the redraw: its end puts back the picture it
    // kept under the pick, which would hide the roof until the next paint
    // of the whole view.
    KtCmdHost& host = KtGetCmdHost();
    End(0, 0);
    host.CommandSend(kCmdRedrawAll, kCmdCodeProgram, 0, 0);
}
