#pragma once
// The dimension format (text style, units, precision, terminators,
// tolerances, format flags, label) and the geometry records of the four kinds
// of dimension, through which the dimension entities exchange their data.
#include <cstdint>
#include <string>

#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/records/KtGeFont.h"

class HvLoad;
class HvSave;

class KtGeDMF {
public:
    // Format flags.
    static constexpr uint32_t kTerminatorMask = 0x1F;
    static constexpr uint32_t kAlignmentMask = 0x80E0;
    static constexpr uint32_t kAlignmentOn = 0x80;
    static constexpr uint32_t kAlignment1 = 0x20;
    static constexpr uint32_t kAlignment3 = 0x40;
    static constexpr uint32_t kShowUnits = 0x100;
    static constexpr uint32_t kToleranceMask = 0x600;
    static constexpr uint32_t kToleranceMethod2 = 0x200;
    static constexpr uint32_t kSuppressExtension1 = 0x10000;
    static constexpr uint32_t kSuppressExtension2 = 0x20000;
    // The label of a format read without one: the measured value alone.
    static constexpr const char* kMeasuredValue = "<>";

    KtGeDMF() = default;

    // 0 to 31, the index of the terminator shape.
    int TerminatorType() const { return static_cast<int>(m_flags & kTerminatorMask); }
    KtGeDMF& SetTerminatorType(int type);
    // 0 to 3; the alignment group is cleared before the new one is set.
    int Alignment() const;
    KtGeDMF& SetAlignment(int alignment);
    // 0 none, 1 both bits, 2 the low bit alone.
    int ToleranceMethod() const;
    KtGeDMF& SetToleranceMethod(int method);

    void Save_CAD3D(HvSave& save) const;
    // An empty label read becomes "<>"; the font name read goes to name as
    // with KtGeFont::Load_CAD3D.
    void Load_CAD3D(HvLoad& load, char* name = nullptr, int size = 0);

    KtGeFont m_font;
    int32_t m_units = -1;     // -1: the drawing's own units
    int32_t m_precision = -1; // -1: the drawing's own precision
    double m_tolerancePlus = 0.0;
    double m_toleranceMinus = 0.0;
    double m_toleranceHeight = 0.0;
    double m_breakLength = 0.0;
    double m_overrun = 0.0;
    double m_leaderLength = 0.0;
    double m_terminatorSize = 0.0;
    uint32_t m_flags = 0;
    std::string m_label;
};

// Linear.
class KtGeDML {
public:
    KtGePoint3d m_points[4];
    KtGeAngle m_rotation;
    KtGeDMF m_format;
};

// Angular.
class KtGeDMA {
public:
    KtGePoint3d m_points[6];
    KtGeDMF m_format;
};

// Diameter or radius.
class KtGeDMD {
public:
    KtGePoint3d m_points[3];
    double m_value = 0.0;
    KtGeAngle m_angle;
    KtGeDMF m_format;
};

// Ordinate.
class KtGeDMO {
public:
    KtGePoint3d m_points[4];
    KtGeDMF m_format;
};
