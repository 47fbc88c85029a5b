// The entity walk of the export, its dispatcher by entity type and the
// writers of lines, arcs, circles, ellipses, dimensions and single-line
// texts. Every written entity carries its colour, layer, line type and line
// type scale; pen widths and thickness are not written.
#include <cmath>
#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/dxf/AcDbDatabase.h"
#include "core/dxf/AcDbEntities.h"
#include "core/dxf/AcDbSymbolTables.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/exchange/DwgExport.h"
#include "core/exchange/DwgExportMaps.h"
#include "core/exchange/KtExportEntityTypes.h"
#include "core/text/KtTextFragment.h"

namespace {

using namespace kt_export;

// Fill methods of a circle or an ellipse that the hatch writer writes.
bool HasFill(const KtDbEntity& entity)
{
    const std::int32_t method = entity.Property().PatternMethod();
    return method == 1 || method == 2 || method == 6;
}

double Factor() { return DwgExportCurrentState().factor; }

AcGePoint3d Scaled(const AcGePoint3d& p)
{
    const double f = Factor();
    return AcGePoint3d(p.x * f, p.y * f, p.z * f);
}

AcGeVector3d Scaled(const AcGeVector3d& v)
{
    const double f = Factor();
    return AcGeVector3d(v.x * f, v.y * f, v.z * f);
}

// Colour, layer, line type and line type scale of entity onto out.
void SetCommonProperties(KtDwg& drawing, const KtDbEntity& entity, AcDbEntity& out)
{
    DwgEntityAcadProperties props;
    DwgExportEntityProperties(drawing, entity, props);
    out.setColorIndex(props.colorIndex);
    out.setLayer(props.layer);
    out.setLinetype(props.linetype);
    out.setLinetypeScale(entity.Property().StyleScale());
}

// Appends the new entity to record and hands its id to the group collector.
void EndWrite(std::unique_ptr<AcDbEntity> out, AcDbBlockTableRecord* record, bool noCollect)
{
    if (!record)
        return;
    AcDbObjectId id;
    if (record->appendAcDbEntity(std::move(out), &id) == Acad::eOk)
        DwgCollectGroupMember(id, noCollect);
}

// The list an entity holds of its own for the walk: a dimension's parts,
// a group's members; null for every other kind.
KtDbList* SubList(KtDbEntity* entity)
{
    const std::int32_t type = entity->GetTYPE();
    if (type >= kTypeDimensionFirst && type <= kTypeDimensionLast)
        return entity->GetEntList(kDimensionParts);
    if (type == kTypeGroup)
        return entity->GetEntList(kGroupMembers);
    return nullptr;
}

} // namespace

void DwgCollectGroupMember(AcDbObjectId id, bool noCollect)
{
    DwgExportState& state = DwgExportCurrentState();
    if (state.collector && !noCollect)
        state.collector->push_back(id);
}

int DwgExportModelSpace(KtDwg& drawing, AcDbDatabase& db)
{
    DwgExportEntityList(drawing, db, drawing.GetListMain(), db.modelSpace(), false);
    return 1;
}

void DwgExportEntityList(KtDwg& drawing, AcDbDatabase& db, KtDbList* list, AcDbBlockTableRecord* record,
    bool noCollect)
{
    if (!list || !record)
        return;
    for (KtDbEntity* entity = list->Head(); entity; entity = list->Next(entity)) {
        DwgExportCurrentState().collector = nullptr;
        DwgExportEntity(drawing, entity, db, record, noCollect);
    }
}

void DwgExportEntity(KtDwg& drawing, KtDbEntity* entity, AcDbDatabase& db, AcDbBlockTableRecord* record,
    bool noCollect)
{
    if (!entity)
        return;
    const std::int32_t type = entity->GetTYPE();
    switch (type) {
    case kTypeLine: DwgExportLine(drawing, entity, record, noCollect); return;
    case kTypeArc: DwgExportArc(drawing, entity, record, noCollect); return;
    case kTypeCircle: DwgExportCircle(drawing, entity, record, noCollect); return;
    case kTypeText:
        if (auto* text = dynamic_cast<KtDbText*>(entity))
            DwgExportText(drawing, text, db, record, noCollect);
        return;
    case kTypeEllipse: DwgExportEllipse(drawing, entity, record, noCollect); return;
    case kTypeMarker:
    case kTypeInsert:
        // Their writers (markers, symbol inserts) are not part of this build.
        return;
    default: break;
    }
    if (type >= kTypePolyFirst && type <= kTypePolyLast) {
        // The poly writer is not part of this build. The drawing's polys are
        // never cleaned or deleted here: an export only reads.
        return;
    }
    if (type >= kTypeDimensionFirst && type <= kTypeDimensionLast) {
        DwgExportDimension(drawing, entity, db, record, noCollect);
        return;
    }
    // Groups and any other kind with a list of its own: its entities one by
    // one, with the same record and flag.
    if (KtDbList* list = SubList(entity)) {
        for (KtDbEntity* part = list->Head(); part; part = list->Next(part))
            DwgExportEntity(drawing, part, db, record, noCollect);
        return;
    }
    // A polyhedron would go to the face-mesh writer, which is not part of
    // this build; every other kind is left out.
}

void DwgExportLine(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect)
{
    const auto* line = dynamic_cast<const KtDbLine*>(entity);
    if (!line)
        return;
    auto out = std::make_unique<AcDbLine>(Scaled(line->startPoint()), Scaled(line->endPoint()));
    SetCommonProperties(drawing, *entity, *out);
    EndWrite(std::move(out), record, noCollect);
}

void DwgExportArc(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect)
{
    const auto* arc = dynamic_cast<const KtDbArc*>(entity);
    if (!arc)
        return;
    const KtGeAngle sweep = double(arc->endAngle()) - double(arc->startAngle());
    const AcGePoint3d centre = Scaled(arc->center());
    const double radius = arc->radius() * Factor();
    std::unique_ptr<AcDbEntity> out;
    if (sweep.Is360())
        out = std::make_unique<AcDbCircle>(centre, arc->normal(), radius);
    else
        out = std::make_unique<AcDbArc>(centre, arc->normal(), radius, double(arc->startAngle()),
            double(arc->endAngle()));
    SetCommonProperties(drawing, *entity, *out);
    EndWrite(std::move(out), record, noCollect);
}

void DwgExportCircle(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect)
{
    const auto* circle = dynamic_cast<const KtDbCircle*>(entity);
    if (!circle)
        return;
    auto out = std::make_unique<AcDbCircle>(Scaled(circle->center()), circle->normal(), circle->radius() * Factor());
    SetCommonProperties(drawing, *entity, *out);
    EndWrite(std::move(out), record, noCollect);
    // A fill would go to the hatch writer, which is not part of this build.
    (void)HasFill(*entity);
}

void DwgExportEllipse(KtDwg& drawing, KtDbEntity* entity, AcDbBlockTableRecord* record, bool noCollect)
{
    const auto* ellipse = dynamic_cast<const KtDbEllipse*>(entity);
    if (!ellipse)
        return;
    AcGeVector3d major = ellipse->majorAxis();
    double ratio = ellipse->radiusRatio();
    double start = double(ellipse->startAngle());
    double end = double(ellipse->endAngle());
    if (ratio > 1.0) {
        // The second axis is the longer one: it becomes the major axis.
        major = ellipse->minorAxis();
        ratio = 1.0 / ratio;
        start += KtGeAngle::kDirectionHalfPi;
        end += KtGeAngle::kDirectionHalfPi;
    }
    auto out = std::make_unique<AcDbEllipse>();
    // A refused shape (zero axis, ratio not in (0, 1]) leaves the ellipse out.
    if (out->set(Scaled(ellipse->center()), ellipse->normal(), Scaled(major), ratio, start, end) != Acad::eOk)
        return;
    SetCommonProperties(drawing, *entity, *out);
    EndWrite(std::move(out), record, noCollect);
    (void)HasFill(*entity);
}

void DwgExportDimension(KtDwg& drawing, KtDbEntity* entity, AcDbDatabase& db, AcDbBlockTableRecord* record,
    bool noCollect)
{
    KtDbList* parts = entity->GetEntList(kDimensionParts);
    if (!parts)
        return;
    for (KtDbEntity* part = parts->Head(); part; part = parts->Next(part))
        DwgExportEntity(drawing, part, db, record, noCollect);
}

std::string DwgTextStyleOfRun(KtDwg& /*drawing*/, const KtDbText& /*text*/, int /*run*/, double& widthRatio)
{
    // Text styles named after a run's font come with the rich-text writer;
    // until then every run takes the standard style.
    widthRatio = 1.0;
    return "STANDARD";
}

void DwgExportText(KtDwg& drawing, KtDbText* text, AcDbDatabase& /*db*/, AcDbBlockTableRecord* record,
    bool noCollect)
{
    if (!text)
        return;
    // 1. A formula text whose formula run names a field is written by the
    //    symbol writer as an attribute definition.
    if (text->IsFormula()) {
        const KtTextFragmentArray& raw = text->fragments();
        for (int i = 0; i < raw.GetSize(); ++i)
            if ((raw[i].Flags() & KtTextFragment::kFormula) && DwgExportIsFieldReference(drawing, raw[i].TextString()))
                return;
    }
    // 2. The runs as drawn and their points.
    KtTextFragmentArray runs;
    text->fragments(runs, 1, nullptr);
    std::vector<KtGePoint3d> points;
    text->fragmentPoints(points, 1, nullptr);
    const int count = runs.GetSize();
    if (count == 0 || points.size() < std::size_t(count))
        return;
    // 3. Runs that do not each end a line, or underlined ones, make a
    //    multi-line text, whose writer is not part of this build.
    for (int i = 0; i < count; ++i) {
        const std::uint32_t flags = runs[i].Flags();
        if (i + 1 < count && !(flags & KtTextFragment::kLineBreaks))
            return;
        if (flags & KtTextFragment::kUnderline)
            return;
    }
    // 4. The alignment point's offset from the first run's point.
    const double f = Factor();
    const double rotation = double(text->rotation());
    const AcGeVector3d along(std::cos(rotation), std::sin(rotation), 0.0);
    const AcGeVector3d up(std::cos(rotation + KtGeAngle::kDirectionHalfPi),
        std::sin(rotation + KtGeAngle::kDirectionHalfPi), 0.0);
    const int hmode = text->horizontalMode();
    const int vmode = text->verticalMode();
    const double firstWidth = runs[0].Width();
    const double firstHeight = runs[0].Height();
    AcGeVector3d offset(0.0, 0.0, 0.0);
    if (hmode == KtDbText::kCentre)
        offset = offset + along * (firstWidth / 2.0);
    else if (hmode == KtDbText::kRight)
        offset = offset + along * firstWidth;
    if (vmode == KtDbText::kTop)
        offset = offset + up * firstHeight;
    else if (vmode == KtDbText::kMiddle)
        offset = offset + up * (firstHeight / 2.0);
    offset = offset * f;
    // 5. One single-line text per run.
    for (int i = 0; i < count; ++i) {
        auto out = std::make_unique<AcDbText>();
        const AcGePoint3d position = Scaled(points[std::size_t(i)]);
        out->setPosition(position);
        out->setTextString(runs[i].TextString());
        out->setHeight(runs[i].Height() * f);
        out->setRotation(rotation);
        switch (hmode) {
        case KtDbText::kLeft: out->setHorizontalMode(0); break;
        case KtDbText::kCentre: out->setHorizontalMode(1); break;
        case KtDbText::kRight: out->setHorizontalMode(2); break;
        default: break;
        }
        switch (vmode) {
        case KtDbText::kTop: out->setVerticalMode(3); break;
        case KtDbText::kMiddle: out->setVerticalMode(2); break;
        case KtDbText::kBottom: out->setVerticalMode(0); break;
        default: break;
        }
        out->setAlignmentPoint(position + offset);
        double ratio = 1.0;
        out->setTextStyle(DwgTextStyleOfRun(drawing, *text, i, ratio));
        out->setWidthFactor(text->widthFactor() / ratio);
        SetCommonProperties(drawing, *text, *out);
        out->setColorIndex(DwgExportColorIndex(drawing, runs[i].Color()));
        EndWrite(std::move(out), record, noCollect);
    }
}
