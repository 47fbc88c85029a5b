/*
 * Shows a modal list of textures beside a picture and hands back the bitmap id of the picked row.
 * The base class does all the work; the three derived pickers supply just a dialog id, a caption
 * and a table of text and bitmap ids. The constructor builds the controls and binds the events,
 * and OnInitDialog then fills the list, storing each bitmap id as the row's client data. A
 * selection reads that id back into m_chosen, previews it and enables OK. OnOK and OnCancel end
 * the modal loop with the id or 0, which becomes the result of DoModal.
 */
#include "viewer3d/shell/CChooseTextureDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "resources/solidor/SolidorStringIds.h"
#include "viewer3d/shell/LoadResString.h"
#include "viewer3d/shell/SolidorBitmaps.h"
#include "viewer3d/shell/SolidorIds.h"

namespace solidor {

namespace {

// Dialog units of the 8-point font, turned into pixels as the system does
// (about 1.5 pixels across, 1.625 down).
constexpr int kPictureSide = 263;  // 175 units
// 173 * 1.5 = 259.5 and, for the height below, 121 * 1.625 = 196.6, each taken to the nearest
// whole pixel.
constexpr int kListWidth = 260;    // 173 units
constexpr int kListHeight = 197;   // 121 units

// Text and bitmap ids advance in step from their first values, so both must be consecutive in the
// resources for the whole count; a gap would pair a name with the wrong picture.
std::vector<TextureChoice> Numbered(unsigned firstText, int firstBitmap, int count)
{
    std::vector<TextureChoice> out;
    for (int i = 0; i < count; ++i)
        out.push_back({firstText + static_cast<unsigned>(i), firstBitmap + i});
    return out;
}

// Puts the one entry with its own name ahead of the numbered ones, making it row 0 of the list.
std::vector<TextureChoice> With(TextureChoice first, std::vector<TextureChoice> rest)
{
    rest.insert(rest.begin(), first);
    return rest;
}

} // namespace

CChooseTextureDlgBase::CChooseTextureDlgBase(
    wxWindow* parent, int dialogId, const char* caption, std::vector<TextureChoice> choices)
    : wxDialog(parent, dialogId, caption), m_choices(std::move(choices))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_picture = new wxStaticBitmap(this, kIdcTexturePicture, wxBitmap(), wxDefaultPosition,
        wxSize(kPictureSide, kPictureSide));
    row->Add(m_picture, 0, wxALL, 8);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(this, wxID_ANY, "Textures:"), 0, wxBOTTOM, 4);
    m_list = new wxListBox(this, kIdcTextureList, wxDefaultPosition, wxSize(kListWidth, kListHeight));
    side->Add(m_list, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    side->AddStretchSpacer();
    side->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, 8);
    row->Add(side, 1, wxALL | wxEXPAND, 8);
    top->Add(row, 1, wxEXPAND);
    SetSizerAndFit(top);

    // None of these handlers skips its event, so wxDialog's own handling does not follow. For OK
    // that matters: the base would end the dialog with wxID_OK instead of the bitmap id.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChange(); }, kIdcTextureList);
    Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnDblClk(); }, kIdcTextureList);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowBitmap(kIdbPreview); }, kIdShowPreview);
}

int CChooseTextureDlgBase::DoModal()
{
    return ShowModal();
}

bool CChooseTextureDlgBase::OnInitDialog()
{
    m_list->Clear();
    // The client data is the id itself widened to pointer size, not an address, so there is
    // nothing to free and it must not be dereferenced.
    for (const TextureChoice& choice : m_choices)
        m_list->Append(wxString::FromUTF8(LoadResString(choice.textId)),
            reinterpret_cast<void*>(static_cast<intptr_t>(choice.bitmapId)));
    m_list->SetSelection(wxNOT_FOUND);
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetFocus();
    // OK stays disabled until OnSelChange finds a row with a nonzero id.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(false);
    // Queued, so the first preview is drawn from the event loop after this set-up has returned.
    // wxQueueEvent takes ownership of the event.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, kIdShowPreview));
    return true;
}

void CChooseTextureDlgBase::OnSelChange()
{
    const int selection = m_list->GetSelection();
    m_chosen = selection == wxNOT_FOUND
        ? 0 : static_cast<int>(reinterpret_cast<intptr_t>(m_list->GetClientData(static_cast<unsigned>(selection))));
    if (m_chosen != 0) {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->Enable(true);
        ShowBitmap(m_chosen);
    }
}

void CChooseTextureDlgBase::OnDblClk()
{
    OnOK();
}

// Reads the selection afresh instead of relying on m_chosen, as a double click comes here too.
// With no row selected the result is 0, the same as Cancel.
void CChooseTextureDlgBase::OnOK()
{
    const int selection = m_list->GetSelection();
    m_chosen = selection == wxNOT_FOUND
        ? 0 : static_cast<int>(reinterpret_cast<intptr_t>(m_list->GetClientData(static_cast<unsigned>(selection))));
    // EndModal is valid only while the dialog runs modally; the check lets the handler be called
    // without a modal loop.
    if (IsModal())
        EndModal(m_chosen);
}

void CChooseTextureDlgBase::OnCancel()
{
    m_chosen = 0;
    if (IsModal())
        EndModal(0);
}

// An id that does not load leaves the previous picture and m_shown as they were, so m_shown names
// the bitmap really on display. Update repaints at once instead of waiting for the next idle
// paint.
void CChooseTextureDlgBase::ShowBitmap(int id)
{
    const wxBitmap bitmap = LoadBitmapResource(id);
    if (!bitmap.IsOk())
        return;
    m_picture->SetBitmap(bitmap);
    m_shown = id;
    Update();
}

// Nine rows, the default one and eight numbered. The sky picker has ten, and all three share the
// numbered names that start at kIdsTexture01.
CChooseTextureDlg::CChooseTextureDlg(wxWindow* parent)
    : CChooseTextureDlgBase(parent, kIddChooseGround, "Choose Default Ground Texture",
          With({kIdsGrassTexture, kIdbGrass}, Numbered(kIdsTexture01, kIdbGround01, 8)))
{
}

CChooseSkyTextureDlg::CChooseSkyTextureDlg(wxWindow* parent)
    : CChooseTextureDlgBase(parent, kIddChooseSky, "Choose Default Sky Texture",
          With({kIdsSkyTexture, kIdbSky}, Numbered(kIdsTexture01, kIdbSky01, 9)))
{
}

CChooseRoofTextureDlg::CChooseRoofTextureDlg(wxWindow* parent)
    : CChooseTextureDlgBase(parent, kIddChooseRoof, "Choose Default Roof Texture",
          With({kIdsRoofTexture, kIdbRoof}, Numbered(kIdsTexture01, kIdbRoof01, 8)))
{
}

} // namespace solidor
