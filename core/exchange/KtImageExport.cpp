/*
 * Renders a drawing into a bitmap and saves it as a picture file, and runs the dialog that edits
 * the settings used for this. The dialog only writes settings; the export reads them afresh for
 * size, visible area, background and page. A save passes from size to view to bitmap to file, and
 * a failure at one stage stops the rest. The picture filter reaches this path through the hooks
 * that ImageExportInstall sets, and there a failure becomes an exception carrying the reason.
 */
#include "core/exchange/KtImageExport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>
#include <string>

#include "core/app/CAD_DocFile.h"
#include "core/app/CAD_Get.h"
#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilterExport.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtDlgRunner.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Render flags of a picture: the drawing, and with the page the sheet and
// its background too.
constexpr unsigned kRenderPicture = 0x2;
constexpr unsigned kRenderPage = 0x1C;
constexpr int32_t kPictureKind = 4;

int32_t Clamp32(long long v) { return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

} // namespace

// The ratio r is width / height x 1000. The quotient is taken in tenths and then rounded to a
// whole pixel: width 1024 with r 1333 gives 7681 tenths, plus 5, over 10, which is 768. A ratio of
// zero or less cannot be divided by, so the height then equals the width.
int ImageExportHeightFor(int width, int r)
{
    if (r <= 0)
        return width;
    const long long tenths = (long long)width * 10000 / r;
    return Clamp32((tenths + 5) / 10);
}

// The inverse of ImageExportHeightFor, rounded the same way: height 768 with r 1333 gives 10237
// tenths and so 1024. The product is formed in 64 bits because it can exceed an int before it is
// divided.
int ImageExportWidthFor(int height, int r)
{
    const long long tenths = (long long)height * r / 100;
    return Clamp32((tenths + 5) / 10);
}

// Without an active view the size stays as KtImageSize starts out, so callers test both sides
// before they use it.
KtImageSize ImageExportWindowSize()
{
    KtImageSize size;
    if (KtView* view = KtGetCmdHost().ActiveView()) {
        size.cx = std::max(0, int(view->DeviceRect().Width()));
        size.cy = std::max(0, int(view->DeviceRect().Height()));
    }
    return size;
}

// A stored side below 1, such as the -1 the dialog writes for "window size", makes both sides come
// from the active window. If that gives no usable size either, a default KtImageSize is returned,
// which the callers refuse when a side is below 1.
KtImageSize ImageExportSize()
{
    KtImageSize size{int(KtIni::GetIndex(kImageSaveWidth)), int(KtIni::GetIndex(kImageSaveHeight))};
    if (size.cx < 1 || size.cy < 1)
        size = ImageExportWindowSize();
    if (size.cx < 1 || size.cy < 1)
        return KtImageSize{};
    // Within the imaging layer's limits, the proportions kept.
    double scale = 1.0;
    scale = std::min(scale, double(kImageMaxSide) / size.cx);
    scale = std::min(scale, double(kImageMaxSide) / size.cy);
    // The pixel count falls with the square of the scale, hence the root below: a picture still
    // four times over the limit after the side limits gets half the scale.
    const double pixels = double(size.cx) * double(size.cy) * scale * scale;
    if (pixels > double(kImageMaxPixels))
        scale *= std::sqrt(double(kImageMaxPixels) / pixels);
    if (scale < 1.0) {
        // Rounding down keeps the result from passing a limit again, and the lower bound of 1
        // keeps a very thin picture from losing a side.
        size.cx = std::max(1, int(std::floor(size.cx * scale)));
        size.cy = std::max(1, int(std::floor(size.cy * scale)));
    }
    return size;
}

// The caller owns the returned view and must delete it. size is written even when null is
// returned, and the same size must go on to CreateDibForDrawing so that bitmap and view agree.
KtView* CreateViewForSaveAs(KtDwg* drawing, KtImageSize& size, bool selection)
{
    size = ImageExportSize();
    if (!drawing || size.cx < 1 || size.cy < 1)
        return nullptr;
    auto view = std::make_unique<KtView>(drawing->ViewHost(), 0, nullptr, nullptr, nullptr);
    KtApp* app = KtGetApp();
    // In a 3D application the view stays as constructed; only a 2D view gets a device rectangle
    // and an area to show.
    if (!(app && app->Is3D())) {
        // The box starts as the new view's own area. Each later source replaces it only if it can
        // supply an extent, so an empty marquee or a failed extent leaves the previous choice in
        // place.
        KtGeBox2d box = view->GetBox2WC();
        KtDwgSelection* sets = KtDwgSelectionSets(drawing);
        KtGrips* grips = selection && sets && sets->IsAny(0) ? KtDwgGrips(drawing) : nullptr;
        KtGeBox2d chosen;
        if (grips && grips->GetExtent(chosen))
            box = chosen;
        // This setting is looked at after the selection, so an available marquee (2) or drawing
        // extent (1) takes precedence over the selection's box.
        const int32_t viewType = KtIni::GetIndex(kImageSaveViewType);
        if (viewType == 2 && drawing->GetMarqueeWC(chosen))
            box = chosen;
        else if (viewType == 1 && drawing->GetExtent(chosen, true))
            box = chosen;
        CRect device;
        device.left = device.top = 0;
        device.right = size.cx;
        device.bottom = size.cy;
        view->SetView2d(device, box, nullptr);
    }
    return view.release();
}

// Returns null on missing input, when the bitmap cannot be started and when no pixels come back,
// so a non-null result holds a non-empty buffer.
KtDib CreateDibForDrawing(KtDwg* drawing, KtImageSize size, KtView* view)
{
    if (!drawing || !view || size.cx < 1 || size.cy < 1)
        return nullptr;
    const int32_t colour = KtIni::GetIndex(kImageSaveBackgroundColor);
    // A negative index means "Standard", the sheet's colour; other values are looked up as colour
    // indices.
    const uint32_t background = colour < 0 ? CAD_GetSheetColor() : KtApp::GetColor(colour);
    KtDC dc;
    if (dc.BitmapStart(view, background) != 1)
        return nullptr;
    // The back buffer starts filled with the background; with the page the
    // sheet is drawn over it.
    const unsigned flags = kRenderPicture | (KtIni::GetBool(kImageSaveIncludePage) ? kRenderPage : 0u);
    drawing->RenderDrawing(&dc, flags);
    std::vector<uint8_t> pixels = dc.BitmapEnd();
    if (pixels.empty())
        return nullptr;
    return std::make_unique<std::vector<uint8_t>>(std::move(pixels));
}

// The view is held until rendering has finished and is then deleted on every path, since the
// finished bitmap owns its pixels and no longer needs it.
KtDib CreateDibForSaveAsImage(KtDwg* drawing, bool selection)
{
    KtImageSize size;
    std::unique_ptr<KtView> view(CreateViewForSaveAs(drawing, size, selection));
    return view ? CreateDibForDrawing(drawing, size, view.get()) : nullptr;
}

bool SaveDrawingAs(KtDwg* drawing, int type, const char* path, bool selection)
{
    if (!drawing)
        return false;
    const KtDib dib = CreateDibForSaveAsImage(drawing, selection);
    if (!dib)
        return false;
    return KtBitmap::SaveAs(path, type, dib, 1);
}

// Runs the same steps as SaveDrawingAs but tells which one failed. errorText may be null and is
// left alone on success, so the return value has to be tested, not the text.
bool SaveDrawingAsQuiet(KtDwg* drawing, int type, const char* path, bool selection, std::string* errorText)
{
    auto fail = [&](const char* why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (!drawing)
        return fail("there is no drawing");
    const KtDib dib = CreateDibForSaveAsImage(drawing, selection);
    if (!dib)
        return fail("the picture of the drawing could not be made");
    std::string why;
    if (!KtBitmap::SaveAs(path, type, dib, 1, &why))
        return fail(why.c_str());
    return true;
}

// Creates the file as well as the name, so that no other process can take the name in between. The
// empty file stays on disk and its removal is left to the caller. An empty string means that it
// could not be created.
std::string ImageExportTempFile(const char* suffix)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    const std::string tail = suffix ? suffix : "";
    const std::string pattern = (folder / ("verdigo-picture-XXXXXX" + tail)).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps replaces the six X characters in place, so it needs a writable, terminated buffer,
    // and the suffix length tells it where they end: for ".png" that is 4.
    const int fd = mkstemps(name.data(), int(tail.size()));
    if (fd < 0)
        return {};
    close(fd);
    return name.data();
}

// path serves as the starting point and is replaced only when a file was chosen; after a cancel or
// an empty answer it keeps its old value.
bool SelectImagefile(std::string& path)
{
    KtFileInfo info;
    info.path = path;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.fileKind = kPictureKind;
    request.titleId = int32_t(kIdsOpenPictureFile);
    if (!CAD_DlgFileOpen(&request, path.c_str()) || info.path.empty())
        return false;
    path = info.path;
    return true;
}

// ---- Dialogs 148 and 149 ----------------------------------------------------------------

namespace {

struct ImageOptionsState {
    int ratio = 1000; // the view window's width / height x 1000
    KtImageSize window;
};

// One state serves every run of the dialog. InitDialog refills it, and the later commands rely on
// the window size and ratio measured then, even if the window has changed since.
ImageOptionsState& OptionsState()
{
    static ImageOptionsState state;
    return state;
}

// Serves both the plain and the JPEG template. The helpers skip controls that the template lacks,
// so one procedure can handle both. The settings are written only on OK, which leaves them
// untouched after Cancel.
intptr_t ImageOptionsDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The common handler comes first, and a non-zero answer from it ends the message here.
    if (const intptr_t answer = CAD_DlgDefProc(dialog, message, wParam, lParam))
        return answer;
    PfUi& ui = PfGetUi();
    ImageOptionsState& state = OptionsState();
    auto item = [&](int id) { return ui.GetDlgItem(dialog, id); };
    auto check = [&](int id, bool on) {
        if (PfWindow* button = item(id))
            ui.SetCheck(button, on);
    };
    auto checked = [&](int id) {
        PfWindow* button = item(id);
        return button && ui.GetCheck(button);
    };
    auto setInt = [&](int id, int value) {
        if (PfWindow* field = item(id))
            ui.SetWindowText(field, std::to_string(value));
    };
    auto getInt = [&](int id) {
        PfWindow* field = item(id);
        if (!field)
            return 0;
        const std::string text = ui.GetWindowText(field);
        char* end = nullptr;
        // Text without a leading number reads as 0 and "12abc" as 12; a number too large for 32
        // bits is clamped to the limit.
        const long long v = std::strtoll(text.c_str(), &end, 10);
        return Clamp32(v);
    };
    auto enableSize = [&] {
        const bool on = checked(kImageSelectSize);
        for (int id : {kImageWidth, kImageHeight, kImageWidthLabel, kImageHeightLabel, kImageKeepProportional})
            if (PfWindow* w = item(id))
                ui.EnableWindow(w, on);
    };
    auto fillWindowSize = [&] {
        setInt(kImageWidth, state.window.cx);
        setInt(kImageHeight, state.window.cy);
    };
    switch (message) {
    case KtDlgMsg::InitDialog: {
        state.window = ImageExportWindowSize();
        // Without a window height there is nothing to divide by, so the ratio falls back to 1000,
        // a square. A window of 1024 by 768 gives 1333.
        state.ratio = state.window.cy > 0 ? int((long long)state.window.cx * 1000 / state.window.cy) : 1000;
        const int32_t width = KtIni::GetIndex(kImageSaveWidth);
        const int32_t height = KtIni::GetIndex(kImageSaveHeight);
        // A width of 0 still selects the size option, but the fields are then filled from the
        // window because 0 is no usable size.
        const bool select = width >= 0;
        check(kImageSelectSize, select);
        check(kImageWindowSize, !select);
        if (width < 1 || height < 1)
            fillWindowSize();
        else {
            setInt(kImageWidth, width);
            setInt(kImageHeight, height);
        }
        check(kImageKeepProportional, KtIni::GetBool(kImageSaveSizeProp));
        const int32_t view = KtIni::GetIndex(kImageSaveViewType);
        check(kImageViewCurrent, view != 1 && view != 2);
        check(kImageViewExtent, view == 1);
        check(kImageViewMarquee, view == 2);
        check(kImageIncludePage, KtIni::GetBool(kImageSaveIncludePage));
        if (PfWindow* list = item(kImageColour)) {
            ui.ClearList(list);
            ui.AddListEntry(list, kImageColourStandard);
            KtView* active = KtGetCmdHost().ActiveView();
            KtDwg* drawing = active ? KtGetCmdHost().DrawingOf(active) : nullptr;
            KtTbl* colours = drawing ? drawing->GetColorPtr() : nullptr;
            int first = 0;
            unsigned rows = 0;
            if (colours)
                colours->GetRange(&first, &rows);
            // The table's first entry is the one "Standard" stands for.
            for (unsigned i = 1; i < rows; ++i)
                ui.AddListEntry(list, colours->GetRowName(first + int(i)));
            int32_t colour = KtIni::GetIndex(kImageSaveBackgroundColor);
            if (colour < 0)
                colour = KtIni::GetIndex(kSheetColor);
            // Entry 0 is "Standard", so a colour index sits one row lower in the list: colour 6 is
            // entry 7. OK subtracts the 1 again.
            ui.SetListIndex(list, int(colour) + 1);
        }
        // The presence of this button shows that the JPEG template is in use; the same test guards
        // the saving of the quality.
        if (item(kImageQualityLow)) {
            const int32_t quality = KtIni::GetIndex(kJpegImageQuality);
            check(kImageQualityLow, quality == 0);
            check(kImageQualityMedium, quality == 1);
            check(kImageQualityHigh, quality == 2);
        }
        enableSize();
        CAD_DlgInitialize(dialog, kDlgCenterOnParent);
        return 1;
    }
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        const int code = int((wParam >> 16) & 0xFFFF);
        switch (id) {
        case kImageWindowSize:
            fillWindowSize();
            enableSize();
            return 1;
        case kImageSelectSize:
            enableSize();
            return 1;
        case kImageKeepProportional:
            if (checked(kImageKeepProportional))
                setInt(kImageHeight, ImageExportHeightFor(getInt(kImageWidth), state.ratio));
            return 1;
        case kImageWidth:
            // The other side is recalculated when the field loses focus, not at each keystroke, so
            // a half-typed number does not change it.
            if (code == kDlgCodeKillFocus && checked(kImageKeepProportional))
                setInt(kImageHeight, ImageExportHeightFor(getInt(kImageWidth), state.ratio));
            return 1;
        case kImageHeight:
            if (code == kDlgCodeKillFocus && checked(kImageKeepProportional))
                setInt(kImageWidth, ImageExportWidthFor(getInt(kImageHeight), state.ratio));
            return 1;
        case kDlgIdOk: {
            const bool window = !checked(kImageSelectSize);
            // Storing -1 for both sides makes later exports follow the window at that time instead
            // of fixing today's size.
            KtIni::SetIndex(kImageSaveWidth, window ? -1 : getInt(kImageWidth), true);
            KtIni::SetIndex(kImageSaveHeight, window ? -1 : getInt(kImageHeight), true);
            KtIni::SetBoolean(kImageSaveSizeProp, checked(kImageKeepProportional) ? 1 : 0, true);
            const int view = checked(kImageViewMarquee) ? 2 : checked(kImageViewExtent) ? 1 : 0;
            KtIni::SetIndex(kImageSaveViewType, view, true);
            KtIni::SetBoolean(kImageSaveIncludePage, checked(kImageIncludePage) ? 1 : 0, true);
            // Without a selected entry the index is raised to 0 and stored as -1, the same as
            // "Standard".
            if (PfWindow* list = item(kImageColour))
                KtIni::SetIndex(kImageSaveBackgroundColor, std::max(ui.GetListIndex(list), 0) - 1, true);
            if (item(kImageQualityLow)) {
                const int quality = checked(kImageQualityHigh) ? 2 : checked(kImageQualityLow) ? 0 : 1;
                KtIni::SetIndex(kJpegImageQuality, quality, true);
            }
            CAD_DlgEnd(dialog, kDlgIdOk);
            return 1;
        }
        case kDlgIdCancel:
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// Returns 1 or throws; it has no failing return value. The export covers the whole drawing setup,
// since the selection argument is false.
int ExportPicture(KtDbDrawing* db, const std::string& path, int type)
{
    KtDwg* dwg = KtFilter_CAD::DrawingOf(db);
    std::string why;
    if (!SaveDrawingAsQuiet(dwg, type, path.c_str(), false, &why)) {
        // Told once, by the document, with this reason; the old file stays.
        const std::string reason = "The picture could not be written: " + why + ".";
        throw KtDocWriterFailure(PfFileCause::Generic, 0, path.c_str(), reason.c_str());
    }
    return 1;
}

void PictureOptions(PfWindow* parent, int filterId) { CAD_ImageExportOptions(parent, filterId); }

} // namespace

bool CAD_ImageExportOptions(PfWindow* parent, int filterId)
{
    KtDialog request;
    request.idTemplate = filterId == kFilterJpgExportId ? kDlgImageExportJpeg : kDlgImageExportOptions;
    request.dlgProc = &ImageOptionsDlgProc;
    request.hwndOwner = parent;
    KtDlgRun(request);
    return true;
}

// Reads the current hooks, changes two and writes the set back, so that export hooks installed
// earlier by other modules survive.
void ImageExportInstall()
{
    KtExchangeExport code = KtFilterGetExport();
    code.exportPicture = &ExportPicture;
    code.pictureOptions = &PictureOptions;
    KtFilterSetExport(code);
}

void ImageExportRemove()
{
    KtExchangeExport code = KtFilterGetExport();
    using ExportCall = int (*)(KtDbDrawing*, const std::string&, int);
    const ExportCall* ours = code.exportPicture.target<ExportCall>();
    // Both hooks are cleared only while exportPicture still points to our function; if another
    // module has replaced it, its pair stays installed.
    if (ours && *ours == &ExportPicture) {
        code.exportPicture = nullptr;
        code.pictureOptions = nullptr;
        KtFilterSetExport(code);
    }
}
