/*
 * Connects the exchange's import, library and export code to hooks held by other layers, and takes
 * it out again. Installing fills the import hook and the library steps, then lets each export
 * module add its own. Removing ends the library first, then clears the hooks. The setters hand
 * back what they replaced, so a hook is emptied first and refilled if its former content belonged
 * to someone else.
 */
#include "core/exchange/KtExchange.h"

#include "core/app/KtApp.h"
#include "core/document/KtDwg.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilters.h"
#include "core/exchange/DwfExport.h"
#include "core/exchange/DwgExport.h"
#include "core/exchange/KtImageExport.h"
#include "core/exchange/KtDbHostApplicationServices.h"
#include "core/exchange/KtDwgImport.h"
#include "core/exchange/KtDwgImportOptions.h"

namespace {

bool Import(KtDbDrawing* drawing, const std::string& path, int kind, bool shareDenyNone)
{
    return CAD_DwgImportDrawing(KtFilter_CAD::DrawingOf(drawing), path, kind, shareDenyNone);
}

void Options(PfWindow* parent)
{
    DwgImportOptionsDlg(parent);
}

} // namespace

void KtExchangeInstall()
{
    KtExchangeImport import;
    import.import = &Import;
    import.options = &Options;
    KtFilterSetImport(import);
    // The drawing database's host starts with the application, once its
    // macros have started, and ends in its ExitInstance.
    KtApp::LibrarySteps steps;
    steps.init = &DwgLibraryInit;
    steps.initFailed = &DwgLibraryInitFailed;
    steps.cleanUp = &DwgLibraryCleanUp;
    KtApp::SetDrawingLibrarySteps(steps);
    DwgExportInstall();
    DwfExportInstall();
    ImageExportInstall();
}

void KtExchangeRemove()
{
    // A program that never ran its application's end still ends the host.
    DwgLibraryCleanUp();
    if (const KtApp::LibrarySteps held = KtApp::SetDrawingLibrarySteps(KtApp::LibrarySteps());
        held.init != &DwgLibraryInit)
        KtApp::SetDrawingLibrarySteps(held);
    DwgExportRemove();
    DwfExportRemove();
    ImageExportRemove();
    KtExchangeImport held = KtFilterSetImport(KtExchangeImport());
    using ImportCall = bool (*)(KtDbDrawing*, const std::string&, int, bool);
    // target gives null unless the stored callable has exactly this pointer type, so ImportCall
    // must follow Import's signature, or our own hook would be mistaken for a foreign one and put
    // back.
    const ImportCall* ours = held.import.target<ImportCall>();
    if (held.import && !(ours && *ours == &Import))
        KtFilterSetImport(held);
}
