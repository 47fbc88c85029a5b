#pragma once
// The library browser (dialog 197 "Browse Libraries"): the symbol libraries
// of the library manager in one list, the symbols of the chosen one in the
// other; OK loads the chosen symbol into the drawing (unless it holds it
// already) and hands it back. The lists and the OK button follow what is
// chosen whether or not the dialog's window exists, so the browser's logic
// runs without one.
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"

class KtDbEntity;
class LvDwg;

class LvDlg_BrowseLibraries : public KtDlg {
public:
    static constexpr int kId = 197;
    static constexpr int kLibraryList = 3343;
    static constexpr int kSymbolList = 3379;

    LvDlg_BrowseLibraries(LvDwg& drawing, PfWindow* parent);

    // The libraries by name, the one selected first: the symbol page's
    // current library, or the first.
    void FillLibraries();
    const std::vector<std::string>& Libraries() const { return m_libraries; }
    int SelectedLibrary() const { return m_library; }
    // A library chosen: its symbols' descriptions in library order (empty
    // when it cannot be opened), none selected, OK disabled.
    void SelectLibrary(int index);
    const std::vector<std::string>& Symbols() const { return m_symbols; }
    // A symbol chosen (-1: none): OK is enabled while a library and a symbol
    // are.
    void SelectSymbol(int index);
    int SelectedSymbol() const { return m_symbol; }
    bool IsOkEnabled() const { return m_library >= 0 && m_symbol >= 0; }
    // OK: nothing without a symbol; else the symbol is found or loaded and
    // the dialog closes with OK (the result null when the library cannot be
    // opened or nothing was loaded). True when the dialog closes.
    bool Choose();
    KtDbEntity* Result() const { return m_result; }

    void OnOK() override;

protected:
    // The library manager's libraries; none without an application.
    virtual int LibraryCount() const;
    virtual std::string LibraryName(int index) const;
    // The symbol page's current library; -1 without one.
    virtual int CurrentLibrary() const;
    bool OnInitDialog() override;

private:
    // The lists and the OK button of the window, when there is one.
    void ShowLists();
    void ShowLibraries();
    void ShowSymbols();
    // The entry selected in the window's list (-1: none, or no window).
    int ListIndex(int list) const;

    LvDwg& m_drawing;
    std::vector<std::string> m_libraries;
    std::vector<std::string> m_symbols;
    int m_library = -1;
    int m_symbol = -1;
    KtDbEntity* m_result = nullptr;
};
