#pragma once
// The flat controls of the property grid and the small buttons of the
// shared dialogs: a drop-down list and a date picker drawn without a sunken
// border (the list paints its own flat face), a push button that leaves its
// drawing to its parent and clicks only when released over itself, the
// image button the catalogue's picture pane shows, and the edit picker (a
// text with a pick button).
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/datectrl.h>
#include <wx/event.h>

#include "util/shared/CHvControlRules.h"

class wxBitmapButton;
class wxDC;
class wxTextCtrl;

// The library's own small pictures by number (markers, mode buttons, drop-down
// arrows), magenta already transparent; an empty bitmap for another number.
wxBitmap HvControlBitmap(int bitmapId);

// A drop-down list with a flat face; choosing an entry raises wxEVT_CHOICE.
class CFlatComboBox : public wxControl {
public:
    CFlatComboBox(wxWindow* parent, int id, const wxPoint& at = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    void Append(const std::string& entry) { m_entries.push_back(entry); }
    void Clear();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // -1 for none; an index outside the entries clears the selection.
    void SetSelection(int index);
    int GetSelection() const { return m_selection; }
    std::string GetStringSelection() const;
    // The entry exactly equal to text, or -1.
    int FindString(const std::string& text) const;
    // Chooses an entry as the user does: selected, wxEVT_CHOICE raised.
    void Choose(int index);
    // Paints the face into dc as its paint event does.
    void Paint(wxDC& dc);
    // Opens the list under the box; returns when it closes.
    void DropDown();
    // While the list is open the box keeps its place though the focus is
    // with the list.
    bool IsDroppedDown() const { return m_dropped; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    wxSize DoGetBestSize() const override;

    std::vector<std::string> m_entries;
    int m_selection = -1;
    bool m_dropped = false;
};

// A date picker without the sunken border.
class CFlatDateTimeCtrl : public wxDatePickerCtrl {
public:
    CFlatDateTimeCtrl(wxWindow* parent, int id);
};

// A push button drawn by its parent: every paint hands the parent a draw
// request (CClickButton::DrawItem) through the draw-item callback, and a
// command (wxEVT_BUTTON) is raised only for a release over the button.
class CClickButton : public wxControl {
public:
    struct DrawItem {
        int id = 0;
        bool selected = false; // pressed and the pointer over it
        wxDC* dc = nullptr;
        wxRect rect;
    };
    using DrawCallback = std::function<void(const DrawItem&)>;

    CClickButton(wxWindow* parent, int id, const wxString& label, const wxPoint& at, const wxSize& size);
    void setDrawItem(DrawCallback draw) { m_draw = std::move(draw); }
    bool Pressed() const { return m_click.Pressed(); }
    bool Tracking() const { return m_click.Tracking(); }
    bool SetFont(const wxFont& font) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    DrawCallback m_draw;
    CHvClickTracker m_click;
};

// The image button: shows a bitmap (method 3), clears it (method 4) and
// raises a click (event 1) as wxEVT_BUTTON.
class CImageButtonCtrl : public wxControl {
public:
    enum : int { kMethodSetImage = 3, kMethodClear = 4, kEventClick = 1 };
    static constexpr const char* kClassId = "{6E19026C-69AF-43E0-8414-0357B63780E0}";

    CImageButtonCtrl() = default;
    // The class name and creation context are not used; true when the window exists.
    bool Create(const char* className, const char* windowName, long style, const wxRect& rect, wxWindow* parent,
                int id, void* context = nullptr);
    void SetImage(const wxBitmap& picture);
    // Shows the picture file at path; false (and cleared) when it cannot be read.
    bool SetImageFile(const std::string& path);
    void ClearImage();
    bool HasImage() const { return m_picture.IsOk(); }
    const wxBitmap& Image() const { return m_picture; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxBitmap m_picture;
};

// A text with a pick button beside it. The pick button raises event 1 (a
// wxEVT_BUTTON with the picker's id), a change of the text event 3 (a
// wxEVT_TEXT with the picker's id).
class CEditPickerCtrl : public wxControl {
public:
    enum : int { kEventClick = 1, kEventChange = 3 };

    CEditPickerCtrl(wxWindow* parent, int id, const wxPoint& at = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    std::string GetText() const;
    // Sets the text without raising a change.
    void SetText(const std::string& text);
    wxTextCtrl* Edit() const { return m_edit; }
    wxWindow* PickButton() const { return m_pick; }

private:
    void OnSize(wxSizeEvent& event);
    void Place();

    wxTextCtrl* m_edit = nullptr;
    wxWindow* m_pick = nullptr;
    bool m_setting = false;
};
