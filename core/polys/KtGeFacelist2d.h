#pragma once
// The drawable wide outline of one polyline, cached by the polyline and read
// by its drawing, extent and hit tests, the extrusion and the shadows. The
// face form holds one face per straight piece of the centreline, its corners
// on the two offset lines at half the local width; the run form holds runs of
// plain points for a polyline without width that has arcs or hidden
// segments. The polyline owns its list; a list is never copied.
//
// The right of a segment is the side seen on the right walking from its start
// to its end. Widths are full widths; the offsets use half of them.
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbDrawing;
class KtDbPoly;
class KtGePoly;
class KtGePolygon;

// One face: outline edge bits 0-3, shape bits 4-5, and four corner indices
// into the list's points.
struct KtGeFace2d {
    static constexpr std::uint16_t kEdges = 0xF;
    static constexpr std::uint16_t kShape = 0x30;
    static constexpr std::uint16_t kQuad = 0x30;
    static constexpr std::uint16_t kEndCollapsed = 0x20;
    static constexpr std::uint16_t kStartCollapsed = 0x10;
    static constexpr std::uint16_t kLine = 0x0;

    std::uint16_t flags = 0;
    std::int16_t segment = 0;
    std::int16_t startRight = 0;
    std::int16_t endRight = 0;
    std::int16_t endLeft = 0;
    std::int16_t startLeft = 0;

    std::uint16_t Shape() const { return flags & kShape; }
    std::uint16_t Edges() const { return flags & kEdges; }
    // The shape from the indices; the edge bits stay.
    void Classify();
    // Replaces the edge bits; the rest stays.
    void SetEdges(std::uint16_t edges);
    // A triangle with its apex at the end is drawn as startRight, endRight,
    // endLeft like every other triangle: endLeft takes startLeft, and the
    // start cap's bit becomes the left side's.
    void FoldEndApex();
};

class KtGeFacelist2d {
public:
    // Faces address points by 16 bits.
    static constexpr std::size_t kMaxPoints = 32767;
    static constexpr std::uint32_t kSomeHidden = 0x1;
    static constexpr std::uint32_t kAllHidden = 0x2;
    static constexpr std::uint32_t kHasArcs = 0x4;
    static constexpr std::uint32_t kManyRuns = 0x8;
    static constexpr std::uint32_t kFillIsUnion = 0x10000;
    static constexpr std::int32_t kNoFill = static_cast<std::int32_t>(0x80000000u);

    explicit KtGeFacelist2d(const KtDbPoly* owner = nullptr) : m_owner(owner) {}
    KtGeFacelist2d(const KtGeFacelist2d&) = delete;
    KtGeFacelist2d& operator=(const KtGeFacelist2d&) = delete;
    virtual ~KtGeFacelist2d() { Reset(); }

    // Frees every array; the level stays.
    void Reset();

    // Builds the list of the owner's geometry; false without an owner.
    bool Build(unsigned level);
    // Builds the list of the polyline at the detail level (0 coarse, 1
    // medium, 2 and above full). False when no list is needed or can be
    // made (the caller then draws the plain polyline); true with an empty
    // list when every segment is hidden.
    bool Build(const KtGePoly& poly, const KtDbDrawing* drawing, unsigned level);

    // The outline that is filled, hatched, hit as an area or extruded: the
    // union of the faces of a wide polyline (with allowOpen), the centreline
    // of a curve (with curveAsLine), else the polyline with its arcs cut.
    // The fill points into this list's cache or the owner's arrays and lives
    // until the next build; false when there is no outline.
    bool GetFillPOLY(KtGePoly& fill, bool allowOpen, unsigned level, bool curveAsLine);
    std::int32_t FillCount() const { return m_fillCount; }
    // The union of the faces by the booleans, one face at a time united with
    // the outline so far (a face whose union fails is added as a further
    // loop), at most maxBulgeSegments pieces per bulge. False without faces.
    bool UniteFacesOneByOne(KtGePolygon& result, unsigned maxBulgeSegments) const;
    // The outline of faces glued edge to edge into one strip (the right side
    // forward, the end cap, the left side back, the start cap), when each
    // face is a simple counter-clockwise polygon and that outline is one
    // simple loop in a plane parallel to XY: it is then the union of the
    // faces. False otherwise, out left empty.
    bool StripOutline(std::vector<KtGePoint3d>& out) const;

    // The polyline's segments, run points and runs with arcs cut at the
    // resolution: countAll counts hidden segments too.
    static void AnalyzePOLY(const KtGePoly& poly, unsigned resolution, bool countAll, unsigned& segments,
                            unsigned& points, unsigned& runs, bool& hasArcs, bool& hasHidden, bool& hasWidth);

    bool IsSimple() const { return !m_runCounts.empty(); }
    bool IsBuilt() const { return !m_points.empty(); }
    bool IsEmpty() const { return m_count == 0; }
    bool HasHiddenSegments() const { return (m_flags & kSomeHidden) != 0; }
    bool IsAllHiddenSegments() const { return (m_flags & kAllHidden) != 0; }
    std::uint32_t Level() const { return m_level; }
    std::uint32_t Count() const { return m_count; }
    std::uint32_t Flags() const { return m_flags; }
    const std::vector<KtGePoint3d>& Points() const { return m_points; }
    const std::vector<KtGeFace2d>& Faces() const { return m_faces; }
    const std::vector<std::int32_t>& RunCounts() const { return m_runCounts; }
    const std::vector<std::int16_t>& RunSegments() const { return m_runSegments; }

protected:
    // The six widths of a corner: previous start and end, current start and
    // end, next start and end.
    struct Widths {
        double prevStart = 0, prevEnd = 0, start = 0, end = 0, nextStart = 0, nextEnd = 0;
    };
    // The corners at a segment's start (startRight, startLeft) against the
    // previous segment: 1 one collapsed point, 2 joined or plain, 3
    // bevelled, 0 when the points no longer fit 16-bit indices.
    static unsigned CalcSegmentStart(std::vector<KtGePoint3d>& points, KtGeFace2d& face, const KtGePoint3d* prev,
                                     const KtGePoint3d& start, const KtGePoint3d& end, const KtGePoint3d* next,
                                     const Widths& w);
    // The corners at a segment's end (endLeft, endRight) against the next
    // segment; reversed tells that the next face's sides are swapped.
    static unsigned CalcSegmentEnd(std::vector<KtGePoint3d>& points, KtGeFace2d& face, bool& reversed,
                                   const KtGePoint3d* prev, const KtGePoint3d& start, const KtGePoint3d& end,
                                   const KtGePoint3d* next, const Widths& w);
    // The points strictly between the ends of the arc from a to b with that
    // bulge cut into n pieces of equal angle, appended to out.
    static void ArcInnerPoints(const KtGePoint3d& a, const KtGePoint3d& b, double bulge, unsigned n,
                               std::vector<KtGePoint3d>& out);
    static void CopySegmentStartFromEnd(KtGeFace2d& face, const KtGeFace2d& previous, bool swap);
    static void CopySegmentEndFromStart(KtGeFace2d& face, const KtGeFace2d& next);

private:
    bool BuildFaces(const KtGePoly& poly, unsigned faceCount, unsigned resolution);
    bool BuildRuns(const KtGePoly& poly, unsigned resolution, unsigned runs, unsigned points);
    // A spline or fitted curve: its sampled points as one run, or faces of
    // its constant width along them. False when no list can be made.
    bool BuildCurve(const KtGePoly& poly, const KtDbDrawing* drawing, unsigned level);
    bool BuildCurveFaces(const std::vector<KtGePoint3d>& samples, bool closed, double width);

    const KtDbPoly* m_owner = nullptr;
    std::uint32_t m_level = 0;
    std::vector<KtGePoint3d> m_points;
    std::vector<KtGeFace2d> m_faces;
    std::vector<std::int32_t> m_runCounts;
    std::vector<std::int16_t> m_runSegments;
    std::uint32_t m_count = 0;
    std::uint32_t m_flags = 0;
    std::int32_t m_fillCount = kNoFill;
    std::vector<KtGePoint3d> m_fillPoints;
    std::vector<KtGeVertex> m_fillVertices;
};
