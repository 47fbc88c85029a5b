// The Set and Get families: one entity's geometry replaced from a record or
// copied into one.
#include "core/polys/CAD_EntAdd.h"

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"

namespace {

// Record flag bits a poly of fewer than 3 points cannot carry (circle,
// spline, fitted curve).
constexpr std::uint32_t kPolyCurveFlags = 0x1C;

// A dynamic_cast of a null pointer yields null, so the one null test in each caller covers a
// missing entity as well as one of another class. A class derived from Entity passes too.
template <typename Entity> Entity* As(KtDbEntity* entity) { return dynamic_cast<Entity*>(entity); }
// Chosen for the const entity of the Get calls, so reading gives no way to change the entity
// through the result.
template <typename Entity> const Entity* As(const KtDbEntity* entity) { return dynamic_cast<const Entity*>(entity); }

} // namespace

// ---- Set ---------------------------------------------------------------------------------

KtStatus CAD_EntSetEllipse(KtAddDrawing*, KtDbEntity* entity, const AcGeEllipArc3d* arc)
{
    auto* ellipse = As<KtDbEllipse>(entity);
    if (!ellipse)
        return kEntStatusWrongEntity;
    // The entity is tested before the record, so a wrong entity with a flat arc answers
    // kEntStatusWrongEntity. The validity test takes the other ellipse type, hence the temporary;
    // set below still receives the caller's own arc.
    if (!arc || !CAD_GeoIsValidEllipse(KtGeEllipArc3d(*arc)))
        return kEntStatusFlatEllipse;
    ellipse->set(*arc);
    return KT_STATUS_OK;
}

// Arcs and circles share the KtGeCircArc2d record, so the compiler cannot catch a mix-up of the
// two calls; the cast of the entity and the separate validity tests tell them apart.
KtStatus CAD_EntSetArc(KtAddDrawing*, KtDbEntity* entity, const KtGeCircArc2d* arc)
{
    auto* target = As<KtDbArc>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    // The null test must come first, since the validity check needs a dereferenced record. A null
    // record therefore answers the same status as an invalid one.
    if (!arc || !CAD_GeoIsValidArc(*arc))
        return kEntStatusZeroRadiusArc;
    target->SetARC(*arc);
    return KT_STATUS_OK;
}

KtStatus CAD_EntSetCircle(KtAddDrawing*, KtDbEntity* entity, const KtGeCircArc2d* circle)
{
    auto* target = As<KtDbCircle>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    if (!circle || !CAD_GeoIsValidCircle(*circle))
        return kEntStatusZeroRadiusCircle;
    target->SetCIRCLE(*circle);
    return KT_STATUS_OK;
}

KtStatus CAD_EntSetLine(KtAddDrawing*, KtDbEntity* entity, const AcGeLineSeg3d* line)
{
    auto* target = As<KtDbLine>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    if (!line || !CAD_GeoIsValidLine(*line))
        return kEntStatusZeroLengthLine;
    target->SetLINE(*line);
    return KT_STATUS_OK;
}

KtStatus CAD_EntSetInsert(KtAddDrawing*, KtDbEntity* entity, const KtGeInsert* insert)
{
    auto* target = As<KtDbInsert>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    if (!insert || !insert->IsValid())
        return kEntStatusInsertZeroScale;
    // Passing IsValid does not settle the outcome: SetOBJ has a status of its own, which the
    // caller receives unchanged.
    return target->SetOBJ(*insert);
}

KtStatus CAD_EntSetMarker(KtAddDrawing*, KtDbEntity* entity, const KtGeMarker* marker)
{
    auto* target = As<KtDbMarker>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    if (!marker || !marker->IsValid())
        return kEntStatusMarkerZeroScale;
    target->SetMKR(*marker);
    return KT_STATUS_OK;
}

KtStatus CAD_EntSetPoly(KtAddDrawing*, KtDbEntity* entity, KtGePoly* poly)
{
    auto* target = As<KtDbPoly>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    // A refused record leaves the poly as it was, as the other Set calls
    // leave theirs: the user's polyline is never lost to a bad edit.
    if (!poly || !poly->isValid())
        return kEntStatusInvalidPoly;
    // Runs after the validity test, so a refused record keeps its flags, and before SetPOLY, so
    // the entity receives the cleaned ones. With 2 points, flags 0x1D become 0x01; with 3 points
    // they stay 0x1D. The change stays in the caller's record whatever SetPOLY answers.
    if (poly->m_count < 3)
        poly->m_flags &= ~kPolyCurveFlags;
    return target->SetPOLY(*poly);
}

KtStatus CAD_EntSetDimDia(KtAddDrawing*, KtDbEntity* entity, const KtGeDMD* dim)
{
    auto* target = As<KtDbDimDia>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    // The record test is static on the entity class and needs no instance; its refusal borrows the
    // circle's zero-radius status.
    if (!dim || !KtDbDimDia::IsValidRecord(*dim))
        return kEntStatusZeroRadiusCircle;
    return target->SetDIMDIA(*dim);
}
KtStatus CAD_EntSetDimLin(KtAddDrawing*, KtDbEntity* entity, const KtGeDML* dim)
{
    auto* target = As<KtDbDimLin>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    // Only a null record is caught here; SetDIMLIN judges the contents and its status is passed
    // on. The separate status lets a caller tell a missing record from a wrong entity.
    if (!dim)
        return KtDimStatusUnusable();
    return target->SetDIMLIN(*dim);
}

KtStatus CAD_EntSetDimOrd(KtAddDrawing*, KtDbEntity* entity, const KtGeDMO* dim)
{
    auto* target = As<KtDbDimOrd>(entity);
    if (!target)
        return kEntStatusWrongEntity;
    // Same split as for the linear kind: null is answered here, and all else is left to SetDIMORD.
    if (!dim)
        return KtDimStatusUnusable();
    return target->SetDIMORD(*dim);
}
KtStatus CAD_EntSetDimAng(KtAddDrawing*, KtDbEntity* entity, const KtGeDMA* dim)
{
    auto* target = As<KtDbDimAng>(entity);
    // For the angular kind a missing record and a wrong entity share one status, so the caller
    // cannot tell them apart from the answer.
    if (!target || !dim)
        return kEntStatusWrongEntity;
    return target->SetDIMANG(*dim);
}

// ---- Get ---------------------------------------------------------------------------------

KtStatus CAD_EntGetEllipse(KtAddDrawing*, const KtDbEntity* entity, KtGeEllipArc3d* arc)
{
    const auto* source = As<KtDbEllipse>(entity);
    // On this refusal the record is not touched and keeps whatever it held, so callers must look
    // at the status before using it.
    if (!source || !arc)
        return kEntStatusWrongEntity;
    // The only Get call that passes on a status from the entity, so it can fail even with a
    // matching entity and a record. It fills a KtGeEllipArc3d while CAD_EntSetEllipse takes an
    // AcGeEllipArc3d, so writing a read ellipse back needs a conversion.
    return source->get(*arc);
}

KtStatus CAD_EntGetArc(KtAddDrawing*, const KtDbEntity* entity, KtGeCircArc2d* arc)
{
    const auto* source = As<KtDbArc>(entity);
    if (!source || !arc)
        return kEntStatusWrongEntity;
    source->GetARC(*arc);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetCircle(KtAddDrawing*, const KtDbEntity* entity, KtGeCircArc2d* circle)
{
    const auto* source = As<KtDbCircle>(entity);
    if (!source || !circle)
        return kEntStatusWrongEntity;
    source->GetCIRCLE(*circle);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetLine(KtAddDrawing*, const KtDbEntity* entity, AcGeLineSeg3d* line)
{
    const auto* source = As<KtDbLine>(entity);
    if (!source || !line)
        return kEntStatusWrongEntity;
    // Reads into the same record type that CAD_EntSetLine takes, so a line can be read, altered
    // and handed back; the zero-length test applies only on the way back.
    source->GetLINE(*line);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetInsert(KtAddDrawing*, const KtDbEntity* entity, KtGeInsert* insert)
{
    const auto* source = As<KtDbInsert>(entity);
    if (!source || !insert)
        return kEntStatusWrongEntity;
    source->GetOBJ(*insert);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetMarker(KtAddDrawing*, const KtDbEntity* entity, KtGeMarker* marker)
{
    const auto* source = As<KtDbMarker>(entity);
    if (!source || !marker)
        return kEntStatusWrongEntity;
    source->GetMKR(*marker);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetDimDia(KtAddDrawing*, const KtDbEntity* entity, KtGeDMD* dim)
{
    const auto* source = As<KtDbDimDia>(entity);
    if (!source || !dim)
        return kEntStatusWrongEntity;
    source->GetDIMDIA(*dim);
    return KT_STATUS_OK;
}
KtStatus CAD_EntGetDimLin(KtAddDrawing*, const KtDbEntity* entity, KtGeDML* dim)
{
    const auto* source = As<KtDbDimLin>(entity);
    if (!source || !dim)
        return kEntStatusWrongEntity;
    source->GetDIMLIN(*dim);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetDimOrd(KtAddDrawing*, const KtDbEntity* entity, KtGeDMO* dim)
{
    const auto* source = As<KtDbDimOrd>(entity);
    if (!source || !dim)
        return kEntStatusWrongEntity;
    source->GetDIMORD(*dim);
    return KT_STATUS_OK;
}
KtStatus CAD_EntGetDimAng(KtAddDrawing*, const KtDbEntity* entity, KtGeDMA* dim)
{
    const auto* source = As<KtDbDimAng>(entity);
    // Null records answer kEntStatusWrongEntity throughout the Get calls, also for the linear and
    // ordinate dimensions, whose Set calls answer KtDimStatusUnusable instead.
    if (!source || !dim)
        return kEntStatusWrongEntity;
    source->GetDIMANG(*dim);
    return KT_STATUS_OK;
}
