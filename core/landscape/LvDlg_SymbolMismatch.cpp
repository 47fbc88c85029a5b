/*
 * Compares the name of each linked symbol definition with the catalogue's common name for its
 * object id, and drops the links the user does not confirm. Fill gathers the rows, and SetLink,
 * LinkAll or the window change their ticks. OnOK must read the ticks from the window before Apply
 * acts on the rows. Rows hold names and ids instead of pointers, so Apply looks the symbols up
 * again.
 */
#include "core/landscape/LvDlg_SymbolMismatch.h"

#include "core/entities/KtDbSymbol.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDlgLayoutCalls.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvObjects.h"
#include "core/tables/KtTblSymbol.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"

LvDlg_SymbolMismatch::LvDlg_SymbolMismatch(LvDwg& drawing, PfWindow* parent) : KtDlg(kId, parent), m_drawing(drawing) {}

bool LvDlg_SymbolMismatch::Fill()
{
    m_rows.clear();
    m_unknown.clear();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(m_drawing.GetSymbolPtr());
    LvApp* app = m_drawing.App();
    LvObjects* objects = app ? app->Objects() : nullptr;
    if (!symbols)
        return false;
    int first = 0;
    unsigned count = 0;
    symbols->GetRange(&first, &count);
    for (unsigned i = 0; i < count; ++i) {
        KtDbSymbol* symbol = symbols->SymbolAt(first + int(i));
        if (!symbol || symbol->ObjectID() == -1)
            continue;
        const int id = symbol->ObjectID();
        // Without an application or its objects no id can be checked, and every linked symbol goes
        // to the unknown list.
        if (objects && objects->IsValid(id, true)) {
            const std::string common = app->CommonName(id);
            // Case does not count: "ACER" and "Acer" agree and make no row. A new row starts
            // unticked, so OK unlinks it unless the user ticks it.
            if (PfTextCodec::CompareNoCase(symbol->Name(), common) != 0)
                m_rows.push_back({symbol->Name(), common, false, id});
        } else {
            m_unknown.push_back(symbol->Name());
        }
    }
    // Unknown symbols alone give false, as there is nothing to decide about them.
    return !m_rows.empty();
}

void LvDlg_SymbolMismatch::SetLink(int row, bool link)
{
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].link = link;
}

void LvDlg_SymbolMismatch::LinkAll()
{
    for (Row& row : m_rows)
        row.link = true;
    ShowRows();
}

void LvDlg_SymbolMismatch::Apply()
{
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(m_drawing.GetSymbolPtr());
    if (!symbols)
        return;
    for (const Row& row : m_rows) {
        if (row.link)
            continue;
        // A symbol that is gone or already unlinked since Fill is passed over.
        if (KtDbSymbol* symbol = symbols->FindSymbol(row.objectId); symbol && symbol->ObjectID() != -1)
            symbol->SetObjectID(-1);
    }
}

int LvDlg_SymbolMismatch::DoModal()
{
    // With no row to ask about the dialog is not shown and nothing changes.
    if (!Fill())
        return kDlgIdCancel;
    return KtDlg::DoModal();
}

void LvDlg_SymbolMismatch::OnOK()
{
    ReadTicks();
    Apply();
    KtDlg::OnOK();
}

bool LvDlg_SymbolMismatch::OnCommand(int id, int code)
{
    if (id == kLinkAll) {
        LinkAll();
        return true;
    }
    return KtDlg::OnCommand(id, code);
}

bool LvDlg_SymbolMismatch::CreateControls(PfWindow* window)
{
    return LvSymbolMismatchLayout(window);
}

bool LvDlg_SymbolMismatch::OnInitDialog()
{
    KtDlg::OnInitDialog();
    PfUi& ui = PfGetUi();
    PfWindow* window = GetWindow();
    // Without the grid no row could be ticked, and OK would unlink them all; cancelling keeps
    // every link.
    if (!ui.GetDlgItem(window, kGrid)) {
        OnCancel();
        return true;
    }
    if (PfWindow* list = ui.GetDlgItem(window, kUnknownList)) {
        ui.ClearList(list);
        for (const std::string& name : m_unknown)
            ui.AddListEntry(list, name);
        ui.EnableWindow(list, !m_unknown.empty());
    }
    if (PfWindow* grid = ui.GetDlgItem(window, kGrid)) {
        ui.ClearList(grid);
        for (const Row& row : m_rows)
            ui.AddListEntry(grid, row.symbolName + "  |  " + row.commonName);
    }
    // The ticks come after the entries, as they belong to rows that must exist in the grid.
    ShowRows();
    return true;
}

void LvDlg_SymbolMismatch::ShowRows()
{
    PfWindow* window = GetWindow();
    if (!window)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i)
        LvCheckListSet(window, kGrid, int(i), m_rows[i].link);
}

void LvDlg_SymbolMismatch::ReadTicks()
{
    PfWindow* window = GetWindow();
    if (!window)
        return;
    // The row's present tick is passed as the default, so a row the window cannot answer for keeps
    // its state.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].link = LvCheckListGet(window, kGrid, int(i), m_rows[i].link);
}
