#include "core/entities/CAD_DimOrd.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/entities/CAD_DimLin.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/util/CAD_Mth.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/records/KtGeDimension.h"

namespace {

constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;
constexpr double kZero = 1e-6;

bool IsZero(double v) { return std::fabs(v) <= kZero; }

bool Vertical(const KtDimBuild& b) { return std::fabs(b.sinDirection) > std::fabs(b.cosDirection); }

} // namespace

KtStatus CAD_DimOrdBuild(KtDbDrawing* dwg, KtDbDimOrd* dim, const KtProperty&)
{
    if (!dim)
        return kDimBuildRefused;
    KtDimBuildFrame frame(*dim, dwg);
    if (!frame.ok())
        return kDimBuildRefused;
    KtDimBuild& b = frame.state();
    CAD_DimOrdPrepare(dim);
    const KtGeDMF& format = dim->Format();
    CAD_DimFormatText(dwg, format, b.value, KtDbDimOrd::kDmtOrdinate, b.lines, b.lineCount);
    CAD_DimMeasureText(dwg, format, format.m_toleranceHeight, b.lines, b.lineCount, b.textHeight, b.textWidth,
        b.plusWidth, b.minusWidth);
    CAD_DimOrdLines(dwg, dim, frame.property());
    CAD_DimOrdText(dwg, dim, frame.property());
    return KT_STATUS_OK;
}

KtStatus CAD_DimOrdPrepare(KtDbDimOrd* dim)
{
    KtDimBuild& b = KtDimBuildState();
    const KtGePoint3d& f = dim->DefiningPoint();
    const KtGePoint3d& l = dim->LeaderEndPoint();
    b.direction = KtGeAngle(KtDimDirection(f, l));
    CAD_MthSinCos(double(b.direction), &b.sinDirection, &b.cosDirection);
    // A vertical leader labels the distance across it, the X distance.
    b.value = Vertical(b) ? f.x - dim->Origin().x : f.y - dim->Origin().y;
    return KT_STATUS_OK;
}

KtStatus CAD_DimOrdLines(KtDbDrawing* dwg, KtDbDimOrd* dim, const KtProperty& propertyIn)
{
    KtDimBuild& b = KtDimBuildState();
    KtProperty property = propertyIn;
    const std::uint32_t flags = dim->FormatFlags();
    const double breakLength = dim->Format().m_breakLength;
    const KtGePoint3d& f = dim->DefiningPoint();
    const KtGePoint3d& l = dim->LeaderEndPoint();
    const bool vertical = Vertical(b);
    KtGePoint3d a = f, e = f;
    if (vertical) {
        a.y += b.sinDirection < 0.0 ? -breakLength : breakLength;
        e.y = f.y + (l.y - f.y) / 2;
    } else {
        a.x += b.cosDirection < 0.0 ? -breakLength : breakLength;
        e.x = f.x + (l.x - f.x) / 2;
    }
    std::uint32_t mode = KtDbDimension::kRoleLine1;
    if (!IsZero(b.sinDirection) && !IsZero(b.cosDirection)) {
        // An oblique leader runs half way, jogs across, then runs on.
        property.SetMode(mode);
        CAD_DimAddLine(dwg, AcGeLineSeg3d(a, e), property);
        a = e;
        if (vertical)
            e.x = l.x;
        else
            e.y = l.y;
        property.SetMode(KtDbDimension::kRoleLine2);
        CAD_DimAddLine(dwg, AcGeLineSeg3d(a, e), property);
        a = e;
        mode = KtDbDimension::kRoleLine3;
    }
    e = l;
    if ((flags & KtGeDMF::kAlignmentOn) && (flags & (KtGeDMF::kAlignment1 | KtGeDMF::kAlignment3))) {
        // Text along the leader, above or below it: the leader runs under it.
        if (vertical)
            e.y += b.sinDirection > 0.0 ? b.textWidth : -b.textWidth;
        else
            e.x += b.cosDirection > 0.0 ? b.textWidth : -b.textWidth;
    }
    property.SetMode(mode);
    CAD_DimAddLine(dwg, AcGeLineSeg3d(a, e), property);
    return KT_STATUS_OK;
}

KtStatus CAD_DimOrdText(KtDbDrawing* dwg, KtDbDimOrd* dim, const KtProperty& property)
{
    KtDimBuild& b = KtDimBuildState();
    if (!b.lines[0][0])
        return KT_STATUS_OK; // the label " ": no text
    const std::uint32_t flags = dim->FormatFlags();
    const KtGeDMF& format = dim->Format();
    const KtGePoint3d& l = dim->LeaderEndPoint();
    const double w = b.textWidth, h = b.textHeight;
    const double t = w + std::max(b.plusWidth, b.minusWidth);
    const double f = b.lineCount > 1 ? 1.25 : 0.75;
    const bool along = (flags & KtGeDMF::kAlignmentOn) && Vertical(b);

    KtGePoint3d at = l;
    double rotation = 0.0;
    if (along) {
        rotation = kQuarter;
        at.y = (b.sinDirection < 0.0 || IsZero(b.sinDirection)) ? l.y - (t - w / 2) : l.y + w / 2;
        if (flags & KtGeDMF::kAlignment1)
            at.x -= h * f;
        else if (flags & KtGeDMF::kAlignment3)
            at.x += h * f;
    } else {
        at.x = (b.cosDirection < 0.0 || IsZero(b.cosDirection)) ? l.x - (t - w / 2) : l.x + w / 2;
        if (flags & KtGeDMF::kAlignment1)
            at.y += h * f;
        else if (flags & KtGeDMF::kAlignment3)
            at.y -= h * f;
    }
    KtDimAddText(dwg, format, property, b.lines[0], 1.0, rotation, at);

    if (b.lineCount < 3)
        return KT_STATUS_OK;
    KtGePoint3d plusAt = at;
    if (along) {
        plusAt.y += t / 2;
        plusAt.x -= h / 2;
    } else {
        plusAt.x += t / 2;
        plusAt.y += h / 2;
    }
    KtDimAddText(dwg, format, property, b.lines[1], format.m_toleranceHeight, rotation, plusAt);

    KtGePoint3d minusAt = plusAt;
    if (along)
        minusAt.x += h;
    else
        minusAt.y -= h;
    KtDimAddText(dwg, format, property, b.lines[2], format.m_toleranceHeight, rotation, minusAt);
    return KT_STATUS_OK;
}
