// The hedron reader under any bytes: it either reads a record whole or
// throws the stream's error, never allocates beyond what the bytes left can
// hold, never reads past the end, and in every case leaves a hedron whose
// faces, co-edges, edges and vertices are all linked to one another. A record
// read whole writes out and reads back to the same hedron.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSeeds.h"
#include "geometry/hedron/KtGeHedron.h"
#include "platform/PfFile.h"
#include "tests/support/geometry/GeTestHedron.h"
#include "tests/support/geometry/GeTestStream.h"

namespace {

std::string written(KtGeHedron& h)
{
    PfMemFile file;
    {
        GeTestSave save(&file);
        h.Save_CAD3D(save);
    }
    const std::vector<std::uint8_t>& d = file.GetData();
    return std::string(d.begin(), d.end());
}

std::string sharedEdgeRecord()
{
    KtGeHedron h;
    h.SetFlags(0x8000);
    KtGeVertex3d* v[4];
    const AcGePoint3d p[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    for (int i = 0; i < 4; ++i)
        v[i] = h.InsertVertex(p[i]);
    h.InsertFace({v[0], v[1], v[2]}, nullptr, new GeTestMaterial(7));
    h.InsertFace({v[0], v[2], v[3]}, nullptr, nullptr);
    h.UpdateEdgeVisibilities();
    return written(h);
}

std::string cubeRecord()
{
    KtGeHedron h = GeMakeCube(true);
    h.UpdateVertexNormals();
    return written(h);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string shared = sharedEdgeRecord(), cube = cubeRecord();
    std::string badPosition = shared;
    badPosition[8 + 4 * 24 + 4] = 9; // the first edge's start names no vertex
    std::string hugeCount = shared;
    hugeCount[4] = '\xff'; // the vertex count becomes 0xFFFFFF04
    hugeCount[5] = '\xff';
    hugeCount[6] = '\xff';
    hugeCount[7] = '\x7f';
    return {shared, cube, shared.substr(0, shared.size() / 2), badPosition, hugeCount, std::string(4, '\0')};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    GeTestLoad load(&file);
    KtGeHedron h;
    bool whole = false;
    try {
        h.Load_CAD3D(load, &GeTestMaterial::Read);
        whole = true;
    } catch (const PfArchiveError&) {
    }
    if (load.GetPosition() > size)
        std::abort();
    if (!GeIsFullyLinked(h))
        std::abort();
    if (!whole)
        return 0;
    // What was read whole writes and reads back to the same hedron.
    std::string again = written(h);
    PfMemFile file2(std::vector<std::uint8_t>(again.begin(), again.end()));
    GeTestLoad load2(&file2);
    KtGeHedron back;
    try {
        back.Load_CAD3D(load2, &GeTestMaterial::Read);
    } catch (const PfArchiveError&) {
        std::abort();
    }
    if (GeTopologyOf(back) != GeTopologyOf(h) || load2.BytesLeft() != 0)
        std::abort();
    return 0;
}
