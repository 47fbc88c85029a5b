#pragma once
// The three pickers of the default ground, sky and roof textures: a list of
// the built-in textures beside a preview of the chosen one. DoModal answers
// the chosen bitmap's resource id, or 0.
#include <vector>

#include <wx/dialog.h>

class wxListBox;
class wxStaticBitmap;

namespace solidor {

struct TextureChoice {
    unsigned textId; // the list text's string id
    int bitmapId;    // the item's data
};

class CChooseTextureDlgBase : public wxDialog {
public:
    int DoModal();
    bool OnInitDialog();
    // The list's selection change, double click, OK and Cancel.
    void OnSelChange();
    void OnDblClk();
    void OnOK();
    void OnCancel();
    void ShowBitmap(int id);

    const std::vector<TextureChoice>& Choices() const { return m_choices; }
    wxListBox* List() const { return m_list; }
    int Chosen() const { return m_chosen; }
    int ShownBitmap() const { return m_shown; }

protected:
    CChooseTextureDlgBase(wxWindow* parent, int dialogId, const char* caption, std::vector<TextureChoice> choices);

private:
    std::vector<TextureChoice> m_choices;
    wxListBox* m_list = nullptr;
    wxStaticBitmap* m_picture = nullptr;
    int m_chosen = 0;
    int m_shown = 0;
};

class CChooseTextureDlg : public CChooseTextureDlgBase {
public:
    explicit CChooseTextureDlg(wxWindow* parent);
};

class CChooseSkyTextureDlg : public CChooseTextureDlgBase {
public:
    explicit CChooseSkyTextureDlg(wxWindow* parent);
};

class CChooseRoofTextureDlg : public CChooseTextureDlgBase {
public:
    explicit CChooseRoofTextureDlg(wxWindow* parent);
};

} // namespace solidor
