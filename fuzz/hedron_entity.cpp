// Face-list entity records under any bytes, read as a file of version 415 is
// read (no drawing, so a face material refuses its record): ReadEntity gives
// an entity, skips the record or throws the file error, nothing else, and
// allocates nothing by a count the bytes cannot hold. An entity it gives
// answers its extent, region tests, drawing, copies and transforms, and
// writes and reads back to the same bytes.
#include <cstdlib>

#include "core/entities/KtDbHedron.h"
#include "core/render/KtDC.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfFile.h"

namespace {

std::string Seed(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A square and a triangle sharing the edge (0, 0, 0)-(2, 0, 0).
KtGeHedron* Faces()
{
    auto* h = new KtGeHedron;
    h->SetFlags(0x8000);
    KtGeVertex3d* v[5];
    const AcGePoint3d p[5] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, -1, 2}};
    for (int i = 0; i < 5; ++i)
        v[i] = h->InsertVertex(p[i]);
    h->InsertFace({v[0], v[1], v[2], v[3]}, nullptr, nullptr);
    h->InsertFace({v[1], v[0], v[4]}, nullptr, nullptr);
    h->UpdateVertexNormals();
    h->UpdateEdgeVisibilities();
    return h;
}

void Exercise(KtDbHedron& e)
{
    const KtGeHedron* h = e.GetHedron();
    if (!h)
        std::abort(); // a record read always leaves a face list
    KtGeExtent extent;
    if (!e.GetExtent(extent))
        std::abort();
    e.RegionTest2D(1, KtGeBox2d(-1, -1, 1, 1), KtGePoly(), nullptr);
    KtDC dc;
    e.Render(&dc, 0);
    std::unique_ptr<KtDbEntity> copy = e.Copy();
    auto* other = static_cast<KtDbHedron*>(copy.get());
    if (other->GetHedron() == h || other->GetHedron()->Vertices().GetCount() != h->Vertices().GetCount())
        std::abort();
    other->TransformBy(KtGeMatrix3d::scaling(-2, 3, 1, AcGePoint3d::kOrigin));
    if (other->TransformBy(KtGeMatrix3d::scaling(0.0, AcGePoint3d::kOrigin)) != 0)
        std::abort(); // a singular matrix is refused
    other->SetFaceMaterial(h->Faces().GetCount(), nullptr); // past the faces: ignored
    other->SetFaceMaterial(0, nullptr);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtDbHedron faces(Faces());
    KtDbHedron empty;
    KtDbHedron none(new KtGeHedron);
    const std::vector<std::uint8_t> good = FuzzWrittenEntity(faces);
    std::vector<std::string> seeds{Seed(good), Seed(FuzzWrittenEntity(empty)), Seed(FuzzWrittenEntity(none))};
    // The polyhedron's vertex count, 5, follows the common record: found by
    // its value after the frame.
    const std::uint8_t five[4] = {5, 0, 0, 0};
    for (std::size_t at = 8; at + 4 <= good.size(); ++at) {
        if (!std::equal(five, five + 4, good.begin() + static_cast<std::ptrdiff_t>(at)))
            continue;
        std::vector<std::uint8_t> greedy = good;
        greedy[at + 3] = 0x80; // 2^31 + 5 vertices
        seeds.push_back(Seed(greedy));
        std::vector<std::uint8_t> wide = good;
        wide[at + 3] = 0x7F; // almost 2^31 vertices
        seeds.push_back(Seed(wide));
        // The first edge's start names vertex 9 of five.
        std::vector<std::uint8_t> missing = good;
        missing[at + 4 + 5 * 24 + 4] = 9;
        seeds.push_back(Seed(missing));
        break;
    }
    seeds.push_back(Seed(std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)));
    seeds.push_back(Seed(good) + Seed(good));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(415);
    FuzzEntityRecords<KtDbHedron>(load, size, [](auto& e) { Exercise(e); });
    return 0;
}
