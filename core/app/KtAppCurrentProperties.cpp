// The application's current-property setters: each writes one of a
// drawing's current values and, when that drawing is the active one, makes
// the property bar show it.
#include <cmath>
#include <cstdint>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/app/KtControlIds.h"

namespace {

constexpr int kNoValue = int(0x80000000u);
// Application flag: the program offers no pen properties (no solid-colour
// page to follow a fill colour).
constexpr uint32_t kAppFlagNoPenProperties = 0x200;
// Hatch scales this close to 0 are no scale.
constexpr double kZeroScale = 1e-6;

// The bitmap fill's table control, which an application may add to the
// property bar; the drawing core has none of its own.
constexpr int kCtlPropBitmap = 3199;

// Fill methods that carry a value of their own.
constexpr int kMethodSolid = 1;
constexpr int kMethodHatch = 2;
constexpr int kMethodGradient = 6;
constexpr int kMethodLast = 6;

// The bar, when drawing is the active drawing (a null drawing stands for
// the active one); null otherwise.
KtAppPropertyBar* BarFor(KtTblDrawing* drawing)
{
    KtAppCurrentTarget* target = KtAppGetCurrentTarget();
    KtAppPropertyBar* bar = KtAppGetPropertyBar();
    if (!target || !bar)
        return nullptr;
    KtTblDrawing* active = target->ActiveDrawing();
    if (!active || (drawing && drawing != active))
        return nullptr;
    return bar;
}

// Stores a table row of drawing (null: the active drawing) unless it is the
// no-value marker or a row the table does not hold; false when nothing was
// stored.
bool StoreRow(KtTblDrawing* drawing, KtAppCurrent which, int row)
{
    KtAppCurrentTarget* target = KtAppGetCurrentTarget();
    if (!target || row == kNoValue)
        return false;
    KtTblDrawing* dwg = drawing ? drawing : target->ActiveDrawing();
    if (!dwg || !target->HoldsRow(dwg, which, row))
        return false;
    target->StoreInto(dwg, which, row);
    return true;
}

void ShowRow(KtTblDrawing* drawing, int controlId, int row)
{
    if (KtAppPropertyBar* bar = BarFor(drawing))
        bar->ShowRow(controlId, row);
}

void UpdateContentBar(KtTblDrawing* drawing)
{
    if (KtAppPropertyBar* bar = BarFor(drawing))
        bar->UpdateContentBar();
}

void PenColorInto(KtApp& app, KtTblDrawing* drawing, int colour)
{
    if (!StoreRow(drawing, KtAppCurrent::PenColor, colour))
        return;
    KtAppPropertyBar* bar = BarFor(drawing);
    if (!bar)
        return;
    // Without By-Layer the control's rows start at the colour table's first
    // row instead of at the colour.
    int row = colour;
    if (!app.AllowByLayer())
        row += KtAppGetCurrentTarget()->FirstColourRow(drawing ? drawing : KtAppGetCurrentTarget()->ActiveDrawing());
    bar->ShowRow(kCtl_PropColor, row);
}

void PenWidthInto(KtTblDrawing* drawing, int width)
{
    if (StoreRow(drawing, KtAppCurrent::PenWidth, width))
        ShowRow(drawing, kCtl_PropWidth, width);
}

void PenStyleInto(KtTblDrawing* drawing, int style)
{
    if (StoreRow(drawing, KtAppCurrent::PenStyle, style))
        ShowRow(drawing, kCtl_PropStyle, style);
}

void PatternInto(KtTblDrawing* drawing, int method)
{
    if (method != kNoValue && (method < 0 || method > kMethodLast))
        return;
    if (!StoreRow(drawing, KtAppCurrent::PatternMethod, method))
        return;
    if (KtAppPropertyBar* bar = BarFor(drawing))
        bar->ShowPattern(method);
}

void PatternColorInto(KtApp& app, KtTblDrawing* drawing, int colour)
{
    if (!StoreRow(drawing, KtAppCurrent::FillColor, colour))
        return;
    ShowRow(drawing, kCtl_PropSolid, colour);
    if (!(app.AppFlags() & kAppFlagNoPenProperties))
        UpdateContentBar(drawing);
}

void PatternHatchInto(KtTblDrawing* drawing, int hatch)
{
    if (!StoreRow(drawing, KtAppCurrent::HatchStyle, hatch))
        return;
    ShowRow(drawing, kCtl_PropHatch, hatch);
    UpdateContentBar(drawing);
}

void PatternHatchScaleInto(KtTblDrawing* drawing, double scale)
{
    // No finite number is no scale either: a hatch drawn at an infinite
    // scale has no lines to draw.
    KtAppCurrentTarget* target = KtAppGetCurrentTarget();
    if (!target || !std::isfinite(scale) || std::fabs(scale) <= kZeroScale)
        return;
    KtTblDrawing* dwg = drawing ? drawing : target->ActiveDrawing();
    if (!dwg)
        return;
    target->StoreInto(dwg, KtAppCurrent::HatchScale, scale);
    if (KtAppPropertyBar* bar = BarFor(drawing))
        bar->ShowNumber(kCtl_PropHatchScale, scale);
}

void PatternGradientInto(KtTblDrawing* drawing, int colour)
{
    if (StoreRow(drawing, KtAppCurrent::FillGradient, colour))
        ShowRow(drawing, kCtl_PropGradient, colour);
}

} // namespace

void KtApp::SetPen(KtTblDrawing* dwg, int pen)
{
    KtAppCurrentTarget* target = KtAppGetCurrentTarget();
    int colour = kNoValue, width = kNoValue, style = kNoValue;
    if (!target || !target->PenRows(dwg, pen, colour, width, style))
        return;
    PenColorInto(*this, dwg, colour);
    PenWidthInto(dwg, width);
    PenStyleInto(dwg, style);
}

void KtApp::SetPenColor(int row) { PenColorInto(*this, nullptr, row); }
void KtApp::SetPenWidth(int row) { PenWidthInto(nullptr, row); }
void KtApp::SetPenStyle(int row) { PenStyleInto(nullptr, row); }
void KtApp::SetPattern(int method) { PatternInto(nullptr, method); }
void KtApp::SetPatternColor(int row) { PatternColorInto(*this, nullptr, row); }
void KtApp::SetPatternHatch(int row) { PatternHatchInto(nullptr, row); }
void KtApp::SetPatternHatchScale(double scale) { PatternHatchScaleInto(nullptr, scale); }
void KtApp::SetPatternGradient(int row) { PatternGradientInto(nullptr, row); }

void KtApp::SetPatternGradientType(int row)
{
    // Every gradient type is taken, 0x80000000 too: the readers and the
    // renderer take a type outside the table as the first.
    KtAppCurrentTarget* target = KtAppGetCurrentTarget();
    if (!target || !target->ActiveDrawing())
        return;
    target->StoreInto(nullptr, KtAppCurrent::GradientType, row);
    ShowRow(nullptr, kCtl_PropGradientType, row);
}

void KtApp::SetPatternBitmap(int row)
{
    if (!StoreRow(nullptr, KtAppCurrent::FillBitmap, row))
        return;
    ShowRow(nullptr, kCtlPropBitmap, row);
    UpdateContentBar(nullptr);
}

void KtApp::SetPattern(KtTblDrawing* dwg, int method, int value)
{
    PatternInto(dwg, method);
    switch (method) {
    case kMethodSolid:
        PatternColorInto(*this, dwg, value);
        break;
    case kMethodHatch:
        PatternHatchInto(dwg, value);
        if (KtAppCurrentTarget* target = KtAppGetCurrentTarget())
            PatternHatchScaleInto(dwg, target->Read(dwg ? dwg : target->ActiveDrawing(), KtAppCurrent::HatchScale));
        break;
    case kMethodGradient:
        PatternGradientInto(dwg, value);
        break;
    default:
        break;
    }
}

void KtApp::SetLayer(KtTblDrawing* dwg, int layer)
{
    if (KtAppPropertyBar* bar = KtAppGetPropertyBar())
        bar->SetLayer(dwg, layer);
}
