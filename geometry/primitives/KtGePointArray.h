#pragma once
// Growable arrays of points and vectors; the point arrays add a few measures.
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "platform/PfArray.h"

class KtGePoint2dArray : public PfArray<KtGePoint2d> {
public:
    // Appends p unless an element lies within tol of it in both x and y.
    // True when a match was found, or when p was appended to a non-empty array.
    bool AddIfNotFound(const KtGePoint2d& p, double tol);
    // The signed shoelace area of the points as a closed polygon; positive
    // counter-clockwise, 0 when empty.
    double Area() const;
    // The vertex average; the origin for an empty array.
    KtGePoint2d Centroid() const;
};

class KtGePoint3dArray : public PfArray<KtGePoint3d> {
public:
    // The count less the neighbouring pairs equal within the global tolerance.
    int GetUniqueSize() const;
};

class KtGeVector2dArray : public PfArray<AcGeVector2d> {};
class KtGeVector3dArray : public PfArray<AcGeVector3d> {};

// A list of borrowed points, in order.
class KtGePoint3dPtrList : public std::vector<KtGePoint3d*> {
public:
    using std::vector<KtGePoint3d*>::vector;
    int GetCount() const { return static_cast<int>(size()); }
};
