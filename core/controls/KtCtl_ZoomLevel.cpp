/*
 * Converts between a view's scale and a zoom percentage, and runs the bar field that shows and
 * sets it. For display, UpdateZoom collects the drawing scale, the world units per pixel and the
 * screen resolution, and passes them through KtZoomLevelPercent and KtZoomLevelText. Typed text
 * and the list's level rows both become a fraction and meet in ZoomTo, which builds a zoom factor
 * from the same three terms. A missing drawing or an unusable view scale is carried as 0, which
 * ends as an empty text or as no zoom.
 */
#include "core/controls/KtCtl_ZoomLevel.h"

#include <cmath>
#include <cstdio>

#include <wx/app.h>
#include <wx/window.h>
#include <wx/gdicmn.h>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtCtlRegistry.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmdHost.h"
#include "core/controls/KtCtlWindow.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Par.h"
#include "geometry/primitives/KtGe.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kRowPercents[] = {500, 200, 150, 100, 75, 50, 25, 10};
constexpr int kZoomToSelection = 318;
constexpr int kZoomToPage = 325;
constexpr int kZoomToExtent = 324;
constexpr int kDefaultPpi = 96;

int WindowLayerPpi()
{
    // The display is queried only once a wxApp exists; before that the default stands in.
    if (!wxTheApp)
        return kDefaultPpi;
    const int ppi = wxGetDisplayPPI().x;
    return ppi > 0 ? ppi : kDefaultPpi;
}

KtScreenPpiSource g_ppi = &WindowLayerPpi;

bool Positive(double v)
{
    return std::isfinite(v) && v > 0;
}

double ScreenPpi()
{
    // Checked again here because an installed source may be null or may answer 0 or less; the
    // result is therefore always positive.
    const int ppi = g_ppi ? g_ppi() : kDefaultPpi;
    return ppi > 0 ? ppi : kDefaultPpi;
}

double WorldPerPixel(const KtView& view)
{
    double x = 0, y = 0;
    view.GetScaleWD(x, y);
    // The sign is dropped, so a scale of -4 or 4 pixels per unit both give 0.25 units per pixel.
    // The 0 returned for an unusable scale is rejected later by Positive.
    x = std::fabs(x);
    return x > 0 && std::isfinite(x) ? 1.0 / x : 0.0;
}

double DrawingScaleOf(KtView* view)
{
    KtDwg* drawing = view ? KtGetCmdHost().DrawingOf(view) : nullptr;
    return drawing ? drawing->Variables().DrawingScale : 0.0;
}

const KtCtlClassRegistrar kRegistration("KtCtl_ZoomLevel", [](int) -> KtCtl* { return new KtCtl_ZoomLevel; });

} // namespace

KtScreenPpiSource KtZoomLevelSetScreenPpi(KtScreenPpiSource source)
{
    const KtScreenPpiSource before = g_ppi;
    g_ppi = source;
    return before;
}

// With a drawing scale of 0.02, 0.25 world units per pixel and 96 pixels per inch, the product is
// 0.48 and the level about 208.3 percent.
std::optional<double> KtZoomLevelPercent(double drawingScale, double worldPerPixel, double pixelsPerInch)
{
    if (!Positive(drawingScale) || !Positive(worldPerPixel) || !Positive(pixelsPerInch))
        return std::nullopt;
    // A product that underflows to 0 is a level beyond every number.
    return 100.0 / (drawingScale * worldPerPixel * pixelsPerInch);
}

std::string KtZoomLevelText(std::optional<double> percent)
{
    if (!percent || std::isnan(*percent))
        return {};
    // Must come before the cast below, since converting a double beyond the range of unsigned is
    // undefined; infinity ends here too. The largest level that passes has ten digits, so it fits
    // both the unsigned and the buffer.
    if (!(*percent < kZoomLevelTooBig))
        return Kt_LoadString(nullptr, kIdsTooBig);
    char text[32];
    std::snprintf(text, sizeof text, "%u%%", unsigned(KtGe::RoundOff(*percent, 1)));
    return text;
}

// This equals the wanted level divided by the current one: a view at 200 % asked for 0.5 gets a
// factor of 0.25.
double KtZoomLevelFactor(double fraction, double drawingScale, double worldPerPixel, double pixelsPerInch)
{
    return pixelsPerInch * fraction * worldPerPixel * drawingScale;
}

std::optional<double> KtZoomLevelParse(const char* text)
{
    double fraction = 0;
    if (!text || !CAD_ParNumber(kNumberTypePercent, 0, 0, text, &fraction) || !Positive(fraction))
        return std::nullopt;
    return fraction;
}

// Rows 8 to 10 would also give 100 here, so a caller has to ask KtZoomLevelRowCommand first, as
// DropRow does.
double KtZoomLevelRowPercent(int row)
{
    return row >= 0 && row < int(std::size(kRowPercents)) ? kRowPercents[row] : 100.0;
}

int KtZoomLevelRowCommand(int row)
{
    switch (row) {
    case 8: return kZoomToSelection;
    case 9: return kZoomToPage;
    case 10: return kZoomToExtent;
    default: return 0;
    }
}

bool KtCtl_ZoomLevel::Init()
{
    m_zoomFlags = 0;
    return CreateString(kCtlZoomLevelStyle, kCtlZoomLevelOptions, kCtlZoomLevelClass, "", GetControlIcon());
}

void KtCtl_ZoomLevel::UpdateZoom(KtView* view)
{
    if (!view) {
        m_zoomFlags |= kZoomLevelDisabled;
        Enable(false);
        if (!GetString().empty())
            SetString("");
        return;
    }
    // The flag remembers that the field was disabled, so Enable runs only on the change and not on
    // each refresh.
    if (m_zoomFlags & kZoomLevelDisabled) {
        m_zoomFlags &= ~kZoomLevelDisabled;
        Enable(true);
    }
    const std::string text = KtZoomLevelText(KtZoomLevelPercent(DrawingScaleOf(view), WorldPerPixel(*view), ScreenPpi()));
    if (text != GetString())
        SetString(text);
}

// Switches only between enabled and disabled; when a view is active, its percentage is left to
// UpdateZoom.
void KtCtl_ZoomLevel::UpdateState()
{
    KtView* view = KtGetCmdHost().ActiveView();
    if (view) {
        if (m_zoomFlags & kZoomLevelDisabled) {
            m_zoomFlags &= ~kZoomLevelDisabled;
            Enable(true);
        }
    } else {
        m_zoomFlags |= kZoomLevelDisabled;
        Enable(false);
        SetString("");
    }
}

void KtCtl_ZoomLevel::ZoomTo(double fraction)
{
    KtView* view = KtGetCmdHost().ActiveView();
    if (!view)
        return;
    const double factor = KtZoomLevelFactor(fraction, DrawingScaleOf(view), WorldPerPixel(*view), ScreenPpi());
    // The view refuses a factor of 0 or one that is no number.
    if (Positive(factor))
        view->Zoom(factor, nullptr, 1);
}

void KtCtl_ZoomLevel::ApplyString(const char* text)
{
    if (!KtGetCmdHost().ActiveView())
        return;
    if (const std::optional<double> fraction = KtZoomLevelParse(text))
        ZoomTo(*fraction);
}

void KtCtl_ZoomLevel::DropRow(int row)
{
    // Cleared before the view test, so the list counts as closed even when no view is active.
    m_zoomFlags &= ~kZoomLevelListOpen;
    if (!KtGetCmdHost().ActiveView())
        return;
    if (const int command = KtZoomLevelRowCommand(row)) {
        KtGetCmdHost().CommandSend(command, 0, 0, 0);
        return;
    }
    // Row 1 stands for 200 percent and becomes 2.0, the same unit that a typed level is parsed
    // into.
    ZoomTo(KtZoomLevelRowPercent(row) / 100.0);
}

void CAD_ZoomLevelUpdate(KtView* view)
{
    // Does nothing if the bars, the standard bar or the field on it cannot be found, so it can be
    // called when the field is not in use.
    KtBars* bars = KtGetBars();
    auto* bar = bars ? dynamic_cast<KtBar_Tool*>(bars->GetBar(kBarSlotStandard)) : nullptr;
    if (auto* zoom = bar ? dynamic_cast<KtCtl_ZoomLevel*>(bar->FindControl(kCtlIdZoomLevel)) : nullptr)
        zoom->UpdateZoom(view);
}

KtView* KtCtl_ZoomLevel::ActiveView() { return KtGetCmdHost().ActiveView(); }

bool KtCtl_ZoomLevel::CreateOnBar(void* parent, int /*windowId*/)
{
    return KtCtlCreateInBar(*this, static_cast<wxWindow*>(parent), nullptr, 0);
}

void KtCtl_ZoomLevel::InitOnBar()
{
    if (Init())
        CalculateSize();
    // A field created while a view is active shows its level at once; with no view it starts out
    // disabled.
    UpdateZoom(ActiveView());
}

void KtCtl_ZoomLevel::SetControlRect(int left, int top, int right, int bottom)
{
    KtCtlData::SetControlRect(CRect(left, top, right, bottom), 1);
}

void KtZoomLevelShowActive() { CAD_ZoomLevelUpdate(KtGetCmdHost().ActiveView()); }
