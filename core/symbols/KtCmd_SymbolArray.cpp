/*
 * Places many copies of the current symbol along a line, an arc or a circle, or in a grid, laid
 * out from two points. The first click starts the guide; Move and the second click give its end
 * and call CalcArray, which turns the guide into spots and the spots into m_instances.
 * DrawRubberbandUser previews those instances, and AddEntity places them one by one through
 * KtCmd_Symbol::AddEntity inside a single undo step. CalcArray reads the guide, the method, the
 * flip and, for a grid, the corners from members, so these must be set before it is called.
 */
#include "core/symbols/KtCmd_SymbolArray.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/app/KtAppLandscape.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/MakeAlignedHull.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "base/lexifile/Lexifile.h"
#include "geometry/primitives/KtGeExtent.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_SymbolArray", [] { return static_cast<KtCmd*>(new KtCmd_SymbolArray); });

constexpr unsigned long kSnapArrayMove = 0x8200000;
constexpr unsigned long kSnapArrayClick = 0x20002;
constexpr unsigned kKeyShift = 0x4;
constexpr unsigned kKeyCtrl = 0x8;
// The rubber band's own colour and the entities drawn in it.
constexpr unsigned kDrawRubber = 0x80;
constexpr unsigned kDrawRubberEntities = 0x880;
constexpr int kTblGrid = 90;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTol = 1e-6;

bool Ctrl(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kKeyCtrl)) || KtGetCmdHost().IsCtrlDown();
}

bool Shift(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kKeyShift)) || KtGetCmdHost().IsShiftDown();
}

bool Same(const KtGePoint3d& a, const KtGePoint3d& b)
{
    // Unlike the test for a repeated point in point placement, height counts here too: points one
    // above the other are different.
    return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol && std::fabs(a.z - b.z) < kTol;
}

int EntityCount(KtDbEntity* symbol)
{
    // Only the symbol's own list is walked, so an insert nested in it counts as one. A null symbol
    // or one without a list gives 0.
    int count = 0;
    if (KtDbList* list = symbol ? symbol->GetEntList(-1) : nullptr)
        for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
            ++count;
    return count;
}

// The refusal of a layout of more symbols than one array places.
void ShowTooMany(std::size_t count)
{
    const std::string format = Kt_LoadString(Kt2_Module(), kKt2IdsArrayTooManySymbols);
    char text[512] = {};
    // The loaded text is used as the format, so it has to take two unsigned long values, first the
    // count and then the limit. A text longer than the buffer is cut.
    std::snprintf(text, sizeof text, format.c_str(), static_cast<unsigned long>(count),
        static_cast<unsigned long>(kArrayMaxInstances));
    CAD_MsgDispatchText(kMsgErrorBox, text);
}

} // namespace

bool KtCmd_SymbolArray::InitArrayBar(int commandId)
{
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(commandId))
        return false;
    const int controls[] = {kCtlIdDrawMethodArray, kCtlIdGridAlign, kCtlIdGap, kCtlIdStaggerRows, kCtlIdSymName,
        kCtlIdSymbolSpacingX, kCtlIdSymbolSpacingY};
    for (int id : controls)
        bar->AddControl(id, 0, false);
    // The scale control is offered only outside the landscape program.
    if (!KtAppLandscape::InLandscape())
        bar->AddControl(kCtlIdSymScale, 0, false);
    bar->AddControl(kCtlIdArcAngleDelta, 0, false);
    const bool ended = bar->EndControlSet();
    // Control states depend on the layout method and are set once the control set is complete.
    // Without a drawing the line method is assumed.
    SymbolArrayControlStates(m_dwg, m_dwg ? m_dwg->Variables().iDRAWMETHOD : kArrayMethodLine);
    return ended;
}

int KtCmd_SymbolArray::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    if (!m_dwg)
        return 0;
    // Only the flags count: the array places the drawing's current symbol.
    int library = 0;
    UnpackReference(lParam, library);
    if (!m_dwg->Variables().SymbolName.text[0] && !m_dwg->SetDefaultCurrentSymbol())
        return 0;
    // The result is not looked at: the layout takes its values from the drawing's variables, so
    // the array does not need the bar to run.
    InitArrayBar(kCmdIdSymbolArray);
    SymbolInsertUpdateOpening(m_dwg);
    SetRubberband(kRbUser, 0);
    m_drawMethod = m_dwg->Variables().iDRAWMETHOD;
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_SymbolArray::PromptFirst()
{
    switch (m_drawMethod) {
    case kArrayMethodArc: SetMsgPrompt(kIdsEnterFirstPoint); break;
    case kArrayMethodCircle: SetMsgPrompt(kIdsEnterCenterpoint); break;
    case kArrayMethodGrid: SetMsgPrompt(kIdsEnterCornerOfRectangleSHIFTConstrain); break;
    default: SetMsgPrompt(kIdsEnterStartpoint); break;
    }
}

void KtCmd_SymbolArray::PromptSecond()
{
    switch (m_drawMethod) {
    case kArrayMethodArc: SetMsgPrompt(kIdsEnterSecondPointCTRLFlip); break;
    case kArrayMethodCircle: SetMsgPrompt(kIdsEnterSecondPoint); break;
    case kArrayMethodGrid: SetMsgPrompt(kIdsEnterCornerOfRectangleSHIFTConstrain); break;
    default: SetMsgPrompt(kIdsEnterEndpoint); break;
    }
}

void KtCmd_SymbolArray::Start()
{
    if (!m_dwg)
        return;
    m_dwg->FindOrLoadCurrentSymbol();
    EnableApplicationSubclass(1);
    EnableLBUp(1);
    // Moves stay off until the first point exists, as there is nothing to preview before it; LBUp
    // turns them on.
    EnableMove(0);
    InitSave(0);
    InitKeyFlags();
    SetMaxSave(2);
    const KtVar& var = m_dwg->Variables();
    m_drawMethod = var.iDRAWMETHOD;
    PromptFirst();
    SetRubberband(kRbUser, 0);
    // An array uses the size of the scale without its sign, here as in Sizes and TakeSpots:
    // factors of -2 and 2 become 2 and 2.
    m_insert.Set(0.0, 0.0, std::fabs(var.SymbolScale.x), std::fabs(var.SymbolScale.y), var.SymbolAngle);
    m_insert.SetPosition(0.0, 0.0, 0.0);
    m_rubberMatrix.setToInstance(m_insert);
    m_insert.m_name = var.SymbolName.text;
    m_instances.clear();
    // Has to be empty for a new array, because LBUp stores the first point only in an empty guide
    // and would otherwise keep the old start.
    m_guide.clear();
    m_result = KtArrayResult::None;
    KtCmd::Start();
}

KtArraySizes KtCmd_SymbolArray::Sizes(KtDwg* drawing)
{
    KtArraySizes sizes;
    const KtVar& var = drawing->Variables();
    sizes.qx = var.SymbolSpacingX;
    sizes.qy = var.SymbolSpacingY;
    // A value outside the known gap settings is treated as no gap.
    sizes.gap = var.iGAP >= kGapNone && var.iGAP <= kGapAll ? var.iGAP : kGapNone;
    sizes.stagger = var.StaggerRows != 0;
    KtGeExtent extent;
    if (auto* symbol = dynamic_cast<KtDbSymbol*>(drawing->FindOrLoadCurrentSymbol()); symbol && symbol->GetExtent(extent)) {
        // The symbol's size as placed: an extent 2 wide with a factor of -3 gives 6. If the symbol
        // cannot be loaded or has no extent, both sizes keep their initial values.
        sizes.w = (extent.Max().x - extent.Min().x) * std::fabs(var.SymbolScale.x);
        sizes.h = (extent.Max().y - extent.Min().y) * std::fabs(var.SymbolScale.y);
    }
    return sizes;
}

void KtCmd_SymbolArray::TakeSpots(KtDwg* drawing, const std::vector<KtArraySpot>& spots)
{
    const KtVar& var = drawing->Variables();
    const double sx = std::fabs(var.SymbolScale.x), sy = std::fabs(var.SymbolScale.y);
    const double sz = var.SymbolScaleZ;
    // The old instances go even when no spots came back, so a refused layout leaves nothing that
    // could be drawn or placed.
    m_instances.clear();
    m_instances.reserve(spots.size());
    for (const KtArraySpot& spot : spots) {
        KtGeInstance instance;
        instance.SetPosition(spot.position);
        instance.SetScaleFactors(sx, sy, sz);
        // The angle comes from the layout, not from the drawing's symbol angle.
        instance.SetRotation(KtGeAngle(spot.rotation));
        m_instances.push_back(instance);
    }
}

bool KtCmd_SymbolArray::CalcArrayArc(KtDwg* drawing, const KtGePoint3d& centre, double radius, double start,
    double included)
{
    std::vector<KtArraySpot> spots;
    // Used for arcs and full circles alike. m_laid receives the number of symbols in the layout,
    // which LBUp shows when there are too many.
    m_result = KtArrayLayArc(centre, radius, start, included, Sizes(drawing), spots, &m_laid);
    TakeSpots(drawing, spots);
    return !m_instances.empty();
}

bool KtCmd_SymbolArray::CalcArray(KtDwg* drawing)
{
    // Reset before the checks, so an early false cannot leave the previous layout behind for
    // AddEntity.
    m_instances.clear();
    m_result = KtArrayResult::None;
    m_laid = 0;
    if (!drawing || m_guide.size() < 2)
        return false;
    const KtGePoint3d& p0 = m_guide[0];
    const KtGePoint3d& p1 = m_guide[1];
    std::vector<KtArraySpot> spots;
    switch (m_drawMethod) {
    case kArrayMethodLine:
        m_result = KtArrayLayLine(p0, p1, Sizes(drawing), spots, &m_laid);
        break;
    case kArrayMethodGrid:
        // The grid is laid from the four corners and not from the guide, so MakeCorners or
        // SetCorners has to come first.
        m_result = KtArrayLayGrid(m_corners, Sizes(drawing), spots, &m_laid);
        break;
    case kArrayMethodArc: {
        // Stored before the arc is worked out, because LBUp looks at it after a failure to tell an
        // angle of zero from other causes.
        m_arcAngle = double(drawing->Variables().ArcAngle);
        KtGePoint3d centre;
        double radius = 0.0, start = 0.0, included = 0.0;
        // With the flip the ends of the chord change places, which puts the arc on its other side.
        // DrawRubberbandUser swaps them in the same way, so the drawn arc matches the layout.
        if (!KtArrayArcFromChord(m_flip ? p1 : p0, m_flip ? p0 : p1, m_arcAngle, centre, radius, start, included))
            return false;
        return CalcArrayArc(drawing, centre, radius, start, included);
    }
    case kArrayMethodCircle:
        if (Same(p0, p1))
            return false;
        // The first point is the centre, and the second gives both the radius and the direction of
        // the start: (0, 0) and (3, 4) give a radius of 5 and a start of about 0.927 radians.
        return CalcArrayArc(drawing, p0, p0.distanceTo(p1), std::atan2(p1.y - p0.y, p1.x - p0.x), kTwoPi);
    // Methods not listed, the polyline among them, have no layout here.
    default:
        return false;
    }
    TakeSpots(drawing, spots);
    return !m_instances.empty();
}

void KtCmd_SymbolArray::SetGuide(const KtGePoint3d& first, const KtGePoint3d& second)
{
    // Leaves exactly two points, the number CalcArray asks for, so a layout can be made without
    // mouse input.
    m_guide = {first, second};
}

void KtCmd_SymbolArray::SetCorners(const KtGePoint3d corners[4])
{
    for (int i = 0; i < 4; ++i)
        m_corners[i] = corners[i];
}

bool KtCmd_SymbolArray::MakeCorners(const KtGePoint3d& second, bool shift)
{
    if (m_guide.empty() || !m_dwg)
        return false;
    const KtGePoint3d& first = m_guide[0];
    if (m_dwg->Variables().GridType != 0) {
        // A rectangle without width or depth cannot hold a grid.
        if (std::fabs(first.x - second.x) < kTol || std::fabs(first.y - second.y) < kTol)
            return false;
        // The corners run anticlockwise from the lower left, whichever way the points were given:
        // (5, 1) and (2, 4) become (2, 1), (5, 1), (5, 4), (2, 4), all at the height of the first
        // point.
        const double x0 = std::fmin(first.x, second.x), x1 = std::fmax(first.x, second.x);
        const double y0 = std::fmin(first.y, second.y), y1 = std::fmax(first.y, second.y);
        m_corners[0] = KtGePoint3d(x0, y0, first.z);
        m_corners[1] = KtGePoint3d(x1, y0, first.z);
        m_corners[2] = KtGePoint3d(x1, y1, first.z);
        m_corners[3] = KtGePoint3d(x0, y1, first.z);
        return true;
    }
    // Filled separately and copied only on success, so a failure keeps the corners from before.
    KtGePoint3d corners[4];
    if (!MakeAlignedHull(&first, &second, m_dwg, shift ? 1 : 0, corners))
        return false;
    SetCorners(corners);
    return true;
}

void KtCmd_SymbolArray::Move(KtEvent* event)
{
    if (!event || !m_dwg || SnapXYZ(event, kSnapArrayMove, 0) != 1)
        return;
    m_insert.m_name = m_dwg->Variables().SymbolName.text;
    KtDbEntity* symbol = m_dwg->FindOrLoadCurrentSymbol();
    if (!symbol || m_savedCount == 0 || m_guide.empty())
        return;
    m_rubber.entity = symbol;
    m_drawMethod = m_dwg->Variables().iDRAWMETHOD;
    const KtGePoint3d cursor = event->WorldPoint();
    // The corners follow the cursor first, since CalcArray reads them for a grid.
    if (m_drawMethod == kArrayMethodGrid && !MakeCorners(cursor, Shift(event)))
        return;
    if (Same(cursor, m_saves[0].world))
        return;
    // The guide never grows beyond two points here: the first move adds the end, later ones
    // replace it.
    if (m_guide.size() < 2)
        m_guide.push_back(cursor);
    else
        m_guide[1] = cursor;
    m_flip = Ctrl(event) ? 1 : 0;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    // A layout that cannot be made is simply not drawn; the reason is given only at the click, in
    // LBUp.
    if (CalcArray(m_dwg))
        Rubberband(view, 0);
}

void KtCmd_SymbolArray::LBUp(KtEvent* event)
{
    if (!event || !m_dwg || !SnapXYZ(event, kSnapArrayClick, 0))
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    // If the count has not changed after SaveXYZ, the point was refused and the click has no
    // further effect.
    const unsigned before = m_savedCount;
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == before)
        return;
    m_flip = Ctrl(event) ? 1 : 0;
    m_drawMethod = m_dwg->Variables().iDRAWMETHOD;
    if (m_savedCount == 1) {
        if (m_guide.empty())
            m_guide.push_back(m_saves[0].world);
        // From the first point on, the cursor stretches the guide, so moves are now wanted.
        EnableMove(1);
        PromptSecond();
    }
    m_insert.m_name = m_dwg->Variables().SymbolName.text;
    KtDbEntity* symbol = m_dwg->FindOrLoadCurrentSymbol();
    if (symbol)
        m_rubber.entity = symbol;
    if (!symbol || m_savedCount < 2)
        return;
    const KtGePoint3d second = m_saves[1].world;
    // Takes back only the second point. The first stays, so another end can be tried without
    // starting again.
    auto dropSecond = [this] {
        ClearLastSpot();
        UnsaveXYZ(0);
    };
    if (m_drawMethod == kArrayMethodGrid && !MakeCorners(second, Shift(event))) {
        dropSecond();
        return;
    }
    // A second click on the first point gives up this array and starts over, in contrast to the
    // refusals around it.
    if (Same(m_saves[0].world, second)) {
        Restart();
        return;
    }
    if (m_guide.size() < 2)
        m_guide.push_back(second);
    else
        m_guide[1] = second;
    if (!CalcArray(m_dwg)) {
        // Two causes get a message, too many symbols and an arc angle of zero; after other
        // failures the array just waits for another second point.
        if (m_result == KtArrayResult::TooMany)
            ShowTooMany(m_laid);
        else if (m_drawMethod == kArrayMethodArc && std::fabs(m_arcAngle) < kTol)
            CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsValueCannotBeZero));
        dropSecond();
        return;
    }
    AddEntity(event, 1);
    Restart();
}

void KtCmd_SymbolArray::AddInstances(KtEvent* event, unsigned mode)
{
    // Settled before the loop, so that all instances are placed under the same name.
    const std::string name = m_insert.m_name.empty() ? std::string(m_dwg->Variables().SymbolName.text) : m_insert.m_name;
    const bool before = m_oneStep;
    // Keeps KtCmd_Symbol::AddEntity from opening a step for each insert, so the caller must have
    // opened one. The earlier value is put back afterwards.
    m_oneStep = true;
    for (const KtGeInstance& instance : m_instances) {
        // Only the instance part of the record is replaced (position, scale, rotation); the cast
        // keeps the assignment to that base.
        static_cast<KtGeInstance&>(m_insert) = instance;
        m_insert.m_name = name;
        // The result is not checked, so one insert that fails does not keep the rest from being
        // placed.
        KtCmd_Symbol::AddEntity(event, mode);
    }
    m_oneStep = before;
}

KtDbEntity* KtCmd_SymbolArray::AddEntity(KtEvent* event, unsigned mode)
{
    if (!m_dwg || m_instances.empty())
        return nullptr;
    KtAutoSelect* selection = nullptr;
    if (KtDbEntities* entities = m_dwg->Entities())
        selection = entities->GetAutoSelectObject();
    // Cleared once before the loop, since the inserts are only appended to it; Select then acts on
    // the finished array as a whole.
    if (selection) {
        selection->Unhighlight(0);
        selection->Clear();
    }
    // The whole array is one step: one undo takes every symbol away.
    m_dwg->UndoOpen(m_commandId);
    AddInstances(event, mode);
    if (selection)
        selection->Select();
    return nullptr;
}

int KtCmd_SymbolArray::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc || !m_dwg || m_savedCount == 0 || m_guide.size() < 2)
        return 0;
    const KtGePoint3d& p0 = m_guide[0];
    const KtGePoint3d& p1 = m_guide[1];
    switch (m_drawMethod) {
    case kArrayMethodGrid:
        for (int i = 0; i < 4; ++i)
            dc->DrawLine(m_corners[i], m_corners[(i + 1) % 4], kDrawRubber);
        break;
    case kArrayMethodLine:
    case kArrayMethodPolyline:
        dc->DrawLine(p0, p1, kDrawRubber);
        break;
    case kArrayMethodArc: {
        KtGePoint3d centre;
        double radius = 0.0, start = 0.0, included = 0.0;
        // An arc that cannot be worked out ends the drawing here, before the symbols.
        if (!KtArrayArcFromChord(m_flip ? p1 : p0, m_flip ? p0 : p1, m_arcAngle, centre, radius, start, included))
            return 1;
        KtGeCircArc2d arc(AcGePoint2d(centre.x, centre.y), radius, KtGeAngle(start), KtGeAngle(start + included),
            AcGeVector2d(1.0, 0.0), false);
        dc->DrawArc(arc, kDrawRubber);
        break;
    }
    case kArrayMethodCircle:
        dc->DrawCircle(p0, p0.distanceTo(p1), kDrawRubber);
        break;
    default:
        break;
    }
    KtDbEntity* symbol = m_rubber.entity;
    if (!symbol)
        return 1;
    const long limit = KtIni::GetIndex(kMaxRubberBandEntities);
    // Multiplied as doubles, so a large array of a detailed symbol cannot overflow an integer.
    // With 30 instances of 20 entities the product is 600: a limit of 500 draws boxes, a limit of
    // 600 still draws the entities.
    const double entities = static_cast<double>(m_instances.size()) * EntityCount(symbol);
    // A limit of -1 means none, as in single placement.
    const bool boxes = !KtIni::GetBool(kRubberbandEntities) || (limit >= 0 && entities > static_cast<double>(limit));
    KtGeExtent extent;
    // With boxes wanted but no extent to draw them from, the guide alone is shown.
    if (boxes && !symbol->GetExtent(extent))
        return 1;
    for (const KtGeInstance& instance : m_instances) {
        // What follows is drawn in the symbol's own coordinates and carried to the spot by the
        // pushed instance. Every push needs its pop, or the next instance would be placed relative
        // to this one.
        dc->push(instance);
        if (boxes) {
            const KtGePoint3d a(extent.Min().x, extent.Min().y, 0), b(extent.Min().x, extent.Max().y, 0),
                c(extent.Max().x, extent.Max().y, 0), d(extent.Max().x, extent.Min().y, 0);
            dc->DrawLine(a, b, kDrawRubber);
            dc->DrawLine(b, c, kDrawRubber);
            dc->DrawLine(c, d, kDrawRubber);
            dc->DrawLine(d, a, kDrawRubber);
        } else if (KtDbList* list = symbol->GetEntList(-1)) {
            for (KtDbEntity* e = list->Head(); e; e = list->Next(e))
                e->Render(dc, kDrawRubberEntities);
        }
        dc->pop();
    }
    return 1;
}

long KtCmd_SymbolArray::SubclassAppCommand(int id, int wParam, long lParam)
{
    if (id != kCmdIdSymbolFromLibrary || !m_dwg)
        return KtCmd_Symbol::SubclassAppCommand(id, wParam, lParam);
    TakeLibrarySymbol(lParam);
    // The opening is brought up to date after a pick, as Init does at the start.
    SymbolInsertUpdateOpening(m_dwg);
    return 1;
}

void KtCmd_SymbolArray::OnTableChange(int table, int, KtDwg* drawing)
{
    if (table != kTblGrid)
        return;
    KtDwg* dwg = drawing ? drawing : m_dwg;
    // Alignment to the grid can be chosen only for the grid method with grid type 0, the one case
    // in which MakeCorners uses MakeAlignedHull. Without a drawing from the caller the command's
    // own is used.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && dwg)
        bar->EnableControl(kCtlIdGridAlign, m_drawMethod == kArrayMethodGrid && dwg->Variables().GridType == 0);
}
