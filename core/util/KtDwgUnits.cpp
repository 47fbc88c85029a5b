/*
 * Holds the fixed unit tables and three process-wide hooks: the current drawing, the factory for
 * temporary drawings and the source of number settings. A drawing supplies only row numbers;
 * KtUnitTableRow turns them into factors, and GetAngleFactor is built on it. While a hook is
 * unset, its reader answers null, plain default units or locale-based defaults respectively.
 */
#include "core/util/KtDwgUnits.h"

#include <iterator>
#include <utility>

#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfLocale.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Drawings select these rows by index, so reordering or inserting rows changes the unit that an
// existing setting means.
constexpr KtUnitRow kLinear[] = {
    {"Inches", 1.0, "\""},
    {"Feet", 12.0, "'"},
    {"Feet-Inches", 12.0, "\""},
    {"Meters", 39.37007874015748, " m"},
    {"Centimeters", 0.39370078740157477, " cm"},
    {"Millimeters", 0.03937007874015748, " mm"},
    {"Inches/Fraction", 1.0, "\""},
    {"Feet/Fraction", 12.0, "'"},
    {"Feet-Inch/Fraction", 12.0, "\""},
};

// A minute is 1/60 of a degree, hence kPi / (180 * 60).
constexpr KtUnitRow kAngular[] = {
    {"Degrees", kPi / 180.0, kDegreeSign},
    {"Deg-Min-Sec", kPi / 180.0, ""},
    {"Minutes", kPi / 10800.0, "'"},
    {"Radians", 1.0, " rad"},
    {"Bearing", kPi / 180.0, ""},
    {"Grads", kPi / 200.0, " g"},
};

// Factors are square inches per unit: an acre is 43560 square feet of 144, giving 6272640.
constexpr KtUnitRow kArea[] = {
    {"Square Inches", 1.0, " sq in"},
    {"Square Feet", 144.0, " sq ft"},
    {"Square Yards", 1296.0, " sq yd"},
    {"Acres", 6272640.0, " acres"},
    {"Square Millimeters", 0.0015500031000062, " sq mm"},
    {"Square Centimeters", 0.15500031000061998, " sq cm"},
    {"Square Meters", 1550.0031000062002, " sq m"},
    {"Hectares", 15500031.000062002, " hectares"},
};

constexpr KtUnitRow kVolume[] = {
    {"Cubic Inches", 1.0, " cu in"},
    {"Cubic Feet", 1728.0, " cu ft"},
    {"Cubic Yards", 46656.0, " cu yd"},
    {"cubic millimetres", 6.1023744094732284e-05, " cu mm"},
    {"Cubic Centimeters", 0.06102374409473227, " cu cm"},
    {"Cubic Meters", 61023.74409473229, " cu m"},
};

// N is deduced from the array, so a row appended to a table becomes valid with no bound to update.
template <size_t N>
const KtUnitRow* rowOf(const KtUnitRow (&rows)[N], int32_t row)
{
    return row >= 0 && size_t(row) < N ? &rows[row] : nullptr;
}

// Borrowed pointer: it must be replaced or cleared before the drawing it names is destroyed, or
// readers get a dangling one.
const KtDwgUnits* g_current = nullptr;
KtNewDrawingFactory g_newDrawing;

} // namespace

double KtDwgUnits::GetAngleFactor() const
{
    const KtUnitRow* row = KtUnitTableRow(KtUnitTable::Angular, UnitAngularType());
    return row ? row->factor : kPi / 180.0;
}

const KtDwgUnits* KtCurrentDrawingUnits()
{
    return g_current;
}

void KtSetCurrentDrawingUnits(const KtDwgUnits* drawing)
{
    g_current = drawing;
}

void KtSetNewDrawingFactory(KtNewDrawingFactory factory)
{
    g_newDrawing = std::move(factory);
}

std::unique_ptr<KtDwgUnits> KtNewDrawingUnits()
{
    if (g_newDrawing)
        return g_newDrawing();
    return std::make_unique<KtDwgUnitValues>();
}

const KtUnitRow* KtUnitTableRow(KtUnitTable table, int32_t row)
{
    switch (table) {
    case KtUnitTable::Linear: return rowOf(kLinear, row);
    case KtUnitTable::Angular: return rowOf(kAngular, row);
    case KtUnitTable::Area: return rowOf(kArea, row);
    case KtUnitTable::Volume: return rowOf(kVolume, row);
    }
    return nullptr;
}

int32_t KtFractionDenominator(int32_t row)
{
    if (row < 0 || row > 8)
        return -1;
    // Row 0 is answered apart because a shift by -1 is undefined; row 5 gives 1 << 4 = 16.
    return row == 0 ? 0 : 1 << (row - 1);
}

namespace {
KtNumberSettingSource* g_numberSettings = nullptr;
} // namespace

int32_t KtDefaultNumberSetting(int id)
{
    const bool comma = PfLocale::User().GetDecimalSeparator() == ",";
    switch (id) {
    case kMeasurementSystem: return PfLocale::User().GetMeasurementSystem() == 1 ? 1 : 0;
    case kDecimalChar: return comma ? ',' : '.';
    // A decimal comma moves the separator to a semicolon, so the two defaults never coincide.
    case kSeparatorChar: return comma ? ';' : ',';
    case kMacroCaseSensitive: return 1;
    default: return 0;
    }
}

// Hands back the former source so that a caller can restore it later.
KtNumberSettingSource* KtSetNumberSettingSource(KtNumberSettingSource* source)
{
    return std::exchange(g_numberSettings, source);
}

// The settings store holds its defaults from the start of the process, so
// numbers read before it loads the user's settings see the locale's separators.
int32_t KtNumberSetting(int id)
{
    // Kept in the user's locale, which the store updates when the setting changes.
    if (id == kLeadingZero)
        return PfLocale::User().GetLeadingZero() ? 1 : 0;
    return g_numberSettings ? g_numberSettings->NumberSetting(id) : KtDefaultNumberSetting(id);
}
