#pragma once
// Small hedrons built in code for the hedron tests.
#include <initializer_list>

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/hedron/KtGeHedron.h"
#include "tests/support/geometry/GeTestHedron.h"

// The vertices at points (found or made), as a loop.
inline KtGeVertex3dPtrList loopOf(KtGeHedron& h, std::initializer_list<AcGePoint3d> points)
{
    KtGeVertex3dPtrList loop;
    for (const AcGePoint3d& p : points)
        loop.AddTail(h.InsertVertex(p));
    return loop;
}
