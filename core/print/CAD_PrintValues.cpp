// A drawing's printer values.
#include "core/print/CAD_PrintValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/document/KtDwg.h"
#include "core/print/CAD_Sheet.h"
#include "core/print/KtPaperCodes.h"
#include "core/print/KtPrinter.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kPrinterErrorFlags = 0x9820;
// No printer page is this many pixels across: a larger report is a broken one.
constexpr int kMostDevicePixels = 10000000;

// Left and bottom live in the box's Min corner, right and top in its Max; an index outside the
// four reads as top. The pointer goes into the box passed in, so it must not be kept longer than
// that box.
const double* SideOf(const KtGeBox3d& box, int side)
{
    switch (side) {
    case kSideLeft: return &box.Min().x;
    case kSideBottom: return &box.Min().y;
    case kSideRight: return &box.Max().x;
    default: return &box.Max().y;
    }
}

// Each figure is held to 0..kMostDevicePixels before any sums are made. The fit is then tested on
// the enlarged page: width 2550, offset 75 and printable width 2400 give 75 + 1 + 2400 = 2476,
// which is within 2552. A printable area of zero pixels fails.
bool SoundCaps(const KtPrinterCaps& c)
{
    auto within = [](int v) { return v >= 0 && v <= kMostDevicePixels; };
    if (!within(c.physicalWidth) || !within(c.physicalHeight) || !within(c.offsetX) || !within(c.offsetY) ||
        !within(c.horzRes) || !within(c.vertRes))
        return false;
    // The printable area lies on the page as it is read (2 pixels larger, the
    // area 1 pixel further in).
    const int64_t pageW = int64_t(c.physicalWidth) + 2, pageH = int64_t(c.physicalHeight) + 2;
    return c.horzRes > 0 && c.vertRes > 0 && int64_t(c.offsetX) + 1 + c.horzRes <= pageW &&
           int64_t(c.offsetY) + 1 + c.vertRes <= pageH;
}

} // namespace

// The settings stay with the drawing between calls: the first call copies the printer's, later
// ones write over what is there. A page variable of 0, or a copy count of 1 or less, writes
// nothing, so the field keeps its former value. To start from the printer's settings again, reset
// devMode first, as CAD_PrintUpdatePrinterValues does.
int CAD_PrintGetDevMode(KtDwg& drawing, std::shared_ptr<KtDevMode>* out, int copies)
{
    KtDwgPrintValues& pv = drawing.PrintValues();
    const KtPrinter& printer = KtThePrinter();
    const std::shared_ptr<KtPrinterDevice> device = printer.Device();
    if (!device) {
        pv.devMode.reset();
        return 0;
    }
    if (!pv.devMode) {
        auto mode = std::make_shared<KtDevMode>();
        // The new settings are stored only once they have been read, so a failure here leaves the
        // drawing with none.
        if (!printer.GetDevMode(*mode))
            return 0;
        pv.devMode = mode;
    }
    KtDevMode& mode = *pv.devMode;
    const KtVar& v = drawing.Variables();
    if (v.PageOrient != 0)
        mode.Set(kDmOrientation, v.PageOrient);
    if (copies > 1)
        mode.Set(kDmCopies, copies);
    if (v.PageSource != 0)
        mode.Set(kDmDefaultSource, v.PageSource);
    if (v.PageSize != 0)
        mode.Set(kDmPaperSize, v.PageSize);
    if (v.PageSize == kPaperUser) {
        mode.Set(kDmPaperLength, v.PageLength);
        mode.Set(kDmPaperWidth, v.PageWidth);
    }
    if (KtIni::GetBool(kPrintAllBlack))
        mode.Set(kDmColor, kDmColorMonochrome);
    mode.Set(kDmTTOption, kDmTTDownload);
    // Settings the driver refuses are dropped, so CAD_PrintGetValues then creates its context from
    // a null mode. The caller's out is left untouched.
    if (!device->MergeDevMode(mode)) {
        pv.devMode.reset();
        return 0;
    }
    // The caller shares the object with the drawing, so later changes to the drawing's settings
    // show through out.
    if (out)
        *out = pv.devMode;
    return 1;
}

void CAD_SheetMargins(KtDwg& drawing)
{
    KtDwgPrintValues& pv = drawing.PrintValues();
    const KtGeBox3d margin = drawing.Variables().SheetMargin;
    for (int side = 0; side < 4; ++side) {
        const double own = *SideOf(margin, side);
        // A margin of practically zero means the printer's own border. With a border of 0.25, a
        // margin of 0.75 gives 0.5 extra, while margins of 0 and 0.1 both give none, since nothing
        // prints inside the border.
        const double wanted = std::fabs(own) > 1e-6 ? own : pv.unprintable[side];
        const double extra = wanted - pv.unprintable[side];
        pv.extraMargins[side] = extra > 0 ? extra : 0;
    }
}

// The figures agree with each other: 3000 / 300 is 10 inches, 150 / 300 is the 0.5 inch border,
// and 3000 - 150 - 2700 leaves 150 on the far side. Besides the print values this overwrites the
// drawing's page variables and the orientation of the shared printer record.
void CAD_PrintDefaultValues(KtDwg& drawing)
{
    KtDwgPrintValues& pv = drawing.PrintValues();
    pv.pageSize[0] = pv.pageSize[1] = 3000;
    pv.printableOffset[0] = pv.printableOffset[1] = 150;
    pv.printableSize[0] = pv.printableSize[1] = 2700;
    pv.pixelsPerInch[0] = pv.pixelsPerInch[1] = 300;
    pv.scalingFactor[0] = pv.scalingFactor[1] = 1;
    for (double& m : pv.unprintable)
        m = 0.5;
    KtVar& v = drawing.Variables();
    v.SheetOrient = 2;
    v.PageOrient = 2;
    KtThePrinter().orientation = 2;
    v.PageSize = 0;
    v.PageSource = 0;
    // This must follow the border values above, because the extra margins are measured from them.
    CAD_SheetMargins(drawing);
}

int CAD_PrintCheckMargins(KtDwg& drawing)
{
    KtDwgPrintValues& pv = drawing.PrintValues();
    // Without a resolution the page cannot be turned into inches; the margins are left alone and
    // count as fitting.
    if (pv.pixelsPerInch[0] == 0 || pv.pixelsPerInch[1] == 0)
        return 1;
    const KtGePoint2d sheet = drawing.Variables().SheetSize;
    const double page[2] = {double(pv.pageSize[0]) / pv.pixelsPerInch[0], double(pv.pageSize[1]) / pv.pixelsPerInch[1]};
    const double have[2][2] = {{page[0], sheet.x}, {page[1], sheet.y}};
    for (int axis = 0; axis < 2; ++axis) {
        const int low = axis == 0 ? kSideLeft : kSideBottom, high = axis == 0 ? kSideRight : kSideTop;
        // Every margin across the axis, the printer's border on both sides
        // included, and an inch of room.
        const double needed =
            pv.extraMargins[low] + pv.unprintable[low] + pv.extraMargins[high] + pv.unprintable[high] + 1.0;
        // On a 10 inch page with 0.5 inch borders, extra margins of 4.5 and 4 need 4.5 + 4 + 1 + 1
        // = 10.5 inches and fail. One axis failing, on the page or the sheet, clears the margins
        // of all four sides.
        if (have[axis][0] < needed || have[axis][1] < needed) {
            drawing.Variables().SheetMargin = KtGeBox3d();
            CAD_SheetMargins(drawing);
            return 0;
        }
    }
    return 1;
}

int CAD_PrintGetValues(KtDwg& drawing, unsigned flags, int copies)
{
    KtDwgPrintValues& pv = drawing.PrintValues();
    KtPrinter& printer = KtThePrinter();
    // The old context goes first, so no failing return below leaves one that belongs to earlier
    // settings.
    pv.context.reset();
    if (printer.driver.empty()) {
        CAD_PrintDefaultValues(drawing);
        return 0;
    }
    // The result is not needed: after a failure devMode is null, and the context is then asked for
    // without settings.
    if (!(flags & kPrintValuesKeepMode))
        CAD_PrintGetDevMode(drawing, nullptr, copies);
    const std::shared_ptr<KtPrinterDevice> device = printer.Device();
    std::unique_ptr<KtPrinterContext> made =
        device ? device->CreateContext(pv.devMode.get(), (flags & kPrintValuesRelease) != 0) : nullptr;
    const KtPrinterCaps caps = made ? made->Caps() : KtPrinterCaps();
    // A context whose printable area does not lie on its page is no context.
    if (!made || !SoundCaps(caps)) {
        CAD_MsgDispatch(kPrinterErrorFlags, kIdsUnableToCreatePrinterDeviceContext);
        CAD_PrintDefaultValues(drawing);
        return 0;
    }
    pv.pageSize[0] = caps.physicalWidth + 2;
    pv.pageSize[1] = caps.physicalHeight + 2;
    pv.printableOffset[0] = caps.offsetX + 1;
    pv.printableOffset[1] = caps.offsetY + 1;
    pv.printableSize[0] = caps.horzRes;
    pv.printableSize[1] = caps.vertRes;
    pv.pixelsPerInch[0] = caps.ppiX;
    pv.pixelsPerInch[1] = caps.ppiY;
    // The driver gives a power of two, so an exponent of 2 becomes 4. The clamp keeps the shift
    // inside a 32-bit int and turns a negative exponent into a factor of 1.
    pv.scalingFactor[0] = 1 << std::clamp(caps.scalingExpX, 0, 30);
    pv.scalingFactor[1] = 1 << std::clamp(caps.scalingExpY, 0, 30);
    pv.colourBits = caps.bitsPixel;
    if (caps.ppiX <= 0 || caps.ppiY <= 0) {
        CAD_MsgDispatch(kPrinterErrorFlags, kIdsInvalidPixelsPerInchReportedByPrinter);
        CAD_PrintDefaultValues(drawing);
        return 0;
    }
    const double px = caps.ppiX, py = caps.ppiY;
    pv.unprintable[kSideLeft] = pv.printableOffset[0] / px;
    pv.unprintable[kSideTop] = pv.printableOffset[1] / py;
    // The far border is what remains of the page after the near border and the printable area:
    // 2552 - 2400 - 76 = 76 pixels, or about 0.253 inch at 300 per inch.
    pv.unprintable[kSideRight] = (pv.pageSize[0] - pv.printableSize[0] - pv.printableOffset[0]) / px;
    pv.unprintable[kSideBottom] = (pv.pageSize[1] - pv.printableSize[1] - pv.printableOffset[1]) / py;
    CAD_SheetMargins(drawing);
    if (!(flags & kPrintValuesNoFit))
        CAD_PrintCheckMargins(drawing);
    // With kPrintValuesRelease the context is destroyed on return; otherwise the drawing owns it
    // until the next call.
    if (!(flags & kPrintValuesRelease))
        pv.context = std::move(made);
    return 1;
}

void CAD_PrintUpdatePrinterValues(KtDwg& drawing)
{
    KtDwgPrintValues& pv = drawing.PrintValues();
    pv.devMode.reset();
    // A failure is not checked, because the fallback page is then in place and the sheet follows
    // that.
    CAD_PrintGetValues(drawing, kPrintValuesRelease, 1);
    KtVar& v = drawing.Variables();
    const double ppiX = pv.pixelsPerInch[0], ppiY = pv.pixelsPerInch[1];
    if (ppiX <= 0 || ppiY <= 0)
        return;
    const double pageW = pv.pageSize[0] / ppiX, pageH = pv.pageSize[1] / ppiY;
    if (v.SheetSizingMethod == kSheetSizingPrinterPage) {
        v.SheetSize = KtGePoint2d(pageW, pageH);
        CAD_UpdateSheetView(drawing);
    } else if (v.SheetSizingMethod == kSheetSizingPages) {
        // Pages that are not a count of at least one leave the sheet as it is.
        const double across = v.SheetPages.x, down = v.SheetPages.y;
        if (across >= 1 && down >= 1) {
            // Neighbouring pages overlap by their unprintable borders. Two pages of 8.5 inches
            // with 0.25 inch borders make 17 - 1 * 0.5 = 16.5 inches of sheet.
            v.SheetSize = KtGePoint2d(across * pageW - (across - 1) * (pv.unprintable[kSideLeft] + pv.unprintable[kSideRight]),
                down * pageH - (down - 1) * (pv.unprintable[kSideBottom] + pv.unprintable[kSideTop]));
        }
        CAD_UpdateSheetView(drawing);
    }
}
