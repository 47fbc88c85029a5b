/*
 * Ties fields of the entity edit bar to an ellipse or an arc. Init creates a field with zero
 * values, UpdateOnChange fills it from the bar's current entity, and an Apply method writes the
 * user's value back between the bar's BeginTransaction and EndTransaction. No control keeps a
 * pointer to the entity: it is fetched from the bar on each call, so a missing bar or an entity of
 * another kind leaves the field and the drawing as they are.
 */
#include "core/entities/KtCtlCurves.h"

#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEllipse.h"

using namespace kt_curves;

namespace {

constexpr std::uint32_t kFieldStyle = 0x2802;

} // namespace

// ---- Ellipse controls -------------------------------------------------------------------------

KtDbEllipse* KtCtl_Ellipse::Ellipse() const
{
    KtDbEntity* e = GetBar() ? GetBar()->GetEntity() : nullptr;
    // The type is compared before the static_cast, which checks nothing itself; callers get null
    // for another kind of entity and must test for it.
    return e && e->GetTYPE() == KtDbEllipse::kType ? static_cast<KtDbEllipse*>(e) : nullptr;
}

template <typename F> void KtCtl_Ellipse::Change(F change)
{
    KtDbEllipse* e = Ellipse();
    // Without an ellipse the callback does not run, so a result it would set keeps the value the
    // caller gave it.
    if (!e)
        return;
    GetBar()->BeginTransaction(e, nullptr);
    change(*e);
    GetBar()->EndTransaction(e, nullptr);
}

bool KtCtl_EllipseCenter::Init() { return CreateNumber(kFieldStyle, 0x40, kFmtBarPoint, 3214, 0, 0, 0, false); }

void KtCtl_EllipseCenter::UpdateOnChange()
{
    if (KtDbEllipse* e = Ellipse())
        SetXYZ(e->center());
}

void KtCtl_EllipseCenter::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    KtDbEllipse* e = Ellipse();
    if (!e)
        return;
    // Change looks the ellipse up again by itself; e is kept here for the grips call, which comes
    // once the ellipse holds its new centre.
    Change([&](KtDbEllipse& x) { x.setCenter(point); });
    CAD_GripsRecenter(e->GetDwg(), e, nullptr);
}

bool KtCtl_EllipseRadius::Init() { return CreateNumber(kFieldStyle, 0x113, kFmtLength, 3237, 0, 0, 0, false); }

void KtCtl_EllipseRadius::UpdateOnChange()
{
    if (KtDbEllipse* e = Ellipse())
        SetNumber(e->majorRadius(), e->minorRadius(), 0.0, true);
}

void KtCtl_EllipseRadius::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    // Starts as true so that a missing ellipse does not count as a refusal. When setRadii answers
    // false, the field still shows the refused numbers and is filled again from the entity.
    bool changed = true;
    Change([&](KtDbEllipse& x) { changed = x.setRadii(point.x, point.y); });
    if (!changed)
        UpdateOnChange();
}

bool KtCtl_EllipseMajorAngle::Init() { return CreateNumber(kFieldStyle, 8, kFmtAngle, 3239, 0, 0, 0, false); }

void KtCtl_EllipseMajorAngle::UpdateOnChange()
{
    if (KtDbEllipse* e = Ellipse())
        SetNumber(double(e->majorAngle()), 0.0, 0.0, true);
}

void KtCtl_EllipseMajorAngle::ApplyNumber(std::uint32_t, double value)
{
    Change([&](KtDbEllipse& x) { x.setMajorAngle(value); });
}

bool KtCtl_EllipseAngleStart::Init() { return CreateNumber(kFieldStyle, 10, kFmtAngle, 3207, 0, 0, 0, false); }

void KtCtl_EllipseAngleStart::UpdateOnChange()
{
    if (KtDbEllipse* e = Ellipse())
        SetNumber(double(e->startAngle()), 0.0, 0.0, true);
}

void KtCtl_EllipseAngleStart::ApplyNumber(std::uint32_t, double value)
{
    // Both ends move by the same amount: with a start of 30 and an included angle of 90, typing 60
    // gives 60 to 150.
    Change([&](KtDbEllipse& x) { x.setAngles(value, value + double(x.includedAngle())); });
}

bool KtCtl_EllipseAngleDelta::Init() { return CreateNumber(kFieldStyle, 11, kFmtSpan, 3212, 0, 0, 0, false); }

void KtCtl_EllipseAngleDelta::UpdateOnChange()
{
    if (KtDbEllipse* e = Ellipse())
        SetNumber(double(e->includedAngle()), 0.0, 0.0, true);
}

void KtCtl_EllipseAngleDelta::ApplyNumber(std::uint32_t, double value)
{
    // The start stays and the end is derived from it: a start of 30 and a typed 45 give 30 to 75.
    Change([&](KtDbEllipse& x) { x.setAngles(x.startAngle(), double(x.startAngle()) + value); });
}

// ---- Arc radius ------------------------------------------------------------------------------------

bool KtCtl_ArcRadius::Init() { return CreateNumber(kFieldStyle, 11, kFmtLength, 3213, 0, 0, 0, false); }

void KtCtl_ArcRadius::UpdateOnChange()
{
    KtDbEntity* e = GetBar() ? GetBar()->GetEntity() : nullptr;
    if (auto* arc = dynamic_cast<KtDbArc*>(e))
        SetNumber(arc->radius(), 0.0, 0.0, true);
}

void KtCtl_ArcRadius::ApplyNumber(std::uint32_t, double value)
{
    KtDbEntity* e = GetBar() ? GetBar()->GetEntity() : nullptr;
    if (!e)
        return;
    GetBar()->BeginTransaction(e, nullptr);
    // A cast to another entity kind gives null, so the radius is written to an arc only.
    if (auto* arc = dynamic_cast<KtDbArc*>(e))
        arc->setRadius(value);
    GetBar()->EndTransaction(e, nullptr);
}
