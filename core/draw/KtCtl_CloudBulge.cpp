/*
 * The field edits the drawing's CloudBulge and carries an accepted value into the cloud being
 * drawn. Applying a value follows a fixed order: erase the active command's rubber band, test and
 * store the number, change the figure's vertices, then draw the band again. The drawing and the
 * command are looked up on each call.
 */
#include "core/draw/KtCtl_CloudBulge.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/draw/KtCmd_CloudIrregular.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr uint32_t kOneNumber = 0x20;
constexpr uint32_t kTypeScalar = 0x00010103;
constexpr double kZeroBulge = 1e-6;
constexpr double kNoDrawingTolerance = 1e-12;

const char* const kClasses[] = {"KtCtl_CloudBulge"};
const KtCtlClassRegistrar kRegistration(kClasses, [](int) { return static_cast<KtCtl*>(new KtCtl_CloudBulge); });

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

} // namespace

bool KtCtl_CloudBulge::Init()
{
    const KtDwg* dwg = ActiveDrawing();
    return CreateNumber(0, kOneNumber, static_cast<int32_t>(kTypeScalar), 0, dwg ? dwg->CloudBulge() : 0.0, 0, 0,
        false);
}

void KtCtl_CloudBulge::ApplyNumber(std::uint32_t, double value)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    // The band is erased before any vertex changes, while the figure still has the bulges it was
    // drawn with. The return for no drawing comes earlier, so it never leaves a band erased.
    if (command)
        command->Unrubberband(command->GetView(), kRbMovingPoint);
    const double limit = KtCloudMaxBulge();
    const double given = dwg->EqualityTolerance();
    // A drawing tolerance that is zero, negative or not finite is replaced, so the test below
    // always has a positive lower bound.
    const double tolerance = std::isfinite(given) && given > 0.0 ? given : kNoDrawingTolerance;
    // Not above MaxBulge, and above 0 by more than the drawing's tolerance.
    if (!std::isfinite(value) || value > limit || !(value > tolerance)) {
        // The message names the upper limit, formatted with the field's own number type, and the
        // lower limit 0.
        char high[64] = "";
        CAD_FmtNumber(kTypeScalar, 0, limit, high, sizeof high);
        CAD_MsgDispatch(kMsgWarning | CADMSG_BOX, static_cast<int>(kIdsTheBulgeMustBeLessThanOr), high, "0");
        SetNumber(dwg->CloudBulge(), 0, 0, true);
    } else {
        dwg->SetCloudBulge(value);
        KtGePoly* cloud = command && command->GetCommandID() == kCmdCloudIrregular
            ? &command->RubberbandGeometry().poly
            : nullptr;
        if (cloud && cloud->m_count && cloud->m_vertices) {
            KtGePoly& poly = *cloud;
            // The first vertex tells which way the arcs turn, and that side is kept: with -0.5
            // there, a typed 0.3 becomes -0.3. A bulge between -1e-6 and 0 counts as zero and
            // takes the positive value.
            const double bulge = poly.m_vertices[0].bulge < -kZeroBulge ? -value : value;
            // SegmentBulge takes the signed value, while CloudBulge above stays positive. The loop
            // below includes index m_count, so the vertex array must have room for one more than
            // the count.
            dwg->SetSegmentBulge(bulge);
            // The vertex following the pointer too.
            for (uint32_t i = 0; i <= poly.m_count; ++i)
                poly.m_vertices[i].bulge = bulge;
            poly.m_flags |= KtGePoly::kHasVertexData;
        }
    }
    // This runs after a refusal too, since the band was erased before the value was tested.
    if (command)
        command->Rubberband(command->GetView(), kRbMovingPoint);
}
