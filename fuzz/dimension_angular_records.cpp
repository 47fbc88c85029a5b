// Angular dimension records under any bytes, read as a file of version 412
// or 415 is read (no drawing): ReadEntity gives an angular dimension, skips
// the record or throws the file error. A dimension read answers its frame,
// arc, grips, grip moves, stretch and transforms without failing, and
// writes and reads back to the same bytes.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDimAngleFrame.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtDC.h"
#include "core/stream/KtLoad.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "platform/PfFile.h"

namespace {

// Most answers are dropped, as it is enough that the calls return. Grip moves and transforms run
// on copies, so they do not change d for the steps after them.
void Exercise(KtDbDimAng& d)
{
    KtGeDMA record;
    d.GetDIMANG(record);
    KtDimAngleFrame frame;
    // The solver may refuse the points, and the sweep is then not looked at. Once it accepts them,
    // the sweep has to be a real number.
    if (KtDimAngleSolve(record.m_points, frame) && !std::isfinite(frame.sweep))
        std::abort();
    KtGeCircArc2d arc;
    d.Arc(arc);
    KtGeExtent extent;
    d.GetExtent(extent);
    d.GetEntList(1);
    KtDC dc;
    d.Render(&dc, 0);
    KtGripArray grips;
    d.GetGripPoints(grips, 0);
    for (int i = 0; i < grips.GetSize(); ++i) {
        KtEvent event;
        const KtGePoint3d& p = grips[i].point();
        // The target lies a little off the grip, so the move has something to do. At 1e300 the
        // offset is lost in rounding and the grip is moved onto itself.
        event.SetWorldPoint(KtGePoint3d(p.x + 1.5, p.y - 0.5, p.z));
        std::unique_ptr<KtDbEntity> copy = d.Copy();
        // A fresh copy for each grip makes each move start from the geometry as read. The cast
        // relies on Copy giving back the same class.
        static_cast<KtDbDimAng&>(*copy).gripMove(nullptr, grips[i], event);
    }
    KtStretch stretch;
    stretch.displacement = AcGeVector3d(1, 2, 0);
    stretch.box2d = KtGeBox2d(-10, -10, 10, 10);
    stretch.mode = KtStretch::kModeCopy;
    KtSet out;
    d.Stretch2D(stretch, out);
    // What the stretch put into the set is deleted here, before the set goes out of scope.
    out.DeleteEntities(KtDbEntity::kAddNoUndo);
    std::unique_ptr<KtDbEntity> copy = d.Copy();
    // Unequal factors change angles: a direction of (1, 1) becomes (2, 8), so 45 degrees turn into
    // about 76. The zero scaling comes second because it draws all points into the origin and
    // leaves no shape for a later step.
    copy->TransformBy(KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    copy->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
}

KtDbDimAng Angular(const KtGePoint3d (&points)[6], std::uint32_t flags)
{
    KtDbDimAng d;
    KtGeDMA r;
    for (int i = 0; i < 6; ++i)
        r.m_points[i] = points[i];
    r.m_format.m_label = "<> angle";
    r.m_format.m_flags = flags;
    r.m_format.m_font.SetHeight(0.25);
    r.m_format.m_terminatorSize = 0.125;
    d.SetDIMANG(r);
    d.SetDMT(KtDbDimAng::kDmt);
    return d;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtDbDimAng plan = Angular({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}, {3, 4, 0}, {3, 4, 0}}, 0x80 | 0x20);
    KtDbDimAng raised = Angular({{0, 0, 1}, {10, 0, 1}, {0, 0, 1}, {5, 8, 1}, {-3, 4, 1}, {9, 9, 2}}, 0x1800);
    // The lines y = 0 and y = 2 never meet, so there is no crossing to measure the angle from.
    KtDbDimAng parallel = Angular({{0, 0, 0}, {10, 0, 0}, {0, 2, 0}, {10, 2, 0}, {3, 1, 0}, {0, 0, 0}}, 0);
    // The square of 1e300 is beyond a double, so a length worked out from plain squares becomes
    // infinite.
    KtDbDimAng huge = Angular({{0, 0, 0}, {1e300, 0, 0}, {0, 0, 0}, {0, 1e300, 0}, {1e300, 1e300, 0}, {0, 0, 0}},
        0x10000 | 0x600);
    std::vector<std::string> seeds;
    for (KtDbDimAng* d : {&plan, &raised, &parallel, &huge}) {
        // The lead byte agrees with the choice in LLVMFuzzerTestOneInput: 0x9f is read as 415 and
        // 0x01 as 412.
        seeds.push_back(FuzzVersionedSeed('\x9f', *d));
        seeds.push_back(FuzzVersionedSeed('\x01', *d));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0x80 and up 415, else 412.
    const std::uint16_t version = data[0] >= 0x80 ? 415 : 412;
    // The version byte is not part of the record, so the file starts after it, and an input of one
    // byte gives an empty file.
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(version);
    FuzzEntityRecords<KtDbDimAng>(load, size - 1, Exercise);
    return 0;
}
