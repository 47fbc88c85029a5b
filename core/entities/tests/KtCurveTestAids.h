/*
 * Turns an entity's grips into plain rows, makes an event from a world point, and compares points
 * or vectors so that a failure prints both sides, which lets a test hold its expected values in a
 * table.
 */
#pragma once
// Small aids of the curve entity tests: grips as rows, an event at a point,
// points compared within a tolerance.
#include <gtest/gtest.h>

#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"

struct KtGripRow {
    int id;
    int kind;
    KtGePoint3d point;
};

inline std::vector<KtGripRow> GripRows(const KtDbEntity& e)
{
    KtGripArray grips;
    e.GetGripPoints(grips, 0);
    std::vector<KtGripRow> rows;
    for (int i = 0; i < grips.GetSize(); ++i)
        rows.push_back({grips[i].id(), grips[i].type(), grips[i].point()});
    return rows;
}

inline KtEvent EventAt(const KtGePoint3d& p)
{
    KtEvent e;
    e.SetWorldPoint(p);
    return e;
}

inline ::testing::AssertionResult Near(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9)
{
    // The bound is inclusive, so a tolerance of 0 still accepts equal points.
    if (a.distanceTo(b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(const AcGeVector3d& a, const AcGeVector3d& b, double tol = 1e-9)
{
    // Goes through the point overload, so tol bounds the length of the difference.
    return Near(AcGePoint3d(a.x, a.y, a.z), AcGePoint3d(b.x, b.y, b.z), tol);
}
