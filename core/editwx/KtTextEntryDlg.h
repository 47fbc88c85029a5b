#pragma once
// The text editor (dialog 23): a rich text control with the font list, the
// height field, the colour control, the style buttons and the File, Edit and
// Format menus, and OK, "Inplace Edit" and Cancel. It edits a run list; the
// plain variant edits a text buffer for the text input of the dialogs.
#include <cstdint>
#include <string>

#include <wx/dialog.h>

#include "core/text/KtTextEditor.h"
#include "core/text/KtTextFragment.h"
#include "core/text/KtTextFragmentArray.h"

class KtDwg;
class wxChoice;
class wxRichTextCtrl;
class wxTextCtrl;
class wxToggleButton;
class wxButton;
class wxMenu;
class wxKeyEvent;
class wxCommandEvent;

// Dialog 23 and its control and command ids.
inline constexpr int kDlgTextEditor = 23;
inline constexpr int kTextEditorEdit = 2448;
inline constexpr int kTextEditorFontList = 2447;
inline constexpr int kTextEditorHeight = 2449;
inline constexpr int kTextEditorColor = 2936;
inline constexpr int kTextEditorToolBar = 2906;
inline constexpr int kTextEditorFileMenu = 2901;
inline constexpr int kTextEditorEditMenu = 2902;
inline constexpr int kTextEditorFormatMenu = 2903;
enum KtTextEditorCommand : int {
    kTeOk = 1, kTeCancel = 2, kTeSelectAll = 104, kTeNew = 111, kTeOpen = 112, kTeMerge = 113, kTeSave = 114,
    kTeSaveAs = 115, kTeSpellCheck = 122, kTeCut = 144, kTeCopy = 145, kTePaste = 146, kTeDelete = 150,
    kTeInplace = 155, kTeBold = 291, kTeItalic = 292, kTeUnderline = 293, kTeStrikeout = 294, kTeUndo = 299,
    kTeCharacterMap = 607, kTeTabs = 615
};

// The colour control of the editor: the colour table's rows from "by
// symbol" to colour 16; a choice gives the selection its colour.
class KtTextEditorColor {
public:
    KtTextEditorColor(wxWindow* parent, KtDwg* dwg, std::int32_t layer);
    // Fills the list from the colour table.
    bool Init();
    // The colour value (0xBBGGRR with the "by" bits) of the chosen row.
    std::uint32_t Apply() const;
    void Show(std::int32_t color);
    std::int32_t Current() const;
    wxChoice* Window() const { return m_choice; }

private:
    wxChoice* m_choice = nullptr;
    KtDwg* m_dwg = nullptr;
    std::int32_t m_layer = 0;
    std::vector<std::int32_t> m_rows;
};

class KtTextEntryDlg : public wxDialog {
public:
    // The rich editor over request's runs.
    KtTextEntryDlg(wxWindow* parent, KtTextEditorRequest& request);
    // The plain editor over size bytes of text.
    KtTextEntryDlg(wxWindow* parent, char* text, int size);
    ~KtTextEntryDlg() override;

    // 1 OK, 155 Inplace Edit, 2 Cancel.
    int DoModal();

    // For tests and the commands: the twips per drawing unit the editor
    // shows heights at, and the current tab width.
    double Factor() const { return m_factor; }
    double TabWidth() const { return m_tabWidth; }
    wxRichTextCtrl* RichEditor() const { return m_rich; }

    // Commands of the menus, the buttons and the keys.
    void OnTextCommand(int id);

private:
    void Build();
    void BuildToolRow(wxWindow* row);
    void FillEditor();
    void UpdateState();
    void UpdateCaption();
    void ResetFormat();
    void ToggleEffect(int id, std::uint32_t bit);
    void ApplyHeight();
    void ApplyFace();
    void ApplyColor();
    void AskTabs();
    void SetTabStops();
    bool AskSaveFirst();
    void NewText();
    void ClearEditor();
    void OpenFile(bool merge);
    bool SaveFile(bool askName);
    bool EditorHasText() const;
    void Finish(int result);
    void ShowMenu(int menuId, wxWindow* under);
    wxMenu* MakeMenu(int menuId);
    void OnCharHook(wxKeyEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    KtTextFragment FormatForFiles() const;

    bool m_plain = false;
    KtTextEditorRequest* m_request = nullptr;
    char* m_buffer = nullptr;
    int m_bufferSize = 0;
    KtDwg* m_dwg = nullptr;
    std::int32_t m_layer = 0;
    KtTextFragment m_default;
    double m_factor = 240.0;
    double m_tabWidth = 0.0;
    std::string m_title;
    std::string m_fileName;
    bool m_initialising = true;

    wxRichTextCtrl* m_rich = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxChoice* m_fonts = nullptr;
    wxTextCtrl* m_height = nullptr;
    KtTextEditorColor* m_color = nullptr;
    wxToggleButton* m_effects[4] = {};
    std::vector<std::string> m_faces;
};

// The editor's own context menu (undo, cut, copy, paste, delete, select
// all) at position (screen; wxDefaultPosition: at the caret), for a rich or
// plain text control; the chosen entry is carried out at once.
void CAD_TextEditContextMenu(wxWindow* window, const wxPoint& position);
// Text in the colour nearest to the sheet's would not show: the user is
// asked whether it takes the colour nearest to the sheet's inverse.
void KtTextEntryDlgCheckBackground(KtTextEditorRequest& request);
// Runs the rich editor for a request (the installed text editor).
int KtTextEntryDlgRun(KtTextEditorRequest& request);
// The plain editor over a buffer: the dialogs' text input's "Editor".
int CAD_TextEditPlain(PfWindow* parent, char* buffer, int size);
