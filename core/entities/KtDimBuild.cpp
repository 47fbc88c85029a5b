// The layout of a dimension into its parts: the shared state and frame, the
// number text, the label template, measuring and adding the parts.
#include "core/entities/KtDimBuild.h"

#include <cstring>

#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDimAngleFrame.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {
KtDimBuild g_state;
KtDbList* g_running = nullptr;
} // namespace

void KtDimBuild::Reset() { *this = KtDimBuild(); }

KtDimBuild& KtDimBuildState() { return g_state; }
bool KtDimBuildRunning() { return g_running != nullptr; }
KtDbList* KtDimBuildParts() { return g_running; }

KtDimBuildFrame::KtDimBuildFrame(KtDbDimension& dimension, KtDbDrawing* drawing, std::int32_t penStyle)
    : m_drawing(drawing), m_property(dimension.Property())
{
    (void)penStyle;
    KtDbList* parts = dimension.Parts();
    if (g_running || !drawing || !parts)
        return;
    parts->Clear();
    g_state.Reset();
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

KtStatus CAD_DimFormatText(KtDbDrawing*, const KtGeDMF&, double, unsigned, KtDimTextLines& lines, int& count)
{
    lines[0][0] = lines[1][0] = lines[2][0] = '\0';
    count = 1;
    return 0;
}

KtStatus CAD_DimFormatText(const KtDwgUnits&, const KtGeDMF&, double, unsigned, KtDimTextLines& lines, int& count)
{
    lines[0][0] = lines[1][0] = lines[2][0] = '\0';
    count = 1;
    return 0;
}

void CAD_DimApplyTemplate(const KtGeDMF&, const char*, char* output, std::size_t size)
{
    if (output && size)
        output[0] = '\0';
}

KtStatus CAD_DimMeasureText(KtDbDrawing*, const KtGeDMF&, double, const KtDimTextLines&, int, double& mainHeight,
                            double& mainWidth, double& plusWidth, double& minusWidth)
{
    mainHeight = mainWidth = plusWidth = minusWidth = 0.0;
    return 0;
}

double CAD_DimTermWidth(int) { return 0.0; }

KtDbEntity* CAD_DimAddLine(KtDbDrawing*, const AcGeLineSeg3d&, const KtProperty&) { return nullptr; }
KtDbEntity* CAD_DimAddArc(KtDbDrawing*, const KtGeCircArc2d&, const KtProperty&) { return nullptr; }
KtDbEntity* CAD_DimAddMarker(KtDbDrawing*, const KtGeMarker&, const KtProperty&) { return nullptr; }
KtDbEntity* CAD_DimAddText(KtDbDrawing*, const KtGeDMF&, const char*, const KtGePoint3d&, const KtGeAngle&, double,
                           const KtProperty&)
{
    return nullptr;
}
KtDbEntity* CAD_DimAddPart(KtDbDrawing*, std::unique_ptr<KtDbEntity>, const KtProperty&) { return nullptr; }

void CAD_DimSnapQuarterAngle(double&) {}
void CAD_DimSnapQuarterAngle(KtGeAngle&) {}
int CAD_DimAngleArc(const KtGePoint3d points[5], KtGeCircArc2d& arc)
{
    // The angular dimension's own frame, so that its parts, grips and
    // measures and the angle command's rubber band all draw the same arc.
    KtDimAngleFrame frame;
    if (!KtDimAngleSolve(points, frame))
        return 0;
    arc.Set(AcGePoint2d(frame.vertex.x, frame.vertex.y), frame.radius);
    arc.SetAngles(KtGeAngle(frame.start), KtGeAngle(frame.start + frame.sweep));
    return 1;
}
