#include "core/draw/KtCtl_Wall.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_LineDouble.h"
#include "core/entities/KtControlBarFace.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"

namespace {

// How the controls are made: style bits, table flags or field flags, icon.
constexpr std::uint32_t kMethodStyle = 0x2400;
constexpr std::uint32_t kMethodOptions = 0x28;
constexpr int kMethodIcon = 188;
constexpr std::uint32_t kFieldStyle = 0x2800;
constexpr std::uint32_t kOffsetFlags = 8;
constexpr int kOffsetIcon = 3226;
constexpr std::uint32_t kWidthFlags = 11;
constexpr int kWidthIcon = 3210;
// The rows of the method table.
constexpr int kFirstMethod = kWallMethodLeft;
constexpr int kLastMethod = kWallMethodUser;

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// A variable read from a file may be anything: a number that is not one
// shows as 0.
double Shown(double value) { return std::isfinite(value) ? value : 0.0; }

const char* const kWallControlClasses[] = {"KtCtl_WallMethod", "KtCtl_WallOffset", "KtCtl_WallWidth"};
const KtCtlClassRegistrar kRegistration(kWallControlClasses, KtWallControlObject);

} // namespace

KtCtl* KtWallControlObject(int id)
{
    switch (id) {
    case KtCtl_WallMethod::kId: return new KtCtl_WallMethod;
    case KtCtl_WallOffset::kId: return new KtCtl_WallOffset;
    case KtCtl_WallWidth::kId: return new KtCtl_WallWidth;
    default: return nullptr;
    }
}

// ---- KtCtl_WallMethod ----

bool KtCtl_WallMethod::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    return CreateTable(kMethodStyle, kMethodOptions, kTableOffsetMethod,
        dwg ? dwg->WallOffsetMethod() : kWallMethodCenter, kMethodIcon);
}

void KtCtl_WallMethod::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (row < kFirstMethod || row > kLastMethod) {
        Beep();
        SetRow(dwg->WallOffsetMethod());
        return;
    }
    dwg->SetWallOffsetMethod(row);
    SetRow(row);
    KtControlBarFace* bar = GetBar();
    if (auto* offset = dynamic_cast<KtCtlData*>(bar ? bar->FindData(KtCtl_WallOffset::kId) : nullptr))
        offset->OnEnable(row == kWallMethodUser);
}

// ---- KtCtl_WallOffset ----

bool KtCtl_WallOffset::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!CreateNumber(kFieldStyle, kOffsetFlags, kTypeLength, kOffsetIcon, dwg ? Shown(dwg->WallOffsetDistance()) : 0.0,
            0, 0, false))
        return false;
    OnEnable(dwg && dwg->WallOffsetMethod() == kWallMethodUser);
    return true;
}

void KtCtl_WallOffset::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    if (!std::isfinite(value)) {
        Beep();
        SetNumber(Shown(dwg->WallOffsetDistance()), 0, 0, false);
        return;
    }
    dwg->SetWallOffsetDistance(value);
}

// ---- KtCtl_WallWidth ----

bool KtCtl_WallWidth::Init()
{
    if (!CreateNumber(kFieldStyle, kWidthFlags, kTypeLength, kWidthIcon, 0, 0, 0, false))
        return false;
    // A width from a file that gives no wall is shown unchecked: the
    // command refuses its legs until a width is typed.
    if (const KtDwg* dwg = ActiveDrawing()) {
        const double width = dwg->WallWidth();
        SetNumber(Shown(width), 0, 0, std::isfinite(width) && width > 0.0);
    }
    return true;
}

void KtCtl_WallWidth::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // A wall needs two faces apart: no number, or no width, gives none.
    if (!std::isfinite(value) || value <= 0.0) {
        Beep();
        SetNumber(Shown(dwg->WallWidth()), 0, 0, false);
        return;
    }
    dwg->SetWallWidth(value);
}
