#include "core/bars/CAD_PropBarCurrent.h"

#include <chrono>
#include <cstdint>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmd_Simple.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBar_Control.h"
#include "core/bars/KtBar_Property.h"
#include "core/bars/KtBars.h"
#include "core/commands/CAD_SetUserSnap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtVar.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr int kNoValue = int(0x80000000u);
// KtSet::Render flag that erases the images.
constexpr unsigned kRenderErase = 64;

// Table ids of the properties an apply carries.
constexpr int kTblLayer = 2;
constexpr int kTblColor = 7;
constexpr int kTblStyle = 9;
constexpr int kTblHatch = 10;
constexpr int kTblWidth = 21;
constexpr int kTblPalette = 30;
constexpr int kTblPattern = 36;
constexpr int kTblTexture = 82;
constexpr int kTblBitmap = 113;
constexpr int kTblGradient = 114;
constexpr int kTblGradientType = 123;

// Fill methods.
constexpr int kMethodSolid = 1;
constexpr int kMethodHatch = 2;
constexpr int kMethodTexture = 3;
constexpr int kMethodBitmap = 5;
constexpr int kMethodGradient = 6;

// Escape is looked at between two entities, but after the first look at
// most this often: asking the display for the key state per entity would
// cost more than the change itself on a large selection.
constexpr auto kEscapeInterval = std::chrono::milliseconds(20);

KtBar* PropertyBar()
{
    KtBars* bars = KtGetBars();
    return bars ? bars->GetPropertyBar() : nullptr;
}

KtDwg* ActiveDrawing()
{
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

// The property bar shows the fill controls of method and hides the others.
void ShowFillControls(KtBar* bar, int method)
{
    if (auto* property = dynamic_cast<KtBar_Property*>(bar))
        CAD_PropBarShowFillControls(property, method);
}
// The property bar places its controls again and shows them.
void PlaceControls(KtBar* bar)
{
    if (auto* controls = dynamic_cast<KtBar_Control*>(bar)) {
        controls->PositionAllControls(nullptr);
        controls->ShowHideAllControls(true);
    }
}

KtCtlTable* TableControl(KtBar* bar, int id)
{
    return bar ? dynamic_cast<KtCtlTable*>(bar->FindTable(id)) : nullptr;
}

KtCtlData* DataControl(KtBar* bar, int id)
{
    return bar ? dynamic_cast<KtCtlData*>(bar->FindData(id)) : nullptr;
}

void ShowRow(KtBar* bar, int id, int row)
{
    if (KtCtlTable* control = TableControl(bar, id)) {
        control->SetRow(row);
        control->Invalidate(true);
    }
}

void ShowNumber(KtBar* bar, int id, double value)
{
    if (KtCtlData* control = DataControl(bar, id)) {
        control->SetNumber(value, 0, 0, true);
        control->Invalidate(true);
    }
}

// The property bar's side of the application's setters.
class KtPropBarCurrent : public KtAppPropertyBar {
public:
    void ShowRow(int controlId, int row) override { ::ShowRow(PropertyBar(), controlId, row); }
    void ShowNumber(int controlId, double value) override { ::ShowNumber(PropertyBar(), controlId, value); }
    void ShowPattern(int method) override
    {
        KtBar* bar = PropertyBar();
        if (!bar)
            return;
        ::ShowRow(bar, kCtlPropPattern, method);
        ShowFillControls(bar, method);
    }
    void UpdateContentBar() override
    {
        KtBars* bars = KtGetBars();
        if (KtBar* content = bars ? bars->GetContentBar() : nullptr)
            content->UpdateState(0);
    }
    void SetLayer(KtTblDrawing* drawing, int layer) override
    {
        CAD_PropBarSetLayer(dynamic_cast<KtDwg*>(drawing), layer);
    }
};

KtPropBarCurrent g_bar;

// The entities an apply works on, in selection order; empty for none.
bool CollectTargets(KtDwg* drawing, KtSet& targets)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (sets && sets->IsAny(0)) {
        if (KtSet* selection = sets->GetSet(0))
            targets.Add(selection, false);
        return targets.IsAny();
    }
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    if (active && active->GetCommandID() == kCmdSelect)
        return false;
    KtDbEntities* entities = drawing->Entities();
    KtDbEntity* entity = entities ? entities->GetEditBarEntity() : nullptr;
    if (!entity)
        return false;
    targets.Add(entity);
    return true;
}

// The value of a fill method in drawing's current values: what an entity
// given that method takes.
int MethodValue(KtDwg* drawing, int method)
{
    const KtVar& v = drawing->Variables();
    switch (method) {
    case kMethodSolid: return v.FillColor;
    case kMethodHatch: return v.HatchStyle;
    case kMethodTexture: return v.Texture;
    case kMethodBitmap: return v.FillBitmap;
    case kMethodGradient: return v.FillGradient;
    default: return 0;
    }
}

// entity takes the property; false when it was left as it was.
bool Apply(KtDwg* drawing, KtDbEntity* entity, int table, int value)
{
    switch (table) {
    case kTblLayer: entity->SetLayer(value); return true;
    case kTblColor: entity->SetPenColor(value); return true;
    case kTblStyle: entity->SetPenStyle(value); return true;
    case kTblHatch: entity->SetPattern(kMethodHatch, value); return true;
    case kTblWidth: entity->SetPenWidth(value); return true;
    case kTblPalette: entity->SetPattern(kMethodSolid, value); return true;
    case kTblPattern: entity->SetPattern(value, MethodValue(drawing, value)); return true;
    case kTblTexture:
        if (!entity->HasMaterial())
            return false;
        entity->SetPattern(kMethodTexture, value);
        return true;
    case kTblBitmap: entity->SetPattern(kMethodBitmap, value); return true;
    case kTblGradient: entity->SetPattern(kMethodGradient, value); return true;
    case kTblGradientType: entity->SetGradientType(value); return true;
    default: return false;
    }
}

bool EscapeDown()
{
    KtApp* app = KtGetApp();
    KtAppRoadHost* host = app ? app->RoadHost() : nullptr;
    return host && host->IsEscapeDown();
}

// Whether the look for Escape before entity i is due: before the second
// entity always, then once the interval has passed.
bool EscapeDue(std::size_t i, std::chrono::steady_clock::time_point& lastLook)
{
    const auto now = std::chrono::steady_clock::now();
    if (i != 1 && now - lastLook < kEscapeInterval)
        return false;
    lastLook = now;
    return true;
}

bool ErasesFirst(int table)
{
    return table != kTblColor && table != kTblPalette && table != kTblTexture && table != kTblBitmap
        && table != kTblGradient;
}

} // namespace

void KtPropBarCurrentInstall()
{
    KtAppSetPropertyBar(&g_bar);
}

void KtPropBarCurrentRemove()
{
    if (KtAppGetPropertyBar() == &g_bar)
        KtAppSetPropertyBar(nullptr);
}

void CAD_PropBarSetLayer(KtDwg* drawing, int layer)
{
    KtApp* app = KtGetApp();
    if (!app || (app->AppFlags() & (kAppFlagPropBarHidden | kAppFlagNoLayerControls)) || layer == kNoValue)
        return;
    KtDwg* active = ActiveDrawing();
    if (!active || (drawing && drawing != active))
        return;
    if (KtCtlTable* control = TableControl(PropertyBar(), kCtlPropLayer)) {
        // A layer the table does not hold shows as no layer at all.
        KtTblSort* layers = active->GetLayerPtr();
        const int row = layers ? layers->FindHandle(layer) : -1;
        control->SetRow(row >= 0 ? row : kNoValue);
        control->Invalidate(true);
    }
    // By-Layer swatches show the new layer's pen.
    const KtVar& v = active->Variables();
    if (v.PenColor == -1)
        app->SetPenColor(-1);
    if (v.PenStyle == -1)
        app->SetPenStyle(-1);
    if (v.PenWidth == -1)
        app->SetPenWidth(-1);
}

void CAD_PropBarApplyToSelection(KtDwg* drawing, int table, int value)
{
    if (!drawing)
        return;
    CAD_AppRestoreFocus();
    KtGrips* grips = KtDwgGrips(drawing);
    if (grips)
        grips->Unrubberband();
    KtDbDrawing* host = drawing->EntityHost();
    KtSet targets(host);
    if (!CollectTargets(drawing, targets))
        return;
    if (ErasesFirst(table))
        targets.Render(kRenderErase, host, nullptr);
    const std::vector<KtDbEntity*> entities = targets.Entities();
    bool askEscape = true;
    auto lastLook = std::chrono::steady_clock::time_point();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (i > 0 && askEscape && EscapeDue(i, lastLook)) {
            if (EscapeDown()) {
                if (CAD_CheckEscapeAbort())
                    break;
                // One question per apply: after a No the rest goes on
                // without asking again while the key is still held.
                askEscape = false;
            }
        }
        if (Apply(drawing, entities[i], table, value) && host)
            host->SetDrawingModifiedFlag(true);
    }
    targets.Render(0, host, nullptr);
    if (grips)
        grips->Update(1, 0);
}

KtStatus CAD_PropBarUpdate(KtDwg* drawing)
{
    KtApp* app = KtGetApp();
    KtDwg* active = ActiveDrawing();
    if (!app || !drawing || drawing != active)
        return KT_STATUS_OK;
    const KtVar& v = drawing->Variables();
    if (KtCmd* command = KtGetCmdHost().ActiveCommand()) {
        command->SetLock(v.SnapLockMode, 0);
        command->SetSnapFlags(static_cast<uint32_t>(v.SnapMode));
    }
    CAD_SetUserSnap(drawing, static_cast<uint32_t>(v.SnapMode));
    CAD_PropBarSetLayer(drawing, drawing->CurrentLayer());
    app->SetPenColor(v.PenColor);
    app->SetPenStyle(v.PenStyle);
    app->SetPenWidth(v.PenWidth);
    KtBar* bar = PropertyBar();
    PlaceControls(bar);
    app->SetPattern(v.PatternMethod);
    if (TableControl(bar, kCtlPropSolid))
        ShowRow(bar, kCtlPropSolid, v.FillColor);
    if (TableControl(bar, kCtlPropHatch)) {
        ShowRow(bar, kCtlPropHatch, v.HatchStyle);
        ShowNumber(bar, kCtlPropHatchScale, v.HatchScale);
    }
    if (TableControl(bar, kCtlPropGradient)) {
        ShowRow(bar, kCtlPropGradient, v.FillGradient);
        ShowRow(bar, kCtlPropGradientType, v.GradientType);
    }
    return KT_STATUS_OK;
}
