#pragma once
// Symbol Mismatch (dialog 175): after a drawing is opened, its symbol
// definitions linked to a catalogue object whose common name is not the
// symbol's name, one row each with a "Link" tick; OK unlinks the rows left
// unticked, "Link All" ticks every row, Cancel changes nothing. Symbols
// linked to an object the catalogue no longer holds are listed below and
// keep their link: an object missing from this catalogue may well be in the
// catalogue the drawing was made with. The rows are kept here whether or
// not the window exists, so the dialog's logic runs without one.
#include <string>
#include <vector>

#include "core/dialogs/KtDlg.h"

class LvDwg;

class LvDlg_SymbolMismatch : public KtDlg {
public:
    static constexpr int kId = 175;
    static constexpr int kGrid = 2707;
    static constexpr int kUnknownList = 3626;
    static constexpr int kLinkAll = 2534;

    struct Row {
        std::string symbolName;
        std::string commonName;
        bool link = false;
        int objectId = -1;
    };

    LvDlg_SymbolMismatch(LvDwg& drawing, PfWindow* parent);

    // Gathers the rows and the unknown symbols; true when there is a row to
    // ask about (without one the dialog cancels itself).
    bool Fill();
    const std::vector<Row>& Rows() const { return m_rows; }
    const std::vector<std::string>& Unknown() const { return m_unknown; }
    void SetLink(int row, bool link);
    void LinkAll();
    // OK: unlinks the symbols of the unticked rows.
    void Apply();

    // Fills the rows first: with none to ask about it answers Cancel
    // without showing the dialog.
    int DoModal() override;
    void OnOK() override;
    bool OnCommand(int id, int code) override;

protected:
    bool CreateControls(PfWindow* window) override;
    bool OnInitDialog() override;

private:
    void ShowRows();
    void ReadTicks();

    LvDwg& m_drawing;
    std::vector<Row> m_rows;
    std::vector<std::string> m_unknown;
};
