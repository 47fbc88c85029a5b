/*
 * Turns the selected entities into a temporary symbol, makes it the drawing's current symbol so
 * that it can be placed singly or as an array, and deletes it when the command is over. Both
 * commands share the same path through KtStampState: Save records the current symbol settings,
 * Build makes the definition, and Restore undoes both. Save has to come first because Build
 * replaces the current symbol. A failure in Init after Save goes through GiveBack, which also
 * selects the entities again. End and Destroy share the m_ended flag, so the restoring runs once
 * whichever comes first.
 */
#include "core/symbols/KtCmd_RubberStamp.h"

#include <memory>

#include "core/app/KtAppLandscape.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtGrip.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/CAD_UniqueSymbolName.h"
#include "core/symbols/KtSymbolPlacement.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeInsert.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kStamp("KtCmd_RubberStamp", [] { return static_cast<KtCmd*>(new KtCmd_RubberStamp); });
const KtCmdClassRegistrar kStampArray("KtCmd_RubberStampArray",
    [] { return static_cast<KtCmd*>(new KtCmd_RubberStampArray); });

// Errors of the symbol's start and of its deletion that are shown.
constexpr uint32_t kBeginErrors = 0x30;
constexpr uint32_t kDeleteErrors = 0x20;
// The base End's bit: the command ends itself.
constexpr unsigned kEndSelf = 0x10000;
// The entity count, the base point and the copying must all use the same slot, or the symbol would
// be built around a point that belongs to other entities.
constexpr int kSelectionSlot = 0;

// Undo recording stays off while the stamp's own symbol is made or deleted.
class KtUndoPause {
public:
    // The earlier state is read before undo is suspended, since m_was is initialised ahead of the
    // body. A pause started while undo was already off therefore leaves it off at the end.
    explicit KtUndoPause(KtDwg& drawing) : m_drawing(drawing), m_was((drawing.CreationFlags() & kDwgUndoSuspended) != 0)
    {
        m_drawing.SuspendUndo(true);
    }
    ~KtUndoPause() { m_drawing.SuspendUndo(m_was); }
    // A copy would run the destructor a second time and could switch undo back on too early.
    KtUndoPause(const KtUndoPause&) = delete;
    KtUndoPause& operator=(const KtUndoPause&) = delete;

private:
    KtDwg& m_drawing;
    bool m_was;
};

// The stamp's base point: the grips' about handle, else the centre of the
// selection's grip extent, else of the entities' extent.
bool BasePoint(KtDwg& drawing, KtSets& sets, KtGePoint3d& base)
{
    if (KtGrips* grips = KtDwgGrips(&drawing)) {
        if (KtGrip* about = grips->GetAboutHandle()) {
            base = about->point();
            return true;
        }
        KtGeBox3d box;
        if (grips->GetExtent(box)) {
            base = box.Center();
            return true;
        }
    }
    KtGeExtent all;
    bool any = false;
    sets.GetReset(kSelectionSlot);
    for (KtDbEntity* e = sets.GetNext(kSelectionSlot); e; e = sets.GetNext(kSelectionSlot)) {
        KtGeExtent one;
        if (e->GetExtent(one)) {
            // The first extent is assigned and not added, so the contents of the default-built one
            // never enter the result. Entities without an extent are passed over.
            if (any)
                all += one;
            else
                all = one;
            any = true;
        }
    }
    // Without any extent there is no point to stamp around. Build then gives up before a
    // definition has been started.
    if (!any)
        return false;
    base = KtGePoint3d((all.Min().x + all.Max().x) / 2, (all.Min().y + all.Max().y) / 2,
        (all.Min().z + all.Max().z) / 2);
    return true;
}

} // namespace

// ---- KtStampState ------------------------------------------------------------------------

void KtStampState::Save(KtDwg& drawing, bool angleAndScale)
{
    KtVar& var = drawing.Variables();
    m_previousName = var.SymbolName.text;
    m_previousIndex = drawing.CurrentIndex();
    m_previousObjectId = drawing.CurrentObjectID();
    m_previousFlags = drawing.CurrentFlags();
    m_angleAndScale = angleAndScale;
    // Restore acts on the saved settings only while this is set and clears it afterwards, so a
    // second Restore cannot bring old values back over newer ones.
    m_saved = true;
    if (!angleAndScale)
        return;
    m_previousAngle = double(var.SymbolAngle);
    m_previousScaleX = var.SymbolScale.x;
    m_previousScaleY = var.SymbolScale.y;
    // The single stamp starts unrotated and at scale 1, so it first appears just as the selection
    // looks. The array passes false and keeps the user's values.
    var.SymbolAngle = KtGeAngle(0.0);
    var.SymbolScale = KtGePoint2d(1.0, 1.0);
}

bool KtStampState::Build(KtDwg& drawing)
{
    KtSets* sets = KtDwgGetSets(&drawing);
    if (!sets || sets->GetEntityCount(kSelectionSlot) == 0)
        return false;
    KtGeSymbol record;
    char prefix[64] = {};
    CAD_MsgLoadString(nullptr, kIdsStamp, prefix, sizeof prefix);
    // The name and the base point are both settled before the definition is begun, so a failure in
    // either leaves nothing in the drawing to remove.
    if (!CAD_UniqueSymbolName(&drawing, &record, prefix))
        return false;
    if (!::BasePoint(drawing, *sets, m_base))
        return false;
    KtUndoPause pause(drawing);
    KtDwgAddDrawing add(drawing);
    KtDbSymbol* definition = nullptr;
    const KtStatus begun = CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0);
    if (begun != KT_STATUS_OK || !definition) {
        CAD_MsgIsErr(kBeginErrors, begun);
        return false;
    }
    KtGeMatrix3d toOrigin;
    // The base point becomes the symbol's origin. With a base of (10, 5), a point at (12, 5) is
    // stored as (2, 0), so placing the symbol puts the base point at the chosen spot.
    toOrigin.setToTranslation(AcGeVector3d(-m_base.x, -m_base.y, -m_base.z));
    m_layers.clear();
    m_selection.clear();
    bool copied = true;
    sets->GetReset(kSelectionSlot);
    for (KtDbEntity* e = sets->GetNext(kSelectionSlot); e && copied; e = sets->GetNext(kSelectionSlot)) {
        // Layer and entity are recorded in copying order, one each per entity, because LayerOf
        // later finds the layer by that index alone.
        m_layers.push_back(e->Layer());
        m_selection.push_back(e);
        std::unique_ptr<KtDbEntity> copy = e->Copy();
        if (!copy) {
            copied = false;
            break;
        }
        copy->TransformBy(toOrigin);
        // The unique_ptr gives the copy up here; otherwise it would destroy the entity at the end
        // of this pass while the drawing still refers to it.
        copy.release()->AddToDwg(add.EntityHost(), nullptr, 0);
    }
    // The definition is closed on both paths, so a failed copy does not leave it open and the
    // deletion below works on a finished one.
    CAD_EntEndSymbol(&add);
    if (!copied) {
        // A half-made stamp goes again.
        CAD_EntDeleteSymbol(&add, definition, 0);
        m_layers.clear();
        return false;
    }
    // The name is stored only after all copies succeeded, since Restore uses it to find the symbol
    // it has to delete.
    m_stampName = record.m_name;
    drawing.SetCurrentSymbolFromEntity(m_stampName, -1);
    // The selection is cleared last, after the walk over it has finished. The entities stay listed
    // in m_selection so that GiveBack can select them again.
    sets->UserClear(true, true);
    return true;
}

void KtStampState::Restore(KtDwg& drawing)
{
    if (Made()) {
        KtUndoPause pause(drawing);
        KtDwgAddDrawing add(drawing);
        // The symbol is looked up afresh by name, so one that has already gone is simply skipped;
        // dynamic_cast turns a null pointer into null.
        if (auto* symbol = dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(m_stampName.c_str()))) {
            const KtStatus status = CAD_EntDeleteSymbol(&add, symbol, 1);
            // The message about a symbol still in use appears only when CAD_MsgIsErr returns false
            // for the failed status.
            if (status != KT_STATUS_OK && !CAD_MsgIsErr(kDeleteErrors, status))
                CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsSymbolNameStillUsedInAnotherSymbol));
        }
        // The name is dropped even if the deletion failed, so a later call does not try again or
        // show the error twice.
        m_stampName.clear();
    }
    if (!m_saved)
        return;
    drawing.RestoreCurrentSymbol(m_previousName, m_previousIndex, m_previousObjectId, m_previousFlags);
    if (m_angleAndScale) {
        KtVar& var = drawing.Variables();
        var.SymbolAngle = KtGeAngle(m_previousAngle);
        var.SymbolScale = KtGePoint2d(m_previousScaleX, m_previousScaleY);
    }
    m_saved = false;
    m_layers.clear();
}

void KtStampState::GiveBack(KtDwg& drawing)
{
    // This must be asked before Restore, which clears the stamp's name. If nothing was made, Build
    // never reached the point where it clears the selection, so there is nothing to select again.
    const bool made = Made();
    const std::vector<KtDbEntity*> selection = m_selection;
    Restore(drawing);
    m_selection.clear();
    if (!made)
        return;
    if (KtSets* sets = KtDwgGetSets(&drawing))
        for (KtDbEntity* e : selection)
            sets->UserAdd(e, false);
}

int32_t KtStampState::LayerOf(std::size_t index) const
{
    // With layers 4, 4 and 7 recorded, index 2 gives 7 and index 3 gives -1. After Restore has
    // cleared the list, every index gives -1.
    return index < m_layers.size() ? m_layers[index] : -1;
}

// ---- KtCmd_RubberStamp -------------------------------------------------------------------

int KtCmd_RubberStamp::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    // Nothing has been saved at this point, so this exit does not need GiveBack, unlike the
    // failures further down.
    if (!m_dwg)
        return 0;
    m_explode = 1;
    m_stamp.Save(*m_dwg, true);
    auto fail = [this] {
        m_stamp.GiveBack(*m_dwg);
        return 0;
    };
    if (!m_stamp.Build(*m_dwg))
        return fail();
    SaveLastXYZ(m_stamp.BasePoint(), 0);
    KtControlBarFace* bar = KtEditBarFace();
    // The edit bar is required here: without it the command fails and the selection is given back.
    // The array command carries on without one.
    if (!bar || !bar->BeginControlSet(kCmdIdRubberStamp))
        return fail();
    if (!KtAppLandscape::InLandscape())
        bar->AddControl(kCtlIdSymScale, 0, false);
    bar->AddControl(kCtlIdSymAngleZ, 0, false);
    bar->EndControlSet();
    // KtCmd is named outright, so an Init in a class between it and this one is passed over.
    if (!KtCmd::Init(wParam, lParam))
        return fail();
    return 1;
}

void KtCmd_RubberStamp::End(unsigned wParam, long lParam)
{
    if (!m_ended && m_dwg) {
        // The flag is set before the clean-up, so a call that comes back here meanwhile does not
        // repeat it. The rubber band is removed while the symbol still exists, because Restore
        // deletes that symbol.
        m_ended = true;
        Unrubberband(m_view, 0);
        m_stamp.Restore(*m_dwg);
    }
    KtCmd_SymbolPoint::End(wParam | kEndSelf, lParam);
}

void KtCmd_RubberStamp::Destroy(unsigned wParam, long lParam)
{
    // Restoring edits the drawing's symbols and variables, so it is left out once the drawing
    // itself is being destroyed.
    if (!m_ended && m_dwg && !(m_dwg->CreationFlags() & kDwgDestroying)) {
        m_ended = true;
        m_stamp.Restore(*m_dwg);
    }
    KtCmd_SymbolPoint::Destroy(wParam, lParam);
}

KtDbEntity* KtCmd_RubberStamp::AddEntity(KtEvent* event, unsigned mode)
{
    KtCmd_Symbol::AddEntity(event, mode);
    // The placement is done by KtCmd_Symbol, but its result is dropped, so callers get null even
    // after a successful stamp.
    return nullptr;
}

long KtCmd_RubberStamp::SubclassAppCommand(int id, int wParam, long lParam)
{
    return KtCmd_Symbol::SubclassAppCommand(id, wParam, lParam);
}

// The index has to count in the order in which Build recorded the layers. The answer -1 means that
// no layer is imposed.
int32_t KtCmd_RubberStamp::ExplodedLayer(std::size_t index, KtDbEntity* entity)
{
    // An insert of the stamp keeps what placement gives it.
    if (entity && entity->GetTYPE() == KtDbInsert::kType)
        return -1;
    return m_stamp.LayerOf(index);
}

// ---- KtCmd_RubberStampArray --------------------------------------------------------------

int KtCmd_RubberStampArray::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    if (!m_view)
        m_view = host.ActiveView();
    if (!m_dwg && m_view)
        m_dwg = host.DrawingOf(m_view);
    if (!m_dwg)
        return 0;
    m_stamp.Save(*m_dwg, false);
    auto fail = [this] {
        m_stamp.GiveBack(*m_dwg);
        return 0;
    };
    if (!m_stamp.Build(*m_dwg))
        return fail();
    m_explode = 1;
    m_editFields = 0;
    // A missing bar, or one that refuses the control set, only leaves out the controls; the array
    // command still starts.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(kCmdIdRubberStampArray)) {
        const int controls[] = {kCtlIdDrawMethodArray, kCtlIdGridAlign, kCtlIdGap, kCtlIdSymbolSpacingX,
            kCtlIdSymbolSpacingY};
        for (int id : controls)
            bar->AddControl(id, 0, false);
        if (!KtAppLandscape::InLandscape())
            bar->AddControl(kCtlIdSymScale, 0, false);
        bar->AddControl(kCtlIdArcAngleDelta, 0, false);
        bar->EndControlSet();
        SymbolArrayControlStates(m_dwg, m_dwg->Variables().iDRAWMETHOD);
    }
    SymbolInsertUpdateOpening(m_dwg);
    SetRubberband(kRbUser, 0);
    m_drawMethod = m_dwg->Variables().iDRAWMETHOD;
    if (!KtCmd::Init(wParam, lParam))
        return fail();
    return 1;
}

void KtCmd_RubberStampArray::End(unsigned wParam, long lParam)
{
    if (!m_ended && m_dwg) {
        m_ended = true;
        Unrubberband(m_view, 0);
        m_stamp.Restore(*m_dwg);
    }
    KtCmd_SymbolArray::End(wParam | kEndSelf, lParam);
}

void KtCmd_RubberStampArray::Destroy(unsigned wParam, long lParam)
{
    if (!m_ended && m_dwg && !(m_dwg->CreationFlags() & kDwgDestroying)) {
        m_ended = true;
        m_stamp.Restore(*m_dwg);
    }
    KtCmd_SymbolArray::Destroy(wParam, lParam);
}

KtDbEntity* KtCmd_RubberStampArray::AddEntity(KtEvent* event, unsigned mode)
{
    // With auto-select on, the selection is emptied before the placement. Done afterwards, it
    // would also drop whatever the placement had selected.
    if (KtIni::GetBool(kAutoSelect))
        if (KtSets* sets = m_dwg ? KtDwgGetSets(m_dwg) : nullptr)
            sets->UserClear(true, true);
    return KtCmd_SymbolArray::AddEntity(event, mode);
}

long KtCmd_RubberStampArray::SubclassAppCommand(int id, int wParam, long lParam)
{
    return KtCmd_Symbol::SubclassAppCommand(id, wParam, lParam);
}

// Inserts are not exempted here as they are for the single stamp: every entity gets the layer
// recorded at its index.
int32_t KtCmd_RubberStampArray::ExplodedLayer(std::size_t index, KtDbEntity*)
{
    return m_stamp.LayerOf(index);
}
