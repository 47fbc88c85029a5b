/*
 * Keeps the libraries and symbols in vectors and mirrors them into the window's controls. Opening
 * the dialog fills the libraries and selects one; a later choice runs from a command hook through
 * SelectLibrary or SelectSymbol to the Show methods, which do nothing without a window. OK goes
 * through Choose, which turns the two chosen positions into an entity of the drawing. A position
 * of -1 stands for no selection in both lists.
 */
#include "core/landscape/LvDlg_BrowseLibraries.h"

#include "base/hv/HvArray.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvDwg.h"
#include "core/symbols/KtSlbRO.h"
#include "core/symbols/LvLibrarian.h"
#include "core/util/KtDialog.h"
#include "platform/PfUi.h"

LvDlg_BrowseLibraries::LvDlg_BrowseLibraries(LvDwg& drawing, PfWindow* parent)
    : KtDlg(kId, parent), m_drawing(drawing)
{
    // A selection change in the library list fills the symbol list anew;
    // one in the symbol list decides whether OK may be pressed.
    SetCommandHook(kLibraryList, [this](int code) {
        if (code != kDlgCodeListSelChange)
            return false;
        SelectLibrary(ListIndex(kLibraryList));
        return true;
    });
    SetCommandHook(kSymbolList, [this](int code) {
        if (code != kDlgCodeListSelChange)
            return false;
        SelectSymbol(ListIndex(kSymbolList));
        return true;
    });
}

// The -1 for a missing window or control can be passed straight on, as SelectLibrary and
// SelectSymbol take it for no choice.
int LvDlg_BrowseLibraries::ListIndex(int list) const
{
    PfWindow* window = GetWindow();
    PfWindow* control = window ? PfGetUi().GetDlgItem(window, list) : nullptr;
    return control ? PfGetUi().GetListIndex(control) : -1;
}

int LvDlg_BrowseLibraries::LibraryCount() const
{
    const LvApp* app = m_drawing.App();
    const LvLibrarian* librarian = app ? app->Librarian() : nullptr;
    // Counted with eWithAll, as LvDwg::LibraryFile does for its range check, so a position in this
    // list is also a valid argument there.
    return librarian ? librarian->GetLibraryCount(LvLibrarian::eWithAll) : 0;
}

std::string LvDlg_BrowseLibraries::LibraryName(int index) const
{
    const LvApp* app = m_drawing.App();
    const LvLibrarian* librarian = app ? app->Librarian() : nullptr;
    return librarian ? librarian->Name(index, false) : std::string();
}

int LvDlg_BrowseLibraries::CurrentLibrary() const { return -1; }

void LvDlg_BrowseLibraries::FillLibraries()
{
    m_libraries.clear();
    const int count = LibraryCount();
    for (int i = 0; i < count; ++i)
        m_libraries.push_back(LibraryName(i));
    ShowLibraries();
    const int current = CurrentLibrary();
    // A current library outside 0 to count - 1 gives way to the first: with 3 libraries, -1 or 3
    // selects 0. With no library at all, -1 empties the symbol list and disables OK.
    SelectLibrary(current >= 0 && current < count ? current : (count > 0 ? 0 : -1));
}

void LvDlg_BrowseLibraries::SelectLibrary(int index)
{
    // The symbol goes first, since its position would mean something else in another library.
    m_symbol = -1;
    m_symbols.clear();
    m_library = index >= 0 && index < static_cast<int>(m_libraries.size()) ? index : -1;
    if (m_library >= 0) {
        KtSlbRO library;
        const HvFile file = m_drawing.LibraryFile(m_library);
        if (!file.Text().empty() && library.Open(file)) {
            HvStringArray names;
            library.Descriptions(names, false);
            // A description's position here is the symbol index that Choose hands to ObjectID and
            // Name, so entries must not be skipped or sorted.
            for (int i = 0; i < names.GetCount(); ++i)
                m_symbols.push_back(names[i].c_str());
            library.Close();
        }
    }
    ShowSymbols();
    ShowLists();
}

void LvDlg_BrowseLibraries::SelectSymbol(int index)
{
    m_symbol = index >= 0 && index < static_cast<int>(m_symbols.size()) ? index : -1;
    ShowLists();
}

bool LvDlg_BrowseLibraries::Choose()
{
    if (m_library < 0 || m_symbol < 0)
        return false;
    // Cleared first, so that the entity of an earlier choice is not handed back when the library
    // fails to open.
    m_result = nullptr;
    KtSlbRO library;
    const HvFile file = m_drawing.LibraryFile(m_library);
    if (!file.Text().empty() && library.Open(file)) {
        const int objectId = library.ObjectID(m_symbol);
        const std::string name = library.Name(m_symbol);
        // Closed before the symbol is loaded, because FindOrLoadSymbol may open the same file
        // itself.
        library.Close();
        m_result = m_drawing.FindOrLoadSymbol(m_library, objectId, name.c_str());
    }
    return true;
}

void LvDlg_BrowseLibraries::OnOK()
{
    if (Choose())
        KtDlg::OnOK();
}

bool LvDlg_BrowseLibraries::OnInitDialog()
{
    KtDlg::OnInitDialog();
    FillLibraries();
    return true;
}

void LvDlg_BrowseLibraries::ShowLists()
{
    if (PfWindow* window = GetWindow())
        if (PfWindow* ok = PfGetUi().GetDlgItem(window, kDlgIdOk))
            PfGetUi().EnableWindow(ok, IsOkEnabled());
}

// The window's lists as the browser holds them: the libraries once, as
// they are listed; the symbols at each choice of a library.
void LvDlg_BrowseLibraries::ShowLibraries()
{
    PfWindow* window = GetWindow();
    PfWindow* libraries = window ? PfGetUi().GetDlgItem(window, kLibraryList) : nullptr;
    if (!libraries)
        return;
    PfGetUi().ClearList(libraries);
    for (const std::string& name : m_libraries)
        PfGetUi().AddListEntry(libraries, name);
}

void LvDlg_BrowseLibraries::ShowSymbols()
{
    PfWindow* window = GetWindow();
    if (!window)
        return;
    PfUi& ui = PfGetUi();
    // Set here as well, so that a library selected by the program, as FillLibraries does, shows in
    // the list.
    if (PfWindow* libraries = ui.GetDlgItem(window, kLibraryList))
        ui.SetListIndex(libraries, m_library);
    if (PfWindow* symbols = ui.GetDlgItem(window, kSymbolList)) {
        ui.ClearList(symbols);
        for (const std::string& name : m_symbols)
            ui.AddListEntry(symbols, name);
        ui.SetListIndex(symbols, m_symbol);
    }
}

KtDbEntity* LvDwg::BrowseLibraries()
{
    LvDlg_BrowseLibraries dialog(*this, nullptr);
    // Null after OK too, when the library could not be opened or the symbol could not be loaded.
    return dialog.DoModal() == kDlgIdOk ? dialog.Result() : nullptr;
}
