/*
 * Builds the three input-bar fields of the roof command through a registered factory and holds the
 * values that outlive them. The colour row and the overhang live in two file variables: a field's
 * Init reads them and its Apply or ApplyNumber writes them, so a field made later starts from the
 * last entry. The angle has no such variable; its field checks each entry and resets itself when
 * the entry is refused. The swatch is painted from the palette of whichever drawing is active at
 * that moment.
 */
#include "core/edit/KtCtl_Roof.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_AddRoof2D.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "platform/PfDrawTarget.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The palette: the colours the base colour control offers.
constexpr int kPaletteTable = 30;
// How the controls are made: style, options, value class and the id of
// their tip and image.
constexpr std::uint32_t kColorStyle = kCtlStyleIcon | kCtlStyleDropDown; // 9216
constexpr std::uint32_t kColorOptions = kCtlTableTipOwnRow;               // 1024
constexpr int kColorTip = 443;
constexpr std::uint32_t kNumberStyle = kCtlStyleIcon; // 0x2000
constexpr int kOverhangTip = 3206;
constexpr int kAngleTip = 3207;
constexpr int kSwatchSize = 16;
constexpr int kFirstRow = 0;

// The values kept while the program runs.
int g_row = kFirstRow;
// Empty until a finite overhang is entered. While it is empty the default is asked for anew on
// each read, so a changed default still shows.
std::optional<double> g_overhang;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// A value as an angle of the current drawing ("" when it cannot be written).
std::string AngleText(double value)
{
    char buffer[64] = "";
    // The buffer is emptied on failure so that no partly written text can reach the message.
    if (!CAD_FmtNumber(kCtlClassAngle, 0, value, buffer, sizeof buffer))
        buffer[0] = '\0';
    return buffer;
}

const char* const kRoofControlClasses[] = {"KtCtl_RoofBaseColor", "KtCtl_RoofOverhang", "KtCtl_RoofAngle"};
// Hands the factory to the registry during static initialization. A control class added here needs
// its name in the list and a case in the factory.
const KtCtlClassRegistrar kRegistration(kRoofControlClasses, KtRoofControlObject);

} // namespace

int KtRoofRememberedRow() { return g_row; }
void KtRoofRememberRow(int row) { g_row = row; }
double KtRoofRememberedOverhang() { return g_overhang ? *g_overhang : KtRoofDefaultOverhang(); }
void KtRoofRememberOverhang(double overhang)
{
    // Infinity and NaN are dropped here, so the stored overhang is finite whoever calls.
    if (std::isfinite(overhang))
        g_overhang = overhang;
}
void KtRoofForgetValues()
{
    g_row = kFirstRow;
    g_overhang.reset();
}

KtCtl* KtRoofControlObject(int id)
{
    switch (id) {
    case KtCtl_RoofBaseColor::kId:
        return new KtCtl_RoofBaseColor;
    case KtCtl_RoofOverhang::kId:
        return new KtCtl_RoofOverhang;
    case KtCtl_RoofAngle::kId:
        return new KtCtl_RoofAngle;
    default:
        return nullptr;
    }
}

// ---- KtCtl_RoofBaseColor ----

bool KtCtl_RoofBaseColor::Init()
{
    if (!CreateTable(kColorStyle, kColorOptions, kPaletteTable, kFirstRow, kColorTip))
        return false;
    SetUserRect(CRect(0, 0, kSwatchSize, kSwatchSize));
    SetRow(KtRoofRememberedRow());
    return true;
}

int KtCtl_RoofBaseColor::UserPaint(PfDrawTarget& dc, const CRect& rect)
{
    KtDwg* drawing = ActiveDrawing();
    KtTbl_PALETTE* palette = drawing ? KtTblPaletteOf(drawing) : nullptr;
    if (!palette)
        return 1;
    const PfColorRef rgb = palette->GetRGB(GetRow());
    // A row without a colour leaves the swatch unfilled.
    if (rgb != kColorNone)
        dc.FillRect({rect.left, rect.top, rect.Width(), rect.Height()}, rgb);
    return 1;
}

void KtCtl_RoofBaseColor::Apply()
{
    KtCtlTable::Apply();
    KtRoofRememberRow(GetRow());
}

// ---- KtCtl_RoofOverhang ----

bool KtCtl_RoofOverhang::Init()
{
    return CreateNumber(kNumberStyle, 0, kCtlClassDistance, kOverhangTip, KtRoofRememberedOverhang(), 0, 0, false);
}

void KtCtl_RoofOverhang::ApplyNumber(std::uint32_t, double value)
{
    KtRoofRememberOverhang(value);
    // The refused value was not stored above, so the field returns to the last finite overhang or
    // to the default.
    if (!std::isfinite(value))
        SetNumber(KtRoofRememberedOverhang(), 0, 0, false);
}

// ---- KtCtl_RoofAngle ----

bool KtCtl_RoofAngle::Init()
{
    return CreateNumber(kNumberStyle, 0, kCtlClassAngle, kAngleTip, kRoofDefaultAngle, 0, 0, false);
}

void KtCtl_RoofAngle::ApplyNumber(std::uint32_t, double value)
{
    // NaN fails the comparisons and is refused too. The upper limit lies just under a right angle:
    // 90 degrees is about 1.57079633 and is refused, while 89 degrees, about 1.5533, passes. An
    // accepted angle is stored nowhere here; the field itself holds it.
    if (value > 0 && value < kRoofMaxAngle)
        return;
    const std::string tip = GetControlTip();
    const std::string typed = AngleText(value);
    const std::string low = AngleText(0.0);
    const std::string high = AngleText(KtGeAngle::kPi / 2);
    CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsValueForOfMustBeBetweenAnd8603), tip.c_str(), typed.c_str(),
                    low.c_str(), high.c_str());
    SetNumber(kRoofDefaultAngle, 0, 0, false);
    SetFocus();
}
