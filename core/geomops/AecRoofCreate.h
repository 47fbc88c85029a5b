#pragma once
// The roof generator: a roof over a closed footprint whose every edge carries
// a list of slopes (an angle in radians and the height from which it applies).
// The footprint contour climbs level by level; the vertex paths become the
// roof's 3D lines (hips, valleys, ridges) and every plane used becomes a face
// chained from the lines lying in it. Self-contained: its own records and
// vector arithmetic, no drawing or entity types.
//
// Protocol: construct; RoofCreate(n); per footprint vertex AddPoint followed
// by its AddSlope calls; CalcRoof; then GetRoofLine / GetRoofPlate until they
// answer 0. One generator computes one roof: a second RoofCreate is refused.
#include <cstdint>
#include <memory>

// A footprint point given to AddPoint, and every point of a result.
struct _RoofPoint {
    double x;
    double y;
    double z;
};

// One roof edge line: hip, valley, ridge, eave or gable edge.
struct _Line3DRoof {
    _RoofPoint start;
    _RoofPoint end;
    uint8_t reserved[12]; // always zero
    int32_t work;         // 0 in every returned line
};

// One planar roof face: points[0..n] (the first point is not repeated at the
// end); the points stay owned by the generator until it is destroyed.
struct _PlateRoof {
    _RoofPoint* points;
    int32_t n;        // last index: the face has n + 1 points
    int32_t number;   // the AddPoint number of the vertex whose edge carries the face
    int32_t slope;    // which slope of that edge's list
    int32_t vertical; // 1 for a vertical face
};

// Error codes answered by getError.
constexpr int kAecRoofErrNone = 0;
constexpr int kAecRoofErrSlopeKind = 2;   // a slope's kind differs from the first slope's
constexpr int kAecRoofErrSlopeCount = 3;  // more than announced + 1 slopes on one vertex
constexpr int kAecRoofErrFacePoints = 4;  // a face would exceed kAecRoofMaxFacePoints points
constexpr int kAecRoofErrInput = 5;       // a point, angle or height not finite or beyond 1e15
constexpr int kAecRoofErrIncomplete = 6;  // the faces do not cover the footprint: no roof
constexpr int kAecRoofErrMemory = 100;    // memory failed or a capacity is unreasonable
// The error of a second RoofCreate on one generator (refused, nothing changes).
constexpr int kAecRoofErrCreated = 101;

// Result types of lines and faces.
constexpr int kAecRoofTypeRoof = 0;  // an ordinary roof line or face
constexpr int kAecRoofTypeWall = 1;  // a vertical wall below a raised eave
constexpr int kAecRoofTypeGable = 2; // a vertical gable line or face

constexpr int kAecRoofMaxFacePoints = 999;
// Largest footprint RoofCreate accepts; larger counts answer 0 with error 100.
constexpr int kAecRoofMaxPoints = 1 << 24;
// Largest slope count AddPoint accepts for one vertex; more answers 0 with error 100.
constexpr int kAecRoofMaxSlopes = 1 << 16;

constexpr double kAecRoofPointTolerance = 1e-6;
constexpr double kAecRoofParallelTolerance = 1e-8;

class AecRoofCreate {
public:
    AecRoofCreate();
    ~AecRoofCreate();
    AecRoofCreate(const AecRoofCreate&) = delete;
    AecRoofCreate& operator=(const AecRoofCreate&) = delete;

    // The three-argument form with tolerances 1e-6 and 1e-8.
    int RoofCreate(int n);
    // 1 on success (ready), 0 when memory runs out or n is unreasonable (not
    // ready, error 100) or on a second call (error kAecRoofErrCreated, the
    // generator unchanged); when 2n < 3 it answers 1 and prepares nothing.
    int RoofCreate(int n, double pointTolerance, double parallelTolerance);
    // Appends the next footprint vertex; 1, or 0 when not ready, beyond
    // 2n + 1 points (ready cleared) or on memory failure (error 100).
    int AddPoint(const _RoofPoint& point, int number, int slopeCount);
    // Adds a slope to the vertex added last; 1, or 0 (not ready; error 2 or 3).
    int AddSlope(double angle, double height);
    // 1 when the roof was computed, 0 when not ready, on memory failure
    // (error 100) or when the faces do not cover the footprint (error 4 for
    // a dropped face, else error 6; ready cleared, so nothing is handed out);
    // fewer than 3 points: nothing computed, ready cleared, 1.
    int CalcRoof();
    // 1 and the next line (type 0, or also type 2 when includeVertical is
    // non-zero), or 0 at the end, which restarts the pass.
    int GetRoofLine(_Line3DRoof& line, int includeVertical);
    // As GetRoofLine for faces.
    int GetRoofPlate(_PlateRoof& plate, int includeVertical);

    int getError() const;
    void SetError(int error);
    int initRoofOk() const;
    void setInitRoofOk(int ok);
    // Frees every buffer; the destructor calls it.
    void RoofDelete();

    // Plain passes recompute every vertex's event against every plane in
    // every pass and pair the contour steps by scanning all vertices; the
    // default keeps each event and pairs through a grid. Both give the same
    // lines and faces; the plain form stays for tests and the benchmark.
    void SetPlainPasses(bool plain);
    bool PlainPasses() const;

    // Every stored line and face, walls included, in storage order: the
    // entry's type (kAecRoofType...) and the record, or -1 past the end.
    // Mirrored roofs are given back in height as by the iterators.
    int GetStoredLine(int index, _Line3DRoof& line) const;
    int GetStoredPlate(int index, _PlateRoof& plate) const;

private:
    struct Roof;
    std::unique_ptr<Roof> m_roof;
    bool m_created = false;
    bool m_plain = false;
    int m_ready = 0;
    int m_error = kAecRoofErrNone;
};
