#include "core/entities/CAD_Hit.h"

#include <algorithm>
#include <cmath>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtWalkDrawing.h"

namespace {

// The tests run on the user-interface thread only; the matrix is theirs.
KtGeMatrix2d& CurrentMatrix()
{
    static KtGeMatrix2d matrix;
    return matrix;
}

// Steps walker 0 of the request's drawing, testing each entity that
// selected lets through.
template <typename Selected>
int Walk(KtHit* hit, KtDbEntity** entity, Selected selected)
{
    if (entity)
        *entity = nullptr;
    KtDbDrawing* drawing = hit ? hit->Drawing() : nullptr;
    KtWalkDrawing* walks = drawing ? drawing->Walks() : nullptr;
    if (!walks)
        return 0;
    const bool collect = (hit->Flags() & KtHit::kCollect) != 0 && !hit->Nested();
    int found = 0;
    while (KtDbEntity* candidate = walks->GetNext(0)) {
        if (!selected(drawing, candidate) || !candidate->IsSelectable(hit->CommandId(), hit->Nested()))
            continue;
        if (!candidate->isHit(*hit))
            continue;
        found = 1;
        if (!collect) {
            if (entity)
                *entity = candidate;
            return 1;
        }
        hit->AddEntity(candidate);
    }
    return found;
}

} // namespace

int CAD_HitWalk(KtHit* hit, KtDbEntity** entity)
{
    return Walk(hit, entity, [](KtDbDrawing*, KtDbEntity*) { return true; });
}

int CAD_HitWalkSelection(KtHit* hit, KtDbEntity** entity)
{
    return Walk(hit, entity, [](KtDbDrawing* drawing, KtDbEntity* candidate) { return drawing->UserFind(candidate); });
}

void CAD_HitProjectPoint(KtHit* hit, const KtGePoint3d* point, KtGePoint2d* out)
{
    if (!point || !out)
        return;
    if (hit && (hit->Flags() & KtHit::kNormalised)) {
        const KtGePoint3d p = hit->ViewMatrix() * *point;
        out->Set(p.x, p.y);
        return;
    }
    KtGePoint2d p(point->x, point->y);
    p.transformBy(CurrentMatrix());
    *out = p;
}

void CAD_HitTransformBox(KtGeBox2d* box, const KtGeMatrix2d* matrix)
{
    if (!box || !matrix)
        return;
    const KtGePoint2d lo = box->Min(), hi = box->Max();
    KtGePoint2d corners[4] = {KtGePoint2d(lo.x, lo.y), KtGePoint2d(hi.x, lo.y), KtGePoint2d(hi.x, hi.y),
                              KtGePoint2d(lo.x, hi.y)};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        corners[i].transformBy(*matrix);
        if (i == 0 || corners[i].x < minX)
            minX = corners[i].x;
        if (i == 0 || corners[i].y < minY)
            minY = corners[i].y;
        if (i == 0 || corners[i].x > maxX)
            maxX = corners[i].x;
        if (i == 0 || corners[i].y > maxY)
            maxY = corners[i].y;
    }
    box->set(minX, minY, maxX, maxY);
}

const KtGeMatrix2d& CAD_HitCurrentMatrix2d()
{
    return CurrentMatrix();
}

void CAD_HitSetCurrentMatrix2d(const KtGeMatrix2d& matrix)
{
    CurrentMatrix() = matrix;
}

KtHitMatrixScope::KtHitMatrixScope(const KtGeMatrix2d& matrix) : m_before(CurrentMatrix())
{
    CurrentMatrix() = matrix;
}

KtHitMatrixScope::~KtHitMatrixScope()
{
    CurrentMatrix() = m_before;
}
