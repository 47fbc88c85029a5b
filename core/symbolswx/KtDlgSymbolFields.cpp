/*
 * Shows a symbol record's fields in a modal grid and hands the edited record back when the user
 * accepts. KtSymFieldsRun builds a KtSymFieldsDlgModel from the record and copies its rows into
 * the grid, so grid row and model row share one index. The grid's callbacks are plain functions
 * and reach that model through g_model, which therefore has to be set for as long as the dialog
 * runs. OK asks the model to fill a copy, and the caller's record is assigned from it once the
 * model has accepted.
 */
#include "core/symbolswx/KtDlgSymbolFields.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <memory>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/symbols/KtSymFields.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kCaption = "Symbol Fields";
constexpr int kGridWidth = 480;
constexpr int kGridHeight = 300;

// The dialog is modal: one model at a time answers the grid's callbacks.
KtSymFieldsDlgModel* g_model = nullptr;

std::string Message(unsigned id)
{
    char text[256] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// Answers 1 for a locked cell and 0 for an editable one; without a running model each cell counts
// as locked.
int ReadOnly(PfWindow*, int row, int column)
{
    return g_model && g_model->IsEditable(row, column) ? 0 : 1;
}

int Changed(PfWindow* list, int row, int column, const char* text)
{
    if (!g_model)
        return 1;
    if (column == kSymFieldsColumnUpdate) {
        const bool marked = text && std::string(text) == "1";
        // The model can only toggle a mark, so it is toggled just when the cell's new state
        // differs; a repeated "1" on a marked row would otherwise clear it.
        if (marked != (g_model->UpdateText(row) == "1"))
            g_model->ToggleMark(row);
        return 1;
    }
    g_model->SetValue(row, text ? text : "");
    // Setting a value can change the row's mark in the model, so the Update cell is written again
    // from there. A single record has no such column.
    if (!g_model->Single())
        CAD_GridSetCellText(list, row, kSymFieldsColumnUpdate, g_model->UpdateText(row).c_str());
    return 1;
}

} // namespace

bool KtSymFieldsRun(wxWindow* owner, KtDwg* target, KtSymRecord& record, bool single, const std::string& title)
{
    KtSymFieldsDlgModel model(target, record, single);
    std::string caption = kCaption;
    if (!title.empty())
        caption = title + " - " + caption;
    wxDialog dialog(owner, kSymFieldsDialog, FromUtf8(caption), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    PfWindow* list = CAD_GridCreateList(KtPf(&dialog), kSymFieldsGrid, tagRECT{8, 8, 8 + kGridWidth, 8 + kGridHeight},
        kListSingleSelect | kListShowSelAlways);
    if (!list)
        return false;
    CAD_GridAttach(list, kGridSecondClickEdit);
    // One and a half times the title's width leaves room around it: a 40 pixel title gives 40 * 3
    // / 2 = 60.
    const int updateWidth = single ? 0 : KtWx(list)->GetTextExtent(FromUtf8(Message(kIdsUpdate))).x * 3 / 2;
    const int fieldWidth = kGridWidth / 3;
    const std::string fieldTitle = Message(kIdsField8582);
    const std::string valueTitle = Message(kIdsValue8592);
    const std::string updateTitle = Message(kIdsUpdate);
    const KtGridColumnDesc field{0, fieldWidth, fieldTitle.c_str()};
    // The value column takes what is left: for a single record 480 - 160 - 0 - 4 = 316 pixels.
    const KtGridColumnDesc value{0, kGridWidth - fieldWidth - updateWidth - 4, valueTitle.c_str()};
    CAD_GridInsertColumn(list, kSymFieldsColumnField, &field, kGridColReadOnly, kGridKindText);
    CAD_GridInsertColumn(list, kSymFieldsColumnValue, &value, 0, kGridKindText);
    if (!single) {
        const KtGridColumnDesc update{2, updateWidth, updateTitle.c_str()};
        CAD_GridInsertColumn(list, kSymFieldsColumnUpdate, &update, 0, kGridKindCheck);
    }
    for (int row = 0; row < model.RowCount(); ++row) {
        const KtSymFieldRow& r = model.Rows()[size_t(row)];
        CAD_GridInsertItem(list, row, r.label.c_str());
        CAD_GridSetCellText(list, row, kSymFieldsColumnValue, r.value.c_str());
        if (!single)
            CAD_GridSetCellText(list, row, kSymFieldsColumnUpdate, model.UpdateText(row).c_str());
    }
    CAD_GridSetEditCallback(list, &ReadOnly);
    CAD_GridSetChangeCallback(list, &Changed);
    CAD_GridFitLastColumn(list);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(KtWx(list), 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    KtWx(list)->SetMinSize(wxSize(kGridWidth, kGridHeight));
    dialog.SetSizerAndFit(sizer);
    dialog.CentreOnParent();

    KtSymRecord edited = record;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        if (e.GetId() != wxID_OK) {
            e.Skip();
            return;
        }
        // A cell still being edited is taken first.
        const int row = CAD_GridGetCurrentRow(list);
        const int column = CAD_GridGetCurrentColumn(list);
        if (row >= 0 && column >= 0)
            CAD_GridSetCurrentCell(list, row, column, true);
        // Starts again from the caller's record, so nothing of an earlier refused OK stays in the
        // copy.
        edited = record;
        const KtSymFieldsDlgModel::Accept accept = model.Ok(edited);
        if (!accept.ok) {
            // A refused OK keeps the dialog open and puts the user into the value cell the model
            // names.
            CAD_GridEditCell(list, accept.editRow, kSymFieldsColumnValue);
            return;
        }
        dialog.EndModal(wxID_OK);
    });
    // The previous model is put back after the run, so a dialog opened from within another leaves
    // the outer one's callbacks working.
    KtSymFieldsDlgModel* before = g_model;
    g_model = &model;
    const int result = dialog.ShowModal();
    g_model = before;
    if (result != wxID_OK)
        return false;
    record = edited;
    return true;
}
