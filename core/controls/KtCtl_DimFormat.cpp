/*
 * Opens the dimension format sheet, either on one dimension or on the defaults of a dimension
 * type. The command handler looks for the button on the edit bar and runs its Apply, so both ways
 * in share one path. Apply asks EditedDimension first and turns to the running command only when
 * that gives null.
 */
#include "core/controls/KtCtl_DimFormat.h"

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/controls/CAD_DlgDimFormat.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDimension.h"
#include "core/entities/KtDbEntities.h"
#include "core/tables/CAD_Dim.h"

namespace {

const char* const kClasses[] = {"KtCtl_DimFormat"};
const KtCtlClassRegistrar kRegistration(kClasses, [](int) { return static_cast<KtCtl*>(new KtCtl_DimFormat); });
const KtCmdActionRegistrar kCommand(kCmdDimensionFormat, &KtDimFormatCommand);

KtCtl_DimFormat* editBarButton()
{
    KtApp* app = KtGetApp();
    KtBars* bars = app ? app->GetBars() : nullptr;
    KtBar* edit = bars ? bars->GetEditBar() : nullptr;
    // Null as well when the control found under that id is of another class.
    return edit ? dynamic_cast<KtCtl_DimFormat*>(edit->FindCommand(kCtlDimFormat)) : nullptr;
}

} // namespace

int KtCtl_DimFormat::Init(unsigned /*arg*/, long /*value*/)
{
    return CreateCommand(kCtlDimFormatStyle, kCmdDimensionFormat, kCmdDimensionFormat) ? 1 : 0;
}

KtDbDimension* KtCtl_DimFormat::EditedDimension() const
{
    KtControlBarFace* bar = GetBar();
    // A dynamic_cast of null gives null, so a missing bar, a bar without an entity and one on
    // another kind of entity all go on to the active view's drawing.
    if (auto* dim = dynamic_cast<KtDbDimension*>(bar ? bar->GetEntity() : nullptr))
        return dim;
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* dwg = host.DrawingOf(host.ActiveView());
    KtDbEntities* entities = dwg ? dwg->Entities() : nullptr;
    return entities ? dynamic_cast<KtDbDimension*>(entities->GetEditBarEntity()) : nullptr;
}

void KtCtl_DimFormat::Apply()
{
    // A selected dimension's own format: the sheet edits a copy, and OK
    // sets it back as one undoable step.
    if (KtDbDimension* dim = EditedDimension()) {
        KtGeDMF format = dim->DMF();
        if (!CAD_DlgDimFormat(&format, dim->DMT()))
            return;
        // The dimension may have come from the drawing, with no bar at hand; the change is then
        // journalled without a transaction around it.
        KtControlBarFace* bar = GetBar();
        if (bar)
            bar->BeginTransaction(dim, nullptr);
        {
            // Journalled, so that Undo gives the old format back.
            KtEntityChange change(*dim);
            dim->SetDMF(format);
        }
        // The inner block has ended, so change is destroyed before the dimension is regenerated
        // and the transaction closes.
        dim->Regen();
        if (bar)
            bar->EndTransaction(dim, nullptr);
        return;
    }
    // The running command's dimension type, as the program maps its ids.
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    KtApp* app = KtGetApp();
    const int id = active ? active->GetCommandID() : 0;
    const int type = app ? app->DimCmdToDMT(id) : KtApp::CoreDimCmdToDMT(id);
    // A mapped type of zero or less opens type 0; cast directly, -1 would become a huge unsigned
    // type.
    CAD_DlgDimFormat(nullptr, static_cast<unsigned>(type > 0 ? type : 0));
}

long KtDimFormatCommand(int /*id*/, int /*code*/, long /*value*/)
{
    if (KtCtl_DimFormat* button = editBarButton()) {
        button->Apply();
        return 1;
    }
    return CAD_DlgDimFormat(nullptr, kDmtHorizontal);
}
