#pragma once
// Hedrons for tests, fuzz targets and benchmarks: a material that counts
// what the hedron does with it, the unit cube, the quad mesh built the plain
// way (every point welded against all earlier ones, every edge found by a
// scan), a hedron's topology as text, and the check that everything in a
// hedron is linked to everything it names.
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/hedron/KtGeHedron.h"

class KtGePoint3dArray;

class GeTestMaterial : public KtGeMaterial {
public:
    // The record: this tag, then the value.
    static constexpr uint32_t kTag = 0x4D415431;

    explicit GeTestMaterial(int32_t value) : m_value(value) { ++s_live; }
    GeTestMaterial(const GeTestMaterial& o) : KtGeMaterial(), m_value(o.m_value), m_moves(o.m_moves) { ++s_live; }
    ~GeTestMaterial() override { --s_live; }
    KtGeMaterial* Copy() const override;
    void TransformBy(const AcGeMatrix3d& m) override;
    void Save_CAD3D(HvSave& save) const override;
    // Null for a record of another kind.
    static KtGeMaterial* Read(HvLoad& load);

    int32_t m_value;
    // The x translation of every transformation applied.
    std::vector<double> m_moves;

    static inline int s_live = 0;
    static inline int s_copies = 0;
};

// The corners of the unit cube and its faces, each loop counter-clockwise
// seen from outside: bottom, top, front (y = 0), right (x = 1), back, left.
inline const AcGePoint3d kGeCubePoints[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
    {1, 1, 1}, {0, 1, 1}};
inline const int kGeCubeFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6},
    {3, 0, 4, 7}};

// With a material of value f on face f when asked.
KtGeHedron GeMakeCube(bool withMaterials = false);

// The quad mesh of CreateMesh, the plain way; null for too few points.
KtGeHedron* GeMeshByScanning(const KtGePoint3dArray& points, int m, int n, bool closeColumns, bool closeRows);

// Vertex points, edges by vertex positions with their visibility, faces by
// their co-edges' edge positions and directions.
std::string GeTopologyOf(const KtGeHedron& h);

// Every face's co-edges name this face and an edge of the hedron that lists
// them; their start vertices are in the hedron and list the face; every
// edge's vertices are in the hedron.
bool GeIsFullyLinked(const KtGeHedron& h);
