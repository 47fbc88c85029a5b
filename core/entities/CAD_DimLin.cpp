#include "core/entities/CAD_DimLin.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDrawing.h"
#include "core/text/KtTextFragment.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimBuild.h"
#include "core/util/CAD_Mth.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"

namespace {

constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;
constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
constexpr double kZero = 1e-6;

bool IsZero(double v) { return std::fabs(v) <= kZero; }

double Direction(const KtGePoint3d& a, const KtGePoint3d& b) { return KtDimDirection(a, b); }
KtGePoint3d Polar(const KtGePoint3d& p, double d, double a) { return KtDimPolar(p, d, a); }

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

void SetTextBox(KtDimBuild& b, const KtGeBox2d& box)
{
    b.textBox[0] = KtGePoint3d(box.Min().x, box.Min().y, 0.0);
    b.textBox[1] = KtGePoint3d(box.Max().x, box.Max().y, 0.0);
}

KtGeBox2d TextBox(const KtDimBuild& b)
{
    return KtGeBox2d(b.textBox[0].x, b.textBox[0].y, b.textBox[1].x, b.textBox[1].y);
}

bool TextPlaced(std::uint32_t flags) { return (flags & KtDbDimension::kTextUserPlaced) == KtDbDimension::kTextUserPlaced; }
bool Aligned(std::uint32_t flags) { return (flags & KtGeDMF::kAlignmentOn) != 0; }
bool AboveOrBelow(std::uint32_t flags) { return (flags & (KtGeDMF::kAlignment1 | KtGeDMF::kAlignment3)) != 0; }

// The angle aligned text takes along the direction d: turned by a half turn
// where it would read upside down.
double AlignedTextAngle(double d, double sine, double cosine, bool drawingTolerance)
{
    const bool downward = drawingTolerance ? CAD_MthCompare(sine, kMthCmpEq, 0.0, -1.0) != 0
                                           : KtGe::IsEqualTo(sine, -1.0);
    const bool backwards = drawingTolerance ? (cosine < 0.0 && !IsZero(cosine)) : cosine < 0.0;
    if (backwards || downward)
        return double(KtGeAngle::Normal(d + kPi));
    return d;
}

} // namespace

KtDbEntity* KtDimAddText(KtDbDrawing* dwg, const KtGeDMF& format, const KtProperty& property, const char* line,
    double heightFactor, double rotation, const KtGePoint3d& position)
{
    KtProperty role = property;
    role.SetMode(KtDbDimension::kRoleText);
    return CAD_DimAddText(dwg, format, line, position, KtGeAngle(rotation), heightFactor, role);
}

KtStatus CAD_DimLinBuild(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty&)
{
    if (!dim)
        return kDimBuildRefused;
    KtDimBuildFrame frame(*dim, dwg);
    if (!frame.ok())
        return kDimBuildRefused;
    KtDimBuild& b = frame.state();
    b.end1 = b.end2 = KtGePoint3d();
    CAD_DimLinPrepare(dwg, dim);
    const KtGeDMF& format = dim->Format();
    CAD_DimFormatText(dwg, format, b.value, static_cast<unsigned>(dim->Flags()), b.lines, b.lineCount);
    CAD_DimMeasureText(dwg, format, format.m_toleranceHeight, b.lines, b.lineCount, b.textHeight, b.textWidth,
        b.plusWidth, b.minusWidth);
    CAD_DimLinPlaceText(dim);
    CAD_DimLinText(dwg, dim, frame.property());
    CAD_DimLinExtLines(dwg, dim, frame.property());
    CAD_DimLinLines(dwg, dim, frame.property());
    return KT_STATUS_OK;
}

KtStatus CAD_DimLinPrepare(KtDbDrawing*, KtDbDimLin* dim)
{
    KtDimBuild& b = KtDimBuildState();
    dim->LeaderPts(b.end1, b.end2);
    dim->SetDimPtActual(Mid(b.end1, b.end2));
    b.value = b.end1.DistanceTo(b.end2);
    b.direction = KtGeAngle(Direction(b.end1, b.end2));
    CAD_MthSinCos(double(b.direction), &b.sinDirection, &b.cosDirection);
    const KtGeDMF& format = dim->Format();
    b.terminatorRoom = std::max(CAD_DimTermWidth(format.TerminatorType()) * format.m_terminatorSize, format.m_leaderLength);
    return KT_STATUS_OK;
}

KtStatus CAD_DimLinPlaceText(KtDbDimLin* dim)
{
    KtDimBuild& b = KtDimBuildState();
    const std::uint32_t flags = dim->FormatFlags();
    const double w = b.textWidth + std::max(b.plusWidth, b.minusWidth);
    const double h = b.lineCount > 1 ? 2 * b.textHeight : b.textHeight;
    const double d = double(b.direction);

    // The length of dimension line the text covers.
    double gap = 0.0;
    if (!IsZero(w)) {
        if (Aligned(flags)) {
            gap = w;
        } else {
            const double beta = std::atan(h / w);
            const bool steep = (d > beta && d < kPi - beta) || (d > kPi + beta && d < kTwoPi - beta);
            gap = steep ? h / std::sin(d) : w / std::cos(d);
        }
    }
    b.textGap = std::fabs(gap);

    const KtGePoint3d centre = TextPlaced(flags) ? dim->TextPosition() : Mid(b.end1, b.end2);
    if (Aligned(flags)) {
        const double a = AlignedTextAngle(d, b.sinDirection, b.cosDirection, false);
        const double c = std::cos(a), s = std::sin(a);
        const AcGePoint2d lo(centre.x + (-w / 2) * c - (-h / 2) * s, centre.y + (-w / 2) * s + (-h / 2) * c);
        const AcGePoint2d hi(centre.x + (w / 2) * c - (h / 2) * s, centre.y + (w / 2) * s + (h / 2) * c);
        KtGeBox2d box(lo, hi);
        box.Normalize(kZero);
        SetTextBox(b, box);
        b.outside = AboveOrBelow(flags) ? 2 * b.terminatorRoom > b.value : 2 * b.terminatorRoom + w > b.value;
    } else {
        const KtGeBox2d box(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2);
        SetTextBox(b, box);
        const KtGePoint3d stub1 = Polar(b.end1, b.terminatorRoom, d);
        const KtGePoint3d stub2 = Polar(b.end2, b.terminatorRoom, d + kPi);
        const KtGePoint3d segments[4][2] = {
            {b.end1, stub1}, {b.end2, stub2}, {dim->XLine1Point(), b.end1}, {dim->XLine2Point(), b.end2}};
        b.outside = false;
        for (const auto& seg : segments) {
            AcGePoint2d p(seg[0].x, seg[0].y), q(seg[1].x, seg[1].y);
            if (box.ClipLine(p, q) != 0) {
                b.outside = true;
                break;
            }
        }
    }
    return KT_STATUS_OK;
}

KtStatus CAD_DimLinText(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& property)
{
    KtDimBuild& b = KtDimBuildState();
    const std::uint32_t flags = dim->FormatFlags();
    const KtGeDMF& format = dim->Format();
    const double d = double(b.direction);
    const double r = Aligned(flags) ? AlignedTextAngle(d, b.sinDirection, b.cosDirection, true) : 0.0;

    KtGePoint3d at;
    if (TextPlaced(flags))
        at = dim->TextPosition();
    else if (b.outside)
        at = Polar(b.end2, b.textGap / 2 + b.terminatorRoom, d);
    else if (flags & KtDbDimension::kTextAtEnd1)
        at = Polar(b.end1, b.textGap / 2 + b.terminatorRoom, d);
    else if (flags & KtDbDimension::kTextAtEnd2)
        at = Polar(b.end2, -(b.textGap / 2 + b.terminatorRoom), d);
    else
        at = Mid(b.end1, b.end2);
    dim->SetTextPtActual(at);

    // An empty first line (the label " ") shows no text at all.
    if (!b.lines[0][0])
        return KT_STATUS_OK;

    const double column = std::max(b.plusWidth, b.minusWidth);
    at = Polar(at, -column / 2, r);
    if (Aligned(flags) && !TextPlaced(flags)) {
        const double f = b.lineCount > 1 ? 1.25 : 0.75;
        const double s = std::sin(r), c = std::cos(r);
        if (flags & KtGeDMF::kAlignment1)
            at = at + AcGeVector3d(-s, c, 0) * (b.textHeight * f);
        else if (flags & KtGeDMF::kAlignment3)
            at = at + AcGeVector3d(s, -c, 0) * (b.textHeight * f);
    }

    KtDimAddText(dwg, format, property, b.lines[0], 1.0, r, at);

    if (b.lineCount < 3)
        return KT_STATUS_OK;
    KtGePoint3d plusAt = at;
    if (Aligned(flags)) {
        plusAt = Polar(plusAt, (column + b.textWidth) / 2, r);
        plusAt = Polar(plusAt, b.textHeight / 2, r + kQuarter);
    } else {
        plusAt.x += column / 2 + b.textWidth / 2;
        plusAt.y += b.textHeight / 2;
    }
    KtDimAddText(dwg, format, property, b.lines[1], format.m_toleranceHeight, r, plusAt);

    KtGePoint3d minusAt = plusAt;
    if (Aligned(flags))
        minusAt = Polar(minusAt, b.textHeight, r - kQuarter);
    else
        minusAt.y -= b.textHeight;
    KtDimAddText(dwg, format, property, b.lines[2], format.m_toleranceHeight, r, minusAt);
    return KT_STATUS_OK;
}

namespace {

// An extension line from the defining point p towards the dimension-line
// end e: it starts the break length off p and runs the overrun beyond e.
// A horizontal dimension moves only y, a vertical one only x.
void AddExtensionLine(KtDbDrawing* dwg, const KtDbDimLin& dim, const KtGePoint3d& p, const KtGePoint3d& e,
    std::uint32_t mode, KtProperty property)
{
    const KtGeDMF& format = dim.Format();
    double s = 0.0, c = 1.0;
    CAD_MthSinCos(Direction(p, e), &s, &c);
    const int dmt = dim.DMT();
    const bool moveX = dmt != KtDbDimLin::kDmtHorizontal;
    const bool moveY = dmt != KtDbDimLin::kDmtVertical;
    KtGePoint3d start = p, end = e;
    if (moveX) {
        start.x += format.m_breakLength * c;
        end.x += format.m_overrun * c;
    }
    if (moveY) {
        start.y += format.m_breakLength * s;
        end.y += format.m_overrun * s;
    }
    property.SetMode(mode);
    CAD_DimAddLine(dwg, AcGeLineSeg3d(start, end), property);
}

} // namespace

KtStatus CAD_DimLinExtLines(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& property)
{
    KtDimBuild& b = KtDimBuildState();
    const std::uint32_t flags = dim->FormatFlags();
    const double breakLength = dim->Format().m_breakLength;
    if (!(flags & KtGeDMF::kSuppressExtension1) && breakLength < dim->XLine1Point().DistanceTo(b.end1))
        AddExtensionLine(dwg, *dim, dim->XLine1Point(), b.end1, KtDbDimension::kRoleExtension1, property);
    if (!(flags & KtGeDMF::kSuppressExtension2) && dim->XLine2Point().DistanceTo(b.end2) > breakLength)
        AddExtensionLine(dwg, *dim, dim->XLine2Point(), b.end2, KtDbDimension::kRoleExtension2, property);
    return KT_STATUS_OK;
}

KtStatus CAD_DimLinLines(KtDbDrawing* dwg, KtDbDimLin* dim, const KtProperty& propertyIn)
{
    KtDimBuild& b = KtDimBuildState();
    KtProperty property = propertyIn;
    const std::uint32_t flags = dim->FormatFlags();
    const double length = b.value;
    const double gap = b.textGap;
    double first = 0.0, second = 0.0;
    bool onePiece = false;
    // Set when the text covers the first end: the one piece left runs back
    // from the second end.
    bool fromSecondEnd = false;

    if (TextPlaced(flags)) {
        if (2 * b.terminatorRoom > length) {
            first = second = -b.terminatorRoom;
            b.outside = true;
        } else {
            b.outside = false;
            AcGePoint2d p(b.end1.x, b.end1.y), q(b.end2.x, b.end2.y);
            if (TextBox(b).ClipLine(p, q) == 2) {
                first = std::hypot(p.x - b.end1.x, p.y - b.end1.y);
                second = std::hypot(b.end2.x - q.x, b.end2.y - q.y);
                if (IsZero(first) && IsZero(second))
                    return KT_STATUS_OK; // the text covers the whole line
                if (IsZero(first)) {
                    onePiece = true;
                    fromSecondEnd = true;
                } else if (IsZero(second)) {
                    onePiece = true;
                }
            } else {
                first = length;
                onePiece = true;
            }
        }
    } else if (b.outside) {
        first = second = -b.terminatorRoom;
    } else if (Aligned(flags) && AboveOrBelow(flags)) {
        first = length;
        onePiece = true;
    } else if (flags & KtDbDimension::kTextAtEnd1) {
        first = b.terminatorRoom;
        second = length - (gap + b.terminatorRoom);
    } else if (flags & KtDbDimension::kTextAtEnd2) {
        first = length - (gap + b.terminatorRoom);
        second = b.terminatorRoom;
    } else {
        first = second = (length - gap) / 2;
    }

    const AcGeVector3d along(b.cosDirection, b.sinDirection, 0.0);
    property.SetMode(KtDbDimension::kRoleLine1);
    if (fromSecondEnd)
        CAD_DimAddLine(dwg, AcGeLineSeg3d(b.end2 - along * second, b.end2), property);
    else
        CAD_DimAddLine(dwg, AcGeLineSeg3d(b.end1, b.end1 + along * first), property);
    if (!onePiece) {
        if (Aligned(flags) && b.outside && AboveOrBelow(flags))
            second -= gap;
        property.SetMode(KtDbDimension::kRoleLine2);
        CAD_DimAddLine(dwg, AcGeLineSeg3d(b.end2, b.end2 - along * second), property);
    }

    const KtGeDMF& format = dim->Format();
    KtGeMarker marker;
    marker.m_type = format.TerminatorType();
    marker.SetScaleFactors(format.m_terminatorSize, format.m_terminatorSize, 1.0);
    const double turn = (b.outside ? kPi : 0.0) + double(b.direction);
    marker.SetRotation(KtGeAngle(turn));
    marker.SetPosition(b.end1);
    property.SetMode(KtDbDimension::kRoleTerminator1);
    CAD_DimAddMarker(dwg, marker, property);
    marker.SetRotation(KtGeAngle(turn - kPi));
    marker.SetPosition(b.end2);
    property.SetMode(KtDbDimension::kRoleTerminator2);
    CAD_DimAddMarker(dwg, marker, property);
    return KT_STATUS_OK;
}
