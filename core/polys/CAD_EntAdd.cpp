// The Add family: one entity made from one record and added to the
// drawing's current target list.
#include "core/polys/CAD_EntAdd.h"

#include <memory>
#include <new>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_GeoDim.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"

namespace {

// Flag bits of a property that a poly of fewer than 3 points cannot carry.
constexpr std::int32_t kPolyCurveFlags = 0x1C;

// Clears the caller's pointer on every refusal, so a failed call can't leave an old entity in it.
// The status passes straight through, which lets callers return the result directly.
KtStatus Refuse(KtDbEntity** out, KtStatus status)
{
    if (out)
        *out = nullptr;
    return status;
}

// Steps 3 to 8 of every creation: allocate, give the geometry (a setter
// that answers a status may refuse it), the property and the fields, add
// to the current target list, hand the entity out.
template <typename Entity, typename Setter>
KtStatus Create(KtAddDrawing& dwg, const KtProperty& property, const KtDbFieldsExchange* fields, KtDbEntity** out,
    Setter&& setter)
{
    // The nothrow form turns a failed allocation of the entity into a status. Until the release
    // below, each early return also deletes the entity.
    std::unique_ptr<Entity> entity(new (std::nothrow) Entity);
    if (!entity)
        return Refuse(out, kEntStatusNoMemory);
    // The geometry comes before the entity joins the drawing, so a record the setter refuses
    // leaves the drawing unchanged.
    const KtStatus set = setter(*entity);
    if (set != KT_STATUS_OK)
        return Refuse(out, set);
    entity->SetProperty(property);
    // Without fields the entity keeps those it was constructed with.
    if (fields)
        entity->SetFields(*fields);
    // Ownership is given up before the add, because an entity in a list must not be deleted here
    // as well. The null list in the next call stands for the current target list.
    Entity* added = entity.release();
    added->AddToDwg(dwg.EntityHost(), nullptr, 0);
    // The caller gets a plain pointer to an entity that now belongs to the drawing, and must not
    // delete it.
    if (out)
        *out = added;
    return KT_STATUS_OK;
}

// Steps 1 to 8 for a record with its validity test and the rule of its
// property: a null or invalid record is refused before anything is made.
template <typename Entity, typename Record, typename Valid, typename Apply>
KtStatus AddOne(KtAddDrawing* dwg, const Record* record, KtStatus refusal, Valid&& valid, KtEntPropertyRule rule,
    const KtDbFieldsExchange* fields, const KtProperty* property, KtDbEntity** out, Apply&& apply)
{
    // The record is judged before the drawing, so when both are null the answer is the record's
    // refusal. The null test has to stay first, as valid dereferences the record.
    if (!record || !valid(*record))
        return Refuse(out, refusal);
    // A missing drawing is answered with the same status as a failed allocation.
    if (!dwg)
        return Refuse(out, kEntStatusNoMemory);
    // The lambda holds references to the record and the setter, which is sound because Create runs
    // it before returning.
    return Create<Entity>(*dwg, CAD_EntNewProperty(*dwg, property, rule), fields, out,
        [&](Entity& entity) { return apply(entity, *record); });
}

} // namespace

// Builds the property of a new entity. With none given it is the drawing's current property with
// the current pen; otherwise the rule says how much of the given one replaces the current one.
KtProperty CAD_EntNewProperty(KtAddDrawing& dwg, const KtProperty* given, KtEntPropertyRule rule)
{
    KtProperty property = dwg.CurrentProperty();
    if (!given) {
        std::int32_t colour = 0, width = 0, style = 0;
        dwg.CurrentPen(colour, width, style);
        KtDbDrawing* host = dwg.EntityHost();
        // Without a host, or when the merge finds no row, the pen already in the current property
        // stays.
        const std::int32_t pen = host ? host->Merge(colour, width, style) : KtDbDrawing::kNoRow;
        if (pen != KtDbDrawing::kNoRow)
            property.SetPen(pen);
        return property;
    }
    switch (rule) {
    case KtEntPropertyRule::Whole:
        // The whole given property is taken and nothing of the drawing's current one survives.
        return *given;
    // Adds the flags to what the next case copies, so the fall through is needed: this rule is the
    // next one plus flags.
    case KtEntPropertyRule::PenLayerModeFlags:
        property.SetFlags(given->Flags());
        [[fallthrough]];
    // Whatever is not copied here, the flags included, stays as the drawing's current property has
    // it.
    case KtEntPropertyRule::PenLayerMode:
        property.SetPen(given->Pen());
        property.SetLayer(given->Layer());
        property.SetMode(given->Mode());
        break;
    }
    return property;
}

KtStatus CAD_EntAddEllipse(KtAddDrawing* dwg, const AcGeEllipArc3d* arc, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // The record is converted only for the validity test; the entity is set from the record as it
    // was passed in.
    return AddOne<KtDbEllipse>(dwg, arc, kEntStatusFlatEllipse,
        [](const AcGeEllipArc3d& r) { return CAD_GeoIsValidEllipse(KtGeEllipArc3d(r)) != 0; },
        KtEntPropertyRule::Whole, fields, property, out, [](KtDbEllipse& e, const AcGeEllipArc3d& r) {
            e.set(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddArc(KtAddDrawing* dwg, const KtGeCircArc2d* arc, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // The test rejects an unusable arc before an entity is allocated, and SetARC gives no status,
    // so the setter always reports success.
    return AddOne<KtDbArc>(dwg, arc, kEntStatusZeroRadiusArc,
        [](const KtGeCircArc2d& r) { return CAD_GeoIsValidArc(r) != 0; }, KtEntPropertyRule::Whole, fields, property,
        out, [](KtDbArc& e, const KtGeCircArc2d& r) {
            e.SetARC(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddArc3d(KtAddDrawing* dwg, const AcGeCircArc3d* arc, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // The test accepts every record, so the refusal status is returned only for a null pointer;
    // the geometry goes to SetARC as it is.
    return AddOne<KtDbArc>(dwg, arc, kEntStatusZeroRadiusArc, [](const AcGeCircArc3d&) { return true; },
        KtEntPropertyRule::Whole, fields, property, out, [](KtDbArc& e, const AcGeCircArc3d& r) {
            e.SetARC(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddCircle(KtAddDrawing* dwg, const KtGeCircArc2d* circle, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // The same steps as for an arc, with the circle's own test and refusal status.
    return AddOne<KtDbCircle>(dwg, circle, kEntStatusZeroRadiusCircle,
        [](const KtGeCircArc2d& r) { return CAD_GeoIsValidCircle(r) != 0; }, KtEntPropertyRule::Whole, fields,
        property, out, [](KtDbCircle& e, const KtGeCircArc2d& r) {
            e.SetCIRCLE(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddCircle3d(KtAddDrawing* dwg, const AcGeCircArc3d* circle, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // As with the 3D arc, only a null record is refused at this point.
    return AddOne<KtDbCircle>(dwg, circle, kEntStatusZeroRadiusCircle, [](const AcGeCircArc3d&) { return true; },
        KtEntPropertyRule::Whole, fields, property, out, [](KtDbCircle& e, const AcGeCircArc3d& r) {
            e.SetCIRCLE(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddLine(KtAddDrawing* dwg, const AcGeLineSeg3d* line, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // The validity test runs on the record itself, so a line that fails it is never allocated.
    return AddOne<KtDbLine>(dwg, line, kEntStatusZeroLengthLine,
        [](const AcGeLineSeg3d& r) { return CAD_GeoIsValidLine(r) != 0; }, KtEntPropertyRule::Whole, fields,
        property, out, [](KtDbLine& e, const AcGeLineSeg3d& r) {
            e.SetLINE(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddInsert(KtAddDrawing* dwg, const KtGeInsert* insert, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // An insert can be refused twice: by IsValid before allocation, and by the status of SetOBJ,
    // in which case Create deletes the entity again.
    return AddOne<KtDbInsert>(dwg, insert, kEntStatusInsertZeroScale, [](const KtGeInsert& r) { return r.IsValid(); },
        KtEntPropertyRule::Whole, fields, property, out,
        [](KtDbInsert& e, const KtGeInsert& r) { return e.SetOBJ(r); });
}

KtStatus CAD_EntAddMarker(KtAddDrawing* dwg, const KtGeMarker* marker, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // Of a given property a marker takes only pen, layer and mode; its flags come from the
    // drawing's current property.
    return AddOne<KtDbMarker>(dwg, marker, kEntStatusMarkerZeroScale, [](const KtGeMarker& r) { return r.IsValid(); },
        KtEntPropertyRule::PenLayerMode, fields, property, out, [](KtDbMarker& e, const KtGeMarker& r) {
            e.SetMKR(r);
            return KT_STATUS_OK;
        });
}

KtStatus CAD_EntAddPoly(KtAddDrawing* dwg, const KtGePoly* poly, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out)
{
    // Follows the same order of checks as AddOne, but is written out because the property depends
    // on the poly's point count.
    if (!poly || !poly->isValid())
        return Refuse(out, kEntStatusInvalidPoly);
    if (!dwg)
        return Refuse(out, kEntStatusNoMemory);
    KtProperty made = CAD_EntNewProperty(*dwg, property, KtEntPropertyRule::Whole);
    // Clears the bits of 0x1C, so flags of 0x1D become 0x01. This applies only to a property the
    // caller gave; the drawing's current property is used with its flags untouched.
    if (property && poly->m_count < 3)
        made.SetFlags(made.Flags() & ~kPolyCurveFlags);
    return Create<KtDbPoly>(*dwg, made, fields, out, [&](KtDbPoly& e) {
        // The normal is set only once the poly has been accepted; on any other status Create
        // throws the entity away.
        const KtStatus status = e.SetPOLY(*poly);
        if (status == KT_STATUS_OK)
            e.setNormal(AcGeVector3d::kZAxis);
        return status;
    });
}

// ---- Dimensions (their entities come later) and pictures ----------------------------------

KtStatus CAD_EntAddDimAng(KtAddDrawing* dwg, const KtGeDMA* dim, const KtProperty* property, KtDbEntity** out)
{
    // Written out instead of using AddOne because the flags need changing between making the
    // property and creating the entity.
    if (!dim || !CAD_GeoIsValidDimAng(*dim))
        return Refuse(out, kEntStatusZeroRadiusArc);
    if (!dwg)
        return Refuse(out, kEntStatusNoMemory);
    // An angular dimension always measures an angle, whatever type the
    // given property names.
    KtProperty made = CAD_EntNewProperty(*dwg, property, KtEntPropertyRule::PenLayerModeFlags);
    // The type bits are cleared before the angular type is put in; a plain OR would mix it with
    // the type already there. The other flag bits pass through unchanged.
    made.SetFlags(static_cast<std::int32_t>((static_cast<std::uint32_t>(made.Flags()) & ~KtDbDimension::kDmtMask) |
                                            KtDbDimAng::kDmt));
    // Dimensions are created without fields, hence the null. SetDIMANG may still refuse a record
    // that passed the test above.
    return Create<KtDbDimAng>(*dwg, made, nullptr, out, [&](KtDbDimAng& e) { return e.SetDIMANG(*dim); });
}

KtStatus CAD_EntAddDimDia(KtAddDrawing* dwg, const KtGeDMD* dim, const KtProperty* property, KtDbEntity** out)
{
    // The entity class supplies the test for its own record, and the status of SetDIMDIA can still
    // refuse it afterwards.
    return AddOne<KtDbDimDia>(dwg, dim, kEntStatusZeroRadiusCircle,
        [](const KtGeDMD& r) { return KtDbDimDia::IsValidRecord(r); },
        KtEntPropertyRule::PenLayerModeFlags, nullptr, property, out,
        [](KtDbDimDia& e, const KtGeDMD& r) { return e.SetDIMDIA(r); });
}

KtStatus CAD_EntAddDimLin(KtAddDrawing* dwg, const KtGeDML* dim, const KtProperty* property, KtDbEntity** out)
{
    // The dimension judges its own record: a point or rotation no drawing
    // can hold is refused by SetDIMLIN before anything is added.
    return AddOne<KtDbDimLin>(dwg, dim, KtDimStatusUnusable(), [](const KtGeDML&) { return true; },
        KtEntPropertyRule::PenLayerModeFlags, nullptr, property, out,
        [](KtDbDimLin& e, const KtGeDML& r) { return e.SetDIMLIN(r); });
}

KtStatus CAD_EntAddDimOrd(KtAddDrawing* dwg, const KtGeDMO* dim, const KtProperty* property, KtDbEntity** out)
{
    // Only a null record is refused before allocation. Any other goes to SetDIMORD, whose status
    // decides whether the entity is added.
    return AddOne<KtDbDimOrd>(dwg, dim, KtDimStatusUnusable(), [](const KtGeDMO&) { return true; },
        KtEntPropertyRule::PenLayerModeFlags, nullptr, property, out,
        [](KtDbDimOrd& e, const KtGeDMO& r) { return e.SetDIMORD(r); });
}

// Takes loose arguments instead of a record, so nothing is tested but the drawing. Note the order
// of the flips: vertical comes before horizontal.
KtStatus CAD_EntAddPicture(KtAddDrawing* dwg, const char* file, int embed, int flipV, int flipH,
    const KtGeInstance* placement, const KtDbFieldsExchange* fields, const KtProperty* property, KtDbEntity** out)
{
    if (!dwg)
        return Refuse(out, kEntStatusNoMemory);
    // Of a given property only the pen and the layer are taken.
    KtProperty made = CAD_EntNewProperty(*dwg, nullptr, KtEntPropertyRule::Whole);
    // The mode and flags stay those of the drawing's current property, even when the caller gives
    // one.
    if (property) {
        made.SetPen(property->Pen());
        made.SetLayer(property->Layer());
    }
    // A null placement becomes a default-constructed instance. The file name is handed on without
    // a check here.
    std::unique_ptr<KtDbPicture> picture(
        new (std::nothrow) KtDbPicture(file, placement ? *placement : KtGeInstance()));
    if (!picture)
        return Refuse(out, kEntStatusNoMemory);
    picture->SetFlipH(flipH);
    picture->SetFlipV(flipV);
    picture->SetProperty(made);
    if (fields)
        picture->SetFields(*fields);
    // From here the drawing owns the picture, so the smart pointer must let go before the add.
    KtDbPicture* added = picture.release();
    added->AddToDwg(dwg->EntityHost(), nullptr, 0);
    // Now that it belongs to the drawing its linked image can be loaded.
    if (embed)
        added->EmbedImage();
    // The result of embedding is not looked at: the picture is handed out and the call succeeds
    // either way.
    if (out)
        *out = added;
    return KT_STATUS_OK;
}
