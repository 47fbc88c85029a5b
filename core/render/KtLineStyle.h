#pragma once
// A dash pattern in drawing units: up to 12 segments, 0 or more a dash (0 a
// dot), negative a gap of that length. As one family of a hatch
// (KtHatchLine) it also carries where the family starts and the step from
// one of its lines to the next: x along the line, y across it.
#include <string>

#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class KtLoad;
class KtSaveContext;

class KtLineStyle {
public:
    static constexpr int kMaxSegments = 12;
    virtual ~KtLineStyle() = default;

    int segmentCount() const { return m_count; }
    double segment(int i) const { return i >= 0 && i < m_count ? m_segments[i] : 0.0; }
    const double* segPtr() const { return m_segments; }
    double loopLength() const { return m_loop; }
    const KtGePoint2d& origin() const { return m_origin; }
    const KtGePoint2d& delta() const { return m_delta; }
    const std::string& description() const { return m_description; }
    const std::string& fileName() const { return m_fileName; }

    // Indexes outside 0 to 11 are ignored.
    void setSegment(int i, double length);
    void setOrigin(const KtGePoint2d& origin) { m_origin = origin; }
    void setDelta(const KtGePoint2d& delta) { m_delta = delta; }
    // A null text gives an empty one.
    void setDescription(const char* text) { m_description = text ? text : ""; }
    void setFileName(const char* name) { m_fileName = name ? name : ""; }

    // At least two segments, starting with a dash, and a repeat that is
    // longer than nothing.
    bool isValid() const;

    // File name, description, origin, delta, loop length, the count and the
    // segments. On reading the loop length is kept as stored and segments
    // past the twelfth are read and dropped; a negative count, a count the
    // bytes left cannot hold or a value that is not a number throws.
    virtual void Save_CAD3D(KtSaveContext& context) const;
    virtual void Load_CAD3D(KtLoad& load);

private:
    int m_count = 0;
    KtGePoint2d m_delta;
    KtGePoint2d m_origin;
    double m_segments[kMaxSegments] = {};
    double m_loop = 0;
    std::string m_description;
    std::string m_fileName;
};

// One family of parallel hatch lines: a line style at an angle.
class KtHatchLine : public KtLineStyle {
public:
    KtGeAngle angle() const { return m_angle; }
    void setAngle(KtGeAngle angle) { m_angle = angle; }

    // The lines lie apart, and a dashed family repeats over a length.
    bool isValid() const;

    // The line style's record, then the angle.
    void Save_CAD3D(KtSaveContext& context) const override;
    void Load_CAD3D(KtLoad& load) override;

private:
    KtGeAngle m_angle;
};
