/*
 * Edits the entities of selection set 0 in place: reversing or complementing them, cleaning
 * polylines, or projecting them isometrically. Flip and clean do their whole job in Start and end
 * at once. The isometric commands do the same when the origin is taken from the selection's
 * extent; otherwise Start only asks for a point and LBDown does the projection. The command
 * classes are registered by name while the program loads.
 */
#include "core/edit/KtCmd_TransformEdit.h"

#include <utility>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_TranIsometric.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtSet.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_Poly.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Entity type codes the flip and the clean-up know.
constexpr std::int32_t kTypeLine = 1;
constexpr std::int32_t kTypeArc = 2;
constexpr std::int32_t kTypeEllipse = 18;
// cos 30 degrees as the isometric drawings were made with.
constexpr double kIsoCos = 0.8660254037844;
// The origin click, saved by the snap itself.
constexpr unsigned long kSnapOrigin = 0xa0002;
// The snap mode of the default origin's extent.
constexpr int kSnapModeDefaultOrigin = 10;

template <class C> void Register(const char* name)
{
    KtRegisterCommandClass(name, [] { return static_cast<KtCmd*>(new C); });
}

struct Registrations {
    Registrations()
    {
        Register<KtCmd_TransformFlip>("KtCmd_TransformFlip");
        Register<KtCmd_TransformClean>("KtCmd_TransformClean");
        Register<KtCmd_TransformIsoTop>("KtCmd_TransformIsoTop");
        Register<KtCmd_TransformIsoLeft>("KtCmd_TransformIsoLeft");
        Register<KtCmd_TransformIsoRight>("KtCmd_TransformIsoRight");
    }
};
// Constructing this constant does the registering, so nothing has to call it; a further command
// class needs its own line in the constructor.
const Registrations kRegistrations;

// Returned by value, so callers loop over a copy of the list. CAD_TranCleanSelection depends on
// that, as it takes entities out of the set during its loop. Empty without a drawing or a
// selection set.
std::vector<KtDbEntity*> Selected(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    KtSet* selection = sets ? sets->GetSet(0) : nullptr;
    return selection ? selection->Entities() : std::vector<KtDbEntity*>{};
}

// The arc's or ellipse's grips and edit bar follow its new geometry.
void Refresh(KtDwg* drawing, KtDbEntities& entities, KtDbEntity* e)
{
    if (KtGrips* grips = KtDwgGrips(drawing))
        grips->Update(1, 0);
    entities.EditBarUpdate(e, 0);
}

// Each case reads the geometry into a local, changes it and sets it back; when the read fails the
// entity keeps what it had. Types without a case, closed polylines among them, are left alone.
void Flip(KtDwg* drawing, KtDbEntities& entities, KtDbEntity* e)
{
    KtDwgAddDrawing add(*drawing);
    switch (CAD_EntGetType(e)) {
    case kTypeLine: {
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&add, e, &line) == KT_STATUS_OK) {
            const AcGeLineSeg3d reversed(line.endPoint(), line.startPoint());
            CAD_EntSetLine(&add, e, &reversed);
        }
        break;
    }
    case kTypeArc: {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&add, e, &arc) == KT_STATUS_OK) {
            // A 90 degree arc becomes the other 270 degrees of its circle. It now covers another
            // area, hence the Refresh that the reversed line and polyline do without.
            arc.SetToComplement();
            CAD_EntSetArc(&add, e, &arc);
            Refresh(drawing, entities, e);
        }
        break;
    }
    case KtDbPoly::kTypeOpen: {
        KtGePoly poly;
        if (CAD_EntGetPoly(nullptr, e, &poly) != KT_STATUS_OK || !poly.m_points)
            break;
        // The reversal works on copies; the entity's arrays stay its own.
        std::vector<KtGePoint3d> points(poly.m_points, poly.m_points + poly.m_count);
        std::vector<KtGeVertex> vertices;
        if (poly.hasVertexData())
            vertices.assign(poly.m_vertices, poly.m_vertices + poly.m_count);
        // From here poly only points into the two vectors, so both must live until CAD_EntSetPoly
        // returns.
        poly.m_points = points.data();
        poly.m_vertices = vertices.empty() ? nullptr : vertices.data();
        CAD_PolyReverse(&poly);
        CAD_EntSetPoly(&add, e, &poly);
        break;
    }
    case kTypeEllipse: {
        KtGeEllipArc3d ellipse;
        if (CAD_EntGetEllipse(&add, e, &ellipse) == KT_STATUS_OK) {
            ellipse.SetToComplement();
            CAD_EntSetEllipse(&add, e, &ellipse);
            Refresh(drawing, entities, e);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

void CAD_TranFlipSelection(KtDwg* drawing)
{
    KtDbEntities* entities = drawing ? drawing->Entities() : nullptr;
    if (!entities)
        return;
    drawing->UndoOpen(kCmdTransformFlip);
    for (KtDbEntity* e : Selected(drawing)) {
        // Erase comes while the entity still has the geometry it was drawn with; after Flip the
        // old picture could no longer be matched.
        entities->Erase(e);
        Flip(drawing, *entities, e);
        entities->Render(e);
    }
}

int CAD_TranCleanSelection(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    if (!sets)
        return 0;
    drawing->UndoOpen(kCmdTransformClean);
    int deleted = 0;
    for (KtDbEntity* e : Selected(drawing)) {
        const std::int32_t type = CAD_EntGetType(e);
        if (type != KtDbPoly::kTypeOpen && type != KtDbPoly::kTypeRegular && type != KtDbPoly::kTypeClosed)
            continue;
        // A nonzero answer means the polyline stays. Zero means it was deleted: it must leave the
        // selection too, or the set would keep a dangling pointer.
        if (CAD_CleanPoly(drawing, e, 1, 0))
            continue;
        // Only the address is compared: the entity may be gone.
        if (KtSet* selection = sets->GetSet(0))
            selection->Delete(e);
        ++deleted;
    }
    return deleted;
}

void KtCmd_TransformFlip::Start()
{
    CAD_TranFlipSelection(m_dwg);
    KtCmd::Start();
    End(0, 0);
}

void KtCmd_TransformClean::Start()
{
    CAD_TranCleanSelection(m_dwg);
    KtCmd::Start();
    End(0, 0);
}

KtGeMatrix2d KtCmd_TransformIsoLeft::Face() const
{
    // Read row by row, x becomes 0.866x and y becomes y - 0.5x: (10, 0) goes to about (8.66, -5).
    // Horizontals fall at 30 degrees and keep their length, verticals stay as they are.
    return KtGeMatrix2d(kIsoCos, 0, 0, -0.5, 1, 0, 0, 0, 1);
}

void KtCmd_TransformIso::Start()
{
    if (KtIni::GetBool(kEffectIsoDefaultOrigin)) {
        // SetSnap below replaces the snap mode for the extent, so the flags are kept here and put
        // back before End, also when there is no extent and nothing is projected.
        const uint32_t snap = GetSnapFlags();
        SetSnap(kSnapModeDefaultOrigin, 0);
        KtGeBox3d extent;
        KtGrips* grips = KtDwgGrips(m_dwg);
        if (grips && grips->GetExtent(extent)) {
            // For an extent of x 2 to 8, y 1 to 5 and z from 0, the left face takes (8, 1, 0) and
            // the others (2, 1, 0).
            const KtGePoint3d origin(OriginAtRight() ? extent.Max().x : extent.Min().x, extent.Min().y,
                extent.Min().z);
            CAD_TranIsometric(m_dwg, m_commandId, Face(), origin);
        }
        KtCmd::Start();
        SetSnapFlags(snap);
        End(0, 0);
        return;
    }
    EnableLBDown(1);
    EnableLBDrag(0);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterOriginPoint);
    KtCmd::Start();
}

void KtCmd_TransformIso::LBDown(KtEvent* event)
{
    // A failed snap, or one that saved no point, leaves the command waiting for another click. The
    // count is checked because m_saves[0] is read next.
    if (!event || !SnapXYZ(event, kSnapOrigin, 0) || NumPointsEntered() < 1)
        return;
    CAD_TranIsometric(m_dwg, m_commandId, Face(), m_saves[0].world);
    End(0, 0);
}
