/*
 * Gives lines and segments one common base in each dimension, holding the point and vector and all
 * the arithmetic on them. The derived classes add what differs: the parameter interval, the test
 * whether a parameter belongs to the entity, the bounding block and how to set or transform it.
 * Base methods reach these through virtual calls, so intersecting a line with a segment needs no
 * special case. The vector is stored unnormalised; its length converts parameters to distances.
 */
#pragma once
// Straight curves: unbounded lines and segments, in the plane and in space.
// A linear entity is a point and a vector; the point at parameter t is
// point + t * vector. A segment's parameters run from 0 (start) to 1 (end).
#include "geometry/ge/AcGeCurve.h"

// Used only by reference here, so this header does not pull in the plane's definition.
class AcGePlane;

// Abstract: isWithinParams is left to the derived classes, and intersectWith asks it of both
// entities before accepting a crossing.
class AcGeLinearEnt2d : public AcGeCurve2d {
public:
    // The point at parameter 0, which for a segment is its start.
    AcGePoint2d pointOnLine() const { return m_point; }
    // The unit direction.
    AcGeVector2d direction() const { return m_vector.normal(); }
    // The vector from the parameter 0 to the parameter 1.
    AcGeVector2d vector() const { return m_vector; }
    // Whether parameter t lies on the entity (within tol for a segment).
    virtual bool isWithinParams(double t, const AcGeTol& tol = AcGeContext::gTol) const = 0;

    void evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve2d::length;
    // On a segment the result is limited to 0 to 1, so asking for more length than is left returns
    // the end.
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramOf(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    // Holds for a zero-length segment too, although its ends coincide.
    bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
    // A straight piece encloses nothing, so the answer is zero for any range and the call
    // succeeds.
    bool area(double, double, double& value, const AcGeTol& = AcGeContext::gTol) const override
    {
        value = 0.0;
        return true;
    }

    bool isParallelTo(const AcGeLinearEnt2d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt2d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parallel and on one infinite line.
    bool isColinearTo(const AcGeLinearEnt2d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // The crossing of the two entities (within both for segments); false for
    // parallel ones or a crossing outside either.
    bool intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& point,
        const AcGeTol& tol = AcGeContext::gTol) const;

protected:
    // Protected, so that a bare point and vector cannot be created without a derived class saying
    // where the entity ends.
    AcGeLinearEnt2d() = default;
    // The vector is taken over with its length, not made unit long; scaling it would change what
    // each parameter means.
    AcGeLinearEnt2d(const AcGePoint2d& p, const AcGeVector2d& v) : m_point(p), m_vector(v) {}
    AcGePoint2d m_point;
    // A unit vector rather than zero, so a default entity has a direction and its parameter equals
    // the distance from the origin.
    AcGeVector2d m_vector{1.0, 0.0};
};

// A line is still parametrised by its vector: with (2, 0), parameter 1 is two units from the base
// point.
class AcGeLine2d : public AcGeLinearEnt2d {
public:
    // Only declared here, because the class is incomplete inside its own body; the definitions are
    // in the source file.
    static const AcGeLine2d kXAxis;
    static const AcGeLine2d kYAxis;

    AcGeLine2d() = default;
    AcGeLine2d(const AcGePoint2d& point, const AcGeVector2d& vector) : AcGeLinearEnt2d(point, vector) {}
    // The points fix the scale as well as the line: p1 is at parameter 0 and p2 at 1.
    AcGeLine2d(const AcGePoint2d& p1, const AcGePoint2d& p2) : AcGeLinearEnt2d(p1, p2 - p1) {}
    AcGeLine2d& set(const AcGePoint2d& point, const AcGeVector2d& vector);
    AcGeLine2d& set(const AcGePoint2d& p1, const AcGePoint2d& p2);

    AcGeCurveKind kind() const override { return AcGeCurveKind::kLine; }
    // A default interval has neither bound, which is how the parameter functions know not to
    // clamp.
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(); }
    // Any finite parameter is on the line; infinity and NaN, as an overflowing division may give,
    // are refused.
    bool isWithinParams(double t, const AcGeTol& = AcGeContext::gTol) const override { return std::isfinite(t); }
    AcGeBoundBlock2d orthoBoundBlock() const override;
    AcGeLine2d& transformBy(const AcGeMatrix2d& m);
};

class AcGeLineSeg2d : public AcGeLinearEnt2d {
public:
    // The segment from (0, 0) to (1, 0).
    AcGeLineSeg2d() = default;
    // The end is not stored, only its difference from the start.
    AcGeLineSeg2d(const AcGePoint2d& start, const AcGePoint2d& end) : AcGeLinearEnt2d(start, end - start) {}
    AcGeLineSeg2d& set(const AcGePoint2d& start, const AcGePoint2d& end);

    AcGePoint2d startPoint() const { return m_point; }
    // Recomputed from the start and the vector, so it may differ from the given end in the last
    // digits.
    AcGePoint2d endPoint() const { return m_point + m_vector; }
    AcGePoint2d midPoint() const { return m_point + m_vector * 0.5; }
    // Hides the inherited overloads of the same name, which the using line below brings back for
    // measuring between two parameters.
    double length() const { return m_vector.length(); }
    using AcGeLinearEnt2d::length;

    AcGeCurveKind kind() const override { return AcGeCurveKind::kLineSeg; }
    // Fixed for each segment whatever its length; this is the range to which paramOf and
    // paramAtLength clamp.
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(0.0, 1.0); }
    bool isWithinParams(double t, const AcGeTol& tol = AcGeContext::gTol) const override;
    // The two ends are opposite corners of the smallest upright box around a straight segment.
    AcGeBoundBlock2d orthoBoundBlock() const override { return {startPoint(), endPoint()}; }
    AcGeLineSeg2d& transformBy(const AcGeMatrix2d& m);
};

// Follows the 2D base closely, but intersection differs: two entities in space may pass without
// touching, so their gap is tested too.
class AcGeLinearEnt3d : public AcGeCurve3d {
public:
    AcGePoint3d pointOnLine() const { return m_point; }
    AcGeVector3d direction() const { return m_vector.normal(); }
    AcGeVector3d vector() const { return m_vector; }
    virtual bool isWithinParams(double t, const AcGeTol& tol = AcGeContext::gTol) const = 0;

    void evaluate(double param, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve3d::length;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }

    bool isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isColinearTo(const AcGeLinearEnt3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // Whether the whole entity lies in plane.
    bool isOn(const AcGePlane& plane, const AcGeTol& tol = AcGeContext::gTol) const;
    using AcGeCurve3d::isOn;
    // The meeting point of two entities that are not parallel and pass within
    // the point tolerance of each other (the point on this entity).
    bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point,
        const AcGeTol& tol = AcGeContext::gTol) const;
    // Passes the work to the plane, with this entity as the argument.
    bool intersectWith(const AcGePlane& plane, AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

protected:
    AcGeLinearEnt3d() = default;
    AcGeLinearEnt3d(const AcGePoint3d& p, const AcGeVector3d& v) : m_point(p), m_vector(v) {}
    AcGePoint3d m_point;
    // Along X, so a default line in space is the X axis and a default segment runs from the origin
    // to (1, 0, 0).
    AcGeVector3d m_vector{1.0, 0.0, 0.0};
};

class AcGeLine3d : public AcGeLinearEnt3d {
public:
    static const AcGeLine3d kXAxis;
    static const AcGeLine3d kYAxis;
    static const AcGeLine3d kZAxis;

    AcGeLine3d() = default;
    // The overload is picked by the second argument: a vector is used as it is, a point has the
    // first one subtracted.
    AcGeLine3d(const AcGePoint3d& point, const AcGeVector3d& vector) : AcGeLinearEnt3d(point, vector) {}
    AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(p1, p2 - p1) {}
    AcGeLine3d& set(const AcGePoint3d& point, const AcGeVector3d& vector);
    AcGeLine3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2);

    AcGeCurveKind kind() const override { return AcGeCurveKind::kLine; }
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(); }
    // Has no use for the tolerance, since a line has no end to be near.
    bool isWithinParams(double t, const AcGeTol& = AcGeContext::gTol) const override { return std::isfinite(t); }
    AcGeBoundBlock3d orthoBoundBlock() const override;
    AcGeLine3d& transformBy(const AcGeMatrix3d& m);
};

class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d() = default;
    // Equal ends are accepted and leave a zero vector; such a segment has length 0 and is refused
    // by the entity intersection.
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : AcGeLinearEnt3d(start, end - start) {}
    AcGeLineSeg3d& set(const AcGePoint3d& start, const AcGePoint3d& end);

    AcGePoint3d startPoint() const { return m_point; }
    AcGePoint3d endPoint() const { return m_point + m_vector; }
    AcGePoint3d midPoint() const { return m_point + m_vector * 0.5; }
    double length() const { return m_vector.length(); }
    using AcGeLinearEnt3d::length;

    AcGeCurveKind kind() const override { return AcGeCurveKind::kLineSeg; }
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(0.0, 1.0); }
    // The tolerance is a distance, converted to parameters through the segment's length, so long
    // and short segments reach equally far past their ends.
    bool isWithinParams(double t, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeBoundBlock3d orthoBoundBlock() const override { return {startPoint(), endPoint()}; }
    // Moves both ends and rebuilds the vector, so the start stays at parameter 0 and the end at 1.
    AcGeLineSeg3d& transformBy(const AcGeMatrix3d& m);
};
