// Line, arc, circle, ellipse and group records under any bytes, read as a
// file of version 409 or 415 is read (no drawing): ReadEntity gives an
// entity, skips the record or throws the file error, nothing else. An entity
// it gives answers its extent, grips, drawing and transforms without
// failing, and writes and reads back to the same bytes.
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeExtent.h"

#include <cstdlib>

namespace {

// Asks the entity what the program asks of an entity it has read.
void Exercise(KtDbEntity& e)
{
    KtGeExtent extent;
    e.GetExtent(extent);
    KtGripArray grips;
    e.GetGripPoints(grips, 0);
    KtDC dc;
    e.Render(&dc, 0);
    e.Render(&dc, 0x80);
    e.IsGeometryValid();
    std::unique_ptr<KtDbEntity> copy = e.Copy();
    copy->TransformBy(KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    copy->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 4, 0));
    KtDbLine wall(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    wall.setThickness(2.0);
    KtDbArc arc(KtGePoint3d(1, 1, 0), 2.0, -1.0, 1.0);
    KtDbArc upper(KtGePoint3d(0, 0, 1), 1.0, 0.0, 3.0);
    KtDbCircle circle(KtGePoint3d(5, 6, 0), 2.0);
    KtDbCircle drum(KtGePoint3d(1, 2, 3), 1.0, AcGeVector3d::kZAxis, 0.5);
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(10, 0, 0), AcGeVector3d::kZAxis, 0.0, 1.5, 0.0);
    KtDbEllipse tilted(KtGePoint3d(0, 0, 1), 0.25, AcGeVector3d(10, 0, 0), AcGeVector3d(0, 1, 1), 0.0, 6.0, 3.0);
    KtDbGroup group;
    group.GetEntList()->Add(line.Copy().release(), true);
    auto* inner = new KtDbGroup;
    inner->GetEntList()->Add(circle.Copy().release(), true);
    group.GetEntList()->Add(inner, true);
    std::vector<std::string> seeds;
    for (KtDbEntity* e : std::initializer_list<KtDbEntity*>{&line, &wall, &arc, &upper, &circle, &drum, &ellipse,
                                                             &tilted, &group}) {
        seeds.push_back(FuzzVersionedSeed('\x9f', *e));
        // Version 409: one more 32-bit value after an arc, circle or ellipse.
        std::string old = FuzzVersionedSeed('\x01', *e);
        seeds.push_back(old + std::string(4, '\0'));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0x80 and up 415, else 409.
    const std::uint16_t version = data[0] >= 0x80 ? 415 : 409;
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(version);
    FuzzEntityRecords<KtDbEntity>(load, size - 1, Exercise);
    return 0;
}
