#pragma once
// Small hedrons built in code for the hedron tests, and a material that
// counts what the hedron does with it.
#include <string>
#include <vector>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/hedron/KtGeHedron.h"

class FakeMaterial : public KtGeMaterial {
public:
    explicit FakeMaterial(int value) : m_value(value) { ++s_live; }
    FakeMaterial(const FakeMaterial& o) : KtGeMaterial(), m_value(o.m_value), m_moves(o.m_moves) { ++s_live; }
    ~FakeMaterial() override { --s_live; }
    KtGeMaterial* Copy() const override
    {
        ++s_copies;
        return new FakeMaterial(*this);
    }
    void TransformBy(const AcGeMatrix3d& m) override
    {
        m_moves.push_back(m.translation().x);
    }
    // The test material's record: a tag and the value.
    static constexpr uint32_t kTag = 0x4D415431;
    void Save_CAD3D(HvSave& save) const override
    {
        save.WriteULong(kTag);
        save.WriteInt(m_value);
    }
    // Null for a record of another kind.
    static KtGeMaterial* Read(HvLoad& load)
    {
        if (load.ReadUInt() != kTag)
            return nullptr;
        return new FakeMaterial(load.ReadInt());
    }

    int m_value;
    // The x translation of every transformation applied.
    std::vector<double> m_moves;

    static inline int s_live = 0;
    static inline int s_copies = 0;
};

// The unit cube [0,1]^3 with outward normals; vertex i has the bits of i
// for x (1), y (2) and z (4) permuted as listed in kCubePoints.
inline const AcGePoint3d kCubePoints[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
    {1, 1, 1}, {0, 1, 1}};
// Each loop counter-clockwise seen from outside: bottom, top, front, right,
// back, left.
inline const int kCubeFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6},
    {3, 0, 4, 7}};

inline KtGeVertex3dPtrList loopOf(KtGeHedron& h, std::initializer_list<AcGePoint3d> points)
{
    KtGeVertex3dPtrList loop;
    for (const AcGePoint3d& p : points)
        loop.AddTail(h.InsertVertex(p));
    return loop;
}

inline KtGeHedron makeCube(bool withMaterials = false)
{
    KtGeHedron h;
    KtGeVertex3d* v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = h.InsertVertex(kCubePoints[i]);
    for (int f = 0; f < 6; ++f) {
        KtGeVertex3dPtrList loop{v[kCubeFaces[f][0]], v[kCubeFaces[f][1]], v[kCubeFaces[f][2]], v[kCubeFaces[f][3]]};
        h.InsertFace(loop, nullptr, withMaterials ? new FakeMaterial(f) : nullptr);
    }
    return h;
}

// Positions of an edge's vertices, of a face's co-edges' edges and their
// directions: the whole topology as numbers, for comparing two hedrons.
inline std::string topologyOf(const KtGeHedron& h)
{
    std::string out;
    auto pos = [](const auto& list, const auto* p) { return std::to_string(list.Find(p)); };
    for (const KtGeVertex3d* v : h.Vertices())
        out += "v(" + std::to_string(v->x) + "," + std::to_string(v->y) + "," + std::to_string(v->z) + ")";
    for (const KtGeEdge3d* e : h.Edges())
        out += " e" + pos(h.Vertices(), e->StartVertex()) + "-" + pos(h.Vertices(), e->EndVertex())
            + (e->IsVisible() ? "v" : "h");
    for (const KtGeFace3d* f : h.Faces()) {
        out += " f";
        for (const KtGeCoedge3d* c : f->Coedges())
            out += (c->IsReversed() ? "-" : "+") + pos(h.Edges(), c->Edge());
    }
    return out;
}
