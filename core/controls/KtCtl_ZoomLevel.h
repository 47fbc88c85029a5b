#pragma once
// The zoom level field of the standard bar: the active view's zoom as a
// percentage of the paper's real size on the screen (100 % shows a paper
// inch as a screen inch), typed or chosen from its list. The level is
//     100 / (DrawingScale x world units per pixel x screen pixels per inch),
// and a wanted level p (1 = 100 %) zooms the view by
//     screen pixels per inch x p x world units per pixel x DrawingScale.
#include <cstdint>
#include <optional>
#include <string>

#include "core/bars/KtToolBar.h"
#include "core/entities/KtCtlData.h"

class KtView;

inline constexpr int kCtlIdZoomLevel = 3538;
// A text field with the bar's tips, its text typed freely.
inline constexpr std::uint32_t kCtlZoomLevelStyle = 0x3001C01;
inline constexpr std::uint32_t kCtlZoomLevelOptions = 64;
inline constexpr std::uint32_t kCtlZoomLevelClass = 0x204;
// A percentage: "50" and "50%" both read as 0.5.
inline constexpr std::uint32_t kNumberTypePercent = 0xA0103;
// The data flags: the list is open; no view is active.
inline constexpr std::uint32_t kZoomLevelListOpen = 0x2;
inline constexpr std::uint32_t kZoomLevelDisabled = 0x10;
// Levels from this many percent on are shown as too big.
inline constexpr double kZoomLevelTooBig = 1073741823.5;

// The level in percent; none when a term is not a finite positive number.
std::optional<double> KtZoomLevelPercent(double drawingScale, double worldPerPixel, double pixelsPerInch);
// The text shown for a level: the whole percent ("100%"), or "#Too Big#"
// from kZoomLevelTooBig on (an infinite level too); empty for none.
std::string KtZoomLevelText(std::optional<double> percent);
// The factor that zooms a view to level fraction (1 = 100 %).
double KtZoomLevelFactor(double fraction, double drawingScale, double worldPerPixel, double pixelsPerInch);
// A typed level as a fraction: none unless the text reads as a finite
// percentage above 0.
std::optional<double> KtZoomLevelParse(const char* text);
// The zoom list's rows: 0 to 7 are levels (500 % down to 10 %), rows 8, 9
// and 10 the commands that zoom to the selection, the page and the extent.
// The level of row (another row: 100 %), and the command of row (0 for a
// level row).
double KtZoomLevelRowPercent(int row);
int KtZoomLevelRowCommand(int row);

// The screen's horizontal pixels per inch as the window layer reports it;
// a test installs its own. Answers the one before.
using KtScreenPpiSource = int (*)();
KtScreenPpiSource KtZoomLevelSetScreenPpi(KtScreenPpiSource source);

class KtCtl_ZoomLevel : public KtCtlData, public KtToolControl {
public:
    KtCtl_ZoomLevel() : KtCtlData(kCtlIdZoomLevel) {}
    bool Init() override;
    // Shows view's level (disabled and empty without a view); the text is
    // set only when it changes.
    virtual void UpdateZoom(KtView* view);
    void UpdateState() override;
    // A typed level zooms the active view to it; other text is ignored (the
    // next refresh shows the view's level again).
    void ApplyString(const char* text) override;
    void DropRow(int row) override;

    std::uint32_t ZoomFlags() const { return m_zoomFlags; }

    // ---- On a tool box bar ----
    int GetControlKind() const override { return kCtlTypeData; }
    bool CreateOnBar(void* parent, int windowId) override;
    void InitOnBar() override;
    using KtCtlData::SetSideDock;
    void SetSideDock(bool side) override { KtCtlData::SetSideDock(side ? 1 : 0); }
    using KtCtlData::SetControlRect;
    void SetControlRect(int left, int top, int right, int bottom) override;
    int GetControlWidth() const override { return GetControlRect().Width(); }
    void ShowControl(bool show) override { ShowHide(show); }
    void UpdateOnChange() override {}
    void UpdateDrawing() override { UpdateZoom(ActiveView()); }

private:
    static KtView* ActiveView();

    // Zooms the active view to level fraction.
    void ZoomTo(double fraction);
    std::uint32_t m_zoomFlags = 0;
};

// Finds the zoom level field on the standard bar and shows view's level.
void CAD_ZoomLevelUpdate(KtView* view);
// The same for the active view: what the application's idle pass calls.
void KtZoomLevelShowActive();
