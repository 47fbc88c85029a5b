/*
 * Lays out the measurement result dialogs and drives them all with one procedure. Each layout
 * creates value controls under the ids that the rows of a KtInquireResult name, so FillRows and
 * CopyRows need no knowledge of which dialog is open. The result reaches the procedure as a
 * pointer in the dialog's user data and must stay alive while the dialog is open.
 * KtInquireResultDlgInstall has to run first, as it hands over the layouts and the procedure and
 * ties the inquiry command ids to their handler.
 */
#include "core/editwx/KtInquireResultDlg.h"

#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/app/KtDlgCommandRegistry.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/draw/KtCmd_Inquire.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Dlg.h"
#include "platform/PfUi.h"

namespace {

constexpr unsigned kInitCentreOnMain = kDlgCenterOnMainWindow;
constexpr int kToolTipKind = 3;
constexpr size_t kCopyRoom = 95; // characters of one copied value

const KtInquireResult* ResultOf(PfWindow* dialog)
{
    // The user data is an integer that holds a pointer; a dialog opened without a result gives
    // null, which both callers test for.
    return reinterpret_cast<const KtInquireResult*>(CAD_DlgGetInfo(dialog, kDlgInfoUserData));
}

// ---- Layouts ----

struct RowLayout {
    int labelId; // wxID_ANY for a label no row writes
    const char* label;
    int valueId;
    bool isStatic; // the vertex count: a plain text
};

wxButton* ToolButton(wxWindow* w, int id, const char* label)
{
    auto* button = new wxButton(w, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The button's control id doubles as the command id whose description is looked up. The text
    // is fetched as the button is made, so a changed tool tip setting shows in the next dialog
    // opened.
    const std::string tip = CAD_DlgToolTipText(id);
    if (!tip.empty())
        button->SetToolTip(wxString::FromUTF8(tip));
    return button;
}

// The tool bar over the rows, the rows as a grid of labels and values, and
// the two buttons at the foot; a note (dialog 47) under the rows.
bool ResultLayout(PfWindow* dialog, const char* caption, const std::vector<RowLayout>& rows, const char* note)
{
    wxWindow* w = KtWx(dialog);
    w->SetLabel(caption);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(ToolButton(w, kInqSave, "Save"), 0, wxRIGHT, 2);
    bar->Add(ToolButton(w, kInqPrint, "Print"), 0, wxRIGHT, 2);
    bar->Add(ToolButton(w, kInqCopy, "Copy"), 0);
    top->Add(bar, 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    // Extra width goes to the value column, so the drop-downs stretch with the dialog while the
    // labels keep their width.
    grid->AddGrowableCol(1, 1);
    for (const RowLayout& row : rows) {
        grid->Add(new wxStaticText(w, row.labelId, row.label), 0, wxALIGN_CENTER_VERTICAL);
        if (row.isStatic)
            grid->Add(new wxStaticText(w, row.valueId, wxString()), 0, wxALIGN_CENTER_VERTICAL);
        else
            grid->Add(new wxChoice(w, row.valueId, wxDefaultPosition, wxSize(240, -1)), 1, wxEXPAND);
    }
    top->Add(grid, 1, wxALL | wxEXPAND, 10);
    if (note)
        top->Add(new wxStaticText(w, kInqCompassNote, note), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    auto* foot = new wxBoxSizer(wxHORIZONTAL);
    auto* again = new wxButton(w, kInqAgain, "Inquire Again");
    again->SetDefault();
    foot->Add(again, 0, wxALL, 4);
    foot->Add(new wxButton(w, kDlgIdCancel, "Close"), 0, wxALL, 4);
    top->Add(foot, 0, wxALIGN_RIGHT | wxALL, 4);
    w->SetSizer(top);
    return true;
}

bool AngleLayout(PfWindow* d) { return ResultLayout(d, "Angle", {{wxID_ANY, "Measured Angle:", kInqAngle, false}}, nullptr); }

bool AngleCompassLayout(PfWindow* d)
{
    return ResultLayout(d, "Angle",
        {{wxID_ANY, "Absolute Angle:", kInqAngle, false}, {wxID_ANY, "Relative Angle", kInqRelativeAngle, false}},
        "Relative Angle is in Compass Orientation.");
}

bool AreaLayout(PfWindow* d)
{
    return ResultLayout(d, "Area and Perimeter",
        {{wxID_ANY, "Measured Area:", kInqArea, false}, {wxID_ANY, "Measured Perimeter:", kInqPerimeter, false},
            {wxID_ANY, "Vertices:", kInqVertices, true}},
        nullptr);
}

bool PointLayout(PfWindow* d)
{
    return ResultLayout(d, "Coordinate",
        {{wxID_ANY, "Actual (world) XY:", kInqWorldPoint, false}, {wxID_ANY, "Page (output) XY:", kInqPagePoint, false}},
        nullptr);
}

bool DistanceLayout(PfWindow* d)
{
    return ResultLayout(d, "Distance", {{wxID_ANY, "Measured Distance:", kInqDistance, false}}, nullptr);
}

bool DistanceDeltaLayout(PfWindow* d)
{
    return ResultLayout(d, "Distance",
        {{wxID_ANY, "Measured Distance:", kInqDistance, false}, {wxID_ANY, "Delta-x:", kInqDeltaX, false},
            {wxID_ANY, "Delta-y:", kInqDeltaY, false}},
        nullptr);
}

bool LengthLayout(PfWindow* d)
{
    // The length is shown in a control with the perimeter's id, as in the area dialog, so a result
    // row with that valueId fits either one.
    return ResultLayout(d, "Length",
        {{wxID_ANY, "Measured Length:", kInqPerimeter, false}, {wxID_ANY, "Vertices:", kInqVertices, true}}, nullptr);
}

// ---- The procedure ----

void FillRows(PfWindow* dialog, const KtInquireResult& result)
{
    PfUi& ui = PfGetUi();
    for (const KtInquireRow& row : result.rows) {
        if (row.labelText[0] && row.labelId)
            CAD_DlgSetText(dialog, row.labelId, row.labelText, 0, unsigned(row.labelFlags));
        // A row without a value id can still set its label, which is why the label is written
        // before this test.
        if (!row.valueId)
            continue;
        PfWindow* value = ui.GetDlgItem(dialog, row.valueId);
        if (!value)
            continue;
        // A row with a value type fills a drop-down with the value in its units and selects the
        // entry reported in current, or the first if none is reported. A row without one writes
        // its text as it stands, and an empty text leaves the control alone.
        if (row.valueType) {
            int current = 0;
            const std::vector<std::string> entries = KtInquireUnitEntries(result.dwg, row, &current);
            ui.ClearList(value);
            for (const std::string& entry : entries)
                ui.AddListEntry(value, entry);
            ui.SetListIndex(value, current);
        } else if (row.valueText[0]) {
            ui.SetWindowText(value, row.valueText);
        }
    }
}

// The displayed value of every row that has one, one a line.
void CopyRows(PfWindow* dialog, const KtInquireResult& result)
{
    PfUi& ui = PfGetUi();
    std::vector<std::string> values;
    for (const KtInquireRow& row : result.rows) {
        // The row's own text only decides whether the row takes part. What is copied is read from
        // the control, so a unit the user has picked in the drop-down is the one that reaches the
        // clipboard.
        if (!row.valueText[0] || !row.valueId)
            continue;
        PfWindow* value = ui.GetDlgItem(dialog, row.valueId);
        std::string text = value ? ui.GetWindowText(value) : std::string();
        // At most kCopyRoom characters, cut at a character.
        size_t chars = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The cut falls
        // at the first byte of character 96: a text of 100 two-byte letters is cut at byte 190,
        // leaving 95 whole letters, and a text of exactly 95 characters stays as it is.
        for (size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == kCopyRoom) {
                text.resize(i);
                break;
            }
        }
        values.push_back(text);
    }
    // A clipboard that cannot be opened keeps what it held.
    ui.SetClipboardText(KtInquireCopyText(values));
}

// Serves both the registration below and the inquiry code, which receives this function itself. A
// dialog id added to the installation list needs a case here too, or a null layout would be
// registered.
KtDlgLayout LayoutOf(int dialogId)
{
    switch (dialogId) {
    case kDlgInquireAngle: return &AngleLayout;
    case kDlgInquireAngleCompass: return &AngleCompassLayout;
    case kDlgInquireArea: return &AreaLayout;
    case kDlgInquirePoint: return &PointLayout;
    case kDlgInquireDistance: return &DistanceLayout;
    case kDlgInquireDistanceDelta: return &DistanceDeltaLayout;
    case kDlgInquireLength: return &LengthLayout;
    default: return nullptr;
    }
}

} // namespace

intptr_t CAD_InquireDlgProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case KtDlgMsg::InitDialog: {
        CAD_DlgEnableItem(dialog, kInqSave, 0);
        CAD_DlgEnableItem(dialog, kInqPrint, 0);
        // Without a result the dialog still opens, with its values empty.
        if (const KtInquireResult* result = ResultOf(dialog))
            FillRows(dialog, *result);
        CAD_DlgInitialize(dialog, kInitCentreOnMain);
        return 1;
    }
    case KtDlgMsg::Command: {
        // The low 16 bits carry the control's id and the upper ones a notification code:
        // 0x00010002 gives id 2.
        const int id = int(wParam & 0xFFFF);
        if (id == kInqCopy) {
            if (const KtInquireResult* result = ResultOf(dialog))
                CopyRows(dialog, *result);
            return 1;
        }
        if (id == kDlgIdCancel || id == kInqAgain) {
            // The dialog ends with the id of the pressed button, which is how the caller tells
            // "Inquire Again" from "Close".
            CAD_DlgEnd(dialog, id);
            return 1;
        }
        return 0;
    }
    default: return CAD_DlgDefProc(dialog, message, wParam, lParam);
    }
}

std::string CAD_DlgToolTipText(int commandId)
{
    if (!KtIni::GetBool(kDisplayToolTips))
        return std::string();
    char text[256] = {};
    if (!KtGetDlgHost().GetCommandString(commandId, kToolTipKind, text, sizeof text))
        return std::string();
    // At most 80 bytes are taken, fewer if the terminating zero comes sooner: a 120 byte
    // description gives 80, a 30 byte one is taken whole.
    return std::string(text, strnlen(text, 80));
}

void KtInquireResultDlgInstall()
{
    for (int id : {kDlgInquireAngle, kDlgInquireAngleCompass, kDlgInquireArea, kDlgInquirePoint, kDlgInquireDistance,
             kDlgInquireDistanceDelta, kDlgInquireLength})
        KtDlgRegisterLayout(nullptr, id, LayoutOf(id));
    KtInquireSetDialogProc(&CAD_InquireDlgProc);
    KtInquireSetLayouts(&LayoutOf);
    // The inquiry commands share one handler, registered under each of their ids.
    for (int id : {kInqCmdSelection, kInqCmdEntity, kInqCmdPoint, kInqCmdDistance, kInqCmdAngle, kInqCmdArea,
             kInqCmdDrawing, kInqCmdSymbols, kInqCmdPerimeter})
        KtRegisterDialogCommand(id, &KtInquireDialogCommand);
}
