#pragma once
// The incremental polyline builder: points, arcs (as bulges or as points),
// cubic Bezier segments and elliptical arcs (as chains of circular arcs)
// go in, poly entities come out. Repeated points are dropped, and no poly
// grows past the vertex limit (setting MaxVertices): at the limit the poly
// so far is emitted and the next one starts where it ended (an open run)
// or as the next blade of a fan from the run's first point (a closed run).
// With a drawing, emitted polys belong to the drawing; without one, to the
// caller. Emission goes through KtPolyEmitterCurrent().
#include <cstdint>

#include "core/entities/KtProperty.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGeMatrix3d;
class KtView;
class KtWalkDrawing;

// What the builder asks of the drawing that receives its polys: the
// pattern variables and the current properties of a new entity.
class KtPolyDrawing {
public:
    virtual ~KtPolyDrawing() = default;
    // The entity walks' view of the drawing (current pen, keyboard input,
    // style scale); may be null.
    virtual KtWalkDrawing* WalkDrawing() = 0;
    virtual std::int32_t PatternMethod() const = 0;
    virtual std::int32_t FillColor() const = 0;
    virtual std::int32_t HatchStyle() const = 0;
    virtual std::int32_t FillGradient() const = 0;
    // The drawing document the polys go into, as the installed emitter
    // adds them; null where there is none (the emitter then refuses).
    virtual KtDwg* Dwg() { return nullptr; }
};

class KtMakePoly {
public:
    // Pattern methods whose value comes from a drawing variable.
    static constexpr std::int32_t kPatternSolid = 1;
    static constexpr std::int32_t kPatternHatch = 2;
    static constexpr std::int32_t kPatternGradient = 6;

    explicit KtMakePoly(int growBy = 32);
    virtual ~KtMakePoly() = default;
    KtMakePoly(const KtMakePoly&) = delete;
    KtMakePoly& operator=(const KtMakePoly&) = delete;

    // Starts a new poly. Without a property the drawing's current ones are
    // taken; keepPattern 0 takes the pattern from the drawing's variables.
    // Refused (the builder stays empty and refuses every add) when neither
    // a drawing nor a property is given, or no drawing with keepPattern 0.
    void open(KtPolyDrawing* drawing, unsigned flags, const KtProperty* property, int keepPattern);

    // Each answers the poly its own vertex-limit test emitted, or null.
    KtDbEntity* add(const KtGePoint3d& point);
    KtDbEntity* add(const KtGePoint3d& point, const KtGeVertex& vertex);
    KtDbEntity* add(const KtGePoint3dArray& points);
    KtDbEntity* addReversed(const KtGePoint3dArray& points);
    void setAt(unsigned index, const KtGePoint3d& point);
    void setAt(unsigned index, const KtGePoint3d& point, const KtGeVertex& vertex);
    KtDbEntity* addBezier(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
        unsigned count, double width, unsigned long vertexFlags);
    KtDbEntity* addArc(const KtGeCircArc2d& arc, unsigned count, double width, unsigned long vertexFlags);
    // count points along the arc after its start, which is taken to be the
    // current last point; a count beyond the vertex limit adds nothing.
    KtDbEntity* addArcAsVertices(const KtGeCircArc2d& arc, unsigned count, double width, unsigned long vertexFlags);
    // ratio: minor over major radius; count only sizes the vertex-limit test.
    KtDbEntity* addEllipticalArc(const KtGePoint3d& centre, const KtGePoint3d& majorEnd, double ratio,
        const KtGeAngle& start, const KtGeAngle& end, unsigned count, double width, unsigned long vertexFlags);
    // Fits a stroke drawn in view (world points along the pointer's path)
    // with cubic Bezier segments of 8 points each and adds them; fewer than
    // 3 points add nothing. Always null: a poly emitted at the vertex limit
    // on the way is drawn in every pane at once.
    KtDbEntity* addFreehandBezier(const KtGePoint3d* points, int count, KtView* view);

    void abort();
    // Emits the poly (not below 2 points) and keeps the points; the next
    // poly starts with open.
    KtDbEntity* close();

    unsigned getSize() const { return static_cast<unsigned>(m_points.GetSize()); }
    void setThickness(double thickness) { m_thickness = thickness; }
    virtual void setNormal(const AcGeVector3d& normal) { m_normal = normal; }
    void setWidth(double width) { m_header.m_width = width; }
    unsigned getFlag() const { return m_header.m_flags; }
    void setFlag(unsigned flags) { m_header.m_flags = flags; }
    KtGePoint3d getPoint(unsigned index) const;
    KtGeVertex getVertex(unsigned index) const;
    int transformBy(const KtGeMatrix3d& m);

protected:
    KtDbEntity* overflow();

private:
    static unsigned readLimit();
    KtDbEntity* overflowForCurve(unsigned count);
    void fillHeader();
    void finishPoly(KtDbEntity* poly) const;

    KtPolyDrawing* m_drawing = nullptr;
    KtGePoly m_header;
    double m_thickness = 0.0;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    KtProperty m_property;
    bool m_firstPending = true;
    KtGePoint3d m_firstPoint;
    KtGeVertex m_firstVertex;
    KtGePoint3dArray m_points;
    KtGeVertexArray m_vertices;
    int m_growBy = 32;
    bool m_usable = true;
    unsigned m_limit = 0; // setting MaxVertices
};
