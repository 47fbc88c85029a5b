#pragma once
// The check before a greenhouse save (dialog 91 "Greenhouse Save") and the
// unlinked-objects check (dialog 174 "Unlinked Objects"): the symbols and
// polys of a drawing that are not linked to the catalogue, which the save
// leaves out. The check box "Ignore Entities on Annotation Layer" follows
// the program setting and fills the lists anew. The lists are kept here
// whether or not the dialog's window exists, so the check runs without one;
// with nothing listed the dialog closes itself with OK at once.
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"

class LvDwg;

class LvDlg_GreenhouseSave : public KtDlg {
public:
    static constexpr int kIdSave = 91;
    static constexpr int kIdUnlinked = 174;
    static constexpr int kSymbolList = 3626;
    static constexpr int kPolyList = 3627;
    static constexpr int kIgnoreAnnotation = 3631;
    static constexpr int kClose = 1;

    // dialogId: kIdSave or kIdUnlinked.
    LvDlg_GreenhouseSave(LvDwg& drawing, int dialogId, PfWindow* parent);

    // Fills both lists from the drawing with the setting's "ignore"; true
    // when anything was listed.
    bool Fill();
    const std::vector<std::string>& Symbols() const { return m_symbols; }
    const std::vector<std::string>& Polys() const { return m_polys; }
    bool IgnoreAnnotation() const;
    // The check box changed: the setting is stored and the lists filled anew.
    void SetIgnoreAnnotation(bool ignore);
    // The dialog closed itself on opening, as nothing was listed.
    bool ClosedAtOnce() const { return m_closedAtOnce; }

    // Fills the lists first: with nothing listed it answers OK without
    // showing the dialog.
    int DoModal() override;

protected:
    bool CreateControls(PfWindow* window) override;
    bool OnInitDialog() override;

private:
    void ShowLists();

    LvDwg& m_drawing;
    std::vector<std::string> m_symbols;
    std::vector<std::string> m_polys;
    bool m_closedAtOnce = false;
};
