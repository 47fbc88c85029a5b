/*
 * Places the drawing's current symbol, one insert per click or per pair of clicks. Init takes the
 * symbol and the placement flags from the packed reference, Start prepares the rubber band, Move
 * builds a preview record from the drawing's variables, and LBUp completes that record, hands it
 * to AddEntity and restarts for the next placement. AddEntity adds the insert itself or, with the
 * explode flag, leaves the work to AddExploded, which adds the insert's entities. The steps share
 * m_insert, so whatever LBUp or a derived command leaves there is what gets added. The planner's
 * layers are reached through one link pointer kept here.
 */
#include "core/symbols/KtCmd_Symbol.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "core/app/KtAppLandscape.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtSet.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "base/lexifile/Lexifile.h"
#include "core/util/KtAppContext.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The constructor of this constant runs when the program's static objects are set up; it ties the
// class name to a function that makes a new command.
const KtCmdClassRegistrar kRegistration("KtCmd_SymbolPoint", [] { return static_cast<KtCmd*>(new KtCmd_SymbolPoint); });

// Snap requests of the placement: while moving (erase the rubber band when
// the point changed, track the cursor) and for a click.
constexpr unsigned long kSnapPlacementMove = 0x8200000;
constexpr unsigned long kSnapPlacementClick = 0x20002;
// Mouse key state: Shift and Ctrl.
constexpr unsigned kKeyShift = 0x4;
constexpr unsigned kKeyCtrl = 0x8;
// An event whose point was typed at the keyboard.
constexpr uint32_t kEvtTypedPoint = 0x100;
// Virtual keys of the keyboard rotation.
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkF5 = 0x74;
// Errors of the insert's creation that are shown.
constexpr uint32_t kInsertErrors = 0x30;
// The conversion that gives an insert's entities placed by it.
constexpr int kConvertInsertEntities = 159;
// Heights below this and scales not above it count as zero in TwoPointScale.
constexpr double kTol = 1e-6;

// Null until a link is installed, so AddEntity and AddExploded test it before use. Nothing here
// deletes it: whoever installs a link keeps it alive until another replaces it.
KtSymbolPlacementLink* g_link = nullptr;

// Either source is enough, the flags carried by the event or the keyboard as it is now, so a null
// event still gets an answer from the keyboard.
bool Ctrl(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kKeyCtrl)) || KtGetCmdHost().IsCtrlDown();
}

bool Shift(const KtEvent* event)
{
    return (event && (event->GetMouseFlags() & kKeyShift)) || KtGetCmdHost().IsShiftDown();
}

// Move asks this before the cursor enters the preview, since a NaN or infinite coordinate would
// spread through the whole rubber band matrix.
bool FinitePoint(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

KtSymbolPlacementLink* KtSetSymbolPlacementLink(KtSymbolPlacementLink* link)
{
    // The earlier link goes back to the caller, who can install it again when its own is no longer
    // needed.
    KtSymbolPlacementLink* before = g_link;
    g_link = link;
    return before;
}

KtSymbolPlacementLink* KtGetSymbolPlacementLink() { return g_link; }

// ---- KtCmd_Symbol ------------------------------------------------------------------------

KtCmd_Symbol::KtCmd_Symbol() { m_insert.SetScaleFactors(1.0, 1.0, 1.0); }

// Each call overwrites all three flags, so a symbol picked while a placement runs also brings its
// own explode, field and drag settings.
int KtCmd_Symbol::UnpackReference(long lParam, int& library)
{
    bool explode = false, fields = false, dragged = false;
    const int index = KtSlbRO::Unpack(static_cast<int32_t>(lParam), &library, &explode, &fields, &dragged);
    m_explode = explode;
    m_editFields = fields;
    m_dragMode = dragged;
    return index;
}

int KtCmd_Symbol::PlacementRubberband() { return KtIni::GetBool(kRubberbandEntities) ? kRbSymbol : kRbEntityBox; }

KtDbEntity* KtCmd_Symbol::AddEntity(KtEvent*, unsigned mode)
{
    if (!m_dwg)
        return nullptr;
    // AddExploded answers null on success as well, so with the explode flag a null result does not
    // tell a caller that the placement failed.
    if (m_explode)
        return AddExploded();
    KtDwgAddDrawing add(*m_dwg);
    // Every placed insert is an undo step of its own, unless it belongs to
    // a step already open.
    if (!m_oneStep)
        m_dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    const KtStatus status = CAD_EntAddInsert(&add, &m_insert, nullptr, nullptr, &entity);
    if (status != KT_STATUS_OK || !entity) {
        CAD_MsgIsErr(kInsertErrors, status);
        // After a failed add the last added entity is cleared, so that one from an earlier
        // placement is not taken for the result of this one.
        if (KtDbDrawing* host = add.EntityHost())
            host->SetLastAdded(nullptr);
        return nullptr;
    }
    // In the planner a symbol that stands for a catalogue object goes on
    // the layer of the object's library, as its exploded parts do.
    if (KtSymbolPlacementLink* link = KtGetSymbolPlacementLink();
        link && KtAppLandscape::InPlanner() && entity->ObjectID() != -1) {
        const int32_t layer = link->CatalogueLayer(*m_dwg, entity->ObjectID());
        // The insert is already in the drawing at this point, so a new layer means drawing it
        // again. An answer of -1 or the layer it already has needs neither step.
        if (layer >= 0 && layer != entity->Layer()) {
            entity->SetLayer(layer);
            entity->RenderAllPanes(0);
        }
    }
    KtDwgGetHost().SetModified(*m_dwg, true);
    if (KtDbEntities* entities = m_dwg->Entities())
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject()) {
            // The array passes mode 1 for each of its inserts and calls Select once after the
            // last; a single click passes 0.
            if (mode == 1)
                autoSelect->Append(entity);
            else
                autoSelect->AddOne(entity);
        }
    if (m_editFields) {
        // The field dialog comes with the field editing of a later issue.
        const std::string dialog = Kt_LoadString(Kt2_Module(), kKt2IdsEditSymbolFields);
        const std::string reason = Kt_LoadString(Kt2_Module(), kKt2IdsNotBuiltYet);
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantExecuteTheCommandBecause), dialog.c_str(),
                        reason.c_str());
    }
    if (KtDbDrawing* host = add.EntityHost())
        host->SetLastAdded(entity);
    return entity;
}

// The insert is only the means to its entities: it is made outside the
// drawing and never enters it, so that the undo step holds the entities
// alone and undoing it leaves no insert behind.
KtDbEntity* KtCmd_Symbol::AddExploded()
{
    KtDwgAddDrawing add(*m_dwg);
    KtDbDrawing* host = add.EntityHost();
    // Cleared before the checks below, so a refused placement does not leave an earlier entity
    // standing as the last added one.
    if (host)
        host->SetLastAdded(nullptr);
    if (!host)
        return nullptr;
    // Refused before an insert is made or an undo step opened, so a record with an unusable scale
    // leaves nothing to undo.
    if (!m_insert.IsValid()) {
        CAD_MsgIsErr(kInsertErrors, kEntStatusInsertZeroScale);
        return nullptr;
    }
    // The insert lives in a scratch list of the drawing, which records no
    // undo and owns it until the list goes at the end of this placement.
    KtDbList scratch(host, KtDbList::kKindScratch);
    auto* insert = new KtDbInsert;
    insert->SetProperty(CAD_EntNewProperty(add, nullptr, KtEntPropertyRule::Whole));
    // Outside a drawing the record is taken as it stands; the drawing then
    // binds the insert to its definition by name.
    KtStatus status = insert->SetOBJ(m_insert);
    // The list takes the insert before the status is examined, so the early returns below release
    // it as well.
    scratch.Add(insert, true);
    if (status == KT_STATUS_OK) {
        insert->SetDwg(host);
        // A name the drawing has no definition for shows up here as null and is reported as an
        // invalid symbol.
        if (!insert->GetDefinition())
            status = kStatusSymbolInvalid;
    }
    if (status != KT_STATUS_OK) {
        CAD_MsgIsErr(kInsertErrors, status);
        return nullptr;
    }
    std::unique_ptr<KtSet> parts(insert->Convert(kConvertInsertEntities, 2));
    if (!parts)
        return nullptr;
    // Opened only once there are entities to add, so a conversion that gives nothing leaves no
    // empty step behind.
    if (!m_oneStep)
        m_dwg->UndoOpen(m_commandId);
    KtSets* sets = KtDwgGetSets(m_dwg);
    const bool autoSelect = KtIni::GetBool(kAutoSelect);
    // Several placements in one step keep the selection of the earlier ones.
    if (autoSelect && sets && !m_oneStep)
        sets->UserClear(true, true);
    const bool planner = KtAppLandscape::InPlanner();
    KtSymbolPlacementLink* link = KtGetSymbolPlacementLink();
    parts->GetReset();
    // Position of the entity in the order of the conversion. ExplodedLayer is asked by this
    // number, so it has to advance for every entity, including those that keep their layer.
    std::size_t index = 0;
    for (KtDbEntity* e = parts->GetNext(); e; e = parts->GetNext(), ++index) {
        if (e->GetTYPE() == KtDbInsert::kType && planner && link && e->ObjectID() != -1) {
            const int32_t layer = link->CatalogueLayer(*m_dwg, e->ObjectID());
            if (layer >= 0)
                e->SetLayer(layer);
        }
        // Asked after the catalogue layer, so the derived command has the last word: with
        // catalogue layer 7 and an answer of 4 the entity goes on 4, and with -1 it stays on 7.
        // Both come before AddToDwg, so the entity enters the drawing on its final layer.
        if (const int32_t own = ExplodedLayer(index, e); own >= 0)
            e->SetLayer(own);
        e->AddToDwg(host, nullptr, 0);
        if (autoSelect && sets)
            sets->UserAdd(e, true);
    }
    KtDwgGetHost().SetModified(*m_dwg, true);
    // The automatic selection is where AddEntity puts whole inserts. Here it is emptied, and the
    // parts go to the user selection when the setting asks for it.
    if (KtDbEntities* entities = m_dwg->Entities())
        if (KtAutoSelect* selection = entities->GetAutoSelectObject())
            selection->Clear();
    parts->Render(0, nullptr, nullptr);
    return nullptr;
}

bool KtCmd_Symbol::TakeLibrarySymbol(long lParam)
{
    int library = 0;
    const int index = UnpackReference(lParam, library);
    // A pick counts only while the placement shows its name control.
    KtControlBarFace* bar = KtEditBarFace();
    if (!m_dwg || !bar || !bar->FindTable(kCtlIdSymName))
        return false;
    KtSlbRO slb(m_dwg->CurrentLibraryFile());
    if (!slb.IsOpen() || !slb.IsIndexValid(index))
        return false;
    // Copied before the library is closed, because the fallback below still needs the name.
    const std::string name = slb.Name(index);
    slb.Close();
    // When the library reference cannot become current, the symbol is looked for by name alone,
    // with -1 for both library and index.
    if (!m_dwg->SetCurrentSymbolFromLibrary(library, index))
        m_dwg->SetCurrentSymbolFromControl(-1, -1, name.c_str());
    if (KtDbEntity* symbol = m_dwg->FindOrLoadCurrentSymbol()) {
        // The band on screen was drawn from the previous symbol, so it is taken off before the
        // entity it is drawn from changes.
        Unrubberband(m_view, 0);
        m_rubber.entity = symbol;
        m_insert.m_name = m_dwg->Variables().SymbolName.text;
    }
    bar->NotifyOfChange();
    return true;
}

int KtCmd_Symbol::Character(KtEvent* event)
{
    if (event) {
        // The key is matched by its place in a loaded string of letters: 'w' becomes 'W', index
        // 22, and the option is set if the string holds a W there. Digits fall below 'A', and the
        // length test keeps the index inside the string. A key code of 0x157 has the low byte of
        // 'W' but fails the test against 0x80.
        const unsigned typed = static_cast<unsigned>(std::toupper(static_cast<int>(event->GetKey() & 0xFF)));
        char letters[64] = {};
        CAD_MsgLoadString(nullptr, kIdsABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789, letters, sizeof letters);
        const unsigned index = typed - 'A';
        if (typed >= 'A' && event->GetKey() < 0x80 && index < std::char_traits<char>::length(letters) &&
            letters[index] == 'W') {
            Unrubberband(m_view, 0);
            m_options |= kOptionFreePoint;
            RubberbandLabel(0).point = event->WorldPoint();
        }
    }
    return KtCmd::Character(event);
}

// ---- KtCmd_SymbolPoint -------------------------------------------------------------------

int KtCmd_SymbolPoint::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    if (!m_dwg)
        return 0;
    int library = 0;
    const int index = UnpackReference(lParam, library);
    // The result is not needed: if this reference gives no symbol, the one already current is
    // used, and the default symbol only when there is no name at all.
    m_dwg->SetCurrentSymbolFromLibrary(library, index);
    if (!m_dwg->Variables().SymbolName.text[0] && !m_dwg->SetDefaultCurrentSymbol())
        return 0;
    // The name is read again because the default may just have been set. Without a name or an edit
    // bar the answer is 0 and the base's Init does not run.
    if (!m_dwg->Variables().SymbolName.text[0] || !SymbolInitEditBar(m_commandId))
        return 0;
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_SymbolPoint::SetVariableScale(KtGeInstance& instance) const
{
    // Read from the variables at each use, so a scale changed between two mouse moves counts at
    // once, and letting go of Shift brings the normal scale back.
    const KtVar& var = m_dwg->Variables();
    instance.SetScaleFactors(var.SymbolScale.x, var.SymbolScale.y, var.SymbolScaleZ);
}

void KtCmd_SymbolPoint::Start()
{
    if (!m_dwg)
        return;
    if (!m_dwg->FindOrLoadCurrentSymbol()) {
        m_dwg->SetDefaultCurrentSymbol();
        if (KtGetCmdHost().ActiveCommand() == this)
            End(0, 0);
        return;
    }
    EnableApplicationSubclass(1);
    EnableMove(1);
    EnableLBUp(1);
    // A dragged symbol arrives with the button already held, so drags are listened to instead of a
    // press.
    if (m_dragMode)
        EnableLBDrag(1);
    else
        EnableLBDown(1);
    SetRubberband(PlacementRubberband(), 0);
    // Two points are the most a placement uses: the position and, with Ctrl, the direction.
    SetMaxSave(2);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterBasepointCTRL2PointAlign50002);
    const KtVar& var = m_dwg->Variables();
    m_insert.Set(0.0, 0.0, var.SymbolScale.x, var.SymbolScale.y, var.SymbolAngle);
    m_insert.SetPosition(0.0, 0.0, 0.0);
    m_rubberMatrix.setToInstance(m_insert);
    m_insert.m_name = var.SymbolName.text;
    // In drag mode no press reaches this command, so the first release has to place the symbol.
    // Otherwise LBDown sets this, and a release without a press before it adds nothing unless its
    // point was typed.
    m_addOnRelease = m_dragMode;
    KtCmd::Start();
}

bool KtCmd_SymbolPoint::TwoPointScale(const KtGePoint3d& first, const KtGePoint3d& second, double& scale)
{
    auto* symbol = dynamic_cast<KtDbSymbol*>(m_dwg->FindOrLoadCurrentSymbol());
    KtGeExtent extent;
    if (!symbol || !symbol->GetExtent(extent))
        return false;
    // From the extent's minimum corner to its top-left corner at the
    // cursor's height: the extent's height for a flat symbol.
    const KtGePoint3d corner(extent.Min().x, extent.Max().y, second.z);
    const double height = KtGePoint3d(extent.Min().x, extent.Min().y, extent.Min().z).distanceTo(corner);
    if (!std::isfinite(height) || std::fabs(height) < kTol)
        return false;
    // For a flat symbol with extent (0, 0) to (2, 4), points 10 apart give 10 / 4 = 2.5. The value
    // in scale counts only when the answer is true.
    scale = first.distanceTo(second) / height;
    return std::isfinite(scale) && scale > kTol;
}

void KtCmd_SymbolPoint::Move(KtEvent* event)
{
    if (!event || !m_dwg || SnapXYZ(event, kSnapPlacementMove, 0) != 1)
        return;
    const KtGePoint3d cursor = event->WorldPoint();
    if (!FinitePoint(cursor))
        return;
    const KtVar& var = m_dwg->Variables();
    // Worked on as a copy and stored in m_insert only at the end, so an early return keeps the
    // last complete placement.
    KtGeInsert preview = m_insert;
    if (m_savedCount == 0) {
        preview.SetPosition(cursor);
        SetVariableScale(preview);
        preview.SetRotation(var.SymbolAngle);
        preview.SetNormal(m_dwg->UCSNormal());
    } else {
        const KtGePoint3d first = m_saves[0].world;
        preview.SetPosition(first);
        preview.SetRotation(KtGeAngle(AcGePoint2d(first.x, first.y), AcGePoint2d(cursor.x, cursor.y)));
        preview.SetNormal(m_dwg->UCSNormal());
        SetMsgPrompt(kIdsEnterAnglePointCTRLSHIFTScale);
        if (event->GetMouseFlags() & kKeyShift) {
            double s = 0.0;
            if (!TwoPointScale(first, cursor, s))
                return; // a symbol without height cannot follow the cursor
            preview.SetScaleFactors(s, s, 1.0);
        } else {
            SetVariableScale(preview);
        }
    }
    preview.m_name = var.SymbolName.text;
    KtDbEntity* symbol = m_dwg->FindOrLoadCurrentSymbol();
    if (!symbol)
        return;
    // Both the entity and the matrix have to be set before Rubberband, which draws from them.
    m_rubber.entity = symbol;
    m_rubberMatrix.setToInstance(preview);
    m_insert = preview;
    Rubberband(event->GetView() ? event->GetView() : m_view, 0);
}

void KtCmd_SymbolPoint::LBDown(KtEvent* event)
{
    m_addOnRelease = 1;
    if (!event)
        return;
    if (Ctrl(event) && m_savedCount == 0)
        KtCmd::LBDown(event);
    else if (m_savedCount > 0)
        SetMsgPrompt(kIdsEnterAnglePointCTRLSHIFTScale);
}

void KtCmd_SymbolPoint::LBDrag(KtEvent* event)
{
    // While the button is held the cursor is reported as drags; in drag mode they are passed on as
    // moves so that the preview follows.
    if (m_dragMode)
        SendMove(event);
    else
        KtCmd::LBDrag(event);
}

void KtCmd_SymbolPoint::LBUp(KtEvent* event)
{
    if (!event || !m_dwg || !SnapXYZ(event, kSnapPlacementClick, 0))
        return;
    // SaveXYZ can turn a point down. Comparing the count before and after shows this, and a
    // refused click changes nothing.
    const unsigned savedBefore = m_savedCount;
    SaveXYZ(event, 1, nullptr);
    if (m_savedCount == savedBefore)
        return;
    KtView* view = event->GetView() ? event->GetView() : m_view;
    Unrubberband(view, 0);
    const KtVar& var = m_dwg->Variables();
    const KtGePoint3d first = m_saves[0].world;
    // One click without Ctrl places at once. With Ctrl the first click only fixes the position and
    // waits; the second gives the direction, whether or not Ctrl is still held.
    if (Ctrl(event) || m_savedCount >= 2) {
        if (m_savedCount < 2) {
            SetMsgPrompt(kIdsEnterAnglePointCTRLSHIFTScale);
            return;
        }
        const KtGePoint3d second = m_saves[1].world;
        // Two points on the same spot in plan give no direction, so the second is dropped and the
        // placement goes on waiting with the first. Height is left out because the angle is taken
        // from x and y.
        if (second.x == first.x && second.y == first.y) {
            UnsaveXYZ(0);
            return;
        }
        double s = 0.0;
        // A symbol without height gets the variables' scale here, while Move shows no new preview
        // for it.
        if (Shift(event) && TwoPointScale(first, second, s))
            m_insert.SetScaleFactors(s, s, 1.0);
        else
            SetVariableScale(m_insert);
        m_insert.SetPosition(first);
        m_insert.SetRotation(KtGeAngle(AcGePoint2d(first.x, first.y), AcGePoint2d(second.x, second.y)));
    } else {
        SetVariableScale(m_insert);
        m_insert.SetRotation(var.SymbolAngle);
        m_insert.SetPosition(first);
        m_insert.SetNormal(m_dwg->UCSNormal());
    }
    m_insert.m_name = var.SymbolName.text;
    // A typed point has no button press before it, so its flag takes the place of m_addOnRelease.
    if (m_addOnRelease || (event->GetFlags() & kEvtTypedPoint))
        AddEntity(event, 0);
    Restart();
}

int KtCmd_SymbolPoint::KeyUp(KtEvent* event)
{
    if (!event || !m_dwg)
        return KtCmd::KeyUp(event);
    KtCmdHost& host = KtGetCmdHost();
    const unsigned key = event->GetKey();
    bool backwards = false;
    if (key == kVkAdd || key == kVkSubtract) {
        // Ctrl with plus or minus turns nothing and is not passed to the base, whereas F5 with
        // Ctrl or Alt is left to the base.
        if (host.IsCtrlDown())
            return 1;
        backwards = key == kVkSubtract;
    } else if (key == kVkF5) {
        if (host.IsCtrlDown() || host.IsAltDown())
            return KtCmd::KeyUp(event);
        backwards = host.IsShiftDown();
    } else {
        return KtCmd::KeyUp(event);
    }
    KtVar& var = m_dwg->Variables();
    const double step = double(var.PlusMinusAngle);
    if (!std::isfinite(step))
        return 1;
    // The angle is changed in the drawing's variables, so later placements keep it. From 1.0 with
    // a step of 0.5, plus or F5 gives 1.5 and minus or Shift+F5 gives 0.5, before Normal. A
    // preview waiting for its second point takes its angle from the points and does not show the
    // change.
    var.SymbolAngle = KtGeAngle::Normal(double(var.SymbolAngle) + (backwards ? -step : step));
    // Only Move reads the angle into the preview, so without this the symbol would not turn until
    // the mouse moved.
    ForceMove(event->GetView() ? event->GetView() : m_view);
    return 1;
}

long KtCmd_SymbolPoint::SubclassAppCommand(int id, int, long lParam)
{
    if (id != kCmdIdSymbolFromLibrary || !m_dwg || m_dwg->CurrentDrawCommand() == kCmdIdSymbolInsert)
        return KtCmd_Symbol::SubclassAppCommand(id, 0, lParam);
    // The answer is 1 even when the pick is refused.
    TakeLibrarySymbol(lParam);
    return 1;
}

int KtCmd_SymbolPoint::Pop(unsigned, long)
{
    // The setting is read again, so a change made since Start takes effect.
    SetRubberband(PlacementRubberband(), 0);
    return 1;
}
