#pragma once
// The bar controls of the ellipse (centre, radii, axis angle, start angle,
// included angle) and of the arc (radius) on the entity edit bar. Each acts
// only on an entity of its kind; every change runs inside the bar's
// transaction.
#include "core/entities/KtCtlData.h"

class KtDbEllipse;

// The ellipse controls' common part: the bar's entity when it is an ellipse.
class KtCtl_Ellipse : public KtCtlData {
protected:
    using KtCtlData::KtCtlData;
    KtDbEllipse* Ellipse() const;
    // Runs change on the ellipse inside the bar's transaction.
    template <typename F> void Change(F change);
};

class KtCtl_EllipseCenter : public KtCtl_Ellipse {
public:
    static constexpr int kId = 3619;
    KtCtl_EllipseCenter() : KtCtl_Ellipse(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_EllipseRadius : public KtCtl_Ellipse {
public:
    static constexpr int kId = 3622;
    KtCtl_EllipseRadius() : KtCtl_Ellipse(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // x the major radius, y the minor; a zero major radius is refused and
    // the field shows the ellipse's radii again.
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_EllipseMajorAngle : public KtCtl_Ellipse {
public:
    static constexpr int kId = 3623;
    KtCtl_EllipseMajorAngle() : KtCtl_Ellipse(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_EllipseAngleStart : public KtCtl_Ellipse {
public:
    static constexpr int kId = 3620;
    KtCtl_EllipseAngleStart() : KtCtl_Ellipse(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The arc turns; its included angle stays.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_EllipseAngleDelta : public KtCtl_Ellipse {
public:
    static constexpr int kId = 3621;
    KtCtl_EllipseAngleDelta() : KtCtl_Ellipse(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_ArcRadius : public KtCtlData {
public:
    static constexpr int kId = 2337;
    KtCtl_ArcRadius() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};
