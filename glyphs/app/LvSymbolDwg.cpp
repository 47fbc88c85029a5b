/*
 * Gives a symbol drawing its starting state: tables first emptied and refilled with the editor's
 * layers and fields, then variables worked out from the application's defaults and the measurement
 * system. One ratio, paper size over real size, runs through the variables: sizes meant for paper
 * are stored first and divided by it afterwards, while walls, grids and offsets are stored
 * directly in real inches. The drawing also remembers which library symbol it was opened from.
 * Opening, saving and activation go straight to KtDwg.
 */
#include "glyphs/app/LvSymbolDwg.h"

#include <cmath>

#include "core/print/CAD_Scale.h"
#include "core/print/CAD_Sheet.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSort.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

namespace {

// Drawing tables read here.
constexpr int kSortedLayerTable = 2;
constexpr int kFontTable = 12;
// The landscape page orientation and the editor's sheet in inches, whatever
// the template or the printer says.
constexpr int kLandscape = 2;
constexpr double kSheetWidth = 11;
constexpr double kSheetHeight = 8.5;
// The pen and fill of a new symbol: pen by layer, the fill colour row 252.
constexpr int kByLayer = -1;
constexpr int kFillRow = 252;
// The unit formats of the two systems (variable values of the unit tables).
constexpr int kUnitLinearFeetInches = 8;
constexpr int kUnitLinearMetric = 5;
constexpr int kUnitAreaImperial = 0;
constexpr int kUnitAreaMetric = 5;
constexpr int kUnitVolumeImperial = 2;
constexpr int kUnitVolumeMetric = 5;

// Metric sizes are stored as the exact metric length in inches.
constexpr double Millimetres(double mm) { return mm / 25.4; }

// The landscape defaults the variables start from: the application's, or
// the landscape layer's factory values for a drawing without one.
struct Defaults {
    std::string scaleName = "1/16\" = 1'";
    std::string templateName;
    std::string fontName = "HalvernScript";
    double textHeight = 0.25;
    double textAngle = 0;
    int32_t textAlign = 0;
    bool textBorder = false;
};

// With an application every field is replaced, even by an empty text, so the callers test the
// scale, template and font names for emptiness. The factory values survive only when app is null.
Defaults ReadDefaults(const LvApp* app)
{
    Defaults d;
    if (!app)
        return d;
    d.scaleName = app->m_DrawingScale;
    d.templateName = app->m_SheetSize;
    d.fontName = app->m_TextFont;
    d.textHeight = app->m_TextHeight;
    d.textAngle = app->m_TextAngle;
    d.textAlign = app->m_TextAlign;
    d.textBorder = app->m_TextBorder;
    return d;
}

} // namespace

LvSymbolDwg::LvSymbolDwg(LvApp* app, KtDwg* parent, uint32_t flags) : LvDwg(app, parent, flags) {}

LvSymbolDwg::~LvSymbolDwg() = default;

// Other bits of the symbol flags are kept. EditThisSymbol passes the definition's own object where
// it has one, and calls this even when the symbol could not be loaded.
void LvSymbolDwg::SetLibrarySymbol(int library, int objectId, const std::string& name)
{
    m_symbolFlags |= kFlagLibrarySymbol;
    m_library = library;
    m_objectId = objectId;
    m_name = name;
}

// A known scale name wins over the measurement system; us only picks the fallback. For 1/16" = 1'
// the factor is 0.0625 / 12 = 1/192.
double LvSymbolDwg::NewDrawingScale(bool us, const std::string& scaleName)
{
    const double standard = us ? 1.0 / 192.0 : 1.0 / 100.0;
    if (scaleName.empty())
        return standard;
    KtScaleRecord named;
    // The result is used as a divisor, so zero, negative, infinite and NaN factors are turned away
    // here.
    Scale_FromName(&named, nullptr, scaleName.c_str());
    // A name no scale list knows keeps the system's scale.
    if (named.kind == -1 || !std::isfinite(named.factor) || !(named.factor > 0))
        return standard;
    return named.factor;
}

int LvSymbolDwg::InitTables()
{
    KtDwg::InitTables();
    // Has to come before InitLayers, or it would wipe any entries made there.
    if (KtTblSort* layers = GetSortPtr(kSortedLayerTable))
        layers->ZeroContents();
    InitLayers(kAppSymbolEditor, kSymbolLayers);
    InitFields(kAppSymbolEditor);
    return 1;
}

int LvSymbolDwg::InitVariables(const char* /*templateName*/)
{
    const Defaults d = ReadDefaults(App());
    const bool us = KtIni::GetIndex(kMeasurementSystem) != 0;
    const double ratio = NewDrawingScale(us, d.scaleName);

    // The sheet name from the defaults is used in place of the ignored argument, and an empty one
    // is passed as null. It runs first so that the values set below are the ones that last.
    KtDwg::InitVariables(d.templateName.empty() ? nullptr : d.templateName.c_str());

    SetPenColor(kByLayer);
    SetPenWidth(kByLayer);
    SetPenStyle(kByLayer);
    SetFillColor(kFillRow);
    SetFillGradient(kFillRow);
    SetTranCopy(0);

    auto both = [](double v) { return KtGePoint2d(v, v); };
    // Both systems store inches: 140 mm becomes about 5.51.
    SetWallWidth(us ? 6 : Millimetres(140));
    SetGridSnap(both(us ? 2 : Millimetres(100)));
    SetGridDots(both(us ? 2 : Millimetres(100)));
    SetGridLines(both(us ? 12 : Millimetres(1000)));
    SetSegmentStartWidth(us ? 4 : Millimetres(100));
    SetSegmentEndWidth(us ? 4 : Millimetres(100));
    SetOffsetDistance(us ? 96 : Millimetres(4000));
    SetFilletRadius(us ? 144 : Millimetres(5000));
    SetChamferDistance1(us ? 72 : Millimetres(2000));
    SetChamferDistance2(us ? 72 : Millimetres(2000));
    SetHatchSpacing(us ? 4 : Millimetres(10));
    SetUnitLinearType(us ? kUnitLinearFeetInches : kUnitLinearMetric);
    SetUnitLinearFracPrec(us ? 3 : 2);
    SetUnitAreaType(us ? kUnitAreaImperial : kUnitAreaMetric);
    SetUnitAreaDecPrec(2);
    // A paper size, unlike its neighbours; the division below makes 0.125 at 1/192 into 24 inches.
    SetDimTerminatorSize(us ? 0.125 : Millimetres(4));
    SetUnitVolumeType(us ? kUnitVolumeImperial : kUnitVolumeMetric);
    SetPolygonRadius(us ? 6 : Millimetres(150));

    // Only the scale and the sheet: the sizes below are set from paper sizes.
    CAD_CmdScaleData(this, ratio, 0, 0);

    SetTextAngle(KtGeAngle(d.textAngle));
    SetTextBorder(d.textBorder ? 1 : 0);
    SetTextAlign(d.textAlign);

    // Still the height on paper. Each of the four is divided by the ratio once below, so 0.25 at
    // 1/192 ends as 48 inches; a second division would enlarge it again.
    SetLeaderTextHeight(d.textHeight);
    SetDimTextHeight(d.textHeight);
    SetDBVisibleHeight(d.textHeight);
    SetTextHeight(d.textHeight);

    // Paper sizes become drawing sizes.
    SetTextHeight(TextHeight() / ratio);
    SetDBVisibleHeight(DBVisibleHeight() / ratio);
    SetDimTextHeight(DimTextHeight() / ratio);
    SetDimTerminatorSize(DimTerminatorSize() / ratio);
    // This length and the next four values, like the marker scale, are not set in this method:
    // what they already hold is taken as a paper size.
    SetDimBreakLength(DimBreakLength() / ratio);
    SetDimExtentOverrun(DimExtentOverrun() / ratio);
    SetDimLeaderLength(DimLeaderLength() / ratio);
    SetDimDefaultOffset(DimDefaultOffset() / ratio);
    SetBaselineOffset(BaselineOffset() / ratio);
    SetLeaderTextHeight(LeaderTextHeight() / ratio);
    const KtGePoint2d marker = MarkerScale();
    SetMarkerScale(KtGePoint2d(marker.x / ratio, marker.y / ratio));

    int font = GetDefaultFont();
    if (KtTbl* fonts = GetTablePtr(kFontTable); fonts && !d.fontName.empty()) {
        // Parsed into its own variable, so an unknown font name leaves the default font in place.
        int row = 0;
        if (fonts->ParseName(d.fontName.c_str(), &row))
            font = row;
    }
    SetTextFont(font);
    SetDimTextFont(font);
    SetDBVisibleFont(font);

    SetPageOrient(kLandscape);
    SetSheetSize(KtGePoint2d(kSheetWidth, kSheetHeight));
    SetSheetOrient(kLandscape);
    // Follows the sheet's size and orientation so that the view is updated from the new values.
    CAD_UpdateSheetView(*this);

    SetDrawingScaleType(0);
    return 1;
}

// Names KtDwg explicitly, so an override in LvDwg would be passed over; Save and ActivateDrawing
// do the same.
int LvSymbolDwg::Open(KtDwgFileInfo* info)
{
    return KtDwg::Open(info);
}

int LvSymbolDwg::Save(KtDwgFileInfo* info)
{
    return KtDwg::Save(info);
}

void LvSymbolDwg::ActivateDrawing(bool active, KtDwg* other)
{
    KtDwg::ActivateDrawing(active, other);
}
