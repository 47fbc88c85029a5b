#pragma once
// The library's transformation matrices: the platform's 3x3 and 4x4 matrices
// (column vectors, A * B applies B first) with the system's constructions.
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "platform/PfArray.h"

class KtGeInstance;

class KtGeMatrix2d : public AcGeMatrix2d {
public:
    KtGeMatrix2d() = default;
    KtGeMatrix2d(const AcGeMatrix2d& m) : AcGeMatrix2d(m) {}
    // Keeps rows and columns 0, 1 and 3; everything involving Z is dropped.
    explicit KtGeMatrix2d(const AcGeMatrix3d& m);
    KtGeMatrix2d(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
        double m21, double m22);
    KtGeMatrix2d& operator=(const AcGeMatrix2d& m);
    KtGeMatrix2d& operator=(const AcGeMatrix3d& m);

    // Scaling about base: [s 0 (1-s)bx; 0 s (1-s)by; 0 0 1].
    static KtGeMatrix2d scaling(double s, const AcGePoint2d& base);
    static KtGeMatrix2d scaling(double fx, double fy, const AcGePoint2d& base);
    KtGeMatrix2d& setToScaling(double fx, double fy, const AcGePoint2d& base);
    // Scale, then rotate, then move to the instance position.
    static KtGeMatrix2d instance(const KtGeInstance& inst);
    KtGeMatrix2d& setToInstance(const KtGeInstance& inst);

    // Maps count points in place in one pass, as transformBy maps one.
    using AcGeMatrix2d::transformPoints;
    void transformPoints(KtGePoint2d* points, std::size_t count) const;

    // The isometric planes' skews of plan x and y, and their inverses,
    // with the terms the drawings were made with (cos 30 degrees to 13
    // places), so that grid points of old drawings come out the same.
    static const KtGeMatrix2d kIsoTop;
    static const KtGeMatrix2d kIsoLeft;
    static const KtGeMatrix2d kIsoRight;
    static const KtGeMatrix2d kIsoTopInverse;
    static const KtGeMatrix2d kIsoLeftInverse;
    static const KtGeMatrix2d kIsoRightInverse;
};

class KtGeMatrix3d : public AcGeMatrix3d {
public:
    KtGeMatrix3d() = default;
    KtGeMatrix3d(const AcGeMatrix3d& m) : AcGeMatrix3d(m) {}
    // Embeds with Z untouched.
    explicit KtGeMatrix3d(const AcGeMatrix2d& m);
    KtGeMatrix3d(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
        double m13, double m20, double m21, double m22, double m23, double m30, double m31, double m32,
        double m33);
    KtGeMatrix3d& operator=(const AcGeMatrix3d& m);
    KtGeMatrix3d& operator=(const AcGeMatrix2d& m);

    // The determinant is negative.
    bool IsMirrored() const;
    bool IsUniScaledOrtho() const;
    // The rotation about Z read from the image of the Y axis (sine -m01,
    // cosine m11).
    KtGeAngle getRotation() const;
    // Row lengths, each negative when its diagonal entry is.
    AcGeScale3d getScales() const;
    // The square root of the absolute determinant.
    double getScale() const;

    KtGeMatrix3d& setToScaling(double fx, double fy, double fz, const AcGePoint3d& base);
    KtGeMatrix3d& setToScaling(double s, const AcGePoint3d& base);
    // T(base) * S * T(-base).
    static KtGeMatrix3d scaling(const AcGeScale3d& s, const AcGePoint3d& base);
    static KtGeMatrix3d scaling(double s, const AcGePoint3d& base);
    static KtGeMatrix3d scaling(double fx, double fy, double fz, const AcGePoint3d& base);
    // x' = x + a z, y' = y + b z.
    static KtGeMatrix3d shearing(double a, double b);
    // Alignment to the instance plane, then rotation about Z, then scaling.
    static KtGeMatrix3d instance(const KtGeInstance& inst);
    KtGeMatrix3d& setToInstance(const KtGeInstance& inst);
    // m with its rotation about Z removed, unless the rotation is already a
    // multiple of step (0 or 2pi: any rotation; pi; pi/2).
    static KtGeMatrix3d withoutRotation(const KtGeMatrix3d& m, const KtGePoint3d& pivot, const KtGeAngle& step);

    // Maps count points in place in one pass to their projective images,
    // as m * p maps one: every coordinate divided by w, zero included.
    using AcGeMatrix3d::transformPoints;
    void transformPoints(KtGePoint3d* points, std::size_t count) const;
};

class KtGeMatrix2dArray : public PfArray<KtGeMatrix2d> {};
class KtGeMatrix3dArray : public PfArray<KtGeMatrix3d> {};
