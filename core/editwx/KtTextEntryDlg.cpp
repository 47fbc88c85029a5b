/*
 * Runs a modal text editor in two modes: rich, which edits an array of text fragments in a
 * wxRichTextCtrl, and plain, which edits a caller's char buffer in a wxTextCtrl. Both constructors
 * end in Build, which makes the controls, binds the events and fills the editor. Buttons, menus
 * and shortcuts meet in OnTextCommand; changes of format go through ChangeFormat, and UpdateState
 * brings the tools back in line with the caret. Heights pass between drawing units and twips by
 * m_factor, which the constructor fixes for the life of a rich dialog. The text goes back to the
 * caller in Finish, on OK or Inplace.
 */
#include "core/editwx/KtTextEntryDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/KtDwg.h"
#include "core/editwx/KtRichEditMap.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblPalette.h"
#include "core/text/KtTextEditorFile.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/CAD_Text.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

using F = KtTextFragment;

// The editor shows the default run's height at 12 points.
constexpr double kReferenceTwips = 240.0;
// Counted in characters; the constructor turns it into bytes before it cuts the title.
constexpr std::size_t kMaxTitle = 32;
constexpr int kTabStops = 32;
// Heights, lengths and drawing scales below this size count as zero.
constexpr double kZero = 1e-6;
// The height field is printed with kDtcPageLength but parsed with this code, which is why
// ApplyHeight divides by the drawing scale itself.
constexpr std::uint32_t kDtcLength = 0x4020103;
// A length in page units, shown times the drawing scale.
constexpr std::uint32_t kDtcPageLength = 0x24020103;
constexpr unsigned kBoxError = 0x9820;
constexpr unsigned kAskYesNo = 0x8704;
constexpr unsigned kInputNoEditor = 0x1000;
constexpr const char kFileTypes[] = "Text Files (*.txt)|*.txt|Rich Text Files (*.rtf)|*.rtf|All Files (*)|*|";

std::string Lexi(unsigned id)
{
    // Zeroed first, so a load that writes nothing gives an empty string.
    char buffer[512] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// Twips to the control's tab positions, in tenths of a millimetre.
int TwipsToTenthMm(double twips)
{
    // 1440 twips are an inch, 25.4 mm, so 1440 gives 254 and 240 gives 42 (42.33 rounded).
    return int(std::lround(twips / 1440.0 * 254.0));
}

// Gives null while no tables are active. Callers test for it, and the dynamic_cast in the colour
// control passes a null through, so one test there covers both a missing table and one of another
// type.
KtTbl* Table(int id, KtDwg* dwg)
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, dwg) : nullptr;
}

// The range a format command acts on: the selection, else the word at the
// caret, else nothing (the typing format then changes).
wxRichTextRange TargetRange(wxRichTextCtrl* editor)
{
    if (editor->HasSelection())
        return editor->GetSelectionRange();
    const long caret = editor->GetInsertionPoint();
    const wxString all = editor->GetValue();
    // The caret stands between characters: the one to its left is caret - 1, the one to its right
    // is caret. In "ab cd" with the caret at 4 the range grows to 3..5. With the caret at 2, just
    // behind "ab", it becomes 0..2, so a word that only touches the caret counts too.
    auto isWord = [&](long at) { return at >= 0 && at < long(all.length()) && wxIsalnum(all[size_t(at)]); };
    long from = caret, to = caret;
    while (isWord(from - 1))
        --from;
    while (isWord(to))
        ++to;
    return from < to ? wxRichTextRange(from, to) : wxRichTextRange(caret, caret);
}

// Ranges are the control's outside form, the end one past the last
// character. Changes the format of range run by run (each run keeps what the change
// does not touch); an empty range changes the typing format.
template <typename Change>
void ChangeFormat(wxRichTextCtrl* editor, const wxRichTextRange& range, Change change)
{
    if (range.GetStart() >= range.GetEnd()) {
        // KtRichFormat holds only five properties, so the changed format is written over a copy of
        // the default style, not into a blank attribute.
        KtRichFormat format = KtRichFormatFromAttr(editor->GetDefaultStyleEx());
        change(format);
        wxRichTextAttr attr(editor->GetDefaultStyleEx());
        KtRichFormatToAttr(format, attr);
        editor->SetDefaultStyle(attr);
        return;
    }
    // Each run is changed by its own undoable SetStyleEx; the batch joins them, so a single Undo
    // takes back the whole command.
    editor->BeginBatchUndo("Format");
    long start = range.GetStart();
    KtRichFormat current;
    // The loop goes one step past the last character, and that extra step only closes the last
    // run. For a range 0..5 with bold at 0 to 2 and plain text at 3 and 4, position 3 closes 0..3
    // and position 5 closes 3..5.
    for (long pos = range.GetStart(); pos <= range.GetEnd(); ++pos) {
        KtRichFormat here;
        if (pos < range.GetEnd()) {
            wxRichTextAttr attr;
            editor->GetStyle(pos, attr);
            here = KtRichFormatFromAttr(attr);
        }
        // Only text behind pos is restyled, so the positions still to be read show their old
        // format and the comparison of runs stays true. The test pos > start keeps the first step,
        // where current is not filled yet, from closing an empty run.
        if (pos > start && (pos == range.GetEnd() || !(here == current))) {
            KtRichFormat changed = current;
            change(changed);
            wxRichTextAttr attr;
            KtRichFormatToAttr(changed, attr);
            editor->SetStyleEx(wxRichTextRange(start, pos), attr, wxRICHTEXT_SETSTYLE_WITH_UNDO);
            start = pos;
        }
        current = here;
    }
    editor->EndBatchUndo();
}

// A tool's tip is its command's description, when the user wants tips.
void SetToolTipOf(wxWindow* tool)
{
    char tip[80] = {};
    // The tests run in order: the host is asked only when tips are switched on, and an empty
    // description leaves the tool without a tip.
    if (KtIni::GetBool(kDisplayToolTips) && KtGetDlgHost().GetCommandString(tool->GetId(), 3, tip, sizeof tip) &&
        tip[0])
        tool->SetToolTip(wxString::FromUTF8(tip));
}

} // namespace

// ---- The colour control -----------------------------------------------------------------

KtTextEditorColor::KtTextEditorColor(wxWindow* parent, KtDwg* dwg, std::int32_t layer) : m_dwg(dwg), m_layer(layer)
{
    // The parent window owns the choice and destroys it; this object just keeps the pointer.
    m_choice = new wxChoice(parent, kTextEditorColor);
}

// Fills the list and m_rows side by side, so that entry n of the list stands for colour m_rows[n].
// Current and Show depend on that match. Both are emptied first, so a second call does not double
// the entries.
bool KtTextEditorColor::Init()
{
    m_choice->Clear();
    m_rows.clear();
    auto* colors = dynamic_cast<KtTbl_COLOR*>(Table(kTblIdColor, m_dwg));
    // The table names the rows it holds; By Symbol is none of its rows
    // (asking it for one shows that it cannot find it).
    int first = 0;
    unsigned count = 0;
    if (colors)
        colors->GetRange(&first, &count);
    for (int row = -2; row <= 16; ++row) {
        // The sum is made in 64 bits, so a large count cannot overflow it. With first -1 and count
        // 18, rows -1 to 16 are held and -2 is not. Without a table no row is held, and the names
        // below stand in.
        const bool held = colors && row >= first && int64_t(row) < int64_t(first) + int64_t(count);
        std::string name = held ? colors->GetComboRowText(row) : std::string();
        if (name.empty())
            name = row == -1 ? "By Layer" : row == -2 ? "By Symbol" : std::to_string(row);
        m_choice->Append(wxString::FromUTF8(name));
        m_rows.push_back(row);
    }
    return !m_rows.empty();
}

// With nothing selected the answer is -1, By Layer.
std::int32_t KtTextEditorColor::Current() const
{
    const int index = m_choice->GetSelection();
    return index >= 0 && size_t(index) < m_rows.size() ? m_rows[size_t(index)] : -1;
}

// A colour outside the listed rows clears the selection, so the list does not show a wrong one.
void KtTextEditorColor::Show(std::int32_t color)
{
    const auto at = std::find(m_rows.begin(), m_rows.end(), color);
    m_choice->SetSelection(at == m_rows.end() ? wxNOT_FOUND : int(at - m_rows.begin()));
}

// Gives the colour value a run carries in the control: the RGB in the low 24 bits plus a flag for
// the two "by" entries. By Layer keeps the RGB looked up for the layer beside its flag, for
// instance 0x200000FF; By Symbol is the bare flag, 0x10000000.
std::uint32_t KtTextEditorColor::Apply() const
{
    const std::int32_t row = Current();
    auto* colors = dynamic_cast<KtTbl_COLOR*>(Table(kTblIdColor, m_dwg));
    // By Symbol is a flag of its own, no row of the table.
    std::uint32_t rgb = colors && row != -2 ? (colors->GetRGB(row, m_dwg, m_layer) & 0xFFFFFF) : 0;
    if (row == -1)
        rgb |= kRichColorByLayer;
    else if (row == -2)
        rgb |= kRichColorByBlock;
    return rgb;
}

// ---- The dialog -------------------------------------------------------------------------

KtTextEntryDlg::KtTextEntryDlg(wxWindow* parent, KtTextEditorRequest& request)
    : wxDialog(parent, kDlgTextEditor, "Text Editor", wxDefaultPosition, wxSize(720, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_request(&request), m_dwg(request.drawing)
{
    // The request may hold a marker in place of a layer number; it stands for the drawing's
    // current layer, or 0 without a drawing.
    m_layer = request.layer;
    if (m_layer == KtTextEditorRequest::kTextEditorDrawingLayer)
        m_layer = m_dwg ? m_dwg->LayerNumber() : 0;
    // An explicit default run wins over the first run of the text. It is copied, because
    // FillEditor later empties the array that the first run lives in.
    if (request.defaultRun)
        m_default = *request.defaultRun;
    else if (request.runs && request.runs->GetSize() > 0)
        m_default = (*request.runs)[0];
    // The height falls back from the run to the drawing's text height and then to 1.0. After this
    // chain it is finite and above kZero, which the division for m_factor needs.
    double height = m_default.Height();
    if (!(std::isfinite(height) && height > kZero) && m_dwg)
        height = m_dwg->TextHeight();
    if (!(std::isfinite(height) && height > kZero))
        height = 1.0;
    m_default.SetHeight(height);
    // A default height of 0.2 gives 1200 twips per unit, so that run shows at 240 twips (12
    // points) and a run of height 0.4 at 480 (24 points).
    m_factor = kReferenceTwips / height;
    // A width that is negative, infinite or no number becomes 0, which SetTabStops takes as "no
    // stops".
    m_tabWidth = std::isfinite(request.tabWidth) && request.tabWidth > 0.0 ? request.tabWidth : 0.0;
    m_title = request.title.substr(0, PfTextCodec::CharsToBytes(request.title, kMaxTitle));
    Build();
}

// The plain form has no request, so code that reads m_request must be kept behind a test of
// m_plain or m_rich. The buffer stays the caller's and must outlive the dialog; Finish writes into
// it.
KtTextEntryDlg::KtTextEntryDlg(wxWindow* parent, char* text, int size)
    : wxDialog(parent, kDlgTextEditor, "Text Editor", wxDefaultPosition, wxSize(620, 380),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_plain(true), m_buffer(text), m_bufferSize(size)
{
    m_title = Lexi(kIdsTextEditor);
    Build();
}

KtTextEntryDlg::~KtTextEntryDlg()
{
    // BuildToolRow makes this object with new in rich mode. It is no child window itself, so the
    // dialog's own clean-up of its children does not reach it.
    delete m_color;
}

void KtTextEntryDlg::Build()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The menu bar of the editor: a dialog has none of its own, so its
    // three menus open under buttons of their own.
    auto* menus = new wxBoxSizer(wxHORIZONTAL);
    menus->Add(new wxButton(this, kTextEditorFileMenu, "&File", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    menus->Add(new wxButton(this, kTextEditorEditMenu, "&Edit", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    if (!m_plain)
        menus->Add(
            new wxButton(this, kTextEditorFormatMenu, "Fo&rmat", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    top->Add(menus, 0, wxLEFT | wxTOP, 2);

    // The tool row comes before the editor because the bindings and the first UpdateState below
    // use its font list, height field, colour list and effect buttons.
    auto* row = new wxPanel(this, kTextEditorToolBar);
    BuildToolRow(row);
    top->Add(row, 0, wxEXPAND | wxALL, 2);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    if (m_plain) {
        m_text = new wxTextCtrl(this, kTextEditorEdit, wxString(), wxDefaultPosition, wxSize(480, 260),
                                wxTE_MULTILINE | wxTE_PROCESS_TAB | wxHSCROLL);
        body->Add(m_text, 1, wxEXPAND | wxLEFT, 2);
    } else {
        // wxWANTS_CHARS lets the control receive Enter and Tab, which a dialog would otherwise
        // take for its default button and for moving the focus.
        long style = wxRE_MULTILINE | wxWANTS_CHARS | wxVSCROLL;
        if (!(m_request->flags & kTextEditorWrap))
            style |= wxHSCROLL | wxRE_CENTRE_CARET;
        m_rich = new wxRichTextCtrl(this, kTextEditorEdit, wxString(), wxDefaultPosition, wxSize(540, 260), style);
        // A null m_rich is the sign DoModal tests. The return skips the bindings and FillEditor,
        // which need the control.
        if (!m_rich->GetHandle()) {
            CAD_MsgOutOfMemory();
            m_rich = nullptr;
            return;
        }
        m_rich->SetBackgroundColour(*wxWHITE);
        body->Add(m_rich, 1, wxEXPAND | wxLEFT, 2);
    }
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kTeOk, "&OK"), 0, wxBOTTOM, 5);
    if (!m_plain && !(m_request->flags & kTextEditorNoInplace))
        buttons->Add(new wxButton(this, kTeInplace, "&Inplace Edit"), 0, wxBOTTOM, 5);
    buttons->Add(new wxButton(this, kTeCancel, "Cancel"), 0, wxBOTTOM, 5);
    body->Add(buttons, 0, wxLEFT | wxRIGHT, 5);
    top->Add(body, 1, wxEXPAND | wxBOTTOM, 2);
    SetSizerAndFit(top);
    // The size that fits the controls becomes the smallest the user can drag the dialog to.
    SetMinSize(GetSize());
    // Escape then acts as a press of Cancel and so takes the same way through Finish.
    SetEscapeId(kTeCancel);

    // Command events travel up from child windows, so these bindings on the dialog also serve the
    // tools inside the row's panel. The ids tell the commands apart. Toggle buttons send an event
    // type of their own and need the second binding.
    Bind(wxEVT_BUTTON, &KtTextEntryDlg::OnButton, this);
    Bind(wxEVT_TOGGLEBUTTON, &KtTextEntryDlg::OnButton, this);
    Bind(wxEVT_MENU, &KtTextEntryDlg::OnMenu, this);
    Bind(wxEVT_CHAR_HOOK, &KtTextEntryDlg::OnCharHook, this);
    if (m_rich) {
        // Skip lets the control handle the event as well. For the mouse and the focus the update
        // is put off with CallAfter, so that it runs after the control has moved its caret or
        // selection and reads the new place.
        m_rich->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { UpdateState(); e.Skip(); });
        m_rich->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { CallAfter([this] { UpdateState(); }); e.Skip(); });
        m_rich->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { CallAfter([this] { UpdateState(); }); e.Skip(); });
        // A right click shows the dialog's Edit menu at the pointer; the
        // menu key the editor's own menu at the caret.
        m_rich->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
            if (e.GetPosition() == wxDefaultPosition)
                CAD_TextEditContextMenu(m_rich, e.GetPosition());
            else
                ShowMenu(kTextEditorEditMenu, nullptr);
        });
        m_fonts->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyFace(); });
        m_color->Window()->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyColor(); });
        m_height->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyHeight(); });
    }
    if (m_text)
        m_text->Bind(wxEVT_CONTEXT_MENU,
                     [this](wxContextMenuEvent& e) { CAD_TextEditContextMenu(m_text, e.GetPosition()); });
    // Filling comes last, since it ends in UpdateState, which writes to the tools.
    FillEditor();
    UpdateCaption();
    m_initialising = false;
}

void KtTextEntryDlg::BuildToolRow(wxWindow* row)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Makes a push button whose id is the command it sends to OnTextCommand.
    auto tool = [&](int id, const char* label) {
        auto* b = new wxButton(row, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        sizer->Add(b, 0, wxRIGHT, 1);
        SetToolTipOf(b);
        return b;
    };
    if (m_plain) {
        tool(kTeNew, "New");
        tool(kTeOpen, "Open");
        tool(kTeSave, "Save");
        sizer->AddSpacer(8);
    } else {
        m_fonts = new wxChoice(row, kTextEditorFontList);
        if (KtTbl* fonts = Table(kTblIdFont, m_dwg)) {
            HvStringArray names;
            fonts->GetRowNames(names);
            for (int i = 0; i < names.GetSize(); ++i)
                m_faces.push_back(names[i]);
        }
        // std::unique drops only neighbours that are equal, so the sort has to come first. The
        // list is then filled in the same order, and ApplyFace and UpdateState use an index into
        // m_faces as an index into the list.
        std::sort(m_faces.begin(), m_faces.end());
        m_faces.erase(std::unique(m_faces.begin(), m_faces.end()), m_faces.end());
        for (const std::string& face : m_faces)
            m_fonts->Append(wxString::FromUTF8(face));
        sizer->Add(m_fonts, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
        // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and Enter would
        // never reach ApplyHeight.
        m_height = new wxTextCtrl(row, kTextEditorHeight, wxString(), wxDefaultPosition, wxSize(80, -1),
                                  wxTE_PROCESS_ENTER);
        sizer->Add(m_height, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
        m_color = new KtTextEditorColor(row, m_dwg, m_layer);
        m_color->Init();
        sizer->Add(m_color->Window(), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
    }
    tool(kTeCut, "Cut");
    tool(kTeCopy, "Copy");
    tool(kTePaste, "Paste");
    tool(kTeUndo, "Undo");
    if (!m_plain) {
        sizer->AddSpacer(8);
        const char* labels[4] = {"B", "I", "U", "S"};
        // The order bold, italic, underline, strikeout ties several places together: the ids must
        // follow each other from kTeBold, ToggleEffect finds its button at id - kTeBold, and
        // UpdateState shows effect bit i on button i. A new effect has to fit all of them.
        for (int i = 0; i < 4; ++i) {
            m_effects[i] = new wxToggleButton(row, kTeBold + i, labels[i], wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
            sizer->Add(m_effects[i], 0, wxRIGHT, 1);
            SetToolTipOf(m_effects[i]);
        }
        sizer->AddSpacer(8);
        // No character map program is configured: the button is greyed.
        tool(kTeCharacterMap, "Character Map")->Enable(false);
    }
    row->SetSizer(sizer);
}

void KtTextEntryDlg::FillEditor()
{
    if (m_plain) {
        m_text->SetValue(wxString::FromUTF8(m_buffer ? m_buffer : ""));
        m_text->SetInsertionPointEnd();
        // Clears the modified mark that filling may have set, so AskSaveFirst does not ask about
        // text the user never touched.
        m_text->DiscardEdits();
        return;
    }
    if (!m_rich)
        return;
    // This is the request's own array, emptied below once the control holds the text.
    // CAD_RichEditToFragments appends, so Finish relies on finding it empty. After Cancel the
    // caller's array stays empty.
    const KtTextFragmentArray& runs = *m_request->runs;
    CAD_RichEditFromFragments(m_rich, m_dwg, m_layer, runs, m_factor);
    if (runs.GetSize() == 0)
        ResetFormat();
    SetTabStops();
    m_rich->SetInsertionPointEnd();
    // The runs are the editor's now; OK gives them back.
    m_request->runs->RemoveAll();
    m_rich->DiscardEdits();
    // Undo then cannot go back beyond the text the editor opened with.
    m_rich->GetCommandProcessor()->ClearCommands();
    m_rich->SetFocus();
    UpdateState();
}

void KtTextEntryDlg::ResetFormat()
{
    // An empty editor types in the default run's format.
    wxRichTextAttr typing;
    KtRichFormatToAttr(KtRichFormatOfFragment(m_dwg, m_layer, m_default, m_factor), typing);
    // The basic style is the ground for the whole buffer, the default style the one for text typed
    // next; an empty editor needs both.
    m_rich->SetBasicStyle(typing);
    m_rich->SetDefaultStyle(typing);
}

void KtTextEntryDlg::UpdateCaption()
{
    const std::string name = m_fileName.empty() ? Lexi(kIdsUntitled) : m_fileName;
    // A text with a file shows as "title - path", one without as "title -(name)" with the untitled
    // string for the name.
    SetTitle(wxString::FromUTF8(m_fileName.empty() ? m_title + " -(" + name + ")" : m_title + " - " + name));
}

bool KtTextEntryDlg::EditorHasText() const
{
    // The last position counts the paragraph's end too: an empty rich text gives 0, a single
    // character 1.
    return m_rich ? m_rich->GetLastPosition() > 0 : (m_text && !m_text->GetValue().empty());
}

// Brings the tools in line with the caret. It changes no text, so it may run after any key, click
// or command; in plain mode it does nothing.
void KtTextEntryDlg::UpdateState()
{
    if (!m_rich)
        return;
    wxRichTextAttr attr;
    // Looks at the first selected character, else at the one before the caret: at caret 5 that is
    // position 4, and at caret 0 it is held at 0.
    const long at = m_rich->HasSelection() ? m_rich->GetSelectionRange().GetStart()
                                           : std::max(0L, m_rich->GetInsertionPoint() - 1);
    // An empty text has no character to ask, so the tools show the typing format.
    if (m_rich->GetLastPosition() == 0 || !m_rich->GetStyle(at, attr))
        attr = m_rich->GetDefaultStyleEx();
    const KtRichFormat format = KtRichFormatFromAttr(attr);
    const auto face = std::find(m_faces.begin(), m_faces.end(), format.face);
    if (face != m_faces.end())
        m_fonts->SetSelection(int(face - m_faces.begin()));
    char text[64] = {};
    // The reverse of the mapping into the control: with a factor of 1200, 480 twips are a height
    // of 0.4.
    const double height = double(format.heightTwips) / m_factor;
    // Without a drawing there are no units to show the height in.
    const bool shown = m_dwg ? CAD_FmtNumber(kDtcPageLength, 0, height, text, sizeof text)
                             : CAD_FmtGeneral(height, 0, text, sizeof text) == KT_STATUS_OK;
    // ChangeValue sends no text event, and an unchanged field is not written again.
    if (shown && m_height->GetValue() != wxString::FromUTF8(text))
        m_height->ChangeValue(wxString::FromUTF8(text));
    for (int i = 0; i < 4; ++i)
        m_effects[i]->SetValue((format.effects & (1u << i)) != 0);
    // The fragment form is used to turn the control's colour value back into the drawing's colour
    // number, -1 and -2 included, which is what the colour list holds.
    F run;
    KtRichFormatToFragment(m_dwg, format, m_factor, run);
    m_color->Show(run.Color());
    // The caret's colour is the drawing's current pen colour.
    if (m_dwg && m_dwg->PenColor() != run.Color())
        m_dwg->SetPenColor(run.Color());
    FindWindow(kTeCut)->Enable(m_rich->HasSelection());
    FindWindow(kTeCopy)->Enable(m_rich->HasSelection());
}

void KtTextEntryDlg::ToggleEffect(int id, std::uint32_t bit)
{
    if (!m_rich)
        return;
    wxToggleButton* button = m_effects[id - kTeBold];
    // The first character of the target decides for all of it. In a selection that starts bold and
    // goes on plain, the command takes bold away everywhere; starting plain, it makes everything
    // bold. With no target the typing format decides.
    const bool on = !(KtRichFormatFromAttr([&] {
                          wxRichTextAttr attr;
                          const wxRichTextRange range = TargetRange(m_rich);
                          if (range.GetStart() >= range.GetEnd() || !m_rich->GetStyle(range.GetStart(), attr))
                              attr = m_rich->GetDefaultStyleEx();
                          return attr;
                      }()).effects & bit);
    ChangeFormat(m_rich, TargetRange(m_rich), [&](KtRichFormat& f) { f.effects = on ? (f.effects | bit) : (f.effects & ~bit); });
    // A click has already flipped the toggle button, a menu entry or shortcut has not, so the
    // state is set outright.
    button->SetValue(on);
    m_rich->SetModified(true);
    // A click on a tool took the focus; this gives it back so that typing can go on.
    m_rich->SetFocus();
}

void KtTextEntryDlg::ApplyHeight()
{
    const std::string typed(m_height->GetValue().utf8_str());
    double value = 0.0;
    // The parser says itself what it cannot read.
    if (!CAD_ParNumber(kDtcLength, 0, 0, typed.c_str(), &value))
        return;
    if (!std::isfinite(value)) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsTheLengthIsInvalid), typed.c_str());
        return;
    }
    // Tested before the sign, so a tiny negative value such as -0.0000001 is reported as zero, not
    // as negative.
    if (std::fabs(value) < kZero) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsValueCantBeZero));
        return;
    }
    if (value < 0.0) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsNegativeValue));
        return;
    }
    // The field shows the height on the sheet (times the drawing scale), so
    // a typed height is taken back from the sheet to the drawing.
    if (m_dwg && std::isfinite(m_dwg->DrawingScale()) && std::fabs(m_dwg->DrawingScale()) > kZero)
        value /= m_dwg->DrawingScale();
    // A tiny height is held at one twip, since 0 would leave the run without a size. With a
    // drawing scale of 2 and a factor of 1200, a typed 0.4 is 0.2 in the drawing and 240 twips
    // here.
    const long twips = std::max(1L, KtRichTwips(value, m_factor));
    ChangeFormat(m_rich, TargetRange(m_rich), [&](KtRichFormat& f) { f.heightTwips = twips; });
    m_rich->SetModified(true);
    m_rich->SetFocus();
    // This method is called straight from the field's event, not through OnTextCommand, so it has
    // to refresh the tools itself. That also rewrites the typed text in the usual number form.
    UpdateState();
}

void KtTextEntryDlg::ApplyFace()
{
    const int index = m_fonts->GetSelection();
    // wxNOT_FOUND is negative, so a list with nothing selected ends here.
    if (index < 0 || size_t(index) >= m_faces.size())
        return;
    const std::string face = m_faces[size_t(index)];
    ChangeFormat(m_rich, TargetRange(m_rich), [&](KtRichFormat& f) { f.face = face; });
    m_rich->SetModified(true);
    m_rich->SetFocus();
}

void KtTextEntryDlg::ApplyColor()
{
    const std::uint32_t color = m_color->Apply();
    ChangeFormat(m_rich, TargetRange(m_rich), [&](KtRichFormat& f) { f.color = color; });
    m_rich->SetModified(true);
    m_rich->SetFocus();
}

// Puts the tab stops on the paragraphs present and into the basic style. Filling the control
// replaces the basic style, so this has to follow each CAD_RichEditFromFragments and ResetFormat.
void KtTextEntryDlg::SetTabStops()
{
    if (!m_rich)
        return;
    wxArrayInt tabs;
    if (m_tabWidth > kZero) {
        // Each stop is worked out from its number, so rounding does not add up. A width of 0.5 at
        // a factor of 1200 is 600 twips: the first stop lands at 106 tenths of a millimetre and
        // the fourth at 423, where four rounded steps would give 424.
        for (int i = 1; i <= kTabStops; ++i)
            tabs.Add(TwipsToTenthMm(std::trunc(double(i) * m_tabWidth * m_factor)));
    }
    wxRichTextAttr attr;
    attr.SetTabs(tabs);
    // Limits the change to the tabs and leaves other paragraph settings alone. The flag is set for
    // an empty list too, so a width of 0 takes old stops away.
    attr.SetFlags(wxTEXT_ATTR_TABS);
    m_rich->SetStyleEx(wxRichTextRange(0, std::max(0L, m_rich->GetLastPosition())), attr,
                       wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    // Paragraphs typed later take their stops from here.
    wxRichTextAttr basic = m_rich->GetBasicStyle();
    basic.SetTabs(tabs);
    m_rich->SetBasicStyle(basic);
}

void KtTextEntryDlg::AskTabs()
{
    char text[128] = {};
    // The prompt opens with the present width, in the drawing's units where there is a drawing and
    // as a plain number otherwise.
    if (!m_dwg || !CAD_FmtNumber(kDtcLength, 0, m_tabWidth, text, sizeof text))
        CAD_FmtGeneral(m_tabWidth, 0, text, sizeof text);
    const std::string title = Lexi(kIdsDistanceInput);
    const std::string prompt = Lexi(kIdsEnterDistanceExpression);
    if (CAD_MsgInput(KtPf(this), title.c_str(), kInputNoEditor, prompt.c_str(), text, sizeof text) != 1 ||
        text[0] == '\0')
        return;
    double value = 0.0;
    // The parser says itself what it cannot read.
    if (!CAD_ParNumber(kDtcLength, 0, 0, text, &value))
        return;
    if (!std::isfinite(value)) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsTheLengthIsInvalid), text);
        return;
    }
    if (std::fabs(value) < kZero) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsValueCantBeZero));
        return;
    }
    if (value < 0.0) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsNegativeValue));
        return;
    }
    m_tabWidth = value;
    SetTabStops();
}

// Gives the pattern for text that comes without a format of its own, from a file or from the plain
// control: the default run without its text and without its line ends.
KtTextFragment KtTextEntryDlg::FormatForFiles() const
{
    KtTextFragment format(m_default);
    format.SetText("");
    format.SetFlags(format.Flags() & ~F::kLineBreaks);
    return format;
}

// True means the caller may throw the present text away.
bool KtTextEntryDlg::AskSaveFirst()
{
    const bool modified = m_rich ? m_rich->IsModified() : m_text->IsModified();
    if (!modified)
        return true;
    const int answer = CAD_MsgAskSaveChanges(KtPf(this), m_fileName.c_str());
    // Answer 2 stops the caller. Answer 6 saves and asks for a name even if there is one; if that
    // is cancelled or the write fails, the result is false and the text is kept. Other answers go
    // on without saving.
    if (answer == 2)
        return false;
    if (answer == 6)
        return SaveFile(true);
    return true;
}

void KtTextEntryDlg::NewText()
{
    if (!AskSaveFirst())
        return;
    ClearEditor();
    m_fileName.clear();
    UpdateCaption();
}

void KtTextEntryDlg::ClearEditor()
{
    if (m_rich) {
        // Filling from an empty array empties the control. ResetFormat then replaces the basic
        // style, so SetTabStops, which adds the stops to that style, has to come after it.
        KtTextFragmentArray none;
        CAD_RichEditFromFragments(m_rich, m_dwg, m_layer, none, m_factor);
        ResetFormat();
        SetTabStops();
        m_rich->DiscardEdits();
    } else {
        m_text->Clear();
        m_text->DiscardEdits();
    }
}

// With merge the file goes in at the caret and the text keeps its name, so there is nothing to
// save first. Without it the file replaces the text and gives it its name.
void KtTextEntryDlg::OpenFile(bool merge)
{
    if (!merge && !AskSaveFirst())
        return;
    KtFileInfo info;
    KtFileDlgRequest request;
    request.fileInfo = &info;
    request.hwndOwner = KtPf(this);
    request.filterText = kFileTypes;
    request.titleText = Lexi(kIdsOpenTextFile);
    if (!CAD_DlgFileOpen(&request, nullptr))
        return;
    const std::string path = info.path;
    // The plain editor reads each file as plain text, whatever its name; the rich one chooses by
    // the path. SaveFile follows the same rule.
    const KtTextFileKind kind = m_plain ? KtTextFileKind::Plain : KtTextFileKindOf(path);
    KtTextFragmentArray runs;
    const KtTextFileError error = KtTextFileLoad(path, kind, FormatForFiles(), m_factor, runs);
    if (error != KtTextFileError::None) {
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsCantOpenFile8704), kind == KtTextFileKind::Rich ? "RTF" : "text",
                   path.c_str());
        // The editor stays cleared, the old file name kept.
        if (!merge)
            ClearEditor();
        return;
    }
    if (m_plain) {
        // The plain control takes the characters alone; the formats of the runs are dropped.
        const wxString text = wxString::FromUTF8(runs.GetText());
        if (merge)
            m_text->WriteText(text);
        else
            m_text->SetValue(text);
    } else if (merge) {
        // The file is laid out in a buffer of its own, with no window, and its paragraphs are then
        // inserted with undo. The selection is deleted first, so the merged text takes its place.
        wxRichTextBuffer loaded;
        KtRichEditFill(loaded, m_dwg, m_layer, runs, m_factor);
        m_rich->DeleteSelection();
        m_rich->GetFocusObject()->InsertParagraphsWithUndo(&m_rich->GetBuffer(), m_rich->GetInsertionPoint(), loaded,
                                                           m_rich, 0);
    } else {
        CAD_RichEditFromFragments(m_rich, m_dwg, m_layer, runs, m_factor);
        SetTabStops();
        m_rich->DiscardEdits();
    }
    if (!merge) {
        m_fileName = path;
        UpdateCaption();
    }
}

// Returns true only when the file was written. AskSaveFirst depends on this before it lets the
// text be replaced.
bool KtTextEntryDlg::SaveFile(bool askName)
{
    // Works on a copy of the name; m_fileName changes only after the write has succeeded, so a
    // failed Save As leaves the old name.
    std::string path = m_fileName;
    if (askName || path.empty()) {
        KtFileInfo info;
        KtFileDlgRequest request;
        request.fileInfo = &info;
        request.hwndOwner = KtPf(this);
        request.filterText = kFileTypes;
        request.titleText = Lexi(kIdsSaveTextFile);
        if (!CAD_DlgFileSave(&request))
            return false;
        path = info.path;
    }
    // Has to start empty, since CAD_RichEditToFragments appends.
    KtTextFragmentArray runs;
    if (m_rich)
        CAD_RichEditToFragments(m_dwg, m_rich, runs, m_factor);
    else
        runs.SetToText(m_text->GetValue().utf8_str(), FormatForFiles());
    const KtTextFileKind kind = m_plain ? KtTextFileKind::Plain : KtTextFileKindOf(path);
    if (!KtTextFileSave(path, kind, m_dwg ? m_dwg->EntityHost() : nullptr, m_layer, runs, m_factor)) {
        // The old file stays as it was; the text stays modified.
        CAD_MsgBox(KtPf(this), 0, kBoxError, int(kIdsCantOpenFileForOutput));
        return false;
    }
    m_fileName = path;
    if (m_rich)
        m_rich->DiscardEdits();
    else
        m_text->DiscardEdits();
    UpdateCaption();
    return true;
}

void KtTextEntryDlg::Finish(int result)
{
    if (result == kTeOk || result == kTeInplace) {
        if (m_plain) {
            // At most size - 1 bytes, cut before a character, never inside.
            std::string kept(m_text->GetValue().utf8_str());
            // For a size of 6 at most 5 bytes are kept. "abcdé" is 6 bytes long, and byte 5 is the
            // second half of the "é", so the end steps back to 4 and "abcd" remains. Text that
            // fits is not cut, as end then equals its length.
            std::size_t end = std::min(kept.size(), std::size_t(m_bufferSize - 1));
            while (end > 0 && end < kept.size() && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80)
                --end;
            kept.resize(end);
            CAD_StrCopy(m_buffer, kept.c_str(), std::size_t(m_bufferSize));
        } else if (EditorHasText()) {
            // Freeze holds back repainting while the text is read out. An editor without text does
            // not come here, and the caller's array stays empty.
            m_rich->Freeze();
            CAD_RichEditToFragments(m_dwg, m_rich, *m_request->runs, m_factor);
            m_rich->Thaw();
        }
        // The tab width goes back on OK alone, not on Inplace.
        if (!m_plain && result == kTeOk)
            m_request->tabWidth = m_tabWidth;
    }
    // The command id is the dialog's result; DoModal hands it to the caller.
    EndModal(result);
}

// Built anew at each opening, so that entries are enabled and checked for the state of that
// moment. The caller owns the menu and deletes it.
wxMenu* KtTextEntryDlg::MakeMenu(int menuId)
{
    auto* menu = new wxMenu;
    // The plain control's CanCopy stands in for "has a selection".
    const bool selection = m_rich ? m_rich->HasSelection() : m_text->CanCopy();
    const bool text = EditorHasText();
    const bool canPaste = m_rich ? m_rich->CanPaste() : m_text->CanPaste();
    switch (menuId) {
    case kTextEditorFileMenu:
        menu->Append(kTeNew, "&New");
        menu->Append(kTeOpen, "&Open...");
        menu->Append(kTeMerge, "&Merge...");
        menu->Append(kTeSave, "&Save");
        menu->Append(kTeSaveAs, "Save &As...");
        break;
    case kTextEditorEditMenu:
        menu->Append(kTeUndo, "&Undo\tCtrl+Z")->Enable(m_rich ? m_rich->CanUndo() : m_text->CanUndo());
        menu->Append(kTeCut, "Cu&t\tCtrl+X")->Enable(selection);
        menu->Append(kTeCopy, "&Copy\tCtrl+C")->Enable(selection);
        menu->Append(kTePaste, "&Paste\tCtrl+V")->Enable(canPaste);
        menu->Append(kTeDelete, "&Delete\tDel")->Enable(selection);
        menu->Append(kTeSelectAll, "Select &All\tCtrl+A")->Enable(text);
        // The system has no spell checker: its entry is left out.
        if (!m_plain)
            menu->Append(kTeCharacterMap, "&Character Map...")->Enable(false);
        break;
    case kTextEditorFormatMenu:
        // The check marks copy the toggle buttons, which UpdateState keeps in line with the caret.
        menu->AppendCheckItem(kTeBold, "&Bold")->Check(m_effects[0]->GetValue());
        menu->AppendCheckItem(kTeItalic, "&Italic")->Check(m_effects[1]->GetValue());
        menu->AppendCheckItem(kTeUnderline, "&Underline")->Check(m_effects[2]->GetValue());
        menu->AppendCheckItem(kTeStrikeout, "&Strikeout")->Check(m_effects[3]->GetValue());
        menu->Append(kTeTabs, "&Tabs...");
        break;
    default: break;
    }
    return menu;
}

void KtTextEntryDlg::ShowMenu(int menuId, wxWindow* under)
{
    wxMenu* menu = MakeMenu(menuId);
    // The menu buttons are direct children of the dialog, so their position is already in its
    // coordinates, as PopupMenu wants it. The menu opens at the button's lower edge, or without a
    // button just beside the pointer.
    if (under)
        PopupMenu(menu, under->GetPosition() + wxPoint(0, under->GetSize().y));
    else
        PopupMenu(menu, ScreenToClient(wxGetMousePosition()) + wxPoint(2, 2));
    // PopupMenu returns after the menu has closed, so the menu is no longer in use here.
    delete menu;
}

void KtTextEntryDlg::OnTextCommand(int id)
{
    // Commands that mean the same in both modes are dealt with first and return. The rest are
    // editing commands and go to whichever control exists.
    switch (id) {
    case kTeOk:
    case kTeInplace:
    case kTeCancel: Finish(id); return;
    case kTextEditorFileMenu:
    case kTextEditorEditMenu:
    case kTextEditorFormatMenu: ShowMenu(id, FindWindow(id)); return;
    case kTeNew: NewText(); return;
    case kTeOpen: OpenFile(false); return;
    case kTeMerge: OpenFile(true); return;
    case kTeSave: SaveFile(false); return;
    case kTeSaveAs: SaveFile(true); return;
    case kTeSpellCheck: return;
    case kTeCharacterMap: return;
    case kTeTabs: AskTabs(); return;
    default: break;
    }
    if (m_rich) {
        switch (id) {
        case kTeCut: m_rich->Cut(); break;
        case kTeCopy: m_rich->Copy(); break;
        case kTePaste: m_rich->Paste(); break;
        case kTeDelete: m_rich->DeleteSelection(); break;
        case kTeUndo: m_rich->Undo(); break;
        case kTeSelectAll: m_rich->SelectAll(); break;
        case kTeBold: ToggleEffect(id, F::kBold); break;
        case kTeItalic: ToggleEffect(id, F::kItalic); break;
        case kTeUnderline: ToggleEffect(id, F::kUnderline); break;
        case kTeStrikeout: ToggleEffect(id, F::kStrikeOut); break;
        default: return;
        }
        // Editing commands and effects can change the format at the caret, so the tools are
        // refreshed once here for all of them.
        UpdateState();
        return;
    }
    switch (id) {
    case kTeCut: m_text->Cut(); break;
    case kTeCopy: m_text->Copy(); break;
    case kTePaste: m_text->Paste(); break;
    case kTeDelete: {
        long from = 0, to = 0;
        // Without a selection both ends are equal and Remove takes nothing out.
        m_text->GetSelection(&from, &to);
        m_text->Remove(from, to);
        break;
    }
    case kTeUndo: m_text->Undo(); break;
    case kTeSelectAll: m_text->SelectAll(); break;
    default: break;
    }
}

void KtTextEntryDlg::OnButton(wxCommandEvent& event)
{
    OnTextCommand(event.GetId());
}

void KtTextEntryDlg::OnMenu(wxCommandEvent& event)
{
    OnTextCommand(event.GetId());
}

// Sees keys before the control with the focus does. A key handled here is not skipped, so the
// control does not act on it a second time.
void KtTextEntryDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    const bool inEditor = FindFocus() == m_rich || FindFocus() == m_text;
    // These shortcuts work wherever the focus is in the dialog, for instance in the height field;
    // the ones below need it in the editor.
    if (m_rich && modifiers == wxMOD_CONTROL) {
        switch (key) {
        case 'B': OnTextCommand(kTeBold); return;
        case 'I': OnTextCommand(kTeItalic); return;
        case 'U': OnTextCommand(kTeUnderline); return;
        // Ctrl+S is strikeout, not Save.
        case 'S': OnTextCommand(kTeStrikeout); return;
        default: break;
        }
    }
    if (inEditor) {
        if (key == WXK_DELETE && modifiers == wxMOD_SHIFT) {
            OnTextCommand(kTeCut);
            return;
        }
        if (key == WXK_INSERT && modifiers == wxMOD_CONTROL) {
            OnTextCommand(kTeCopy);
            return;
        }
        if (key == WXK_INSERT && modifiers == wxMOD_SHIFT) {
            OnTextCommand(kTePaste);
            return;
        }
        // Tab is typed into the text instead of moving the focus. Shift+Tab is left to Skip, and
        // so is Tab in other controls.
        if (key == WXK_TAB && modifiers == wxMOD_NONE) {
            if (m_rich)
                m_rich->WriteText("\t");
            else
                m_text->WriteText("\t");
            return;
        }
    }
    event.Skip();
}

int KtTextEntryDlg::DoModal()
{
    // Build could not make the rich control, so the dialog is not shown and the caller gets the
    // same answer as for Cancel.
    if (!m_plain && !m_rich)
        return kTeCancel;
    // Where the user left the editor, and its size, under the dialog's key.
    CAD_DlgRestorePosition(KtPf(this), kDlgTextEditor, 1);
    const int result = ShowModal();
    // Saved whatever the result was, Cancel included.
    CAD_DlgSavePosition(KtPf(this), kDlgTextEditor, 1);
    return result;
}

// Serves either kind of text control and acts on it directly, not through OnTextCommand, so it
// needs no dialog around it. A window of another type is ignored.
void CAD_TextEditContextMenu(wxWindow* window, const wxPoint& position)
{
    auto* rich = dynamic_cast<wxRichTextCtrl*>(window);
    auto* text = dynamic_cast<wxTextCtrl*>(window);
    if (!rich && !text)
        return;
    // From the keyboard: at the caret.
    wxPoint at = position;
    if (at == wxDefaultPosition) {
        // The place used when there is no caret to ask, which includes the plain control.
        wxPoint caretAt(2, 2);
        if (rich && rich->GetCaret())
            caretAt = rich->GetCaret()->GetPosition();
        // Event positions are in screen coordinates, so the caret's place is turned into them as
        // well; the popup call below converts both cases back alike.
        at = window->ClientToScreen(caretAt);
    }
    const bool selection = rich ? rich->HasSelection() : text->CanCopy();
    const bool hasText = rich ? rich->GetLastPosition() > 0 : !text->GetValue().empty();
    char undo[128] = {};
    CAD_MsgLoadString(nullptr, kIdsUndoCtrlZ, undo, sizeof undo);
    wxString undoText = wxString::FromUTF8(undo);
    // The string is not passed through a formatter, so a "%s" in it is replaced by hand.
    undoText.Replace("%s", " ");
    wxMenu menu;
    menu.Append(kTeUndo, undoText)->Enable(rich ? rich->CanUndo() : text->CanUndo());
    menu.AppendSeparator();
    menu.Append(kTeCut, "Cu&t")->Enable(selection);
    menu.Append(kTeCopy, "&Copy")->Enable(selection);
    menu.Append(kTePaste, "&Paste")->Enable(rich ? rich->CanPaste() : text->CanPaste());
    menu.Append(kTeDelete, "&Delete")->Enable(selection);
    menu.AppendSeparator();
    menu.Append(kTeSelectAll, "Select &All")->Enable(hasText);
    // The system has no spell checker: its entry is left out.
    const int chosen = window->GetPopupMenuSelectionFromUser(menu, window->ScreenToClient(at));
    // A menu closed without a choice gives an id that matches no case, and nothing happens.
    switch (chosen) {
    case kTeUndo: rich ? rich->Undo() : text->Undo(); break;
    case kTeCut: rich ? rich->Cut() : text->Cut(); break;
    case kTeCopy: rich ? rich->Copy() : text->Copy(); break;
    case kTePaste: rich ? rich->Paste() : text->Paste(); break;
    case kTeDelete:
        if (rich)
            rich->DeleteSelection();
        else {
            long from = 0, to = 0;
            text->GetSelection(&from, &to);
            text->Remove(from, to);
        }
        break;
    case kTeSelectAll: rich ? rich->SelectAll() : text->SelectAll(); break;
    default: break;
    }
}

// Offers to recolour text that would vanish against the sheet. It works on the request's runs, so
// it has to come before the dialog is made, which moves them into the control.
void KtTextEntryDlgCheckBackground(KtTextEditorRequest& request)
{
    KtTextServices* services = KtTextGetServices();
    if (!services || !request.runs)
        return;
    KtDbDrawing* db = request.drawing ? request.drawing->EntityHost() : nullptr;
    // The host gives the sheet as 0xRRGGBB; colour values are 0xBBGGRR.
    const std::uint32_t sheet = KtGetDlgHost().SheetColor();
    // Swaps the outer two bytes and keeps the middle one: 0x112233 becomes 0x332211.
    const std::uint32_t sheetValue = ((sheet & 0xFF) << 16) | (sheet & 0xFF00) | ((sheet >> 16) & 0xFF);
    const std::int32_t hidden = services->ClosestColor(db, sheetValue);
    KtTextFragmentArray& runs = *request.runs;
    // One match is enough, so the user is asked once for the whole text.
    bool matches = false;
    for (int i = 0; i < runs.GetSize(); ++i)
        matches = matches || runs[i].Color() == hidden;
    if (!matches || CAD_MsgBox(nullptr, 0, kAskYesNo, int(kIdsTheColorOfSomeTextMatchesThe)) != KT_IDYES)
        return;
    // The complement of the sheet's colour: a white sheet, 0xFFFFFF, gives 0, black. Only runs
    // with the hidden colour change; the others keep theirs.
    const std::int32_t shown = services->ClosestColor(db, sheetValue ^ 0xFFFFFF);
    for (int i = 0; i < runs.GetSize(); ++i) {
        if (runs[i].Color() == hidden)
            runs[i].SetColor(shown);
    }
}

int KtTextEntryDlgRun(KtTextEditorRequest& request)
{
    // The dialog reads the runs without testing the pointer, so a request without them ends here.
    if (!request.runs)
        return kTeCancel;
    KtTextEntryDlgCheckBackground(request);
    wxWindow* parent = request.parent ? KtWx(request.parent) : wxTheApp->GetTopWindow();
    KtTextEntryDlg dialog(parent, request);
    return dialog.DoModal();
}

int CAD_TextEditPlain(PfWindow* parent, char* buffer, int size)
{
    // Finish keeps size - 1 bytes and the closing zero, so it needs a size of at least 1.
    if (!buffer || size <= 0)
        return kTeCancel;
    KtTextEntryDlg dialog(parent ? KtWx(parent) : wxTheApp->GetTopWindow(), buffer, size);
    return dialog.DoModal();
}
