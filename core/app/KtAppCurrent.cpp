// The variables half of the application's current-property setters; the
// property bar that also shows them is not built yet.
#include "core/app/KtAppCurrent.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/app/KtApp.h"

namespace {

KtAppCurrentTarget* g_target = nullptr;
constexpr int kIgnored = int(0x80000000u);

void StoreUnlessIgnored(KtAppCurrent which, int value)
{
    if (g_target && value != kIgnored)
        g_target->Store(which, value);
}

} // namespace

KtAppCurrentTarget* KtAppSetCurrentTarget(KtAppCurrentTarget* target)
{
    return std::exchange(g_target, target);
}

void KtApp::SetPen(KtTblDrawing* dwg, int pen)
{
    int colour = kIgnored, width = kIgnored, style = kIgnored;
    if (!g_target || !g_target->PenRows(dwg, pen, colour, width, style))
        return;
    SetPenColor(colour);
    SetPenWidth(width);
    SetPenStyle(style);
}

void KtApp::SetPenColor(int row) { StoreUnlessIgnored(KtAppCurrent::PenColor, row); }
void KtApp::SetPenWidth(int row) { StoreUnlessIgnored(KtAppCurrent::PenWidth, row); }
void KtApp::SetPenStyle(int row) { StoreUnlessIgnored(KtAppCurrent::PenStyle, row); }
void KtApp::SetPattern(int method) { StoreUnlessIgnored(KtAppCurrent::PatternMethod, method); }
void KtApp::SetPatternColor(int row) { StoreUnlessIgnored(KtAppCurrent::FillColor, row); }
void KtApp::SetPatternHatch(int row) { StoreUnlessIgnored(KtAppCurrent::HatchStyle, row); }
void KtApp::SetPatternGradient(int row) { StoreUnlessIgnored(KtAppCurrent::FillGradient, row); }

void KtApp::SetPatternHatchScale(double scale)
{
    if (g_target && std::fabs(scale) > 1e-6)
        g_target->Store(KtAppCurrent::HatchScale, scale);
}

void KtApp::SetPatternGradientType(int row)
{
    // Every gradient type is taken, 0x80000000 too.
    if (g_target)
        g_target->Store(KtAppCurrent::GradientType, row);
}
