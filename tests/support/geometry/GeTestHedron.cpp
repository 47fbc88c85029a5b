/*
 * Builds hedrons through InsertVertex and InsertFace and reads them back as text or as a yes-or-no
 * link check. The text lists things in the order the hedron holds them, so a comparison of two
 * hedrons also compares their order. The material's counters are static and shared by all
 * instances, so a caller should compare them with their values from before its own work.
 */
#include "tests/support/geometry/GeTestHedron.h"

#include <memory>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointArray.h"

KtGeMaterial* GeTestMaterial::Copy() const
{
    // s_copies counts calls of Copy only, while s_live also rises with each direct construction.
    ++s_copies;
    return new GeTestMaterial(*this);
}

void GeTestMaterial::TransformBy(const AcGeMatrix3d& m)
{
    m_moves.push_back(m.translation().x);
}

void GeTestMaterial::Save_CAD3D(HvSave& save) const
{
    save.WriteULong(kTag);
    save.WriteInt(m_value);
}

KtGeMaterial* GeTestMaterial::Read(HvLoad& load)
{
    // On another tag the value after it stays unread in the stream.
    if (load.ReadUInt() != kTag)
        return nullptr;
    return new GeTestMaterial(load.ReadInt());
}

KtGeHedron GeMakeCube(bool withMaterials)
{
    KtGeHedron h;
    KtGeVertex3d* v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = h.InsertVertex(kGeCubePoints[i]);
    for (int f = 0; f < 6; ++f) {
        const int* c = kGeCubeFaces[f];
        h.InsertFace({v[c[0]], v[c[1]], v[c[2]], v[c[3]]}, nullptr, withMaterials ? new GeTestMaterial(f) : nullptr);
    }
    return h;
}

KtGeHedron* GeMeshByScanning(const KtGePoint3dArray& pts, int m, int n, bool cc, bool cr)
{
    // Points beyond m * n are accepted and ignored.
    if (m < 0 || n < 0 || m * n > pts.GetSize())
        return nullptr;
    auto h = std::make_unique<KtGeHedron>();
    std::vector<KtGeVertex3d*> v(static_cast<std::size_t>(m) * n, nullptr);
    for (int i = 0; i < m * n; ++i) {
        // Takes the vertex of the earliest matching point, not the nearest. The test is against
        // the original points, so a chain of close points can share one vertex although its ends
        // are further apart than the tolerance.
        for (int j = 0; j < i && !v[i]; ++j)
            if (pts[j].IsEqualTo(pts[i], KtGe::m_tol))
                v[i] = v[j];
        if (!v[i])
            v[i] = h->InsertVertex(new KtGeVertex3d(pts[i]));
    }
    auto quad = [&](int a, int b, int c, int d) {
        int q[4] = {a, b, c, d};
        KtGeVertex3dPtrList loop;
        // A corner is left out when the next one around has the same vertex. Vertices A, A, B, C
        // leave the triangle A, B, C, while A, A, B, B leave two corners and no face.
        for (int k = 0; k < 4; ++k)
            if (v[q[k]] != v[q[(k + 1) % 4]])
                loop.AddTail(v[q[k]]);
        if (loop.size() >= 3)
            h->InsertFace(loop, nullptr, nullptr);
    };
    for (int r = 0; r + 1 < m; ++r) {
        for (int c = 0; c + 1 < n; ++c)
            quad(r * n + c, r * n + c + 1, (r + 1) * n + c + 1, (r + 1) * n + c);
        // Joins the last column back to the first: for n = 4, row 0 gives the corners 3, 0, 4, 7.
        if (cc)
            quad(r * n + n - 1, r * n, (r + 1) * n, (r + 1) * n + n - 1);
    }
    if (cr) {
        for (int c = 0; c + 1 < n; ++c)
            quad((m - 1) * n + c, (m - 1) * n + c + 1, c + 1, c);
        // With both directions closed one cell is still open, between the last row and column and
        // the first. For m = 3 and n = 4 its corners are 11, 8, 0, 3.
        if (cc)
            quad((m - 1) * n + n - 1, (m - 1) * n, 0, n - 1);
    }
    h->UpdateVertexNormals();
    h->UpdateEdgeVisibilities();
    return h.release();
}

std::string GeTopologyOf(const KtGeHedron& h)
{
    std::string out;
    // Positions in the lists, unlike addresses, can be compared between two hedrons.
    auto pos = [](const auto& list, const auto* p) { return std::to_string(list.Find(p)); };
    for (const KtGeVertex3d* v : h.Vertices())
        out += "v(" + std::to_string(v->x) + "," + std::to_string(v->y) + "," + std::to_string(v->z) + ")";
    for (const KtGeEdge3d* e : h.Edges())
        out += " e" + pos(h.Vertices(), e->StartVertex()) + "-" + pos(h.Vertices(), e->EndVertex())
            + (e->IsVisible() ? "v" : "h");
    for (const KtGeFace3d* f : h.Faces()) {
        out += f->Material() ? " m" : " f";
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        for (const KtGeCoedge3d* c : f->Coedges())
            out += (c->IsReversed() ? "-" : "+") + pos(h.Edges(), c->Edge());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    return out;
}

bool GeIsFullyLinked(const KtGeHedron& h)
{
    for (const KtGeFace3d* f : h.Faces())
        for (const KtGeCoedge3d* c : f->Coedges()) {
            // The null test must stay ahead of the calls made through the edge.
            if (c->Face() != f || !c->Edge() || !c->Edge()->Coedges().Contains(c) || !h.Edges().Contains(c->Edge()))
                return false;
            if (!c->StartVertex()->Faces().Contains(f) || !h.Vertices().Contains(c->StartVertex()))
                return false;
        }
    // Also reaches edges that no face uses, which the loop over the faces can't see.
    for (const KtGeEdge3d* e : h.Edges())
        if (!h.Vertices().Contains(e->StartVertex()) || !h.Vertices().Contains(e->EndVertex()))
            return false;
    return true;
}
