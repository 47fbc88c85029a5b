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

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/ge/AcGePoint.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/hedron/KtGeHedron.h"
#include "platform/PfFile.h"

namespace {

class FuzzSave : public HvSave {
public:
    using HvSave::HvSave;
    void WritePoint2d(const AcGePoint2d&) override { std::abort(); }
    void WritePoint3d(const AcGePoint3d& v) override { WriteDouble(v.x); WriteDouble(v.y); WriteDouble(v.z); }
    void WriteVector2d(const AcGeVector2d&) override { std::abort(); }
    void WriteVector3d(const AcGeVector3d& v) override { WriteDouble(v.x); WriteDouble(v.y); WriteDouble(v.z); }
    void WriteScale2d(const AcGeScale2d&) override { std::abort(); }
    void WriteScale3d(const AcGeScale3d&) override { std::abort(); }
    void WriteSize2d(const KtGeSize2d&) override { std::abort(); }
    void WriteBox2d(const KtGeBox2d&) override { std::abort(); }
    void WriteBox3d(const KtGeBox3d&) override { std::abort(); }
    void WriteMatrix2d(const AcGeMatrix2d&) override { std::abort(); }
    void WriteMatrix3d(const AcGeMatrix3d&) override { std::abort(); }
    void WriteExtent(const KtGeExtent&) override { std::abort(); }
    void WriteAngle(const KtGeAngle&) override { std::abort(); }
    void WriteInstance(const KtGeInstance&) override { std::abort(); }
    void WriteVertex(const KtGeVertex&) override { std::abort(); }
};

class FuzzLoad : public HvLoad {
public:
    using HvLoad::HvLoad;
    void ReadPoint2d(AcGePoint2d&) override { std::abort(); }
    void ReadPoint3d(AcGePoint3d& v) override { three(v.x, v.y, v.z); }
    void ReadVector2d(AcGeVector2d&) override { std::abort(); }
    void ReadVector3d(AcGeVector3d& v) override { three(v.x, v.y, v.z); }
    void ReadScale2d(AcGeScale2d&) override { std::abort(); }
    void ReadScale3d(AcGeScale3d&) override { std::abort(); }
    void ReadSize2d(KtGeSize2d&) override { std::abort(); }
    void ReadBox2d(KtGeBox2d&) override { std::abort(); }
    void ReadBox3d(KtGeBox3d&) override { std::abort(); }
    void ReadMatrix2d(AcGeMatrix2d&) override { std::abort(); }
    void ReadMatrix3d(AcGeMatrix3d&) override { std::abort(); }
    void ReadExtent(KtGeExtent&) override { std::abort(); }
    void ReadAngle(KtGeAngle&) override { std::abort(); }
    void ReadInstance(KtGeInstance&) override { std::abort(); }
    void ReadVertex(KtGeVertex&) override { std::abort(); }

private:
    void three(double& x, double& y, double& z)
    {
        double a = ReadDouble(), b = ReadDouble(), c = ReadDouble();
        x = a;
        y = b;
        z = c;
    }
};

// A material whose record is a tag and a value.
class FuzzMaterial : public KtGeMaterial {
public:
    static constexpr uint32_t kTag = 0x4D415431;
    explicit FuzzMaterial(int32_t v) : m_value(v) {}
    KtGeMaterial* Copy() const override { return new FuzzMaterial(m_value); }
    void TransformBy(const AcGeMatrix3d&) override {}
    void Save_CAD3D(HvSave& save) const override
    {
        save.WriteULong(kTag);
        save.WriteInt(m_value);
    }
    static KtGeMaterial* Read(HvLoad& load)
    {
        if (load.ReadUInt() != kTag)
            return nullptr;
        return new FuzzMaterial(load.ReadInt());
    }
    int32_t m_value;
};

void checkLinked(const KtGeHedron& h)
{
    for (const KtGeFace3d* f : h.Faces())
        for (const KtGeCoedge3d* c : f->Coedges()) {
            if (!c->Edge() || !c->Edge()->Coedges().Contains(c) || !h.Edges().Contains(c->Edge()) || c->Face() != f)
                std::abort();
            if (!c->StartVertex() || !c->StartVertex()->Faces().Contains(f) || !h.Vertices().Contains(c->StartVertex()))
                std::abort();
        }
    for (const KtGeEdge3d* e : h.Edges())
        if (!h.Vertices().Contains(e->StartVertex()) || !h.Vertices().Contains(e->EndVertex()))
            std::abort();
}

// The topology as positions, without the numbers.
std::string shapeOf(const KtGeHedron& h)
{
    std::string out = std::to_string(h.Flags()) + ":" + std::to_string(h.Vertices().GetCount());
    for (const KtGeEdge3d* e : h.Edges())
        out += " " + std::to_string(h.Vertices().Find(e->StartVertex())) + "-"
            + std::to_string(h.Vertices().Find(e->EndVertex())) + (e->IsVisible() ? "v" : "h");
    for (const KtGeFace3d* f : h.Faces()) {
        out += f->Material() ? " m" : " f";
        for (const KtGeCoedge3d* c : f->Coedges())
            out += (c->IsReversed() ? "-" : "+") + std::to_string(h.Edges().Find(c->Edge()));
    }
    return out;
}

std::string written(KtGeHedron& h)
{
    PfMemFile file;
    {
        FuzzSave save(&file);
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
    h.InsertFace({v[0], v[1], v[2]}, nullptr, new FuzzMaterial(7));
    h.InsertFace({v[0], v[2], v[3]}, nullptr, nullptr);
    h.UpdateEdgeVisibilities();
    return written(h);
}

std::string cubeRecord()
{
    const AcGePoint3d p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    KtGeHedron h;
    KtGeVertex3d* v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = h.InsertVertex(p[i]);
    for (const auto& f : faces)
        h.InsertFace({v[f[0]], v[f[1]], v[f[2]], v[f[3]]}, nullptr, f[0] == 1 ? new FuzzMaterial(1) : nullptr);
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
    FuzzLoad load(&file);
    KtGeHedron h;
    bool whole = false;
    try {
        h.Load_CAD3D(load, &FuzzMaterial::Read);
        whole = true;
    } catch (const PfArchiveError&) {
    }
    if (load.GetPosition() > size)
        std::abort();
    checkLinked(h);
    if (!whole)
        return 0;
    // What was read whole writes and reads back to the same hedron.
    std::string again = written(h);
    PfMemFile file2(std::vector<std::uint8_t>(again.begin(), again.end()));
    FuzzLoad load2(&file2);
    KtGeHedron back;
    try {
        back.Load_CAD3D(load2, &FuzzMaterial::Read);
    } catch (const PfArchiveError&) {
        std::abort();
    }
    if (shapeOf(back) != shapeOf(h) || load2.BytesLeft() != 0)
        std::abort();
    return 0;
}
