// Every slot of the drawing core through which a lower folder asks the
// application for something a higher folder (or the program) provides, each
// registered with what it holds: the class installed, "call" for a call, or
// nothing while the slot gives its folder's own do-nothing answers. The
// programs' tests read them through the service report.
#include <memory>
#include <string>

#include "core/app/CAD_DocFile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/editwx/KtEditWxInstall.h"
#include "core/controls/CAD_DlgDimFormat.h"
#include "core/draw/KtCmd_Inquire.h"
#include "core/dialogs/KtDlg.h"
#include "core/controls/KtCombo.h"
#include "core/controls/KtCtlBody.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"
#include "core/tables/KtTblCommandIcons.h"
#include "core/tables/KtTblIconOptions.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtAppResources.h"
#include "core/app/KtAppBars.h"
#include "core/app/KtCommandSources.h"
#include "core/app/KtAppMacroHost.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSnapEngine.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/document/KtDwg.h"
#include "core/symbols/KtSymCreate.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/document/KtFilterExport.h"
#include "core/document/KtFilters.h"
#include "core/draw/CAD_CmdStartSelection.h"
#include "core/util/KtDlgRunner.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtFieldAnswers.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtEntityTypes.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtTextEditHost.h"
#include "core/geomops/KtPolyEmitter.h"
#include "core/render/KtDC.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtViewHosts.h"
#include "core/settings/CAD_View.h"
#include "core/settings/KtAppTemplates.h"
#include "core/settings/KtFileServices.h"
#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtSlb.h"
#include "core/symbolswx/KtDlgSymbolExplorer.h"
#include "core/app/KtAppCurrent.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblSymbol.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtUCS.h"
#include "core/text/KtTextFragment.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtContentPage.h"
#include "core/entities/KtControlBarFace.h"
#include "core/text/KtTextEditor.h"
#include "core/util/CAD_Text.h"
#include "core/views/KtLastMenu.h"
#include "core/views/KtMDIFrame.h"
#include "platform/PfImage.h"
#include "platform/PfServiceSlots.h"

namespace {

using Entry = PfServiceSlotEntry;

// Turns a yes or no into the report's text: true gives "call", false an empty string. The rows
// below that find no application object return an empty string as well, so both cases read as
// nothing held. The callers settle the question first, by comparing a pointer with nullptr or
// casting a member to bool.
std::string Call(bool installed) { return installed ? std::string("call") : std::string(); }

// A slot whose setter answers what it replaces: what it holds is read by
// putting it back at once.
template <class T, class Set>
T Peek(Set set)
{
    // T{} is null for a pointer and an empty set of calls for a struct, so between this call and
    // the next the slot holds nothing and must not be needed by anyone. With A installed, this
    // call empties the slot and answers A; the next puts A back and its own answer, the empty
    // value, is dropped. The caller has to name T, because it cannot be deduced from the setter.
    T held = set(T{});
    set(held);
    // What goes back is a copy, for a pointer just the address, so the caller can examine it
    // without touching the slot again. Ownership does not move: whoever installed the object still
    // has to keep it alive.
    return held;
}

// Each row pairs a label with a function that looks at its slot only when called, so a report
// shows the state at that moment and not at start-up. Where the slot has a getter the row uses it;
// Peek serves those with nothing but a setter that answers the old value, since it writes to the
// slot for a moment. Rows with PfServiceImplementationOrDefault name the folder's own class as the
// template argument, so that a default answer can be told from an installed one.
const Entry kSlots[] = {
    // The program's own identity, settings and strings.
    {"application context", [] { return PfServiceImplementation(KtGetAppContext()); }},
    {"application commands", [] { return PfServiceImplementation(KtGetAppCommands()); }},
    {"application tables", [] { return PfServiceImplementation(KtTables::Active()); }},
    {"number settings",
     [] { return PfServiceImplementation(Peek<KtNumberSettingSource*>(&KtSetNumberSettingSource)); }},
    // Settings and files.
    {"file services", [] { return PfServiceImplementationOrDefault<KtFileServices>(KtGetFileServices()); }},
    {"idle painting of views", [] { return PfServiceImplementationOrDefault<KtPaintViews>(KtGetPaintViews()); }},
    {"document templates", [] { return PfServiceImplementation(KtGetAppTemplates()); }},
    // Rendering.
    {"drawing context application", [] { return PfServiceImplementationOrDefault<KtDCApp>(KtGetDCApp()); }},
    {"view application", [] { return PfServiceImplementation(KtGetViewApp()); }},
    // Text runs and entities.
    {"text services", [] { return PfServiceImplementation(KtTextGetServices()); }},
    {"text entity host", [] { return PfServiceImplementationOrDefault<KtTextEntityHost>(KtGetTextEntityHost()); }},
    {"entity field answers", [] { return PfServiceImplementation(KtGetFieldAnswers()); }},
    {"text edit host", [] { return PfServiceImplementationOrDefault<KtTextEditHost>(KtGetTextEditHost()); }},
    {"entity aids and marker table",
     [] { return PfServiceImplementationOrDefault<KtEntityAidsHost>(KtGetEntityAidsHost()); }},
    {"snap finders", [] { return PfServiceImplementationOrDefault<KtSnapFinders>(KtGetSnapFinders()); }},
    {"polyline entity maker", [] { return PfServiceImplementation(KtGetPolyEntityMaker()); }},
    {"curve services", [] { return PfServiceImplementationOrDefault<KtCurveServices>(KtGetCurveServices()); }},
    {"entity type table", [] { return PfServiceImplementation(KtGetEntityTypeTable()); }},
    {"polyline emitter",
     [] {
         // Until one is installed the emitter refuses every polyline.
         const std::string name = PfServiceImplementation(&KtPolyEmitterCurrent());
         // The search takes the class name anywhere in the text, so a namespace or other prefix
         // around it makes no difference. The name "KtRefusingEmitter" itself is found at position
         // 0, which is a match and not npos, and the row comes out empty; a name without it is
         // passed on unchanged. If that class is renamed, this text has to follow, or the refusing
         // emitter would be reported as an installed one.
         return name.find("KtRefusingEmitter") == std::string::npos ? name : std::string();
     }},
    // Tables.
    {"current properties", [] { return PfServiceImplementation(Peek<KtAppCurrentTarget*>(&KtAppSetCurrentTarget)); }},
    {"property bar of the current properties", [] { return PfServiceImplementation(KtAppGetPropertyBar()); }},
    {"palette colour mixing", [] { return Call(Peek<KtTblRgbToHls>(&KtTblSetRgbToHls) != nullptr); }},
    {"marker shapes of the marker table",
     [] { return Call(Peek<KtTblRowObjects>(&KtTblSetRowObjects).markerGeometry != nullptr); }},
    {"texture rows", [] { return Call(Peek<KtTblRowObjects>(&KtTblSetRowObjects).texture != nullptr); }},
    {"new-drawing wizard rows", [] { return Call(Peek<KtTblRowObjects>(&KtTblSetRowObjects).wizard != nullptr); }},
    {"palette colour dialog", [] { return PfServiceImplementation(KtGetPaletteColorPicker()); }},
    // A table control's list and the window it opens in.
    {"control windows", [] { return Call(KtCtlBodiesInstalled()); }},
    {"typed value fields",
     [] {
         // Typed fields count as installed only with both the factory that makes their window and
         // the look that draws them. Peek has already put the factory back by the time the look is
         // asked for, and a missing factory ends the test before that.
         return Call(Peek<KtCtlDataWindowFactory>(&KtCtlDataSetWindowFactory) != nullptr &&
                     KtCtlDataGetLook() != nullptr);
     }},
    {"table drop-down lists", [] { return Call(KtCtlGetDropDownOpen() != nullptr && KtComboGetToolkit() != nullptr); }},
    {"table control rows", [] { return Call(KtCtlGetTableRows() != nullptr); }},
    {"movie windows of animation controls", [] { return Call(KtCtlGetMovieWindowCreate() != nullptr); }},
    {"command icons of the drop-down lists", [] { return Call(KtTblGetCommandImages() != nullptr); }},
    {"tips of the drop-down lists", [] { return Call(KtComboGetTips().show != nullptr && KtComboGetTips().hide != nullptr); }},
    {"selection sets of the set-XYZ list", [] { return PfServiceImplementation(KtTblGetSelectionSets()); }},
    // Drawings and their documents.
    {"drawing host", [] { return PfServiceImplementationOrDefault<KtDwgHost>(KtDwgGetHost()); }},
    {"document host", [] { return PfServiceImplementation(Peek<KtDocHost*>(&KtSetDocHost)); }},
    {"native drawing file",
     [] { return Call(static_cast<bool>(Peek<KtNativeFile>(&KtFilterSetNativeFile).makeFilter)); }},
    {"DXF import", [] { return Call(static_cast<bool>(Peek<KtExchangeImport>(&KtFilterSetImport).import)); }},
    {"DXF export", [] { return Call(KtFilterGetExport().exportDrawing && KtFilterGetExport().options); }},
    {"dialogs of the layers below the toolkit", [] { return Call(KtDlgGetRunner() != nullptr); }},
    {"editing and inquiry windows", [] { return Call(KtEditWxInstalled()); }},
    {"pages of the dimension format sheet",
     [] {
         // This row reads no slot of its own but asks the dialog toolkit for the layouts
         // registered under the two page ids. The null first argument has to match the one used at
         // registration. If only one page is found, the row stays empty.
         return Call(KtDlgFindLayout(nullptr, kDimPageText) != nullptr &&
                     KtDlgFindLayout(nullptr, kDimPageTerminators) != nullptr);
     }},
    {"inquiry result dialogs", [] { return Call(KtInquireDialogProc() != nullptr); }},
    {"list tool bars of class dialogs",
     [] { return Call(static_cast<bool>(Peek<KtDlgListActions>(&KtDlgSetListActions).copy)); }},
    {"text editor window", [] { return Call(KtTextEditorInstalled()); }},
    {"plain text editor window",
     [] { return Call(Peek<KtPlainTextEditorRun>(&KtSetPlainTextEditor) != nullptr); }},
    {"drawing database library start",
     [] {
         // Both steps are read from one copy, so the slot is emptied and refilled once and the two
         // pointers surely belong to the same installation.
         const KtApp::LibrarySteps steps = Peek<KtApp::LibrarySteps>(&KtApp::SetDrawingLibrarySteps);
         // Half a pair does not count: with init set and cleanUp null the test is false and the
         // row is empty.
         return Call(steps.init != nullptr && steps.cleanUp != nullptr);
     }},
    // Symbol definitions the drawing lacks, from the symbol libraries.
    {"library symbols of inserts",
     [] { return Call(Peek<KtDbLibrarySymbolReader>(&KtDbSetLibrarySymbolReader) != nullptr); }},
    {"current library's symbols of drawings",
     [] { return Call(Peek<KtDwgLibraryLoader>(&KtDwgSetLibraryLoader) != nullptr); }},
    {"current library's names of the symbol table",
     [] { return Call(Peek<KtTblSymbolLibrary>(&KtTblSetSymbolLibrary) != nullptr); }},
    // What the symbol libraries ask of the planner layer.
    {"planner layer of the symbol libraries", [] { return PfServiceImplementation(KtSlbGetPlannerLink()); }},
    // What symbol placement asks of the planner layer.
    {"catalogue layers of placed symbols", [] { return PfServiceImplementation(KtGetSymbolPlacementLink()); }},
    // The content bar's pages, installed by the programs with a content bar,
    // and the bar's answer to a library made current.
    {"pages of the content bar", [] { return Call(KtGetContentPageMaker() != nullptr); }},
    {"library and menu calls of the content bar's symbol pages",
     [] { return Call(KtGetContentSymbolCalls().library != nullptr); }},
    {"content bar's symbol pages of a current library",
     [] { return Call(Peek<KtSymbolPagesCall>(&KtSetSymbolPagesCall) != nullptr); }},
    // The application object.
    {"font character sets", [] { return Call(Peek<KtFontCharsetLookup>(&KtSetFontCharsetLookup) != nullptr); }},
    {"command names", [] { return Call(Peek<KtCommandNameLookup>(&KtSetCommandNameLookup) != nullptr); }},
    {"file filters", [] { return Call(Peek<KtApp::FilterFactory>(&KtApp::SetFilterFactory) != nullptr); }},
    {"native file filter",
     [] { return Call(Peek<KtApp::NativeFilterStep>(&KtApp::SetNativeFilterStep) != nullptr); }},
    {"application front",
     [] { return KtGetApp() ? PfServiceImplementation(KtGetApp()->Front()) : std::string(); }},
    {"command road", [] { return KtGetApp() ? PfServiceImplementation(KtGetApp()->RoadHost()) : std::string(); }},
    // Each drawing's entity operations come from the application's factory
    // with the host that factory gives them.
    {"entity operations host",
     [] {
         // This host sits in no slot, so the row has the application's factory make an operations
         // object just to ask it. The null argument means no drawing, which the factory has to
         // accept. The object belongs to this function alone and is destroyed when it returns, and
         // each reading makes a new one. Without an application the factory is not called and ops
         // is null.
         const std::unique_ptr<KtDbEntities> ops = KtGetApp() ? KtGetApp()->GetEntitiesObject(nullptr) : nullptr;
         // Two cases end in an empty string: no application, and a factory that answers null. The
         // host has to be named here, while ops is still alive; the returned string stands on its
         // own and does not depend on the object.
         return ops ? PfServiceImplementationOrDefault<KtDbEntitiesHost>(ops->Host()) : std::string();
     }},
    {"menu builder", [] { return KtGetApp() ? PfServiceImplementation(KtGetApp()->MenuBuilder()) : std::string(); }},
    {"command sources",
     [] { return KtGetApp() ? PfServiceImplementation(KtGetApp()->DrawingSource()) : std::string(); }},
    // Dialogs, input and commands.
    {"dialog host", [] { return PfServiceImplementationOrDefault<KtDlgHost>(KtGetDlgHost()); }},
    {"tooltip and grips of opening dialogs",
     [] {
         // One Peek gets both calls, which KtInstallServices also installs together as
         // DialogHidesTip and DialogGripsOff.
         const KtDlgDrawingCalls calls = Peek<KtDlgDrawingCalls>(&KtDlgSetDrawingCalls);
         // Both calls have to be there, so a set with only hideTip reads as nothing.
         // KtRemoveServices is less strict: it recognises its own set by gripsOff alone.
         return Call(calls.hideTip != nullptr && calls.gripsOff != nullptr);
     }},
    {"symbol explorer of the drawings",
     [] { return Call(Peek<KtDwgSymbolExplorer>(&KtDwgSetSymbolExplorer) != nullptr); }},
    {"application calls of the symbol explorer",
     [] { return Call(Peek<KtSymExpAppCalls>(&KtSymExpSetAppCalls).symbolLibraryChanged != nullptr); }},
    {"application calls of symbol creation",
     [] { return Call(Peek<KtSymCreateAppCalls>(&KtSymCreateSetAppCalls).symbolLibraryChanged != nullptr); }},
    {"edit host", [] { return PfServiceImplementationOrDefault<KtEditHost>(KtGetEditHost()); }},
    {"command host", [] { return PfServiceImplementationOrDefault<KtCmdHost>(KtGetCmdHost()); }},
    {"snap engine", [] { return PfServiceImplementation(KtGetSnapEngine()); }},
    {"selection commands of the command road", [] { return Call(KtSelectionCommandsInstalled()); }},
    {"active view of input events",
     [] { return Call(Peek<KtEvent::ActiveViewSource>(&KtEvent::SetActiveViewSource) != nullptr); }},
    {"active view of the view UCS",
     [] { return Call(Peek<KtUCS::ActiveViewSource>(&KtUCS::SetActiveViewSource) != nullptr); }},
    {"background painter", [] { return Call(Peek<KtDC::BackgroundPainter>(&KtDC::SetBackgroundPainter) != nullptr); }},
    {"macro host", [] { return PfServiceImplementation(KtGetAppMacroHost()); }},
    {"macro host factory", [] { return Call(KtGetAppMacroHostFactory() != nullptr); }},
    {"drawing selection sets", [] { return Call(KtDwgGetSelectionFactory() != nullptr); }},
    // The drawing windows.
    {"frame bars", [] { return PfServiceImplementationOrDefault<KtFrameBars>(KtTheFrameBars()); }},
    {"application bar layer", [] { return PfServiceImplementationOrDefault<KtAppBarLayer>(KtGetAppBarLayer()); }},
    // The bars the frame made at the start: the property and edit bars, and
    // the edit bar as the folders below the bars reach it.
    {"property bar",
     [] {
         // The bars are fetched afresh at each reading and may be null, so a report taken before
         // they exist and one taken after can differ.
         KtBars* bars = KtGetBars();
         // The check keeps GetPropertyBar from being called through a null pointer. The
         // conditional also gives its null the type that GetPropertyBar returns, so the call
         // receives a typed pointer in either case.
         return PfServiceImplementation(bars ? bars->GetPropertyBar() : nullptr);
     }},
    {"edit bar",
     [] {
         // This row asks the bars object for its edit bar, while the last row asks KtEditBarFace,
         // the way the lower folders reach it. The two are read separately, so a bar that was made
         // but not passed down would show here and be missing there.
         KtBars* bars = KtGetBars();
         // As with the property bar, missing bars lead to a null pointer and not to a call on
         // nothing. A bars object that has no edit bar to give takes the same path, if it answers
         // null.
         return PfServiceImplementation(bars ? bars->GetEditBar() : nullptr);
     }},
    {"edit bar of the lower folders", [] { return PfServiceImplementation(KtEditBarFace()); }},
};

} // namespace
