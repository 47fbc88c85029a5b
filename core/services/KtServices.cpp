#include "core/services/KtServices.h"

#include <memory>
#include <string>

#include "core/app/CAD_DocFile.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppResources.h"
#include "core/app/KtAppZoomLevel.h"
#include "core/bars/KtBarsInstall.h"
#include "core/controls/KtCtl_ZoomLevel.h"
#include "core/services/KtDwgDialogLayouts.h"
#include "core/controls/KtCombo.h"
#include "core/controls/KtComboUndo.h"
#include "core/controls/KtComboWx.h"
#include "core/controls/KtAviMovieWx.h"
#include "core/controls/KtCtlTableRows.h"
#include "core/controls/KtCtlBody.h"
#include "core/controls/KtCtlEdit.h"
#include "core/controls/CAD_DlgDimFormat.h"
#include "core/controls/CAD_DlgPaletteColor.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/commands/KtSetsTableQuery.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgPictureName.h"
#include "core/editwx/KtEditWxInstall.h"
#include "core/fields/KtFieldsAnswers.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgAidsHost.h"
#include "core/document/KtDwgDimServices.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/KtDwgTextServices.h"
#include "core/document/KtFilterHost.h"
#include "core/document/KtFilters.h"
#include "core/edit/CAD_Array.h"
#include "core/edit/KtEditCopy.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/exchange/KtExchange.h"
#include "core/edit/KtSnapFindEngine.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/draw/CAD_CmdStartSelection.h"
#include "core/draw/CAD_DrawMethodCommands.h"
#include "core/draw/KtCmd_EditTextInplace.h"
#include "core/draw/KtDbViewport.h"
#include "core/draw/KtDrawTextEditHost.h"
#include "core/macro/KtMacros.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtBitmap.h"
#include "core/settings/KtFileServices.h"
#include "core/symbols/KtSlbHooks.h"
#include "core/symbols/KtSymCreate.h"
#include "core/symbolswx/KtDlgSymbolCreate.h"
#include "core/symbolswx/KtDlgSymbolExplorer.h"
#include "core/app/KtApp.h"
#include "core/document/KtDwgHost.h"
#include "core/tables/KtColor.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTblCurrentTarget.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTexture.h"
#include "core/tables/KtTblSymbol.h"
#include "core/text/KtTextFragment.h"
#include "core/util/KtDlgRunner.h"
#include "core/views/KtTipWx.h"
#include "platform/PfImage.h"

namespace {

KtDwgTextServices g_textServices;
KtDwgAidsHost g_aidsHost;
KtTblCurrentTarget g_currentTarget;
KtSnapFindEngine g_snapEngine;
std::unique_ptr<KtTables> g_tables;
std::unique_ptr<KtFilterServices> g_fileServices;
std::unique_ptr<KtFilterCatalogue> g_catalogue;

// A stored symbol read over one of the drawing's: its inserts everywhere
// take the stored one and the drawing's goes.
void ReplaceSymbol(KtTblDrawing* drawing, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol)
{
    if (auto* dwg = dynamic_cast<KtDwg*>(drawing)) {
        KtDwgAddDrawing add(*dwg);
        CAD_EntReplaceSymbol(&add, nullptr, newSymbol, oldSymbol);
    }
}

// A dialog opening over the drawing: the tooltip goes, and the active
// drawing's grips lose their rubber band and are switched off.
void DialogHidesTip()
{
    KtHideTip();
}

void DialogGripsOff()
{
    auto* dwg = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
    if (KtGrips* grips = dwg ? KtDwgGrips(dwg) : nullptr) {
        grips->Unrubberband();
        grips->SetEnabled(0);
    }
}

// A drop-down row's tip in the tooltip window, over the row.
void ShowComboTip(const std::string& text, const tagRECT& rect)
{
    const PfRect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    CAD_ShowTextTip(&g_tables, text.c_str(), nullptr, &r);
}

void HideComboTip()
{
    KtHideTip(0);
}

bool ExplorerLibraryChanged(const char* path)
{
    KtApp* app = KtGetApp();
    return app && app->SymbolLibraryChanged(path);
}

// A replaced symbol definition redraws the views through the main frame.
void CreationPostsCommand(int command)
{
    if (KtApp* app = KtGetApp())
        app->PostCommand(command, 0, kPostToMainFrame);
}

// The application's tables were made before the program read its settings:
// the files of the property folder the settings name come in at the
// application's start.
void ReadPropertyFolder()
{
    if (KtTables* tables = KtTables::Active())
        KtTblReadPropertyFolder(*tables);
}

// The drawing the undo and redo lists act on: the in-place text editor's
// own text drawing while it runs, else the active one.
KtUndoTarget KtUndoTargetOfTextEditor()
{
    if (KtCmd_EditTextInplace* editor = KtCmd_EditTextInplace::Active(true))
        if (KtDwg* own = editor->TemporaryDrawing())
            return {own, true};
    return {KtComboUndoActiveDrawing(), false};
}

// Puts back what was installed before when the slot no longer holds ours.
template <class T, class Set>
void TakeOut(Set set, T* ours)
{
    if (T* held = set(nullptr); held != ours)
        set(held);
}

} // namespace

namespace {

// The class dialogs' list tool bars over the list-view grid: Print its
// report, Copy as text and as comma-separated values. Saving a list to a
// file waits for the report export; its button stays greyed.
void PrintList(PfWindow* list, const std::string& title) { CAD_GridPrint(list, title.c_str(), ""); }
void CopyList(PfWindow* list)
{
    CAD_GridExport(list, nullptr, kGridExportText, true, false);
    CAD_GridExport(list, nullptr, kGridExportCsv, false, false);
}

} // namespace

void KtInstallServices()
{
    // The marker rows own their shapes from the first table made on.
    KtTblRowObjects makers = KtTblSetRowObjects(KtTblRowObjects());
    makers.markerGeometry = &KtMkrGeometryMake;
    makers.texture = &KtTextureMake;
    KtTblSetRowObjects(makers);
    KtTblSetRgbToHls(&KtColorHls);
    KtTblSetSymbolReplace(&ReplaceSymbol);
    // Inserts, drawings and the symbol table read from the symbol libraries.
    KtSlbInstallHooks();
    if (!KtTables::Active())
        g_tables = KtTablesInitTables();
    KtSetAppTablesInit(&ReadPropertyFolder);
    KtFiltersInstall();
    // The DXF filters read and write through the drawing exchange.
    KtExchangeInstall();
    // The exchange dialogs' windows, which the exchange runs through the dialog runner.
    KtDwgRegisterDialogLayouts();
    // The editing and inquiry windows the commands open by dialog id.
    KtEditWxInstall();
    // The pages of the dimension format sheet.
    KtDimFormatInstallLayouts();
    if (KtTables* tables = KtTables::Active()) {
        KtTbl* types = tables->GetTablePtr(kTblIdFilterType, nullptr);
        KtTbl* classes = tables->GetTablePtr(kTblIdFilterClass, nullptr);
        const int32_t native = KtFiltersInitNative(types);
        g_fileServices = std::make_unique<KtFilterServices>(types, classes, native);
        g_catalogue = std::make_unique<KtFilterCatalogue>(types, native);
        KtSetFileServices(g_fileServices.get());
        KtSetDocHost(g_catalogue.get());
    }
    KtTextSetServices(&g_textServices);
    KtSetEntityAidsHost(&g_aidsHost);
    // Entities and texts show their field values and codes expanded.
    KtSetFieldAnswers(&KtTheFieldsAnswers());
    // Dimensions read their drawing's units, variables, markers and fonts.
    KtSetDimServices(&KtTheDwgDimServices());
    // The text controls reach the in-place editor and the text defaults.
    KtSetTextEditHost(&KtTheDrawTextEditHost());
    KtAppSetCurrentTarget(&g_currentTarget);
    KtSetFontCharsetLookup(&KtDwgTextServices::FaceCharset);
    KtSetSnapEngine(&g_snapEngine);
    KtSetSnapFinders(&KtTheEditSnapFinders());
    // The application's start makes its macro host with it.
    KtSetAppMacroHostFactory(&KtMakeMacros);
    // Every drawing made from here on has its selection sets.
    KtDwgSetSelectionFactory(&KtSetsMake);
    KtSetsSetGripCalls({&KtGripsClear, &KtGripsUpdate, &KtGripsMarkDirty});
    // The set-XYZ list offers what the drawing's selection allows.
    KtTblSetSelectionSets(&KtTheSetsTableQuery());
    // The application's bars and the main frame's come from the bar layer.
    KtBarsInstall();
    // The layers below the toolkit (the exchange's dialogs among them) show
    // their dialogs through the toolkit's runner.
    if (!KtDlgGetRunner())
        KtDlgSetRunner(KtDlgToolkitRunner());
    // Dialogs hide the tooltip and switch the grips off as they open.
    KtDlgSetDrawingCalls({&DialogHidesTip, &DialogGripsOff});
    // Their list tool bars print and copy their lists.
    KtDlgListActions lists;
    lists.print = &PrintList;
    lists.copy = &CopyList;
    KtDlgSetListActions(lists);
    // Colour controls and the colour list's "Other..." open the palette dialog.
    KtDlgInstallPaletteColor();
    // A picture saved without a name asks for one with the file dialog.
    KtBitmap::SetSaveNameAsker(&KtDlgAskSavePictureName);
    // Every control made from here on has its window layer.
    KtCtlInstallBodies();
    // Typed value controls edit their text in an edit field of the window layer.
    KtCtlDataInstallWx();
    // Table controls open their lists as popups of the window layer.
    KtComboInstallWx();
    // They read the active drawing's tables; animation controls play
    // clips in movie windows of the window layer.
    KtCtlTableRowsInstall();
    KtAviMovieInstallWx();
    // Their rows' tips show in the tooltip window.
    KtComboSetTips({&ShowComboTip, &HideComboTip});
    // The undo and redo lists act on the in-place text editor's own drawing
    // while it runs.
    KtComboUndoSetSource(&KtUndoTargetOfTextEditor);
    // A drawing without a current symbol opens the Symbol Explorer, which
    // tells the application when a library became current.
    KtDwgSetSymbolExplorer(&KtSymExpRunForDrawing);
    KtSymExpSetAppCalls({&ExplorerLibraryChanged});
    // The viewport command and its controls make and change viewports.
    KtViewportInstall();
    // Edit > Select's polygon, fence and marquee rows start their commands.
    KtInstallSelectionCommands();
    // Lines, Polylines, Arcs and the other family commands start the
    // family's last method.
    KtInstallDrawMethodCommands();
    // The application's idle pass shows the active view's zoom level.
    KtAppSetZoomLevelShow(&KtZoomLevelShowActive);
    // Edit > Copy puts the drawing's selection on the clipboard.
    KtInstallEditCopy();
    // Command 174 runs the symbol creation wizard, which tells the
    // application of the library it wrote.
    KtSymCreateInstallWx();
    KtSymCreateSetAppCalls({&ExplorerLibraryChanged, &CreationPostsCommand});
}

void KtRemoveServices()
{
    KtViewportUninstall();
    KtRemoveSelectionCommands();
    KtRemoveDrawMethodCommands();
    KtAppSetZoomLevelShow(nullptr);
    KtRemoveEditCopy();
    KtRemoveArrayCommands();
    if (KtDwgSymbolExplorer run = KtDwgSetSymbolExplorer(nullptr); run != &KtSymExpRunForDrawing)
        KtDwgSetSymbolExplorer(run);
    if (KtSymExpAppCalls calls = KtSymExpSetAppCalls({}); calls.symbolLibraryChanged != &ExplorerLibraryChanged)
        KtSymExpSetAppCalls(calls);
    KtSymCreateRemoveWx();
    if (KtSymCreateAppCalls calls = KtSymCreateSetAppCalls({}); calls.symbolLibraryChanged != &ExplorerLibraryChanged)
        KtSymCreateSetAppCalls(calls);
    TakeOut<void()>(&KtSetAppTablesInit, &ReadPropertyFolder);
    KtExchangeRemove();
    KtBarsRemove();
    KtDlgRemovePaletteColor();
    TakeOut<KtDlgRunner>(&KtDlgSetRunner, KtDlgToolkitRunner());
    if (KtDlgDrawingCalls calls = KtDlgSetDrawingCalls({}); calls.gripsOff != &DialogGripsOff)
        KtDlgSetDrawingCalls(calls);
    if (KtBitmap::SaveNameAsker asker = KtBitmap::SetSaveNameAsker(nullptr); asker != &KtDlgAskSavePictureName)
        KtBitmap::SetSaveNameAsker(asker);
    KtComboRemove();
    if (KtCtlTableRows* rows = KtCtlSetTableRows(nullptr); rows != &KtCtlTableRowsOfTables())
        KtCtlSetTableRows(rows);
    KtAviMovieRemoveWx();
    KtCtlRemoveBodies();
    if (const KtComboTips tips = KtComboSetTips({}); tips.show != &ShowComboTip)
        KtComboSetTips(tips);
    TakeOut<KtUndoTarget()>(&KtComboUndoSetSource, &KtUndoTargetOfTextEditor);
    TakeOut<KtTblSelectionSets>(&KtTblSetSelectionSets, &KtTheSetsTableQuery());
    if (KtTextGetServices() == &g_textServices)
        KtTextSetServices(nullptr);
    TakeOut<KtEntityAidsHost>(&KtSetEntityAidsHost, &g_aidsHost);
    TakeOut<KtFieldAnswers>(&KtSetFieldAnswers, &KtTheFieldsAnswers());
    TakeOut<KtDimServices>(&KtSetDimServices, &KtTheDwgDimServices());
    TakeOut<KtTextEditHost>(&KtSetTextEditHost, &KtTheDrawTextEditHost());
    TakeOut<KtAppCurrentTarget>(&KtAppSetCurrentTarget, &g_currentTarget);
    TakeOut<KtSnapEngine>(&KtSetSnapEngine, &g_snapEngine);
    TakeOut<KtSnapFinders>(&KtSetSnapFinders, &KtTheEditSnapFinders());
    if (KtFontCharsetLookup lookup = KtSetFontCharsetLookup(nullptr); lookup != &KtDwgTextServices::FaceCharset)
        KtSetFontCharsetLookup(lookup);
    TakeOut<KtFileServices>(&KtSetFileServices, g_fileServices.get());
    TakeOut<KtDocHost>(&KtSetDocHost, g_catalogue.get());
    g_catalogue.reset();
    g_fileServices.reset();
    g_tables.reset();
    if (KtTblSymbolReplace replace = KtTblSetSymbolReplace(nullptr); replace != &ReplaceSymbol)
        KtTblSetSymbolReplace(replace);
    KtSlbRemoveHooks();
    KtTblRowObjects makers = KtTblSetRowObjects(KtTblRowObjects());
    if (makers.markerGeometry == &KtMkrGeometryMake)
        makers.markerGeometry = nullptr;
    if (makers.texture == &KtTextureMake)
        makers.texture = nullptr;
    KtTblSetRowObjects(makers);
    if (KtTblRgbToHls hls = KtTblSetRgbToHls(nullptr); hls != &KtColorHls)
        KtTblSetRgbToHls(hls);
    if (KtAppMacroHostFactory make = KtSetAppMacroHostFactory(nullptr); make != &KtMakeMacros)
        KtSetAppMacroHostFactory(make);
    if (KtDwgSelectionFactory make = KtDwgSetSelectionFactory(nullptr); make != &KtSetsMake)
        KtDwgSetSelectionFactory(make);
    if (KtSetsGripCalls calls = KtSetsSetGripCalls(KtSetsGripCalls()); calls.update != &KtGripsUpdate)
        KtSetsSetGripCalls(calls);
}
