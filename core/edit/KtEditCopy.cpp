/*
 * Builds the clipboard forms of a drawing and hands them to the desktop in one step. The
 * registered performer resolves the active view to its drawing, has KtEditCopyOffer fill a local
 * offer, and passes the finished list to the window bridge. The program's own format is offered
 * before the application adds its forms. Install and remove tie the performer to the command id.
 */
#include "core/edit/KtEditCopy.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtClipboardOffer.h"
#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtCmd_SelectMove.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtFilterObject.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfClipboard.h"
#include "platform/PfUi.h"

namespace {

constexpr int kCmdEditCopyId = 145;
// The filter id of the native drawing file, for a program without its own.
constexpr int kNativeDrawingFilter = 1;

// The caller owns the filter. The fallback also serves when GetFilterObject gives null for a known
// filter index, not just when there is no index.
std::unique_ptr<KtFilterObject> OwnFilter(KtApp* app)
{
    std::unique_ptr<KtFilterObject> filter;
    if (app && app->NativeFilterIndex() != kFilterNoId)
        filter.reset(app->GetFilterObject(app->NativeFilterIndex()));
    // A program whose filter table is not read yet writes native drawings.
    if (!filter)
        filter.reset(KtApp::MakeFilterObject(kNativeDrawingFilter));
    return filter;
}

} // namespace

int KtEditCopyOffer(KtDwg* drawing, KtView* view, bool shiftDown, KtClipboardOffer& offer)
{
    if (!drawing)
        return 0;
    // The result is a difference, so forms the caller put in the offer earlier are not counted: 2
    // before and 5 after gives 3.
    const size_t before = offer.formats.size();
    KtApp* app = KtGetApp();
    const std::string own = app ? PfClipboardFormatName(app->ClipboardFormat()) : std::string();
    if (!own.empty()) {
        KtSets* sets = KtDwgGetSets(drawing);
        const bool selected = sets && sets->GetEntityCount(KtSets::kUserSlot) > 0;
        std::unique_ptr<KtFilterObject> filter = OwnFilter(app);
        std::vector<std::uint8_t> bytes =
            KtSelectMoveExport(filter.get(), drawing, selected ? KtSaveContext::kSaveSelectionOnly : 0u);
        // An empty export leaves out the own form, yet the application is still asked for its
        // forms below.
        if (!bytes.empty())
            offer.Cache(own, std::move(bytes));
    }
    if (app)
        app->CopyToClipboard(offer, drawing, view, shiftDown);
    return int(offer.formats.size() - before);
}

long KtEditCopyCommand(int, int, long)
{
    KtCmdHost& host = KtGetCmdHost();
    KtView* view = host.ActiveView();
    KtDwg* drawing = host.DrawingOf(view);
    KtApp* app = KtGetApp();
    const bool shift = app && (app->CommandKeyState() & KtApp::kCommandKeyShift);
    KtClipboardOffer offer;
    // The order of the tests matters: an offer with no new forms stops here before
    // SetClipboardFormats is called.
    if (!drawing || KtEditCopyOffer(drawing, view, shift, offer) == 0 || !PfGetUi().SetClipboardFormats(offer.formats)) {
        CAD_MsgDispatchText(CADMSG_BEEP, "");
        return 0;
    }
    return 1;
}

void KtInstallEditCopy() { KtRegisterCommandPerformer(kCmdEditCopyId, &KtEditCopyCommand); }

void KtRemoveEditCopy()
{
    // Another performer registered for the id since then stays in place.
    if (KtFindCommandPerformer(kCmdEditCopyId) == &KtEditCopyCommand)
        KtRegisterCommandPerformer(kCmdEditCopyId, nullptr);
}
