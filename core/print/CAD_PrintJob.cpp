// The print job: area, scale and fit, page count, orientation advice, and
// drawing the pages.
#include "core/print/CAD_PrintJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtBackgroundDraw.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/KtPrinter.h"
#include "core/render/KtBitmap.h"
#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtView.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtRegistry.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPaintOrder.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Msg.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtProcess.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kQuestionYesNoCancel = 0x8703;
constexpr int kOrientHelpContext = 117;
// The print view: a plan view made for the printer.
constexpr uint32_t kPrintViewFlags = 35;
// The least size and scale a job accepts. An area side or a scale at or below it counts as
// nothing.
constexpr double kNoSize = 1e-6;
constexpr double kCountTolerance = 1e-6;
// Render flags of a 3D picture: erase first; with the sheet and page; the grid.
constexpr unsigned kPictureRender = 0x2;
constexpr unsigned kPicturePage = 0x1c;
constexpr unsigned kPictureGrid = 0x4;

// True only while CAD_PrintDrawing produces its pages. PrintingMark sets and clears it, and the
// picture print of CAD_PrintView leaves it alone.
bool g_printing = false;
KtPrintJobHost g_host;

std::string Text(unsigned id) { return HvString::Load(id).Text(); }

// A setting or drawing value changed for a job and put back on every way out.
class KeepSetting {
public:
    // The old value is read in the initialiser list, before the body overwrites it. Copying is
    // barred because a second object would put the value back at the wrong time.
    KeepSetting(int number, bool value) : m_number(number), m_was(KtIni::GetBool(number))
    {
        KtIni::SetBool(number, value);
    }
    ~KeepSetting() { KtIni::SetBool(m_number, m_was); }
    KeepSetting(const KeepSetting&) = delete;
    KeepSetting& operator=(const KeepSetting&) = delete;

private:
    int m_number;
    bool m_was;
};

// Lets a job turn the page for itself alone: the drawing's own orientation returns when the holder
// goes out of scope, whichever return is taken.
class KeepPageOrient {
public:
    explicit KeepPageOrient(KtDwg& drawing) : m_drawing(drawing), m_was(drawing.PageOrient()) {}
    ~KeepPageOrient() { m_drawing.SetPageOrient(m_was); }
    KeepPageOrient(const KeepPageOrient&) = delete;
    KeepPageOrient& operator=(const KeepPageOrient&) = delete;

private:
    KtDwg& m_drawing;
    int m_was;
};

// A plain flag and not a counter, so marks must not be nested: the inner one would clear the flag
// while the outer one still prints.
class PrintingMark {
public:
    PrintingMark() { g_printing = true; }
    ~PrintingMark() { g_printing = false; }
    PrintingMark(const PrintingMark&) = delete;
    PrintingMark& operator=(const PrintingMark&) = delete;
};

KtView* ActiveView()
{
    CMfcView* window = KtViews().activeView;
    return window ? window->GetKtView() : nullptr;
}

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The printer's port is compared without regard to case with the program's text for a file port.
// When they match, the job asks for an output name before it starts.
bool PrintsToFile() { return SameText(KtThePrinter().port, Text(kIdsFILE)); }

// The document title is used only when the active window shows this very drawing, since the job
// may be for another one. Otherwise the application's name stands in, and a fixed name when that
// is empty too.
std::string DocumentTitle(KtDwg& drawing)
{
    CMfcView* window = KtViews().activeView;
    KtDoc* doc = window ? window->GetDocument() : nullptr;
    if (doc && doc->GetDwg() == &drawing && !doc->GetTitle().empty())
        return doc->GetTitle();
    KtApp* app = KtGetApp();
    return app && !app->m_appName.empty() ? app->m_appName : std::string("Verdigo");
}

// An empty answer means the user gave up, and both callers then leave without starting a job. An
// installed host call replaces the dialog altogether.
std::string AskOutputFile(PfWindow* parent, const std::string& proposed)
{
    if (g_host.askOutputFile)
        return g_host.askOutputFile(parent, proposed);
    // The kit's save dialog titled "Print File", for a file of the printer's
    // output, a PDF named as the drawing, its own extension left out.
    const size_t dot = proposed.find_last_of('.');
    KtFileInfo info;
    // Only the last extension goes: "house.v2.plan" is proposed as "house.v2.pdf". A name whose
    // only dot comes first, such as ".plan", is kept whole, as cutting there would leave nothing.
    info.path = (dot == std::string::npos || dot == 0 ? proposed : proposed.substr(0, dot)) + ".pdf";
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.requestFlags = kFileDlgSave | kFileDlgGiveExtension;
    request.titleId = int32_t(kIdsPrintFile);
    request.filterText = "PDF files (*.pdf)|*.pdf|";
    request.hwndOwner = parent;
    request.initialFolder = KtRegistry::DocumentsFolder();
    request.initialName = info.path;
    if (!CAD_DlgFileSave(&request) || info.path.empty())
        return {};
    // The request points at info, so the path read here is the one the dialog left there.
    return info.path;
}

int AskOrientation(int id)
{
    if (g_host.askOrientation)
        return g_host.askOrientation(id);
    return CAD_MsgBox(nullptr, kOrientHelpContext, kQuestionYesNoCancel, id);
}

// Any side other than left, bottom and right answers the top edge.
double Side(const KtGeBox3d& box, int side)
{
    switch (side) {
    case kSideLeft: return box.Min().x;
    case kSideBottom: return box.Min().y;
    case kSideRight: return box.Max().x;
    default: return box.Max().y;
    }
}

// The order is left, bottom, right, top, as KtPrintMargins is filled by position.
KtPrintMargins ExtraMargins(const KtDwgPrintValues& pv)
{
    return {pv.extraMargins[kSideLeft], pv.extraMargins[kSideBottom], pv.extraMargins[kSideRight],
        pv.extraMargins[kSideTop]};
}

// The page less the margins of every kind on each axis.
KtGePoint2d LessMargins(const KtDwgPrintValues& pv, double width, double height)
{
    // Everything here is in inches. A page 8.5 wide with extra margins of 0.25 and unprintable
    // edges of 0.125 on both sides leaves 8.5 - 0.75 = 7.75. The result can be zero or negative,
    // which the caller has to test.
    return KtGePoint2d(width - (pv.extraMargins[kSideLeft] + pv.extraMargins[kSideRight] + pv.unprintable[kSideLeft]
                                   + pv.unprintable[kSideRight]),
        height - (pv.extraMargins[kSideBottom] + pv.extraMargins[kSideTop] + pv.unprintable[kSideBottom]
                     + pv.unprintable[kSideTop]));
}

// Also turns away NaN and infinity, so the divisions by the scale that follow stay finite.
bool SoundScale(double scale) { return std::isfinite(scale) && scale > kNoSize; }

// The tiles of the job from the print values CAD_PrintGetDrawingBox set.
std::optional<KtPrintTiles> JobTiles(const KtDwgPrintValues& pv, const KtPrintMargins& margins)
{
    // The comparisons are written as "not greater than zero" so that a NaN fails them as well.
    if (!SoundScale(pv.printScale) || !(pv.pixelsPerUnit[0] > 0) || !(pv.pixelsPerUnit[1] > 0))
        return std::nullopt;
    // The first tile starts outside the print area by the margin turned into drawing units: 0.5
    // inch at a scale of 0.25 is 2 units to the left.
    const KtGePoint2d corner(pv.printArea.Min().x - margins.left / pv.printScale,
        pv.printArea.Min().y - margins.bottom / pv.printScale);
    // A tile is as large as the printable pixels reach: 2400 pixels at 75 pixels per unit cover 32
    // units.
    const KtGePoint2d size(pv.printableSize[0] / pv.pixelsPerUnit[0], pv.printableSize[1] / pv.pixelsPerUnit[1]);
    return KtPrintTiles::Make(pv.printArea, corner, size);
}

// The job's printer context and progress window; ending it puts everything
// back.
class PrintJob {
public:
    PrintJob(KtDwg& drawing, PfWindow* parent) : m_drawing(drawing), m_parent(parent) {}
    // Covers the returns that do not call End themselves. End may run twice, because each step
    // either checks its flag or resets something already empty.
    ~PrintJob() { End(); }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // CAD_PrintBeginJob.
    bool Begin(int copies, const std::string& title)
    {
        // Fetches the printer's values with the wanted copies. Page orientation must be settled
        // before this call, and the drawing box worked out after it. On failure the parent has not
        // been disabled yet, so the message box can use it.
        if (!CAD_PrintGetValues(m_drawing, 0, copies) || !m_drawing.PrintValues().context) {
            m_drawing.PrintValues().context.reset();
            CAD_MsgBox(m_parent, 0, kMsgErrorBox, int(kIdsNoPrinterSettingsFoundPleaseAddPrinter));
            return false;
        }
        // The next print rebuilds the settings from the drawing's variables.
        m_drawing.PrintValues().devMode.reset();
        // The job holds its own share of the context, so it lives until End even if the drawing's
        // pointer is reset before that.
        m_context = m_drawing.PrintValues().context;
        // The progress row shows in the main frame's status bar.
        m_process = std::make_unique<KtProcess>((Text(kIdsPrinting9461) + title).c_str(), "");
        if (m_parent) {
            PfGetUi().EnableWindow(m_parent, false);
            // Remembered so that End enables only a window that this job disabled.
            m_disabled = true;
        }
        return true;
    }
    // CAD_PrintEndJob.
    void End()
    {
        // A document still open here was never finished by EndDoc, so it is aborted while the
        // context still exists.
        if (m_docOpen) {
            m_context->AbortDoc();
            m_docOpen = false;
        }
        if (m_disabled) {
            PfGetUi().EnableWindow(m_parent, true);
            // A disabled frame loses the keyboard and enabling it again does
            // not hand it back: without this the next key, another Ctrl+P,
            // would reach no window of the program.
            PfGetUi().BringToFront(m_parent);
            // Focus is set only when no window has it, so a window that already took the keyboard
            // keeps it.
            if (!PfGetUi().GetFocus())
                PfGetUi().SetFocus(m_parent);
        }
        m_disabled = false;
        m_drawing.PrintValues().context.reset();
        m_context.reset();
        m_process.reset();
    }
    bool StartDoc(const std::string& name, const std::string& output)
    {
        m_docOpen = m_context->StartDoc(name, output);
        return m_docOpen;
    }
    // Ends the document (aborts it when asked); false when the output could
    // not be completed.
    bool EndDoc(bool abort)
    {
        if (!m_docOpen)
            return false;
        // Cleared before the context is asked to end or abort, so a later End does not abort the
        // same document a second time.
        m_docOpen = false;
        if (abort) {
            m_context->AbortDoc();
            return false;
        }
        return m_context->EndDoc();
    }
    KtPrinterContext& Context() { return *m_context; }
    KtProcess* Process() { return m_process.get(); }

private:
    KtDwg& m_drawing;
    PfWindow* m_parent;
    std::shared_ptr<KtPrinterContext> m_context;
    std::unique_ptr<KtProcess> m_process;
    bool m_disabled = false;
    bool m_docOpen = false;
};

// Draws the strokes that show where the drawing goes on to a neighbouring page, in black and one
// pixel wide. Their length follows the grid size setting: index 0 gives 10 pixels, index 3 gives
// 40.
void DrawMarks(PfDrawTarget& target, int right, int bottom, const KtPrintTiles::Beyond& on)
{
    const int length = (KtIni::GetIndex(kGridSize) + 1) * 10;
    target.SetPen(PfDrawTarget::kSolid, 1, 0x000000);
    for (const KtPrintStroke& s : KtPrintContinuationMarks(right, bottom, length, on)) {
        target.MoveTo(s.x1, s.y1);
        target.LineTo(s.x2, s.y2);
    }
}

// The entities of the drawing at one paint position; false when the walk
// cannot be had.
bool RenderPosition(KtDwg& drawing, KtDC& dc, const std::vector<int>* order, int position, size_t& done, size_t count,
    KtProcess* process)
{
    KtDbList* list = drawing.GetListMain();
    if (!list)
        return false;
    // A start value that stands for no layer yet, so the first entity drawn sets its layer on the
    // device context.
    int32_t previousLayer = INT32_MIN;
    for (KtDbEntity* e = list->Head(); e; e = list->Next(e)) {
        const int32_t layer = e->Layer();
        if (order) {
            // A layer number outside the table counts as level 0 and is painted in the first pass.
            const int level = layer >= 0 && size_t(layer) < order->size() ? (*order)[size_t(layer)] : 0;
            // Each pass walks the whole list and draws just the entities of its level, so lower
            // levels end up beneath higher ones whatever their order in the list. A negative level
            // matches no pass and is never drawn.
            if (level != position)
                continue;
        }
        ++done;
        if (process && count)
            process->SetProgress(double(done) * 100.0 / double(count));
        // Consecutive entities on one layer share a single SetLayer call.
        if (layer != previousLayer) {
            dc.SetLayer(layer);
            previousLayer = layer;
        }
        e->Render(&dc, 0);
    }
    return true;
}

// Stretches a picture onto the page. A page that keeps no pixels of its own
// (a PDF page) takes it as images of its pixels, a band of rows at a time so
// that a large page needs no copy of itself.
void PaintPicture(PfDrawTarget& page, int x, int y, int width, int height, const std::vector<uint8_t>& dib)
{
    // An empty target would draw nothing.
    if (width <= 0 || height <= 0)
        return;
    if (page.Data()) {
        KtBitmap::DibStretchBlt(page, x, y, width, height, &dib, 0, 0, -1, -1);
        return;
    }
    constexpr int kBandRows = 256;
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        std::unique_ptr<PfDrawTarget> band = PfDrawTarget::Image(width, rows, page.LogPixelsX());
        // Each band stretches the whole picture to full size but shifted up by top, so just the
        // band's own rows fall inside it. A height of 600 gives bands of 256, 256 and 88 rows, and
        // as all use the same scale they meet without a seam.
        if (!band || !KtBitmap::DibStretchBlt(*band, 0, -top, width, height, &dib, 0, 0, -1, -1))
            return;
        page.CopyArea(*band, PfRect{0, 0, width, rows}, x, y + top);
    }
}

} // namespace

bool CAD_PrintIsPrinting() { return g_printing; }

// Answers the host that was set before, so a caller can restore it. A call left empty in the new
// host falls back to the program's own dialogs.
KtPrintJobHost KtPrintSetJobHost(const KtPrintJobHost& host)
{
    KtPrintJobHost before = g_host;
    g_host = host;
    return before;
}

// Works out the part of the drawing to print, in drawing units, from the drawing's print view.
// Without a given view the active one is used. It answers 0 with a warning when the area has no
// usable size.
int CAD_PrintGetArea(KtDwg& drawing, KtGeBox2d& area, KtView* view)
{
    KtTbl_SCENE* scenes = dynamic_cast<KtTbl_SCENE*>(drawing.GetScenePtr());
    const int sceneCount = scenes ? scenes->GetCount() : 0;
    int printView = drawing.PrintView();
    // A view past the scenes (or none the table knows) prints the extent.
    if (printView >= sceneCount || printView < kPrintViewMarquee)
        printView = kPrintViewExtent;
    KtView* shown = view ? view : ActiveView();
    const bool in3D = shown && shown->Is3D();
    const KtDwgPrintValues& pv = drawing.PrintValues();
    switch (printView) {
    case kPrintViewMarquee:
        if (in3D)
            area = shown->GetBox2WC();
        else if (!drawing.HasMarquee() || !drawing.GetMarqueeWC(area))
            area = KtGeBox2d(drawing.DrawingSheet());
        break;
    case kPrintViewCurrent:
        area = shown ? shown->GetBox2WC() : KtGeBox2d();
        break;
    case kPrintViewPage: {
        const KtGeBox3d sheet = drawing.DrawingSheet();
        const double scale = drawing.DrawingScale();
        double inset[4] = {0, 0, 0, 0};
        for (int side = 0; side < 4; ++side)
            if (std::fabs(scale) > 0 && std::isfinite(scale))
                inset[side] = (pv.extraMargins[side] + pv.unprintable[side]) / scale;
        area = KtGeBox2d(Side(sheet, kSideLeft) + inset[kSideLeft], Side(sheet, kSideBottom) + inset[kSideBottom],
            Side(sheet, kSideRight) - inset[kSideRight], Side(sheet, kSideTop) - inset[kSideTop]);
        break;
    }
    case kPrintViewExtent: {
        KtGeBox2d extent;
        if (!drawing.GetExtent(extent, true)) {
            area = KtGeBox2d();
            break;
        }
        // The setting is a percentage, so 5 passes 0.05. The enlarging keeps outer entities off
        // the very edge of the area.
        extent.Enlarge(KtIni::GetIndex(kEnlargePercentage) / 100.0);
        area = extent;
        break;
    }
    default:
        if (in3D)
            break; // a 3D view's area stays as it was
        if (!scenes || !scenes->GetRowRect(printView, area))
            area = KtGeBox2d();
        break;
    }
    const KtGeSize2d size = area.Size();
    // Cases that found nothing hand over a default box and leave the refusal to this test. Written
    // with "not", it refuses a NaN size too.
    if (!(size.width > kNoSize) || !(size.height > kNoSize)) {
        CAD_MsgDispatch(kMsgWarning, int(kIdsThereIsNothingToPrint9165));
        return 0;
    }
    return 1;
}

// When nothing fits, the scale is still set, to 1.0, so callers must go by the answer and not by
// the scale.
int CAD_PrintFitBox(const KtGePoint2d& area, const KtGePoint2d& page, KtPrintMargins& margins, double& scale)
{
    const std::optional<double> fitted = KtPrintFit(area, page, margins);
    scale = fitted ? *fitted : 1.0;
    return fitted ? 1 : 0;
}

// Turns the print view and sizing method into area, scale, printed size and pixels per unit, all
// kept in the drawing's print values for the page count and the job. Those are written only after
// every test has passed, so a 0 leaves the earlier ones in place and they must not be used.
int CAD_PrintGetDrawingBox(KtDwg& drawing, KtPrintMargins& margins, KtView* view)
{
    KtGeBox2d area;
    if (!CAD_PrintGetArea(drawing, area, view))
        return 0;
    const KtGePoint2d size(area.Size().width, area.Size().height);
    // The margins are brought up to date and checked before ExtraMargins copies them, or the copy
    // would hold the earlier ones.
    CAD_SheetMargins(drawing);
    CAD_PrintCheckMargins(drawing);
    KtDwgPrintValues& pv = drawing.PrintValues();
    margins = ExtraMargins(pv);
    // The resolution divides the page size below, so a printer without one ends the work here.
    if (pv.pixelsPerInch[0] <= 0 || pv.pixelsPerInch[1] <= 0)
        return 0;
    int method = drawing.PrintSizingMethod();
    if (method < kPrintFitPrinterPage || method > kPrintFitPage) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsInvalidPrintMethodResettingToScaled), unsigned(method));
        // The corrected method is stored in the drawing, so the same message does not return at
        // the next count.
        drawing.SetPrintSizingMethod(kPrintScaled);
        method = kPrintScaled;
    }
    double scale = 0;
    if (method == kPrintScaled) {
        scale = drawing.DrawingScale();
    } else {
        // The fit is made to the printer's page, its pixels turned into inches, or to the
        // drawing's own sheet size. Both lose their margins first.
        const KtGePoint2d page = method == kPrintFitPrinterPage
            ? LessMargins(pv, double(pv.pageSize[0]) / pv.pixelsPerInch[0], double(pv.pageSize[1]) / pv.pixelsPerInch[1])
            : LessMargins(pv, drawing.SheetSize().x, drawing.SheetSize().y);
        if (!(page.x > 0) || !(page.y > 0) || !CAD_PrintFitBox(size, page, margins, scale))
            return 0;
    }
    if (!SoundScale(scale))
        return 0;
    pv.printArea = area;
    pv.printScale = scale;
    // With an area of 40 by 30 units, a scale of 0.25 and 300 pixels per inch, the printed size is
    // 10 by 7.5 inches and a unit covers 75 pixels.
    pv.printedSize[0] = size.x * scale;
    pv.printedSize[1] = size.y * scale;
    pv.pixelsPerUnit[0] = scale * pv.pixelsPerInch[0];
    pv.pixelsPerUnit[1] = scale * pv.pixelsPerInch[1];
    return 1;
}

// Counts pages without printing, for the dialog and for the orientation advice. When it answers 0,
// across and down keep the caller's values.
int CAD_PrintTileCount(KtDwg& drawing, int& across, int& down)
{
    KtPrintMargins margins;
    if (!CAD_PrintGetDrawingBox(drawing, margins, nullptr))
        return 0;
    const KtDwgPrintValues& pv = drawing.PrintValues();
    if (!SoundScale(pv.printScale))
        return 0;
    const int method = drawing.PrintSizingMethod();
    // Here the sheet itself is defined as a number of pages, so that number is the answer, with at
    // least one page each way.
    if (method == kPrintFitPage && drawing.SheetSizingMethod() == 1) {
        across = std::max(1, int(drawing.SheetPages().x));
        down = std::max(1, int(drawing.SheetPages().y));
        return 1;
    }
    if (method == kPrintFitPrinterPage) {
        across = down = 1;
        return 1;
    }
    // The step is the printable part of one page in drawing units: an 8.5 inch page with 0.25
    // unprintable on both sides leaves 8 inches, which at a scale of 0.25 is 32 units.
    const double stepX = (double(pv.pageSize[0]) / pv.pixelsPerInch[0] - pv.unprintable[kSideLeft]
                             - pv.unprintable[kSideRight]) / pv.printScale;
    const double stepY = (double(pv.pageSize[1]) / pv.pixelsPerInch[1] - pv.unprintable[kSideBottom]
                             - pv.unprintable[kSideTop]) / pv.printScale;
    // The count starts at the margin's outer edge, as the tiles do. An area from 0 to 100 with a
    // left margin of 2 units is a span of 102 units for steps of 32.
    const auto x = KtPrintStepCount(pv.printArea.Min().x - margins.left / pv.printScale, pv.printArea.Max().x, stepX,
        kCountTolerance);
    const auto y = KtPrintStepCount(pv.printArea.Min().y - margins.bottom / pv.printScale, pv.printArea.Max().y, stepY,
        kCountTolerance);
    // The product is taken in 64 bits, since two large counts could overflow an int and slip under
    // the limit.
    if (!x || !y || int64_t(*x) * *y > KtPrintTiles::kMostTiles)
        return 0;
    across = *x;
    down = *y;
    return 1;
}

// Measures the job in landscape and in portrait, then asks the user only if the other way is
// better. The drawing's values are changed during the trials and put back before any question or
// return.
int CAD_PrintAdviseOrient(KtDwg& drawing)
{
    if (!KtIni::GetBool(kPrintAutoOrient))
        return kPrintAdviceNo;
    const KtPrinter& printer = KtThePrinter();
    const int keptOrient = drawing.PageOrient();
    const KtGeBox3d keptMargin = drawing.SheetMargin();
    // The print values are fetched again at the end because the trials left those of the last
    // orientation tried in the drawing.
    auto restore = [&] {
        drawing.SetPageOrient(keptOrient);
        drawing.SetSheetMargin(keptMargin);
        CAD_PrintGetValues(drawing, kPrintValuesRelease | kPrintValuesNoFit, 1);
    };
    struct Outcome {
        int pages = 0;
        double scale = 0;
    };
    auto measure = [&](int orient, Outcome& out) {
        drawing.SetPageOrient(orient);
        // Both trials start from the same sheet margin, so nothing the first one does to it
        // carries over into the second.
        drawing.SetSheetMargin(keptMargin);
        if (!CAD_PrintGetValues(drawing, kPrintValuesRelease | kPrintValuesNoFit, 1) || !CAD_PrintCheckMargins(drawing))
            return false;
        int across = 1, down = 1;
        // A failed count leaves pages at 0 and still answers true. The comparisons below test for
        // more than 0 pages, so such an outcome cannot win as the one with fewer pages.
        if (CAD_PrintTileCount(drawing, across, down)) {
            out.pages = across * down;
            out.scale = drawing.PrintValues().printScale;
        }
        return true;
    };
    Outcome landscape, portrait;
    if (!measure(2, landscape)) {
        restore();
        return kPrintAdviceCancel;
    }
    if (!measure(1, portrait)) {
        restore();
        return kPrintAdviceNo;
    }
    restore();
    // Page orientation 1 is portrait and 2 landscape. With 0 the drawing leaves the choice to the
    // printer, so the printer's own setting decides which outcome is the present one.
    const bool nowPortrait = keptOrient == 1 || (keptOrient == 0 && printer.orientation == 1);
    const Outcome& now = nowPortrait ? portrait : landscape;
    const Outcome& other = nowPortrait ? landscape : portrait;
    const int method = drawing.PrintSizingMethod();
    // For example, four pages in portrait against three in landscape brings up the question.
    // Fitting to the printer's page is left out because it takes one page either way.
    if (method != kPrintFitPrinterPage && other.pages > 0 && other.pages < now.pages)
        return AskOrientation(int(kIdsThisPrintJobWillUseFewerPages));
    // With a fitting method the scale depends on the orientation, and a larger one, say 0.25
    // against 0.2, fills more of the paper. A scaled print has the same scale both ways.
    if (method != kPrintScaled && other.scale > now.scale)
        return AskOrientation(int(kIdsThisPrintJobWillFillThePage));
    // When pages and scale cannot decide, the sheet's orientation does. The question comes if the
    // page set in the drawing differs from it or, with none set, if the printer's does and the
    // sheet has one.
    if (method == kPrintScaled && now.pages == 1 && other.pages == 1) {
        const int sheet = drawing.SheetOrient();
        if ((keptOrient != 0 && keptOrient != sheet) || (keptOrient == 0 && sheet != 0 && printer.orientation != sheet))
            return AskOrientation(int(kIdsTheOrientationOfTheDrawingAndThe));
    }
    return kPrintAdviceNo;
}

// Prints the drawing as one or more tiled pages. The output file and the orientation are settled
// first, then the job begins, the area and tiles are worked out, the document is opened and each
// page is drawn. It answers 1 only when the document was completed, and 0 for a cancelled, aborted
// or failed job.
int CAD_PrintDrawing(PfWindow* parent, KtDwg& drawing, int copies)
{
    KeepSetting gauge(kDisplayFilterGauge, true);
    // Declared before the job and so destroyed after it: a turned page stays turned until the job
    // has ended.
    KeepPageOrient orient(drawing);
    const KtPrinter& printer = KtThePrinter();
    const std::string title = DocumentTitle(drawing);
    std::string output;
    if (PrintsToFile()) {
        // Asked before the printer is touched, so that giving up here needs no cleaning up.
        output = AskOutputFile(parent, title);
        if (output.empty())
            return 0;
    }
    if (printer.known & kPrinterKnowsOrientation) {
        const int advice = CAD_PrintAdviseOrient(drawing);
        // A page that cannot hold the margins either way round stops the
        // job as a page too small for the tiles does, with its message.
        if (advice == kPrintAdviceCancel) {
            CAD_MsgBox(parent, 0, kMsgErrorBox, int(kIdsPrinterPageTooSmallChangeMarginsOr));
            return 0;
        }
        if (advice == kPrintAdviceYes) {
            const int page = drawing.PageOrient();
            // Turns the page to the other orientation: 1 becomes 2 and 2 becomes 1, while 0
            // becomes the opposite of the printer's own. The job's Begin then fetches values that
            // match.
            drawing.SetPageOrient(page == 1 || (page == 0 && printer.orientation == 1) ? 2 : 1);
        }
    }
    PrintJob job(drawing, parent);
    if (!job.Begin(copies, title))
        return 0;
    KtPrintMargins margins;
    if (!CAD_PrintGetDrawingBox(drawing, margins, nullptr)) {
        // Ending the job first enables the parent window again, which the message box needs as its
        // owner.
        job.End();
        CAD_MsgBox(parent, 0, kMsgErrorBox, int(kIdsPrinterPageTooSmallChangeMarginsOr));
        return 0;
    }
    const KtDwgPrintValues& pv = drawing.PrintValues();
    const std::optional<KtPrintTiles> tiles = JobTiles(pv, margins);
    if (!tiles) {
        // More pages than a job can count, or a tile of no size.
        job.End();
        CAD_MsgBox(parent, 0, kMsgErrorBox, int(kIdsPrinterPageTooSmallChangeMarginsOr));
        return 0;
    }
    if (!job.StartDoc(title, output)) {
        job.End();
        CAD_MsgBox(parent, 0, kMsgErrorBox, int(kIdsErrorAccessingPrinterCantGetValues));
        return 0;
    }
    // The planner's layers paint in levels; the core's own drawing paints
    // whole in one pass.
    std::vector<int> order;
    int positions = 1;
    auto* painted = dynamic_cast<KtTblPaintOrder*>(&drawing);
    if (painted) {
        // Holds one level for each layer, indexed by layer number.
        order = painted->PaintOrder(true);
        const auto most = std::max_element(order.begin(), order.end());
        // Levels count from 0, so -1, 0, 2, 1 needs three passes. When all are -1, or there are no
        // layers, the result is 0 and nothing can be painted.
        positions = most == order.end() ? 0 : *most + 1;
        if (positions <= 0) {
            // Every layer is off or not printed: say so rather than stop
            // without a word.
            job.EndDoc(true);
            job.End();
            CAD_MsgDispatch(kMsgWarning, int(kIdsThereIsNothingToPrint9165));
            return 0;
        }
    }
    PrintingMark mark;
    KtDbList* list = drawing.GetListMain();
    const size_t count = list ? list->GetCount() : 0;
    KtView view(drawing.ViewHost(), kPrintViewFlags, nullptr, nullptr, nullptr);
    KtDC dc(nullptr, KtDC::kPrinting | KtDC::k2D);
    // The last pixel column and not the width: 2400 printable pixels run from 0 to 2399.
    const int right = pv.printableSize[0] - 1;
    const int bottom = pv.printableSize[1] - 1;
    const int pages = int(tiles->Count());
    bool aborted = false;
    bool failed = false;
    size_t done = 0;
    for (int64_t index = 0; index < tiles->Count() && !aborted && !failed; ++index) {
        PfDrawTarget* target = job.Context().StartPage();
        if (!target) {
            failed = true;
            break;
        }
        if (dc.Attach(target, 1, 0) != 1) {
            // The page was already started, so it is ended before the loop is left and the
            // document aborted.
            job.Context().EndPage();
            failed = true;
            break;
        }
        dc.Reset();
        // The tile's pixels run from 0 to right: the view maps the world box
        // those pixels cover, so that a unit is exactly pixelsPerUnit.
        const KtGeBox2d tile = tiles->Tile(index);
        // With right at 2399 and 75 pixels per unit the box is about 31.99 units wide, not the
        // tile's full 32. Mapping the full tile onto 2399 steps would shrink each page slightly,
        // and lines would not meet across pages.
        KtGeBox2d mapped(tile.Min().x, tile.Min().y, tile.Min().x + right / pv.pixelsPerUnit[0],
            tile.Min().y + bottom / pv.pixelsPerUnit[1]);
        view.SetView2d(CRect(0, 0, right, bottom), mapped, nullptr);
        dc.SetView(&view);
        double oldFactor = 0;
        // Scales dash patterns to the printer: at 300 pixels per inch and a pen style factor of 10
        // it gives 3. The old factor is put back before the context is detached, as the same
        // context serves the next page.
        dc.SetLineStyleFactor(pv.pixelsPerInch[0] * (drawing.PenStyleFactor() / 10.0) / 100.0, &oldFactor);

        // The print area on this page, its far edges a scaling step out.
        CPoint low, high;
        view.MapXYZ_WCtoDC(KtGePoint2d(pv.printArea.Min().x, pv.printArea.Min().y), low, 0);
        view.MapXYZ_WCtoDC(KtGePoint2d(pv.printArea.Max().x, pv.printArea.Max().y), high, 0);
        // The mapping may turn the area over, so that its lower corner gets the larger pixel row.
        // Taking the least and greatest of both corners gives a proper rectangle either way, which
        // is then held inside the page.
        const int clipLeft = std::max(0, std::min(low.x, high.x)), clipTop = std::max(0, std::min(low.y, high.y));
        const int clipRight = std::min(right, std::max(low.x, high.x)) + std::max(1, pv.scalingFactor[0]);
        const int clipBottom = std::min(bottom, std::max(low.y, high.y)) + std::max(1, pv.scalingFactor[1]);
        // The target's clip is a corner and a size.
        PfRect clip{clipLeft, clipTop, std::max(0, clipRight - clipLeft), std::max(0, clipBottom - clipTop)};

        char message[64];
        std::snprintf(message, sizeof message, Text(kIdsPageOf9462).c_str(), int(index + 1), pages);
        if (KtProcess* process = job.Process()) {
            process->SetMessage(message);
            // An abort is noticed once at the start of a page. The entity passes are then skipped,
            // the page is still ended, and the document is aborted after the loop.
            aborted = process->CheckForAbort();
        }
        // The continuation marks belong to the page and not to the print area, so they are drawn
        // with the clip open. The narrower clip follows for the grid and the entities.
        target->SetClipRect(target->ClientRect());
        DrawMarks(*target, right, bottom, tiles->Continues(index));
        target->SetClipRect(clip);
        if (KtIni::GetBool(kPrintGrid))
            DrawGrid(&view, &dc, &tile);
        for (int position = 0; position < positions && !aborted; ++position) {
            if (!RenderPosition(drawing, dc, painted ? &order : nullptr, position, done, count, job.Process())) {
                failed = true;
                break;
            }
        }
        dc.SetLineStyleFactor(oldFactor, nullptr);
        dc.Detach(0);
        if (!job.Context().EndPage())
            failed = true;
    }
    // The document is closed before the job, because End aborts one that is still open. The error
    // box waits until the parent window is enabled again.
    const bool completed = job.EndDoc(aborted || failed);
    job.End();
    if (failed)
        CAD_MsgBox(parent, 0, kMsgErrorBox, int(kIdsErrorAccessingPrinter));
    return completed && !aborted && !failed ? 1 : 0;
}

// Prints a view as a single picture on one page, without tiles. Returns after Begin rely on the
// job's destructor to end it.
void CAD_PrintView(KtDwg& drawing, KtView* given, int copies, unsigned flags)
{
    KtView* source = given ? given : ActiveView();
    if (!source)
        return;
    // Works on a copy, since the size and the mapped box are changed below and the view on screen
    // must keep its own.
    KtView view(*source);
    const int printView = drawing.PrintView();
    if (printView < kPrintViewMarquee) {
        KtTbl_SCENE* scenes = dynamic_cast<KtTbl_SCENE*>(drawing.GetScenePtr());
        // Values below the fixed views name scenes that hold a view of their own: -5 is scene 0
        // and -6 is scene 1.
        KtScene* scene = scenes ? scenes->GetScene(-printView - 5) : nullptr;
        if (!scene || !scene->GetViewPtr())
            return;
        view = *scene->GetViewPtr();
    }
    KeepSetting gauge(kDisplayFilterGauge, true);
    std::string output;
    const std::string name = DocumentTitle(drawing);
    if (PrintsToFile()) {
        output = AskOutputFile(nullptr, name);
        if (output.empty())
            return;
    }
    KtApp* app = KtGetApp();
    PrintJob job(drawing, app ? app->GetFrame() : nullptr);
    if (!job.Begin(copies, name))
        return;
    PfWaitCursor wait;
    const KtDwgPrintValues& pv = drawing.PrintValues();
    double aspect = 0;
    // The view's general aspect serves when it gives none, or one that is not above zero.
    if (!view.GetAspect(aspect) || !(aspect > 0))
        aspect = view.Aspect();
    const auto picture = KtPrintPictureSize(pv.printableSize[0] - 1, pv.printableSize[1] - 1, aspect,
        pv.pixelsPerInch[0], pv.pixelsPerInch[1]);
    if (!picture)
        return;
    // An extent print maps the drawing's extent, enlarged by the same percentage as in
    // CAD_PrintGetArea. If there is no extent, the copied view keeps the mapping it had.
    if (printView == kPrintViewExtent) {
        KtGeBox2d extent;
        if (drawing.GetExtent(extent, true)) {
            extent.Enlarge(KtIni::GetIndex(kEnlargePercentage) / 100.0);
            view.SetView2d(CRect(0, 0, picture->pixelsX, picture->pixelsY), extent, nullptr);
        }
    } else {
        // The box is read before SetView2d changes the view: the same part of the drawing is
        // shown, now at the picture's pixel size.
        KtGeBox2d box = view.GetBox2WC();
        view.SetView2d(CRect(0, 0, picture->pixelsX, picture->pixelsY), box, nullptr);
    }
    if (!job.StartDoc(name, output)) {
        job.End();
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsErrorAccessingPrinterCantGetValues));
        return;
    }
    if (KtProcess* process = job.Process())
        process->SetMessage(int(kIdsPrinting8660));
    PfDrawTarget* target = job.Context().StartPage();
    if (!target) {
        job.EndDoc(true);
        return;
    }
    COLORREF background = KtGetDCApp().SheetColor();
    // A background colour chosen in the settings comes first, then the sky if the drawing shows
    // it, and the sheet colour last. A negative setting means that none was chosen.
    if (const int32_t entry = KtIni::GetIndex(kImageSaveBackgroundColor); entry >= 0)
        background = COLORREF(KtApp::GetColor(entry));
    else if (drawing.ShowSky())
        background = drawing.crSky();
    unsigned render = kPictureRender;
    if (KtIni::GetBool(kImageSaveIncludePage))
        render |= kPicturePage;
    if (flags & kPrintPictureGrid)
        render |= kPictureGrid;
    KtDC dc;
    std::vector<uint8_t> dib;
    if (dc.BitmapStart(&view, background)) {
        drawing.RenderDrawing(&dc, render);
        dib = dc.BitmapEnd();
    }
    // Catches both a bitmap that could not be started and one that came back empty. The open page
    // is ended before the document is aborted.
    if (dib.empty()) {
        job.Context().EndPage();
        job.EndDoc(true);
        return;
    }
    int x = 0, y = 0;
    if (flags & kPrintPictureCentre) {
        // On 2400 printable pixels a picture 1800 wide starts at (2400 - 1800 - 1) / 2, cut to
        // 299. Without the centring flag it stays in the page's upper left corner.
        x = int((pv.printableSize[0] - picture->width - 1) / 2);
        y = int((pv.printableSize[1] - picture->height - 1) / 2);
    }
    PaintPicture(*target, x, y, int(picture->width), int(picture->height), dib);
    job.Context().EndPage();
    job.EndDoc(false);
    PfGetUi().SetStatusText("");
}
