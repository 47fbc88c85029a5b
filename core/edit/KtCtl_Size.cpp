/*
 * Shows the width and height of the active drawing's selection and turns a typed size into a
 * scaling of that selection. A field passes its number to KtSizeApply, which measures the
 * selection, has KtSizeScale work out the two factors and transforms the selection; the field then
 * measures again and shows the result. The check box does not talk to the fields directly: it
 * writes the ConstrainSize setting, which KtSizeApply reads at every entry.
 */
#include "core/edit/KtCtl_Size.h"

#include <cmath>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Tran.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"

namespace {

// How the size fields are made: style, options, value class and the texts
// that name them.
constexpr std::uint32_t kSizeStyle = 0x2800;
constexpr std::uint32_t kSizeOptions = 11;
constexpr std::uint32_t kClassLength = 0x04020103;
constexpr int kTextWidth = 2381;
constexpr int kTextHeight = 2377;
constexpr std::uint32_t kConstrainStyle = 4096;
// Sizes below this are no size to scale from or to.
constexpr double kNoSize = 1e-12;

const char* const kSizeControlClasses[] = {"KtCtl_SizeWidth", "KtCtl_SizeHeight", "KtCtl_SizeConstrain"};
const KtCtlClassRegistrar kRegistration(kSizeControlClasses, KtSizeControlObject);

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// The extent of drawing's selection; false when it has none.
bool SelectionExtent(KtDwg* drawing, KtGeExtent& extent)
{
    KtSets* sets = KtDwgGetSets(drawing);
    KtSet* selection = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    // A selection that is not null implies that sets is not null either, so the count can be asked
    // without another test.
    if (!selection || sets->GetEntityCount(KtSets::kUserSlot) == 0)
        return false;
    return selection->GetExtent(extent) && !extent.IsEmpty();
}

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

// Measured in the drawing at each call and not cached; 0 stands for no selection or an empty
// extent.
double ShownSize(int axis)
{
    KtGeExtent extent;
    if (!SelectionExtent(ActiveDrawing(), extent))
        return 0.0;
    const KtGeSize3d size = extent.Size();
    return axis == 0 ? size.x : size.y;
}

} // namespace

KtCtl* KtSizeControlObject(int id)
{
    switch (id) {
    case KtCtl_SizeWidth::kId:
        return new KtCtl_SizeWidth;
    case KtCtl_SizeHeight::kId:
        return new KtCtl_SizeHeight;
    case KtCtl_SizeConstrain::kId:
        return new KtCtl_SizeConstrain;
    default:
        return nullptr;
    }
}

// Leaves fx and fy untouched when it returns false. For a box of 20 by 10 and a typed width of 30
// the factor is 30 / 20 = 1.5: linked, both factors are 1.5 and the box becomes 30 by 15;
// unlinked, fy is 1 and it becomes 30 by 10.
bool KtSizeScale(double width, double height, int axis, double value, bool constrain, double& fx, double& fy)
{
    const double from = axis == 0 ? width : height;
    // A selection of no width (a vertical line) has no factor that gives it
    // a width, and a size of 0 or less would fold the selection flat or
    // mirror it.
    if (!std::isfinite(from) || !std::isfinite(value) || std::fabs(from) < kNoSize || value < kNoSize)
        return false;
    const double factor = value / from;
    // The test above goes by the magnitude of from, so a negative one gets this far and gives a
    // negative factor. The quotient can also overflow: 1e300 / 1e-10 is infinite.
    if (!std::isfinite(factor) || factor <= 0.0)
        return false;
    fx = axis == 0 || constrain ? factor : 1.0;
    fy = axis == 1 || constrain ? factor : 1.0;
    return true;
}

bool KtSizeApply(int axis, double value)
{
    KtDwg* drawing = ActiveDrawing();
    KtGeExtent extent;
    double fx = 1.0, fy = 1.0;
    if (!drawing || !SelectionExtent(drawing, extent)) {
        WarningSound();
        return false;
    }
    const KtGeSize3d size = extent.Size();
    if (!KtSizeScale(size.x, size.y, axis, value, KtIni::GetBool(kConstrainSize), fx, fy)) {
        WarningSound();
        return false;
    }
    // About the world origin, as the selection's size always scaled.
    const KtGeMatrix3d scale = KtGeMatrix3d::scaling(fx, fy, 1.0, AcGePoint3d(0, 0, 0));
    // The origin is the fixed point, so a selection lying off it moves as it grows: one from x =
    // 10 to 30, typed as 40 wide, has factor 2 and ends at 20 to 60. Typing the present size gives
    // factor 1 and still runs the transformation.
    CAD_TranSelectionSet(drawing, scale, kTranMove | kTranUndoStep, kTranKindDirect, 1);
    return true;
}

bool KtCtl_SizeWidth::Init()
{
    if (!ActiveDrawing())
        return false;
    return CreateNumber(kSizeStyle, kSizeOptions, kClassLength, kTextWidth, ShownSize(0), 0, 0, false);
}

void KtCtl_SizeWidth::ApplyNumber(std::uint32_t, double value)
{
    KtSizeApply(0, value);
    // Read back whether or not the scaling took place, so a refused entry is replaced by the
    // measured width.
    SetNumber(ShownSize(0), 0, 0, false);
}

bool KtCtl_SizeHeight::Init()
{
    if (!ActiveDrawing())
        return false;
    return CreateNumber(kSizeStyle, kSizeOptions, kClassLength, kTextHeight, ShownSize(1), 0, 0, false);
}

void KtCtl_SizeHeight::ApplyNumber(std::uint32_t, double value)
{
    KtSizeApply(1, value);
    SetNumber(ShownSize(1), 0, 0, false);
}

bool KtCtl_SizeConstrain::Init()
{
    return CreateCheckBox(kConstrainStyle, KtIni::GetBool(kConstrainSize) ? 1 : 0, 0);
}

void KtCtl_SizeConstrain::Apply()
{
    // Stored before the base class applies, so whatever that sets off reads the new setting.
    KtIni::SetBool(kConstrainSize, GetCheckState() != 0);
    KtCtlCheckBox::Apply();
}
