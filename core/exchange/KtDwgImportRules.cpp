/*
 * Turns header values, layer flags and unit choices of a file into the drawing's codes through
 * small functions that keep no state. Results follow from the arguments alone, except that
 * KtImportUnitFactorOf may call back for a factor. The two functions that return bool write their
 * out parameter only when they return true.
 */
#include "core/exchange/KtDwgImportRules.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

constexpr double kUnitFactors[] = {1.0, 1.0 / 12.0, 0.0254, 2.54, 25.4};
constexpr double kZero = 1e-6;
constexpr double kSmallestFactor = 1e-9;

} // namespace

double KtImportUnitFactor(int index)
{
    return index >= 0 && index < kImportUnitCustom ? kUnitFactors[index] : 0.0;
}

// The comparison has no tolerance: 25.4 gives entry 4, while 25.4001 gives custom, so a factor
// typed by hand is not rounded to a listed unit.
int KtImportUnitIndex(double factor)
{
    for (int i = 0; i < kImportUnitCustom; ++i)
        if (kUnitFactors[i] == factor)
            return i;
    return kImportUnitCustom;
}

int KtImportAnglesCompass(double angbase)
{
    return std::fabs(angbase) > kZero ? 1 : 0;
}

int KtImportAngularType(int aunits)
{
    return aunits == 1 || aunits == 3 || aunits == 4 ? aunits : 0;
}

int KtImportLinearDecPrec(int luprec)
{
    return std::clamp(luprec, -1, 7);
}

int KtImportDimTextLocation(int dimtad)
{
    return dimtad == 1 ? 0 : 1;
}

int KtImportSnapLockMode(int orthomode)
{
    return orthomode != 0 ? 4 : 0;
}

bool KtImportPositiveLength(double value, double importScale, double& out)
{
    if (!std::isfinite(value))
        return false;
    // The threshold is applied before scaling: with importScale 25.4, a value of 0.5 gives 12.7,
    // and -2 is raised to 0 and refused.
    const double v = std::max(value, 0.0);
    if (v <= kZero)
        return false;
    out = v * importScale;
    return true;
}

KtImportUnitTypes KtImportUnitTypesOf(int measurementSystem, int lunits)
{
    if (measurementSystem == 0)
        return {5, 5, 5};
    KtImportUnitTypes types{0, 0, 0};
    if (lunits == 4 || lunits == 5)
        types.linear = 8;
    return types;
}

double KtImportUnitFactorOf(int lunits, int storedFlag, double storedFactor, KtImportAskFactor ask)
{
    // These units settle the factor before the stored flag is read, so ask is not called for them.
    if (lunits == 3 || lunits == 4)
        return 1.0;
    double factor = storedFactor;
    if (storedFlag == -1 && ask)
        factor = ask(storedFactor);
    // A factor too small to divide by (a stored 1e-300) counts as none.
    if (!std::isfinite(factor) || factor < kSmallestFactor)
        return 1.0;
    return factor;
}

int KtImportLayerState(bool frozen, bool off, bool locked, bool plottable, bool* candidate)
{
    int state = frozen || off ? kImportLayerHidden : 0;
    if (locked)
        state |= kImportLayerLocked;
    // Must come before the no-print bit is added: a visible, unlocked layer that does not print
    // returns 8 and is still a candidate.
    if (candidate)
        *candidate = state == 0;
    if (!plottable)
        state |= kImportLayerNoPrint;
    return state;
}

bool KtImportSpecialLinetype(const std::string& name, int& style)
{
    if (strcasecmp(name.c_str(), "BYLAYER") == 0)
        style = -1;
    else if (strcasecmp(name.c_str(), "BYBLOCK") == 0)
        style = -2;
    else if (name.empty() || strcasecmp(name.c_str(), "CONTINUOUS") == 0)
        style = 0;
    else
        return false;
    return true;
}
