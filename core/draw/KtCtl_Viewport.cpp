/*
 * Serves the viewport controls in two situations: a viewport shown in the edit bar, or a viewport
 * command still being drawn. Scene and scale entries look for the bar's viewport first and change
 * it through the viewport face inside a transaction; only without one do they go to the active
 * command. The draw method goes to the command alone, and the flag boxes to the viewport alone.
 * Init values come from the active drawing or the selection, later refreshes from the bar's
 * viewport.
 */
#include "core/draw/KtCtl_Viewport.h"

#include <cmath>
#include <string>

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_DrawViewport.h"
#include "core/draw/KtViewportFace.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/util/CAD_Fmt.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr std::uint32_t kMethodStyle = 0x2400;
constexpr std::uint32_t kMethodWidth = 36;
constexpr std::uint32_t kSceneStyle = 0x2001400;
constexpr std::uint32_t kSceneWidth = 16;
constexpr std::uint32_t kLengthStyle = 0x1000;
constexpr std::uint32_t kLengthWidth = 11;
constexpr std::uint32_t kFormatLength = 0x4020103;
constexpr std::uint32_t kBoxStyle = 0x1000;
constexpr std::uint32_t kMessageStyle = 0;
constexpr int kNoIcon = 0;
// A scene row kept out of the lists.
constexpr std::uint32_t kRowHiddenFlag = 4;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// The active command when it is the viewport command.
KtCmd_DrawViewport* ViewportCommand()
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    if (!active || active->GetCommandID() != kCmdDrawViewport)
        return nullptr;
    // The id is compared first and the cast then confirms the type, so a command of another class
    // under the same id gives null.
    return dynamic_cast<KtCmd_DrawViewport*>(active);
}

// The viewport the control's bar shows, or null.
KtDbEntity* BarViewport(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    return bar ? KtViewportOf(bar->GetEntity()) : nullptr;
}

// Changes the bar's viewport inside the bar's transaction.
template <class F> void ChangeViewport(const KtCtl& control, KtDbEntity& viewport, F change)
{
    KtControlBarFace* bar = control.GetBar();
    // The change is made even without a bar, just not bracketed. Begin and end test the same
    // pointer, so they stay paired.
    if (bar)
        bar->BeginTransaction(&viewport, nullptr);
    change(*KtGetViewportFace(), viewport);
    if (bar)
        bar->EndTransaction(&viewport, nullptr);
}

} // namespace

KtCtl* KtViewportControlObject(int id)
{
    switch (id) {
    case kCtl_VportDraw: return new KtCtl_VportDraw;
    case kCtl_Scene: return new KtCtl_Scene;
    case kCtl_ViewportPageScale: return new KtCtl_ViewportPageScale;
    case kCtl_ViewportWorldScale: return new KtCtl_ViewportWorldScale;
    case kCtl_DrawingScaleMessage: return new KtCtl_DrawingScaleMessage;
    case kCtl_ViewportTransparent: return new KtCtl_ViewportTransparent;
    case kCtl_ViewportFixedScale: return new KtCtl_ViewportFixedScale;
    default: return nullptr;
    }
}

// ---- KtCtl_VportDraw ----

bool KtCtl_VportDraw::Init() { return CreateTable(kMethodStyle, kMethodWidth, kTblIdViewportMethod, 0, kNoIcon); }

void KtCtl_VportDraw::ApplyRow(int row)
{
    KtCmd_DrawViewport* command = ViewportCommand();
    if (!command)
        return;
    // Any other row leaves the stored method alone, but the command is still restarted below.
    if (row == KtCmd_DrawViewport::kMethodTwoPoints || row == KtCmd_DrawViewport::kMethodOnePoint)
        command->SetDrawMethod(row);
    // The rubber band is taken down before Start, while the command still has the state it was
    // drawn with.
    command->Unrubberband(command->GetView(), 0);
    command->Start();
}

// ---- KtCtl_Scene ----

int KtCtl_Scene::StartingRow(KtTbl& scenes)
{
    int first = 0;
    unsigned count = 0;
    scenes.GetRange(&first, &count);
    // Rows are numbered from first, not from 0. With first 1 and flags 4, 0, 0 the result is 2; if
    // all three hold 4, or the table is empty, it is first. A null row is passed over like a
    // hidden one.
    for (unsigned i = 0; i < count; ++i) {
        const KtRow* row = scenes.GetRowPtr(first + int(i));
        if (row && !(row->GetFlags() & kRowHiddenFlag))
            return first + int(i);
    }
    return first;
}

bool KtCtl_Scene::Init()
{
    KtDwg* dwg = ActiveDrawing();
    KtTbl* scenes = dwg ? dwg->GetScenePtr() : nullptr;
    const int row = scenes ? StartingRow(*scenes) : kCtlTableNone;
    // The command is given the row the list will show, so the two agree before the user picks
    // anything.
    if (KtCmd_DrawViewport* command = ViewportCommand(); command && scenes)
        command->SetScene(row);
    return CreateTable(kSceneStyle, kSceneWidth, kTblIdScene, row, kNoIcon);
}

void KtCtl_Scene::ApplyRow(int row)
{
    // The bar's viewport takes precedence: the return below keeps the command's scene untouched.
    if (KtDbEntity* viewport = BarViewport(*this)) {
        ChangeViewport(*this, *viewport, [row](KtViewportFace& face, KtDbEntity& v) { face.SetScene(v, row); });
        return;
    }
    if (KtCmd_DrawViewport* command = ViewportCommand())
        command->SetScene(row);
}

void KtCtl_Scene::UpdateOnChange()
{
    if (const KtDbEntity* viewport = BarViewport(*this))
        SetRow(KtGetViewportFace()->Scene(*viewport));
}

// ---- KtCtl_ViewportPageScale, KtCtl_ViewportWorldScale ----

bool KtCtl_ViewportScale::Init()
{
    // Without a drawing the pair stays 1 to 1. Otherwise one scale is split into two lengths and
    // each control shows its own half.
    double paper = 1, world = 1;
    if (const KtDwg* dwg = ActiveDrawing())
        KtDrawScaleSplit(*dwg, dwg->DrawingScale(), paper, world);
    return CreateNumber(kLengthStyle, kLengthWidth, kFormatLength, kNoIcon, m_page ? paper : world, 0, 0, false);
}

void KtCtl_ViewportScale::ApplyNumber(std::uint32_t, double value)
{
    if (KtDbEntity* viewport = BarViewport(*this)) {
        // A length must be a number above zero. For a viewport a bad entry is refused and the
        // field shows the stored length again, whereas the command path below counts it as 1.
        if (!std::isfinite(value) || value <= 0) {
            UpdateOnChange();
            return;
        }
        const bool page = m_page;
        ChangeViewport(*this, *viewport, [page, value](KtViewportFace& face, KtDbEntity& v) {
            if (page)
                face.SetPaperLength(v, value);
            else
                face.SetWorldLength(v, value);
        });
        return;
    }
    KtCmd_DrawViewport* command = ViewportCommand();
    if (!command)
        return;
    // Both fields as they stand; a field without a value counts as 1.
    auto read = [this](int id) {
        KtControlBarFace* bar = GetBar();
        auto* field = bar ? dynamic_cast<KtCtlData*>(bar->FindData(id)) : nullptr;
        if (field == this)
            field = nullptr;
        double x = 1, y = 0, z = 0;
        // The test for x above zero also protects the division below, since the world length read
        // here becomes the divisor.
        if (field && field->GetNumber(&x, &y, &z) > 0 && std::isfinite(x) && x > 0)
            return x;
        return 1.0;
    };
    // This control's length comes from the argument and only the other one is read from its field.
    // Typing 48 as the world length beside a page length of 1 gives the scale 1 / 48, about
    // 0.0208.
    const double paper = m_page ? (std::isfinite(value) && value > 0 ? value : 1.0) : read(kCtl_ViewportPageScale);
    const double world = m_page ? read(kCtl_ViewportWorldScale) : (std::isfinite(value) && value > 0 ? value : 1.0);
    command->SetScale(paper / world);
    // The new scale is set first, so the restarted command already works with it.
    command->Unrubberband(command->GetView(), 0);
    command->Start();
}

void KtCtl_ViewportScale::UpdateOnChange()
{
    if (const KtDbEntity* viewport = BarViewport(*this)) {
        const KtViewportFace& face = *KtGetViewportFace();
        SetNumber(m_page ? face.PaperLength(*viewport) : face.WorldLength(*viewport), 0, 0, false);
    }
}

// ---- KtCtl_DrawingScaleMessage ----

bool KtCtl_DrawingScaleMessage::Init()
{
    // The message is created before its text is known. Without a drawing it is left without text,
    // and Init still succeeds.
    if (!CreateMessage(kMessageStyle, kNoIcon))
        return false;
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return true;
    double paper = 1, world = 1;
    KtDrawScaleSplit(*dwg, dwg->DrawingScale(), paper, world);
    char paperText[64] = {}, worldText[64] = {};
    CAD_FmtNumber(kFormatLength, 0, paper, paperText, sizeof paperText);
    CAD_FmtNumber(kFormatLength, 0, world, worldText, sizeof worldText);
    char name[64] = {};
    if (KtTables* tables = KtTables::Active())
        tables->GetTableName(kTblIdDrawingScale, name, sizeof name);
    m_text = std::string(name) + ": " + paperText + " = " + worldText;
    SetMessage(m_text);
    return true;
}

// ---- KtCtl_ViewportTransparent, KtCtl_ViewportFixedScale ----

void KtCtl_ViewportFlag::EnableScaleFields(bool on)
{
    // Both flag classes call this, but only the fixed-scale box governs the fields; the
    // transparent box must leave them alone.
    if (!m_fixedScale)
        return;
    if (KtControlBarFace* bar = GetBar()) {
        bar->EnableControl(kCtl_ViewportPageScale, on);
        bar->EnableControl(kCtl_ViewportWorldScale, on);
    }
}

bool KtCtl_ViewportFlag::Init()
{
    // The one viewport of the user's selection gives the state.
    KtDwg* dwg = ActiveDrawing();
    KtEditHost& edit = KtGetEditHost();
    // The selection must be exactly one entity. With two selected, even two viewports, the
    // defaults below apply.
    const KtDbEntity* viewport = dwg && edit.SelectedCount(dwg) == 1 ? KtViewportOf(edit.FirstSelected(dwg)) : nullptr;
    const KtViewportFace* face = KtGetViewportFace();
    // With no viewport to ask, the transparent box starts checked and the fixed-scale box
    // unchecked, which disables the page and world fields.
    bool on = !m_fixedScale;
    if (viewport && face)
        on = m_fixedScale ? face->FixedScale(*viewport) : face->Transparent(*viewport);
    if (!CreateCheckBox(kBoxStyle, on ? 1 : 0, kNoIcon))
        return false;
    EnableScaleFields(on);
    return true;
}

// Reads the bar's viewport, not the selection as Init does, and falls back to the same defaults.
// The scale fields follow at once, so they match the box after a refresh.
void KtCtl_ViewportFlag::UpdateState()
{
    const KtDbEntity* viewport = BarViewport(*this);
    bool on = !m_fixedScale;
    if (viewport)
        on = m_fixedScale ? KtGetViewportFace()->FixedScale(*viewport) : KtGetViewportFace()->Transparent(*viewport);
    SetCheckState(on ? 1 : 0);
    EnableScaleFields(on);
}

void KtCtl_ViewportFlag::ApplyState(int state)
{
    const bool on = state != 0;
    if (KtDbEntity* viewport = BarViewport(*this)) {
        const bool fixed = m_fixedScale;
        ChangeViewport(*this, *viewport, [fixed, on](KtViewportFace& face, KtDbEntity& v) {
            if (fixed)
                face.SetFixedScale(v, on);
            else
                face.SetTransparent(v, on);
        });
    }
    // Runs with or without a viewport, so the fields follow the box while a new viewport is being
    // drawn too.
    EnableScaleFields(on);
}
