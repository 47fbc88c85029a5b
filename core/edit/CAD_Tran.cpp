/*
 * Applies a matrix to the drawing's selected entities, or rescales the sizes of markers, texts and
 * inserts, and makes the results the selection. CAD_TranSelectionSet drives the run: it stores the
 * repeat transform, takes the old images off the screen, walks a private copy of the selection and
 * sorts the outcomes into failed, added and replaced sets, the last two of which go to
 * CAD_TranTakeResults. In the size-scaling kind the walk hands entities to CAD_TranScaleSizes,
 * which reads its factors from the drawing, so they must be set before the call.
 */
#include "core/edit/CAD_Tran.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtSet.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The warning sound: a message of no text.
constexpr unsigned kMsgWarningSound = 0x2000;
// KtSets::Render flag: draw in the sheet colour, which erases the images.
constexpr unsigned kRenderErase = 0x40;
// KtDbEntities::Paint kind that removes an entity's image.
constexpr int kPaintErase = 2;

// Negative factors pass; zero, infinity and NaN do not.
bool usableFactor(double f) { return std::isfinite(f) && f != 0.0; }

template <class Record>
bool scaleInstance(Record& r, double sx, double sy)
{
    const double fx = r.ScaleFactors().sx * sx;
    const double fy = r.ScaleFactors().sy * sy;
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return false;
    r.SetScaleFactors(fx, fy, r.ScaleFactors().sz);
    return true;
}

// A marker or insert resized through its get and set operations: on the
// entity itself, or on a copy that then joins the drawing.
template <class Record, class Get, class Set>
bool resizeInstance(KtDwg* drawing, KtDbEntity*& e, bool copy, double sx, double sy, Get get, Set set)
{
    Record r;
    if (get(nullptr, e, &r) != KT_STATUS_OK || !scaleInstance(r, sx, sy))
        return false;
    if (!copy)
        return set(nullptr, e, &r) == KT_STATUS_OK;
    // The smart pointer owns the copy until release, so when the set operation fails the copy is
    // freed without having joined the drawing.
    std::unique_ptr<KtDbEntity> twin = e->Copy();
    if (!twin || set(nullptr, twin.get(), &r) != KT_STATUS_OK)
        return false;
    twin->SetHighlight(0);
    KtDbEntity* added = twin.release();
    added->AddToDwg(drawing->EntityHost(), nullptr, 0);
    // e refers to the caller's pointer, which from here on names the copy; the caller highlights
    // and reports that one.
    e = added;
    return true;
}

// Heights take sy, and the width factor takes sx / sy because width already grows with height.
// With sx 2 and sy 4 the heights become four times as large and the width factor half, so the text
// ends up twice as wide.
bool resizeText(KtDwg* drawing, KtDbEntity*& e, bool copy, double sx, double sy)
{
    auto* text = dynamic_cast<KtDbText*>(e);
    if (text == nullptr)
        return false;
    const double widthFactor = text->WidthFactor() * (sx / sy);
    KtTextFragmentArray runs = text->fragments();
    // A dry run over the fragment heights: one that overflows rejects the text before a copy is
    // made or a fragment changed.
    for (int i = 0; i < runs.GetSize(); ++i) {
        const double h = runs[i].Height() * sy;
        if (!std::isfinite(h))
            return false;
    }
    // Factors of opposite sign turn a positive width factor negative, and the text is refused
    // here.
    if (!std::isfinite(widthFactor) || !(widthFactor > 0.0))
        return false;
    std::unique_ptr<KtDbEntity> twin;
    if (copy) {
        twin = e->Copy();
        text = dynamic_cast<KtDbText*>(twin.get());
        if (text == nullptr)
            return false;
        text->SetHighlight(0);
    }
    for (int i = 0; i < runs.GetSize(); ++i)
        runs[i].SetHeight(runs[i].Height() * sy);
    text->SetFragments(runs);
    text->setWidthFactor(widthFactor);
    if (copy) {
        KtDbEntity* added = twin.release();
        added->AddToDwg(drawing->EntityHost(), nullptr, 0);
        e = added;
    }
    return true;
}

} // namespace

int CAD_TranScaleSizes(KtDwg* drawing, unsigned flags, KtDbEntity* entity, KtDbEntity** out)
{
    if (drawing == nullptr || entity == nullptr || drawing->Entities() == nullptr)
        return 0;
    const double sx = drawing->TranScaleX();
    const double sy = drawing->TranScaleY();
    const std::int32_t type = entity->GetTYPE();
    const bool known = type == KtDbMarker::kType || type == KtDbText::kType || type == KtDbInsert::kType;
    // A factor of 0 or one that is no number would divide by zero or leave
    // a size that is no number: such an entity is left as it was.
    if (!known || !usableFactor(sx) || !usableFactor(sy))
        return 0;
    KtDbEntities& ents = *drawing->Entities();
    const bool copy = (flags & kTranCopy) != 0;
    // The old image must go while the entity still has its old size; after the resize it could no
    // longer be traced.
    if (!copy)
        ents.Paint(entity, nullptr, kPaintErase);
    ents.SetHighlight(entity, 0);
    KtDbEntity* e = entity;
    bool ok = false;
    if (type == KtDbMarker::kType)
        ok = resizeInstance<KtGeMarker>(drawing, e, copy, sx, sy, CAD_EntGetMarker, CAD_EntSetMarker);
    else if (type == KtDbInsert::kType)
        ok = resizeInstance<KtGeInsert>(drawing, e, copy, sx, sy, CAD_EntGetInsert, CAD_EntSetInsert);
    else
        ok = resizeText(drawing, e, copy, sx, sy);
    if (ok) {
        drawing->EntityHost()->SetDrawingModifiedFlag(true);
        if (!(flags & kTranNoDraw))
            ents.Highlight(e, 0, KtDbEntities::kNoVertex);
    }
    // On a failed resize this is the original entity. The early returns above leave out untouched,
    // so a caller should initialise it or read it only after a result of 1.
    if (out != nullptr)
        *out = e;
    return ok ? 1 : 0;
}

void CAD_TranSelectionSet(KtDwg* drawing, const KtGeMatrix3d& matrix, unsigned flags, int kind, int grips)
{
    KtSets* sets = drawing != nullptr ? KtDwgGetSets(drawing) : nullptr;
    if (sets == nullptr || drawing->Entities() == nullptr)
        return;
    KtDbEntities& ents = *drawing->Entities();
    PfWaitCursor wait;
    unsigned f = flags | kTranCollect;
    // Stored before automatic redraw can add kTranNoDraw below, so that choice, which belongs to
    // this run, does not enter the repeat flags.
    drawing->SetRepeat(matrix, f);
    if (f & kTranUndoStep)
        drawing->UndoOpen(kCmdCommand160);
    if (!(f & kTranNoDraw) && drawing->AutoRedraw())
        f |= kTranNoDraw;
    // Set when a Render call reports failure; the end of the run then redraws the views as a whole
    // instead of just the selection. The calls stand on the right of |=, which does not
    // short-circuit, so each one runs even if the flag is already set.
    bool redrawOwed = false;
    if (!(f & kTranNoDraw)) {
        if (f & kTranCopy) {
            if (KtIni::GetIndex(kHighlightStyle) != -1)
                redrawOwed |= !sets->Render(0, kRenderErase, drawing->EntityHost(), nullptr);
            // In copy mode the originals stay in place, so they lose their highlight and are drawn
            // again in their normal look.
            if (KtSet* selection = sets->GetSet(0))
                for (KtDbEntity* e : selection->Entities())
                    ents.SetHighlight(e, 0);
            redrawOwed |= !sets->Render(0, 0, drawing->EntityHost(), nullptr);
        } else {
            redrawOwed |= !sets->Render(0, kRenderErase, drawing->EntityHost(), nullptr);
        }
    }

    KtDbDrawing* host = drawing->EntityHost();
    KtSet failed(host), added(host), replaced(host);
    // The walk is over what was selected when the transform began: the
    // results are collected apart and become the selection at the end.
    std::vector<KtDbEntity*> selected;
    // The images may already be erased at this point, so the selection is drawn back before giving
    // up.
    if (!CAD_TranSelected(*sets, selected)) {
        sets->Render(0, 0, host, nullptr);
        return;
    }
    ents.ListOpen();
    for (KtDbEntity* e : selected) {
        if (kind == kTranKindScaleSizes) {
            const std::int32_t type = e->GetTYPE();
            if (type != KtDbMarker::kType && type != KtDbText::kType && type != KtDbInsert::kType) {
                // Kinds without sizes to scale go into the result list unchanged and do not count
                // as failures.
                ents.ListAdd(e);
                continue;
            }
            KtDbEntity* resized = nullptr;
            if (CAD_TranScaleSizes(drawing, f, e, &resized))
                ents.ListAdd(resized);
            else
                failed.Add(e);
            continue;
        }
        if (ents.Transform(e, matrix, f | kTranNoDraw) != nullptr)
            continue;
        // Reached when the entity cannot take the matrix itself. A null set keeps the entity
        // itself among the results, a filled set holds its converted substitutes, and an empty set
        // means failure.
        KtSet* converted = ents.ConvertAndTransform(e, matrix, f | kTranNoDraw);
        if (converted == nullptr) {
            added.Add(e);
            continue;
        }
        if (converted->IsAny()) {
            added.Add(converted, false);
            if (!(f & kTranCopy))
                replaced.Add(e);
        } else {
            failed.Add(e);
        }
        // Frees the set after its entities have been noted in added.
        ents.Host().FreeSet(converted);
    }
    if (failed.IsAny()) {
        CAD_MsgDispatch(kMsgWarningSound, kMsgIdLiteral, "");
        // Failed entities may have been erased before the walk, so they are drawn again without
        // highlight.
        for (KtDbEntity* e : failed.Entities()) {
            ents.SetHighlight(e, 0);
            ents.Render(e);
        }
    }
    ents.ListClose(1);
    CAD_TranTakeResults(sets->GetSet(0), replaced, added);
    if ((f & kTranNoDraw) || redrawOwed) {
        KtGetCmdHost().CommandSend(kCmdRedrawAll, kCmdCodeProgram, 0, 0);
    } else {
        sets->Render(0, 0, host, nullptr);
    }
    if (grips != 0) {
        if (KtGrips* g = KtDwgGrips(drawing))
            g->Update(0, 0);
    }
}

// A missing selection set counts as success with an empty list, so false means a memory failure
// and nothing else.
bool CAD_TranSelected(KtSets& sets, std::vector<KtDbEntity*>& entities)
{
    entities.clear();
    KtSet* selection = sets.GetSet(0);
    if (selection == nullptr)
        return true;
    try {
        entities = selection->Entities();
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
    return true;
}

void CAD_TranTakeResults(KtSet* target, KtSet& replaced, KtSet& added)
{
    if (target != nullptr) {
        // The replaced entities leave the target before they are deleted below; otherwise the
        // selection would hold pointers to deleted entities.
        target->Subtract(replaced, false);
        target->Add(&added, false);
    }
    replaced.DeleteEntities(0);
}
