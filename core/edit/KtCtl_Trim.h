#pragma once
// The trim commands' input-bar controls. Each edits one or two variables of
// the active drawing: the alcove's box angle, the break length, the two
// chamfer distances, the fillet radius and the number of subdivisions.
// A value that is no finite number is not stored: the field shows the
// stored value again.
#include "core/app/KtControlIds.h"
#include "core/entities/KtCtlData.h"

class KtDwg;

// Makes the trim control of id; null for another id.
KtCtl* KtTrimControlObject(int id);

// The box angle is accepted only strictly between these (radians).
inline constexpr double kTrimBoxAngleLow = 3.141592653589793 / 180.0 * 20.0;
inline constexpr double kTrimBoxAngleHigh = 3.141592653589793 / 180.0 * 160.0;
// The subdivisions are kept within these.
inline constexpr int kTrimSubdivisionsLow = 2;
inline constexpr int kTrimSubdivisionsHigh = 64;

class KtCtl_TrmBoxAngle : public KtCtlData {
public:
    static constexpr int kId = kCtl_TrmBoxAngle;
    KtCtl_TrmBoxAngle() : KtCtlData(kId) {}
    bool Init() override;
    // Stored (and the active command's rubber band taken off, so that the
    // next move draws it anew) only strictly between 20 and 160 degrees;
    // otherwise the field shows the stored angle again.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_TrmBreakLen : public KtCtlData {
public:
    static constexpr int kId = kCtl_TrmBreakLen;
    KtCtl_TrmBreakLen() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_TrmChamfer : public KtCtlData {
public:
    static constexpr int kId = kCtl_TrmChamfer;
    KtCtl_TrmChamfer() : KtCtlData(kId) {}
    bool Init() override;
    // The first value is the first distance, the second the second.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& values) override;
};

class KtCtl_TrmFilletRadius : public KtCtlData {
public:
    static constexpr int kId = kCtl_TrmFilletRadius;
    KtCtl_TrmFilletRadius() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_TrmSubdivisions : public KtCtlData {
public:
    static constexpr int kId = kCtl_TrmSubdivisions;
    KtCtl_TrmSubdivisions() : KtCtlData(kId) {}
    bool Init() override;
    // Truncated toward zero and kept within 2..64; the field shows the
    // stored number when it differs from the typed one.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};
