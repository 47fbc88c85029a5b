/*
 * Turns the selection into an isometric view of one face, by a planar matrix applied about an
 * origin point. CAD_TranIsometric first converts the entities that need another form, swaps the
 * replacements into the drawing and the selection, and then transforms the new selection in one
 * pass. Progress is shown through a window built by a maker that other code installs with
 * KtSetTranProgressMaker.
 */
#include "core/edit/CAD_TranIsometric.h"

#include <vector>

#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Shared by all runs; while it is null, Progress has no window and its Set does nothing.
KtTranProgressMaker g_progressMaker = nullptr;

// The selection is drawn away with this render flag before it changes.
constexpr unsigned kRenderBefore = 64;
constexpr unsigned kConvertForTransform = 1;

class Progress {
public:
    explicit Progress(const std::string& title)
    {
        if (g_progressMaker)
            m_window = g_progressMaker(title);
    }
    void Set(int percent)
    {
        if (m_window)
            m_window->SetPercent(percent);
    }

private:
    std::unique_ptr<KtTranProgress> m_window;
};

std::string Title()
{
    // Zero-filled, so a load that writes nothing yields an empty title.
    char buffer[128] = {};
    CAD_MsgLoadString(nullptr, kIdsTransformTopIsometric, buffer, sizeof buffer);
    return buffer;
}

KtGeMatrix3d Translation(double x, double y, double z)
{
    KtGeMatrix3d m;
    m.setToTranslation(AcGeVector3d(x, y, z));
    return m;
}

} // namespace

// Returns the previous maker so that the caller can put it back.
KtTranProgressMaker KtSetTranProgressMaker(KtTranProgressMaker maker)
{
    KtTranProgressMaker before = g_progressMaker;
    g_progressMaker = maker;
    return before;
}

// The product works from right to left: shift the origin to zero, apply the face, shift back. With
// origin (10, 5, 0) and a face without a shift of its own, the point (10, 5, 0) goes to (0, 0, 0)
// and returns to where it was.
KtGeMatrix3d CAD_TranIsometricMatrix(const KtGeMatrix2d& face, const KtGePoint3d& origin)
{
    const KtGeMatrix3d embedded(face);
    return KtGeMatrix3d(Translation(origin.x, origin.y, origin.z) * embedded * Translation(-origin.x, -origin.y, 0.0));
}

void CAD_TranIsometric(KtDwg* drawing, int commandId, const KtGeMatrix2d& face, const KtGePoint3d& origin)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    KtDbDrawing* host = drawing ? drawing->EntityHost() : nullptr;
    KtSet* selection = sets ? sets->GetSet(0) : nullptr;
    if (!selection || !host)
        return;
    Progress progress(Title());
    progress.Set(20);
    const KtGeMatrix3d m = CAD_TranIsometricMatrix(face, origin);
    drawing->UndoOpen(commandId);
    sets->Render(0, kRenderBefore, host, nullptr);

    // A copy, because the selection is cleared and refilled below.
    const std::vector<KtDbEntity*> selected = selection->Entities();
    std::vector<KtDbEntity*> kept, replaced, replacements;
    const std::size_t n = selected.size();
    for (std::size_t k = 0; k < n; ++k) {
        KtDbEntity* e = selected[k];
        if (KtSet* converted = e->ConvertForTransform(kConvertForTransform)) {
            for (KtDbEntity* r : converted->Entities())
                replacements.push_back(r);
            replaced.push_back(e);
            delete converted; // the set only; its entities are the replacements
        } else {
            kept.push_back(e);
        }
        // Multiplying before the integer division keeps the fraction: with four entities the steps
        // are 15, 30, 45 and 60, where (k + 1) / n alone would give 0 until the last.
        progress.Set(static_cast<int>(60 * (k + 1) / n));
    }
    progress.Set(80);
    sets->UserClear(true, false);
    // The replacements join the drawing before what they replace leaves it.
    for (KtDbEntity* r : replacements)
        r->AddToDwg(host, nullptr, 0);
    for (KtDbEntity* e : kept)
        sets->UserAdd(e, false);
    for (KtDbEntity* r : replacements)
        sets->UserAdd(r, false);
    // By now the selection holds only kept entities and replacements, so deleting the originals
    // leaves no stale pointer in it.
    for (KtDbEntity* e : replaced)
        e->Delete(0);

    // Runs over kept entities and replacements alike; one that cannot take the transform stays
    // selected and unchanged.
    if (KtSet* now = sets->GetSet(0))
        for (KtDbEntity* e : now->Entities())
            if (e->CanIsoTransform())
                e->TransformBy(m);
    progress.Set(90);
    sets->Render(0, 0, host, nullptr);
    host->SetDrawingModifiedFlag(true);
    progress.Set(100);
}
