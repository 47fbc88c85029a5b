#pragma once
// Picking one segment of a polyline near a point: its index, its two end
// points and its bulge. The segment tests belong to the polylines on
// screen; until those install their picker no segment is found, and the
// snaps that need one give no point on a polyline.
#include <cstdint>

class KtDbEntity;
class KtGePoint3d;
class KtGePoly;
class KtProperty;

// A segment index that names none: no segment to skip.
inline constexpr int kPolySegNone = static_cast<int>(0x80000000u);

class KtPolySegPicker {
public:
    virtual ~KtPolySegPicker() = default;
    // The segment of poly (skipping segment skip) within tolerance of point
    // (the poly's own coordinates); nonzero when one is, with its index,
    // ends and bulge written to the outputs given.
    virtual int Pick(double tolerance, const KtGePoint3d& point, const KtGePoly& poly, const KtProperty& property,
                     int skip, int* index, KtGePoint3d* start, KtGePoint3d* end, double* bulge) = 0;
};

// Installs the picker (null: none) and returns the one installed before.
KtPolySegPicker* KtSetPolySegPicker(KtPolySegPicker* picker);

// Nonzero when a segment of poly lies within tolerance of point, with that
// segment written to the outputs given (index may be null).
int CAD_PickPolySeg(double tolerance, const KtGePoint3d& point, const KtGePoly& poly, const KtProperty& property,
                    int* index, KtGePoint3d* start, KtGePoint3d* end, double* bulge, unsigned flags);
// The same on a polyline entity, skipping segment skip (kPolySegNone: none).
int CAD_EntPickPolySegLine(double tolerance, const KtGePoint3d& point, KtDbEntity* entity, int* index,
                           KtGePoint3d* start, KtGePoint3d* end, double* bulge, int skip);
