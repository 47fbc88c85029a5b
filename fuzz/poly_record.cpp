// Poly records under any bytes, read as a file of version 402, 409 or 415 is
// read (no drawing): ReadEntity gives an entity, skips the record or throws
// the file error, nothing else, and allocates no more than the bytes hold. A
// poly it gives keeps its arrays matching its count, answers its queries,
// builds its outline within its points, and writes and reads back to the
// same bytes.
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtGeFacelist2d.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzEntityRecords.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGePoly.h"

#include <cstdlib>

namespace {

std::string Seed(char version, const std::vector<std::uint8_t>& bytes)
{
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return std::string(1, version) + std::string(bytes.begin(), bytes.end());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

KtDbPoly Make(std::vector<KtGePoint3d> points, std::uint32_t flags, std::vector<KtGeVertex> vertices = {})
{
    KtGePoly header;
    header.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    header.m_vertices = vertices.empty() ? nullptr : vertices.data();
    header.m_width = 0.25;
    KtDbPoly poly;
    poly.SetPOLY(header);
    return poly;
}

void Exercise(KtDbPoly& p)
{
    const KtGePoint3d* points = p.Points();
    if (p.VertexCount() > 0 && !points)
        std::abort();
    if (p.HasVertexData() && !p.Vertices())
        std::abort();
    p.IsGeometryValid();
    p.isClockwise();
    p.isPlanar();
    p.Is3D();
    p.NumberHoles();
    std::unique_ptr<KtDbEntity> copy = p.Copy();
    auto* c = static_cast<KtDbPoly*>(copy.get());
    c->HideHoleEdges();
    c->SetWidth(1.0);
    if (c->VertexCount() != p.VertexCount())
        std::abort();
    // The outline of what was read, at both ends of the detail levels: its
    // corner indices always address its points.
    KtGePoly poly;
    p.GetPOLY(poly);
    KtGeFacelist2d list;
    for (unsigned level : {0u, 2u}) {
        list.Build(poly, nullptr, level);
        const std::size_t n = list.Points().size();
        for (const KtGeFace2d& f : list.Faces())
            if (f.startRight < 0 || static_cast<std::size_t>(f.startRight) >= n || f.endRight < 0 ||
                static_cast<std::size_t>(f.endRight) >= n || f.endLeft < 0 ||
                static_cast<std::size_t>(f.endLeft) >= n || f.startLeft < 0 ||
                static_cast<std::size_t>(f.startLeft) >= n)
                std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtDbPoly open = Make({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0,
                         {KtGeVertex(0.5, 0.5, 0.0, 0), KtGeVertex(0.5, 0.25, 1.0, 1), KtGeVertex()});
    KtDbPoly square = Make({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, KtDbPoly::kClosed);
    square.setThickness(2.0);
    KtDbPoly holed = Make({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, KtDbPoly::kClosed,
                          {KtGeVertex(), KtGeVertex(), KtGeVertex(), KtGeVertex(0.0, 0.0, 0.3, 4), KtGeVertex(),
                           KtGeVertex()});
    KtDbPoly spline = Make({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 4, 0}}, KtDbPoly::kSpline);
    KtDbPoly regular = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, KtDbPoly::kClosed | KtDbPoly::kInscribed);
    std::vector<std::string> seeds;
    for (KtDbPoly* p : {&open, &square, &holed, &spline, &regular}) {
        const std::vector<std::uint8_t> bytes = FuzzWrittenEntity(*p);
        seeds.push_back(Seed('\x9f', bytes));
        // Version 409: one more word before the flags, and the length grown
        // by it. The poly's own part ends the record.
        const std::size_t own = (p->Is3D() ? 32 : 0) + 28 + p->VertexCount() * (p->Is3D() ? 24 : 16) +
                                (p->HasVertexData() ? 32 * p->VertexCount() : 0);
        std::vector<std::uint8_t> old = bytes;
        old.insert(old.end() - static_cast<long>(own) + (p->Is3D() ? 32 : 0), 4, 0x07);
        old[4] = static_cast<std::uint8_t>(old[4] + 4);
        seeds.push_back(Seed('\x01', old));
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the file version: 0x80 and up 415, 0x40 and up
    // 409, else 402.
    const std::uint16_t version = data[0] >= 0x80 ? 415 : data[0] >= 0x40 ? 409 : 402;
    PfMemFile file(std::vector<std::uint8_t>(data + 1, data + size));
    KtLoad load(nullptr, &file);
    load.SetVersion(version);
    FuzzEntityRecords<KtDbPoly>(load, size - 1, [](auto& e) { Exercise(e); });
    return 0;
}
