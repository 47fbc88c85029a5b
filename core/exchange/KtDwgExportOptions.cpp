/*
 * Runs a one-box dialog over a stored setting. DwgExportOptionsDlg loads the setting into a model
 * on its own stack and passes the address as the dialog's user data; ExportOptionsProc fills the
 * box from that model and, on OK, reads it back and stores it.
 */
#include "core/exchange/KtDwgExportOptions.h"

#include "core/dialogs/CAD_Dlg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtDlgRunner.h"
#include "platform/PfUi.h"

namespace {

intptr_t ExportOptionsProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    // The common dialog handling goes first, and a non-zero answer from it ends the message here.
    if (const intptr_t answer = CAD_DlgDefProc(dialog, message, wParam, lParam))
        return answer;
    auto* model = reinterpret_cast<KtDwgExportOptions*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
    PfUi& ui = PfGetUi();
    switch (message) {
    case KtDlgMsg::InitDialog:
        if (PfWindow* box = ui.GetDlgItem(dialog, kExportOptionsBlackAsWhite); box && model)
            ui.SetCheck(box, model->Checked());
        CAD_DlgInitialize(dialog, kDlgCenterOnParent);
        return 1;
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        if (id == kDlgIdOk && model) {
            // If the box is absent, the model keeps the value it was opened with, and that is what
            // gets stored.
            if (PfWindow* box = ui.GetDlgItem(dialog, kExportOptionsBlackAsWhite))
                model->SetChecked(ui.GetCheck(box));
            KtIni::SetBoolean(kExportBlackAsAutoCADWhite, model->Stored(), true);
            CAD_DlgEnd(dialog, kDlgIdOk);
            return 1;
        }
        // Cancel ends the dialog without touching the model or the setting.
        if (id == kDlgIdCancel) {
            CAD_DlgEnd(dialog, kDlgIdCancel);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

int DwgExportOptionsDlg(PfWindow* owner)
{
    // The model must outlive the dialog, since the procedure reaches it through a raw pointer.
    KtDwgExportOptions model(KtIni::GetBoolean(kExportBlackAsAutoCADWhite));
    KtDialog request;
    request.idTemplate = kDlgExportOptions;
    request.dlgProc = &ExportOptionsProc;
    request.hwndOwner = owner;
    request.userData = reinterpret_cast<intptr_t>(&model);
    return KtDlgRun(request);
}
