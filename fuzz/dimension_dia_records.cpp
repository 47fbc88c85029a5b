// Diameter, radius and centre-mark dimension records under any bytes, read
// as a file of version 415 is read (no drawing): ReadEntity gives an entity,
// skips the record or throws the file error, nothing else. A dimension it
// gives answers its grips, transforms, stretches and inquiry without
// failing, and writes and reads back to the same bytes.
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/stream/KtLoad.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/records/KtGeDimension.h"

namespace {

// An inquiry that takes every row and keeps nothing.
class NoInquiry : public KtDlg_InquireProperties {
public:
    int AddPointRow(int, const KtGePoint3d&, std::uint32_t, int row) override { return row + 1; }
    int AddNumberRow(int, double, std::uint32_t, int row) override { return row + 1; }
    int AddIntegerRow(int, std::int32_t, int row) override { return row + 1; }
    int AddLabelRow(int, const std::string&, int row) override { return row + 1; }
    int AddBlankRow(int row) override { return row + 1; }
    int AddPropertyRows(KtDbEntity*, int row, std::uint32_t) override { return row + 1; }
};

std::string Seed(KtDbDimDia& e)
{
    const std::vector<std::uint8_t> bytes = FuzzWrittenEntity(e);
    std::string seed(bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), seed.begin());
    return seed;
}

KtDbDimDia Dimension(unsigned dmt, const KtGePoint3d& centre, double radius, double rotation, std::uint32_t flags)
{
    KtDbDimDia dim;
    KtProperty property = dim.Property();
    property.SetFlags(static_cast<std::int32_t>(dmt));
    dim.SetProperty(property);
    KtGeDMD record;
    record.m_points[0] = centre;
    record.m_points[1] = centre + AcGeVector3d(radius * 2, 1, 0);
    record.m_value = radius;
    record.m_angle = KtGeAngle(rotation);
    record.m_format.m_flags = flags;
    record.m_format.m_label = dmt == 5 ? "R <>" : "\xc3\xb8 <>";
    dim.SetDIMDIA(record);
    return dim;
}

// Asks the dimension what the program asks of one it has read.
void Exercise(KtDbDimDia& e)
{
    KtGeExtent extent;
    e.GetExtent(extent);
    e.IsGeometryValid();
    KtGripArray grips;
    e.GetGripPoints(grips, 0);
    std::unique_ptr<KtDbEntity> copy = e.Copy();
    for (int i = 0; i < grips.GetSize(); ++i) {
        KtEvent event;
        event.SetWorldPoint(KtGePoint3d(3, -2, 0));
        copy->gripMove(nullptr, grips[i], event);
    }
    copy->TransformBy(KtGeMatrix3d::scaling(2, 8, 1, AcGePoint3d::kOrigin));
    copy->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin));
    KtStretch stretch;
    stretch.displacement = AcGeVector3d(1, 1, 0);
    stretch.box2d = KtGeBox2d(-1e9, -1e9, 1e9, 1e9);
    KtSet set;
    copy->Stretch2D(stretch, set);
    NoInquiry inquiry;
    copy->Inquire(&inquiry);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const KtGePoint3d flat(360, 240, 0);
    const KtGePoint3d raised(1, 2, 3);
    KtDbDimDia seeds[] = {
        Dimension(5, flat, 72, 0.0, 0x1800 | 0x100),
        Dimension(6, flat, 72, 3.0, 0x1800 | 0x80 | 0x20),
        Dimension(6, raised, 1, 1.0, 0x4000 | 0x200 | 0x400),
        Dimension(7, flat, 4, 0.5, 0x3),
        Dimension(5, raised, 0, 4.7, 0x2000),
    };
    std::vector<std::string> out;
    for (KtDbDimDia& e : seeds)
        out.push_back(Seed(e));
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(415);
    FuzzEntityRecords<KtDbDimDia>(load, size, Exercise);
    return 0;
}
