/*
 * Keeps one process-wide choice of insert services, the installed object or else a shared default,
 * and runs the cut-out dialog, which replaces the caller's picture only when it is confirmed and
 * returns one.
 */
#include "photo/commands/CInsertServices.h"

#include "photo/view/CBitmapEditDialog.h"
#include "platform/PfBitmap.h"

namespace {

CInsertServices g_defaults;
// Not owned: whoever installs an object keeps it alive until another, or null, is installed.
CInsertServices* g_installed = nullptr;

} // namespace

CInsertServices& CInsertServices::Get() { return g_installed ? *g_installed : g_defaults; }

void CInsertServices::Install(CInsertServices* services) { g_installed = services; }

bool CInsertServices::EditInObjectBuilder(CDocView& view, std::unique_ptr<PfBitmap>& picture)
{
    CBitmapEditDialog dialog(DialogParent(view));
    dialog.SetBitmap(picture.get());
    if (!dialog.DoModal("Object Builder", CBitmapEditDialog::kModeCutOut))
        return false;
    std::unique_ptr<PfBitmap> edited = dialog.GetBitmap();
    if (!edited)
        return false;
    picture = std::move(edited);
    return true;
}
