// The print command and the drawing's part of the Print dialog.
#include "core/print/CAD_PrintCommand.h"

#include <cstdio>

#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/print/CAD_PrintJob.h"
#include "core/print/CAD_PrintValues.h"
#include "core/print/CAD_Scale.h"
#include "core/print/KtPrinter.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblScene.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/views/CAD_Print.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtViewsState.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kTablePrintView = 15;
constexpr int kTableSizingMethod = 16;
constexpr int kTableWidth = 21;
// The hairline list offers the rows 5 to 27 of the width table, 23 of them, behind a default entry
// whose data is 0. The row number itself is the item data and the stored setting, so moving these
// bounds changes which stored widths the list can still show.
constexpr int kFirstHairlineRow = 5;
constexpr int kLastHairlineRow = 27;
constexpr int kCmdRedrawViews = 328;
constexpr int kCmdPrintPreview = 120;
// The row texts of the view and sizing tables when the drawing has none.
constexpr unsigned kViewTexts[] = {7016, 7017, 7018, 7019};
constexpr unsigned kSizingTexts[] = {7100, 7101, 7102};

// One set for the whole program, not one for each drawing. InitDialog loads it from the drawing,
// Command changes it, and only Ok writes it back, so a cancelled dialog leaves the drawing's
// sizing method and view alone.
KtPrintDlgWorking g_working;
KtPrintDlgRunner g_runner;

std::string Text(unsigned id) { return HvString::Load(id).Text(); }

// The drawing's own row name wins. A missing table and an empty name both lead to the fallback
// text, and a fallback of 0 means there is none, so the result can be empty.
std::string RowName(KtDwg& drawing, int table, int row, unsigned fallback)
{
    if (KtTbl* t = drawing.GetTablePtr(table)) {
        const std::string name = t->GetRowName(row);
        if (!name.empty())
            return name;
    }
    return fallback ? Text(fallback) : std::string();
}

// A value the length format refuses is written as a general number instead, so the scale line
// still shows a figure.
std::string LengthText(double value)
{
    char text[64] = {};
    if (!CAD_FmtNumber(kTypeLength, 0, value, text, sizeof text, nullptr))
        CAD_FmtGeneral(value, 0, text, sizeof text);
    return text;
}

CMfcView* ActiveWindow() { return KtViews().activeView; }

KtDwg* ActiveDrawing()
{
    CMfcView* window = ActiveWindow();
    KtDoc* doc = window ? window->GetDocument() : nullptr;
    return doc ? doc->GetDwg() : nullptr;
}

KtView* ActiveView()
{
    CMfcView* window = ActiveWindow();
    return window ? window->GetKtView() : nullptr;
}

// Null without an application, in which case the message boxes and print jobs here get no owner
// window.
PfWindow* MainWindow()
{
    KtApp* app = KtGetApp();
    return app ? app->GetFrame() : nullptr;
}

// The program runs only for another program's request (a desktop print).
bool StartedToPrint()
{
    KtApp* app = KtGetApp();
    return app && !app->m_userControl;
}

// The grid needs both the caller's consent and the stored setting. Centring follows the last
// dialog's working value, also for a print that opens no dialog.
unsigned PictureFlags(bool withGrid)
{
    unsigned flags = kPrintPictureDraft;
    if (withGrid && KtIni::GetBool(kPrintGrid))
        flags |= kPrintPictureGrid;
    if (g_working.centre)
        flags |= kPrintPictureCentre;
    return flags;
}

} // namespace

KtPrintDlgWorking& KtPrintDlgState() { return g_working; }

// Answers the runner that was installed, so a caller can put it back later. An empty runner is
// allowed: CAD_PrintCommandOn then shows an error and answers 0.
KtPrintDlgRunner KtPrintSetDlgRunner(KtPrintDlgRunner runner)
{
    KtPrintDlgRunner before = std::move(g_runner);
    g_runner = std::move(runner);
    return before;
}

// Matches on item data because entries can be removed, after which an index no longer tells which
// choice it is. The first match wins, and without one the selection stays as it was.
int CAD_ComboSelectData(KtPrintDlgWindow& window, int id, intptr_t value)
{
    const int count = window.ComboCount(id);
    for (int i = 0; i < count; ++i)
        if (window.ComboData(id, i) == value) {
            window.ComboSelect(id, i);
            return 1;
        }
    return 0;
}

void CAD_PrintDlgUpdateInfo(KtPrintDlgWindow& window, KtDwg& drawing)
{
    // The count is taken as the dialog's choices would print, the sheet as
    // a standard one; the drawing's own values come back afterwards.
    const int keptMethod = drawing.PrintSizingMethod();
    const int keptView = drawing.PrintView();
    const int keptSheet = drawing.SheetSizingMethod();
    drawing.SetPrintSizingMethod(g_working.sizingMethod);
    drawing.SetPrintView(g_working.view);
    // With sheet sizing method 1 and the fit-to-page method, CAD_PrintTileCount would answer the
    // sheet's stored page numbers instead of working them out from the printer's page.
    drawing.SetSheetSizingMethod(0);
    int across = 1, down = 1;
    const bool counted = CAD_PrintTileCount(drawing, across, down) == 1;
    // The count also writes the scale it used into the print values, for example a fitted one, and
    // the scale line below shows that one. It counts only when the call succeeded.
    const double scale = drawing.PrintValues().printScale;
    drawing.SetPrintSizingMethod(keptMethod);
    drawing.SetPrintView(keptView);
    drawing.SetSheetSizingMethod(keptSheet);

    char line[256];
    if (!counted || (across == 1 && down == 1))
        std::snprintf(line, sizeof line, "%s", Text(kIdsPageTiling1Page).c_str());
    else
        std::snprintf(line, sizeof line, Text(kIdsPageTilingByPages).c_str(), across, down);
    window.SetText(kPrintDlgTilingInfo, line);
    double paper = 1, world = 1;
    CAD_ScaleSplit(drawing, counted ? scale : drawing.DrawingScale(), &paper, &world);
    std::snprintf(line, sizeof line, Text(kIdsScale9316).c_str(), LengthText(paper).c_str(), LengthText(world).c_str());
    window.SetText(kPrintDlgScaleInfo, line);
}

KtPrintHook::KtPrintHook(KtDwg& drawing, KtPrintDlgWindow& window, bool startedToPrint)
    : m_drawing(drawing), m_window(window), m_startedToPrint(startedToPrint)
{
}

// Fills the controls in an order that matters: the view list must be complete, and the marquee
// settled, before an entry is selected and the info lines are worked out. After a Preview the
// working view is kept rather than read from the drawing again.
void KtPrintHook::InitDialog(bool afterPreview)
{
    KtPrintDlgWindow& w = m_window;
    if (m_startedToPrint)
        w.Enable(kPrintDlgPreview, false);
    g_working.sizingMethod = m_drawing.PrintSizingMethod();
    if (!afterPreview)
        g_working.view = m_drawing.PrintView();
    w.ComboClear(kPrintDlgSizing);
    for (int row = 0; row < 3; ++row)
        w.ComboAdd(kPrintDlgSizing, RowName(m_drawing, kTableSizingMethod, row, kSizingTexts[row]), row);
    if (g_working.sizingMethod >= 0 && g_working.sizingMethod < 3)
        w.ComboSelect(kPrintDlgSizing, g_working.sizingMethod);
    w.SetCheck(kPrintDlgGrid, KtIni::GetBool(kPrintGrid));
    w.SetCheck(kPrintDlgAllBlack, KtIni::GetBool(kPrintAllBlack));
    for (int id : kPrintDlgRangeControls)
        w.Enable(id, false);

    w.ComboClear(kPrintDlgView);
    // The fixed views carry negative data, row 0 giving -4 and row 3 giving -1. That leaves 0 and
    // up for the scenes added next, so one number tells both kinds apart.
    for (int row = 0; row < 4; ++row)
        w.ComboAdd(kPrintDlgView, RowName(m_drawing, kTablePrintView, row, kViewTexts[row]), row - 4);
    if (auto* scenes = dynamic_cast<KtTbl_SCENE*>(m_drawing.GetScenePtr())) {
        const int count = scenes->GetCount();
        for (int row = 0; row < count; ++row)
            w.ComboAdd(kPrintDlgView, scenes->GetRowName(row), row);
    }
    if (m_drawing.HasMarquee()) {
        if (!afterPreview)
            g_working.view = kPrintViewMarquee;
        w.SetCheck(kPrintDlgUseMarquee, g_working.view == kPrintViewMarquee);
    } else {
        // A marquee choice kept from an earlier dialog has nothing to refer to here, so it becomes
        // the current view before the entry is taken out of the list.
        if (g_working.view == kPrintViewMarquee)
            g_working.view = kPrintViewCurrent;
        w.Enable(kPrintDlgUseMarquee, false);
        const int count = w.ComboCount(kPrintDlgView);
        for (int i = 0; i < count; ++i)
            if (w.ComboData(kPrintDlgView, i) == kPrintViewMarquee) {
                w.ComboRemove(kPrintDlgView, i);
                // The loop must stop here, since the removal makes the count taken above too
                // large.
                break;
            }
    }
    if (!CAD_ComboSelectData(w, kPrintDlgView, g_working.view) && w.ComboCount(kPrintDlgView) > 0)
        w.ComboSelect(kPrintDlgView, 0);
    CAD_PrintDlgUpdateInfo(w, m_drawing);

    w.ComboClear(kPrintDlgHairline);
    w.ComboAdd(kPrintDlgHairline, Text(kIdsDefault9180), 0);
    for (int row = kFirstHairlineRow; row <= kLastHairlineRow; ++row)
        w.ComboAdd(kPrintDlgHairline, RowName(m_drawing, kTableWidth, row, 0), row);
    if (!CAD_ComboSelectData(w, kPrintDlgHairline, KtIni::GetIndex(kHairlinePrintWidth)))
        w.ComboSelect(kPrintDlgHairline, 0);
    // Cleared only after the controls are filled. CAD_PrintCommandOn has already copied the flag
    // into its request, and from here on it tells whether Preview was clicked in this dialog.
    g_working.previewRequested = false;
}

void KtPrintHook::SelectView()
{
    if (!CAD_ComboSelectData(m_window, kPrintDlgView, g_working.view) && m_window.ComboCount(kPrintDlgView) > 0)
        m_window.ComboSelect(kPrintDlgView, 0);
}

// Only Preview answers true and skips the info lines. A change of sizing, view or marquee updates
// the working values and then recounts the pages, and any other control is ignored.
bool KtPrintHook::Command(int id)
{
    switch (id) {
    case kPrintDlgPreview:
        g_working.previewRequested = true;
        return true;
    case kPrintDlgSizing:
        g_working.sizingMethod = m_window.ComboSelection(kPrintDlgSizing);
        break;
    case kPrintDlgView: {
        const int at = m_window.ComboSelection(kPrintDlgView);
        g_working.view = at < 0 ? int(kPrintDlgNoData) : int(m_window.ComboData(kPrintDlgView, at));
        // Keeps the check box in step with the list. Without a marquee the box is disabled and
        // stays untouched.
        if (m_drawing.HasMarquee())
            m_window.SetCheck(kPrintDlgUseMarquee, g_working.view == kPrintViewMarquee);
        break;
    }
    case kPrintDlgUseMarquee:
        // Clearing the box goes back to the view stored in the drawing, not to the one chosen in
        // the list before it was ticked.
        g_working.view = m_window.GetCheck(kPrintDlgUseMarquee) ? kPrintViewMarquee : m_drawing.PrintView();
        SelectView();
        break;
    default:
        return false;
    }
    CAD_PrintDlgUpdateInfo(m_window, m_drawing);
    return false;
}

void KtPrintHook::Ok()
{
    KtIni::SetBool(kPrintAllBlack, m_window.GetCheck(kPrintDlgAllBlack), true);
    KtIni::SetBool(kPrintGrid, m_window.GetCheck(kPrintDlgGrid), true);
    const int hairline = m_window.ComboSelection(kPrintDlgHairline);
    // Stores the item data, a width table row or 0 for the default, and not the position in the
    // list. No selection counts as the default.
    KtIni::SetIndex(kHairlinePrintWidth, hairline < 0 ? 0 : int32_t(m_window.ComboData(kPrintDlgHairline, hairline)),
        true);
    // The dialog has no centre check box: OK turns centring off.
    g_working.centre = m_window.HasControl(kPrintDlgCentre) && m_window.GetCheck(kPrintDlgCentre);
    m_drawing.SetPrintSizingMethod(g_working.sizingMethod);
    m_drawing.SetPrintView(g_working.view);
}

// Mode 3 prints one copy at once. Any other mode runs the dialog, and OK then prints unless
// Preview was clicked, in which case the preview command is posted instead. A 3D view prints as a
// picture, everything else as tiled pages.
int CAD_PrintCommandOn(KtDwg& drawing, int mode)
{
    if (KtPrinterDevices::ProfileDevice().empty()) {
        // No printer at all: nothing was printed, so the answer says so.
        CAD_MsgBox(MainWindow(), 0, kMsgErrorBox, int(kIdsNoPrinterSettingsFoundPleaseAddPrinter));
        return 0;
    }
    KtView* view = ActiveView();
    const bool view3D = view && view->Is3D();
    if (mode == 3) {
        if (view3D)
            CAD_PrintView(drawing, view, 1, PictureFlags(true));
        else
            CAD_PrintDrawing(MainWindow(), drawing, 1);
        return 1;
    }
    if (!g_runner) {
        CAD_MsgBox(MainWindow(), 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), "Print",
            "the print dialog is not installed in this program");
        return 0;
    }
    KtPrintDlgRequest request;
    request.drawing = &drawing;
    request.owner = MainWindow();
    request.devNames = KtThePrinter().GetDevNames();
    std::shared_ptr<KtDevMode> mode0;
    if (CAD_PrintGetDevMode(drawing, &mode0, 1))
        request.devMode = mode0;
    request.startedToPrint = StartedToPrint();
    // Read before the runner starts, because InitDialog clears the flag.
    request.afterPreview = g_working.previewRequested;
    const int answer = g_runner(request);
    int result = 0;
    if (answer == 1) {
        // The chosen printer and its settings go in before the values are fetched again, so that
        // the job below works from them and not from the previous printer.
        KtThePrinter().SetDevNames(request.devNames);
        if (request.devMode && request.devMode != drawing.PrintValues().devMode)
            drawing.PrintValues().devMode = request.devMode;
        CAD_PrintGetValues(drawing, kPrintValuesRelease, 1);
        if (!g_working.previewRequested) {
            // Missing settings or a copy count of 0 or less print one copy.
            const int copies = request.devMode && request.devMode->copies > 0 ? request.devMode->copies : 1;
            if (view3D)
                CAD_PrintView(drawing, view, copies, PictureFlags(false));
            else
                CAD_PrintDrawing(MainWindow(), drawing, copies);
        }
        result = 1;
        if (KtApp* app = KtGetApp()) {
            app->PostCommand(kCmdRedrawViews, 0, kPostToMainFrame);
            // A program started only to print has Preview disabled and never gets the preview
            // command.
            if (g_working.previewRequested && !StartedToPrint())
                app->PostCommand(kCmdPrintPreview, 0, kPostToMainFrame);
        }
    }
    return result;
}

namespace {

// Looks up the active drawing at the moment of the command, so the installed call holds no pointer
// to a drawing. Without one it answers 0.
int InstalledPrintCommand(int mode)
{
    KtDwg* drawing = ActiveDrawing();
    return drawing ? CAD_PrintCommandOn(*drawing, mode) : 0;
}

} // namespace

void KtPrintCommandInstall()
{
    KtViewsPrintCalls calls;
    calls.printCommand = &InstalledPrintCommand;
    KtViewsSetPrintCalls(calls);
}

// A default set of calls replaces the installed one.
void KtPrintCommandUninstall() { KtViewsSetPrintCalls(KtViewsPrintCalls()); }
