#include "core/edit/CAD_Marquee.h"

#include <cmath>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The drawing's rubber-band layer of the marquee.
constexpr unsigned kRubberbandMarquee = 16;
// The print view of the marquee, and the views' update command with the
// code of a command the program issues itself.
constexpr int kPrintViewMarquee = -4;
constexpr int kCmdCodeProgram = 5;
// An error line, kept from the box and the macro echo.
constexpr unsigned kMsgMarqueeNeeded = 0x9820;
// Corners nearer than this are one.
constexpr double kMarqueeTolerance = 1e-6;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// While the drawing prints its marquee with the page tiling shown, the views
// are told the marquee changed.
void NotifyPrint(KtDwg* drawing)
{
    if (drawing->PrintView() == kPrintViewMarquee && KtIni::GetBool(kDisplayTiling))
        KtGetCmdHost().PostCommand(kCmdViewUpdate, kCmdCodeProgram);
}

// A command that needs the marquee runs beneath the active one.
bool MarqueeNeeded()
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    if (!active || active->GetCommandID() == kCmdSelect)
        return false;
    KtCmd* below = active->GetPreviousCommand();
    KtAppCommands* commands = KtGetAppCommands();
    return below && commands && (commands->GetMenuFlags(below->GetCommandID()) & MNF_REQUIRESMARQUEE);
}

// The normalised point of a device point of view; false when the view has
// no mapping for it.
bool DeviceToNormalised(KtView* view, const CPoint& device, KtGePoint2d& out)
{
    view->MapXYZ_DCtoNC(device, out);
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// Takes the old marquee away (without a notice) and keeps the new one.
int Replace(KtDwg* drawing, const std::vector<AcGePoint3d>& world, const std::vector<AcGePoint3d>& normalised,
    const KtGeBox2d& worldBox, const KtGeBox3d& normalisedBox, KtView* view)
{
    if (drawing->HasMarquee() && !CAD_MarqueeClear(drawing, false))
        return 0;
    if (!drawing->SetMarquee(world, normalised, worldBox, normalisedBox, view))
        return 0;
    drawing->Rubberband(kRubberbandMarquee);
    NotifyPrint(drawing);
    return 1;
}

} // namespace

int CAD_MarqueeClear(KtDwg* drawing, bool notify)
{
    if (!drawing)
        return 0;
    if (!drawing->HasMarquee())
        return 1;
    if (MarqueeNeeded()) {
        CAD_MsgDispatch(kMsgMarqueeNeeded, static_cast<int>(kIdsCantClearTheMarqueeBecauseItsRequired));
        return 0;
    }
    drawing->Unrubberband(kRubberbandMarquee);
    drawing->ClearMarquee();
    if (notify)
        NotifyPrint(drawing);
    return 1;
}

int CAD_MarqueeSetWC(KtDwg* drawing, const KtGePoint3d& p, const KtGePoint3d& q)
{
    if (!drawing || !Finite(p) || !Finite(q))
        return 0;
    KtGeBox2d box(p.x, p.y, q.x, q.y);
    box.Normalize(kMarqueeTolerance);
    return Replace(drawing, {}, {}, box, KtGeBox3d(), nullptr);
}

int CAD_MarqueeSetDC(KtDwg* drawing, const CPoint& p, const CPoint& q, KtView* view)
{
    KtGePoint2d a, b;
    if (!drawing || !view || !DeviceToNormalised(view, p, a) || !DeviceToNormalised(view, q, b))
        return 0;
    KtGeBox3d box(a.x, a.y, 0.0, b.x, b.y, -1.0);
    box.Normalize(kMarqueeTolerance);
    return Replace(drawing, {}, {}, KtGeBox2d(), box, view);
}

int CAD_MarqueeSetPolygon(KtDwg* drawing, const KtGePoint3d* world, const CPoint* device, int count, KtView* view)
{
    if (!drawing || !world || count < 3 || count > kDwgMarqueePoints)
        return 0;
    std::vector<AcGePoint3d> points(world, world + count);
    std::vector<AcGePoint3d> normalised;
    const bool deviceForm = view && device;
    for (int i = 0; i < count; ++i) {
        if (!Finite(points[size_t(i)]))
            return 0;
        if (deviceForm) {
            KtGePoint2d n;
            if (!DeviceToNormalised(view, device[i], n))
                return 0;
            normalised.emplace_back(n.x, n.y, 0.0);
        }
    }
    return Replace(drawing, points, normalised, KtGeBox2d(), KtGeBox3d(), deviceForm ? view : nullptr);
}
