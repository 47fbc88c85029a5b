// The layout of a dimension into its parts: the shared state and frame, the
// number text, the label template, measuring and adding the parts.
#include "core/entities/KtDimBuild.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDimAngleFrame.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimServices.h"
#include "core/text/KtTextFragment.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/records/KtGeDimension.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfTextCodec.h"
#include "core/entities/KtDimAngleFrame.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

KtDimBuild g_state;
KtDbList* g_running = nullptr;

// The alignment row of a text centred on its position.
constexpr std::int32_t kTextCentred = 4;
// The number types of the label.
constexpr std::uint32_t kLabelLength = kTypeLength;
constexpr std::uint32_t kLabelAngle = kTypeRelativeAngle;

// A copy of a drawing's unit settings that the label may change without
// touching the drawing.
KtDwgUnitValues CopyUnits(const KtDwgUnits& u)
{
    KtDwgUnitValues v;
    v.linearType = u.UnitLinearType();
    v.angularType = u.UnitAngularType();
    v.areaType = u.UnitAreaType();
    v.volumeType = u.UnitVolumeType();
    v.linearDecPrec = u.UnitLinearDecPrec();
    v.linearFracPrec = u.UnitLinearFracPrec();
    v.angularDecPrec = u.UnitAngularDecPrec();
    v.areaDecPrec = u.UnitAreaDecPrec();
    v.scalarDecPrec = u.UnitScalarDecPrec();
    v.volumeDecPrec = u.UnitVolumeDecPrec();
    v.noLabels = u.UnitNoLabels();
    v.anglesCompass = u.UnitAnglesCompass();
    v.drawingScale = u.DrawingScale();
    v.sheetOriginX = u.SheetOriginX();
    v.sheetOriginY = u.SheetOriginY();
    v.tolerance = u.DrawingTolerance();
    return v;
}

// Appends one text to a bounded buffer by whole UTF-8 characters (an
// invalid sequence as U+FFFD); false once something did not fit.
class Bounded {
public:
    Bounded(char* out, std::size_t size) : m_out(out), m_limit(size - 1) { m_out[0] = '\0'; }

    bool Append(std::string_view text)
    {
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t length = 0;
            const char32_t cp = PfTextCodec::DecodeAt(text, pos, length);
            if (!AppendChar(cp, text.substr(pos, length)))
                return false;
            pos += length;
        }
        return true;
    }
    bool AppendChar(char32_t cp, std::string_view bytes)
    {
        if (m_full)
            return false;
        std::string scratch;
        if (cp == PfTextCodec::kReplacement) {
            PfTextCodec::AppendUtf8(scratch, cp);
            bytes = scratch;
        }
        if (m_used + bytes.size() > m_limit) {
            m_full = true;
            return false;
        }
        std::memcpy(m_out + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
        m_out[m_used] = '\0';
        return true;
    }
    bool Empty() const { return m_used == 0; }

private:
    char* m_out;
    std::size_t m_limit;
    std::size_t m_used = 0;
    bool m_full = false;
};

void SetLine(char* line, std::string_view text)
{
    Bounded out(line, kDimTextChars);
    out.Append(text);
}

// A record's unit type the label can use: -1 (the drawing's) for one the
// table does not have.
std::int32_t UsableUnits(std::int32_t units, KtUnitTable table)
{
    return units != -1 && KtUnitTableRow(table, units) ? units : -1;
}

// The number text of a value, empty when it cannot be formatted.
std::string Number(std::uint32_t type, std::uint32_t mode, double value, const KtDwgUnits& units, bool& ok)
{
    char buffer[kDimTextChars] = {};
    if (!CAD_FmtNumber(type, mode, value, buffer, sizeof buffer, &units)) {
        ok = false;
        return {};
    }
    return buffer;
}

// A tolerance the label can show: one that is no number counts as none.
double Tolerance(double t) { return std::isfinite(t) ? t : 0.0; }

} // namespace

void KtDimBuild::Reset() { *this = KtDimBuild(); }

KtDimBuild& KtDimBuildState() { return g_state; }
bool KtDimBuildRunning() { return g_running != nullptr; }
KtDbList* KtDimBuildParts() { return g_running; }

// ---- The frame ------------------------------------------------------------------------------

KtDimBuildFrame::KtDimBuildFrame(KtDbDimension& dimension, KtDbDrawing* drawing, std::int32_t penStyle)
    : m_drawing(drawing), m_property(dimension.Property())
{
    KtDbList* parts = dimension.Parts();
    if (g_running || !drawing || !parts)
        return;
    parts->Clear();
    g_state.Reset();
    std::int32_t colour = 0;
    std::int32_t width = 0;
    if (drawing->GetActuals(dimension.Pen(), &colour, &width, nullptr)) {
        const std::int32_t pen = drawing->Merge(colour, width, penStyle);
        if (pen != KtDbDrawing::kNoRow)
            m_property.SetPen(pen);
    }
    m_property.SetLayer(dimension.Layer());
    m_property.SetFlags(dimension.Flags());
    m_property.SetMode(0);
    m_parts = parts;
    g_running = parts;
    m_ok = true;
}

KtDimBuildFrame::~KtDimBuildFrame()
{
    if (m_ok)
        g_running = nullptr;
}

// ---- The label --------------------------------------------------------------------------------

void CAD_DimApplyTemplate(const KtGeDMF& format, const char* number, char* output, std::size_t size)
{
    if (!output || size == 0)
        return;
    Bounded out(output, size);
    const std::string_view value = number ? number : "";
    const std::string_view pattern = format.m_label;
    if (pattern.empty()) {
        out.Append(value.empty() ? std::string_view(" ") : value);
        return;
    }
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char c = pattern[pos];
        if (c == '\\' && pos + 1 < pattern.size() && pattern[pos + 1] == '<') {
            if (!out.Append("<"))
                return;
            pos += 2;
            continue;
        }
        if (c == '<') {
            const std::size_t close = pattern.find('>', pos + 1);
            if (close == std::string_view::npos) {
                out.Append(pattern.substr(pos));
                return;
            }
            if (!out.Append(value))
                return;
            pos = close + 1;
            continue;
        }
        std::size_t length = 0;
        const char32_t cp = PfTextCodec::DecodeAt(pattern, pos, length);
        if (!out.AppendChar(cp, pattern.substr(pos, length)))
            return;
        pos += length;
    }
    if (out.Empty())
        out.Append(" ");
}

KtStatus CAD_DimFormatText(const KtDwgUnits& drawing, const KtGeDMF& format, double value, unsigned dmt,
                           KtDimTextLines& lines, int& count)
{
    for (char* line : lines)
        line[0] = '\0';
    count = 1;
    if (format.m_label == " ")
        return KT_STATUS_OK;
    // The label's own units over a copy of the drawing's: the drawing keeps
    // its settings whatever happens here.
    KtDwgUnitValues units = CopyUnits(drawing);
    std::uint32_t type = kLabelLength;
    if (dmt == KtDbDimension::kDmtAngular) {
        type = kLabelAngle;
        const std::int32_t u = UsableUnits(format.m_units, KtUnitTable::Angular);
        if (u != -1)
            units.angularType = u;
        if (format.m_precision >= 0)
            units.angularDecPrec = format.m_precision;
    } else {
        const std::int32_t u = UsableUnits(format.m_units, KtUnitTable::Linear);
        if (u != -1)
            units.linearType = u;
        if (u < KtDbDimension::kFirstFractionUnits) {
            if (format.m_precision >= 0)
                units.linearDecPrec = format.m_precision;
        } else if (format.m_precision != -1 && KtFractionDenominator(format.m_precision) >= 0) {
            units.linearFracPrec = format.m_precision;
        }
    }
    const double original = value;
    if (dmt == KtDbDimension::kDmtAngular && units.anglesCompass)
        value = -value;
    const std::uint32_t mode = (format.m_flags & KtDbDimension::kShowUnits) ? kFmtFixed : kFmtFixed | kFmtNoLabel;
    bool ok = true;
    const std::string number = Number(type, mode, value, units, ok);
    CAD_DimApplyTemplate(format, number.c_str(), lines[0], kDimTextChars);
    if (format.m_flags & KtDbDimension::kTolerance) {
        const double plus = Tolerance(format.m_tolerancePlus);
        const double minus = Tolerance(format.m_toleranceMinus);
        if (format.m_flags & KtDbDimension::kToleranceStacked) {
            count = 3;
            SetLine(lines[1], "+" + Number(type, mode, plus, units, ok));
            SetLine(lines[2], "-" + Number(type, mode, minus, units, ok));
        } else if (-minus != plus) {
            const std::string limits =
                Number(type, mode, original - minus, units, ok) + " - " + Number(type, mode, original + plus, units, ok);
            CAD_DimApplyTemplate(format, limits.c_str(), lines[0], kDimTextChars);
        }
    }
    return ok ? KT_STATUS_OK : 0;
}

KtStatus CAD_DimFormatText(KtDbDrawing* drawing, const KtGeDMF& format, double value, unsigned dmt,
                           KtDimTextLines& lines, int& count)
{
    const KtDwgUnits* units = KtGetDimServices().Units(drawing);
    if (!units) {
        for (char* line : lines)
            line[0] = '\0';
        count = 1;
        return 0;
    }
    return CAD_DimFormatText(*units, format, value, dmt, lines, count);
}

// ---- Measuring -----------------------------------------------------------------------------------

namespace {

// A text entity set up as the label draws: one run with the font's flags and
// face row, 1.5 times the font height times scale, centred.
// A label line as a text: measured, its run is 1.5 times the font height
// with the font's flags, which leaves room round the glyphs; drawn, it is
// the font height itself, without the flags.
enum class TextUse { Measured, Drawn };

void SetUpText(KtDbText& text, const KtGeDMF& format, const char* line, double scale, TextUse use,
               std::int32_t colour = 0)
{
    KtTextFragment run;
    run.SetColor(colour);
    const bool measured = use == TextUse::Measured;
    if (measured)
        run.SetFlags(format.m_font.Flags());
    run.SetFont(static_cast<std::uint32_t>(format.m_font.FaceRow()));
    run.SetHeight((measured ? 1.5 : 1.0) * format.m_font.Height() * scale);
    const double factor = format.m_font.WidthFactor();
    text.setWidthFactor(std::isfinite(factor) && factor > 0.0 ? factor : 1.0);
    text.setAlignment(kTextCentred);
    text.SetTextString(line, run);
}

// Width (first to second corner) and height (first to fourth) of a line.
void Measure(KtDbDrawing* drawing, const KtGeDMF& format, const char* line, double scale, double& width,
             double* height)
{
    KtDbText text;
    SetUpText(text, format, line, scale, TextUse::Measured);
    KtGePoint3d corners[4];
    text.GetBoundingBox(corners, drawing);
    width = corners[0].distanceTo(corners[1]);
    if (height)
        *height = corners[0].distanceTo(corners[3]);
    if (!std::isfinite(width))
        width = 0.0;
    if (height && !std::isfinite(*height))
        *height = 0.0;
}

bool UsableHeight(double h) { return std::isfinite(h) && h > 0.0 && h < 1e100; }

} // namespace

KtStatus CAD_DimMeasureText(KtDbDrawing* drawing, const KtGeDMF& format, double heightFactor,
                            const KtDimTextLines& lines, int count, double& mainHeight, double& mainWidth,
                            double& plusWidth, double& minusWidth)
{
    mainHeight = mainWidth = plusWidth = minusWidth = 0.0;
    // A font of no usable height draws nothing that could be measured.
    if (!UsableHeight(format.m_font.Height()))
        return 0;
    Measure(drawing, format, lines[0], 1.0, mainWidth, &mainHeight);
    if (count > 1) {
        const double factor = std::isfinite(heightFactor) && heightFactor > 0.0 ? heightFactor : 1.0;
        Measure(drawing, format, lines[1], factor, plusWidth, nullptr);
        Measure(drawing, format, lines[2], factor, minusWidth, nullptr);
    }
    return KT_STATUS_OK;
}

double CAD_DimTermWidth(int terminator)
{
    const double w = KtGetDimServices().TerminatorWidth(terminator);
    return std::isfinite(w) && w > 0.0 ? w : 0.0;
}

// ---- Parts ---------------------------------------------------------------------------------------

KtDbEntity* CAD_DimAddPart(KtDbDrawing* drawing, std::unique_ptr<KtDbEntity> part, const KtProperty& property)
{
    if (!part)
        return nullptr;
    KtDbList* list = g_running ? g_running : (drawing ? drawing->GetAddList() : nullptr);
    if (!list)
        return nullptr;
    part->SetProperty(property);
    KtDbEntity* added = part.release();
    added->AddToDwg(drawing, list, KtDbEntity::kAddNoUndo);
    return added;
}

KtDbEntity* CAD_DimAddLine(KtDbDrawing* drawing, const AcGeLineSeg3d& segment, const KtProperty& property)
{
    auto line = std::make_unique<KtDbLine>();
    line->SetLINE(segment);
    return CAD_DimAddPart(drawing, std::move(line), property);
}

KtDbEntity* CAD_DimAddArc(KtDbDrawing* drawing, const KtGeCircArc2d& arc, const KtProperty& property)
{
    auto part = std::make_unique<KtDbArc>();
    part->SetARC(arc);
    return CAD_DimAddPart(drawing, std::move(part), property);
}

KtDbEntity* CAD_DimAddMarker(KtDbDrawing* drawing, const KtGeMarker& marker, const KtProperty& property)
{
    auto part = std::make_unique<KtDbMarker>();
    part->SetMKR(marker);
    return CAD_DimAddPart(drawing, std::move(part), property);
}

KtDbEntity* CAD_DimAddText(KtDbDrawing* drawing, const KtGeDMF& format, const char* text,
                           const KtGePoint3d& position, const KtGeAngle& rotation, double heightScale,
                           const KtProperty& property)
{
    // The run takes the colour of the part's pen.
    std::int32_t colour = 0, width = 0, style = 0;
    if (!drawing || !drawing->GetActuals(property.Pen(), &colour, &width, &style))
        colour = 0;
    auto part = std::make_unique<KtDbText>();
    SetUpText(*part, format, text ? text : "", heightScale, TextUse::Drawn, colour);
    part->setPosition(position);
    part->setRotation(rotation);
    return CAD_DimAddPart(drawing, std::move(part), property);
}

// ---- Angles ---------------------------------------------------------------------------------------

namespace {

// The program's quarter turns (not the nearest doubles of pi/2 and 3pi/2).
constexpr double kQuarterTurns[] = {1.5707963267948977, 3.141592653589793, 4.712388980384691};

} // namespace

void CAD_DimSnapQuarterAngle(double& angle)
{
    for (double quarter : kQuarterTurns)
        if (std::fabs(angle - quarter) <= 1e-6) {
            angle = quarter;
            return;
        }
}

void CAD_DimSnapQuarterAngle(KtGeAngle& angle)
{
    double a = angle;
    CAD_DimSnapQuarterAngle(a);
    angle = KtGeAngle(a);
}

int CAD_DimAngleArc(const KtGePoint3d points[5], KtGeCircArc2d& arc)
{
    // The angular dimension's own frame, so that its parts, grips and
    // measures and the angle command's rubber band all draw the same arc.
    KtDimAngleFrame frame;
    if (!KtDimAngleSolve(points, frame))
        return 0;
    arc.Set(KtGePoint2d(frame.vertex.x, frame.vertex.y), frame.radius);
    arc.SetAngles(KtGeAngle(frame.start), KtGeAngle(frame.start + frame.sweep));
    return 1;
}
