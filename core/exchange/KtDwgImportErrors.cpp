/*
 * Shows the user the log of a failed import. DwgShowImportErrors first loads the log through
 * DwgImportErrorsText and opens no dialog when that yields nothing. Otherwise it passes the
 * address of its own string as the dialog's user data, and ErrorsProc copies the text into the
 * field when the dialog initialises.
 */
#include "core/exchange/KtDwgImportErrors.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/dialogs/CAD_Dlg.h"
#include "core/exchange/KtDbHostApplicationServices.h"
#include "core/util/KtDlgRunner.h"
#include "platform/PfUi.h"

namespace {

constexpr std::size_t kMaxLogBytes = 1 << 20; // what the field shows of a long log

intptr_t ErrorsProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t /*lParam*/)
{
    switch (message) {
    case KtDlgMsg::InitDialog: {
        const auto* text = reinterpret_cast<const std::string*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
        PfUi& ui = PfGetUi();
        if (text)
            if (PfWindow* field = ui.GetDlgItem(dialog, kImportErrorsText))
                ui.SetWindowText(field, *text);
        CAD_DlgInitialize(dialog, kDlgCenterOnMainWindow);
        return 1;
    }
    case KtDlgMsg::Command: {
        const int id = int(wParam & 0xFFFF);
        if (id == kDlgIdOk || id == kDlgIdCancel) {
            CAD_DlgEnd(dialog, id);
            return 1;
        }
        return 0;
    }
    default:
        return CAD_DlgDefProc(dialog, message, wParam, 0);
    }
}

} // namespace

bool DwgImportErrorsText(const std::string& logPath, std::string& text)
{
    // Cleared first, so a false result always comes with an empty text.
    text.clear();
    if (logPath.empty())
        return false;
    std::ifstream in(logPath, std::ios::binary);
    if (!in)
        return false;
    // As much as the log holds, up to what the field shows.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // Covers an empty file and also a failed tellg, which gives -1.
    if (length <= 0)
        return false;
    // A longer log keeps its beginning: of 3 MB the first 1,048,576 bytes are read.
    std::string bytes(std::min<std::size_t>(std::size_t(length), kMaxLogBytes), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // Cuts off the zero bytes left over when fewer bytes arrive than were asked for.
    bytes.resize(std::size_t(in.gcount()));
    text = std::move(bytes);
    return !text.empty();
}

int DwgShowImportErrors()
{
    std::string text;
    if (!DwgImportErrorsText(KtDbHostApplicationServices::Instance().ErrorLogPath(), text))
        return 0;
    KtDialog request;
    request.idTemplate = kDlgImportErrors;
    request.dlgProc = &ErrorsProc;
    request.userData = reinterpret_cast<intptr_t>(&text);
    return KtDlgRun(request);
}
