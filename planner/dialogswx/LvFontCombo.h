#pragma once
// The planner's font lists: a read-only owner-drawn drop-down whose rows show
// each font name in its own face. The dialog templates name it as the
// subclass of their font lists' wxOwnerDrawnComboBox.
#include <wx/odcombo.h>

class LvFontComboBox : public wxOwnerDrawnComboBox {
public:
    LvFontComboBox() = default;
    ~LvFontComboBox() override;

    // One row in its own face, and its height; the list draws through them.
    void DrawRow(wxDC& dc, const wxRect& rect, int item, int flags) const;
    wxCoord MeasureRow(size_t item) const;

    // The rows drawn in their own face since the program started; a test
    // reads it to tell the owner-drawn rows from the toolkit's.
    static long RowsDrawn();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    // The list is the box's own, which forgets the box as the box goes.
    void DoSetPopupControl(wxComboPopup* popup) override;

private:
    class FontPopup* m_popup = nullptr;
    wxDECLARE_DYNAMIC_CLASS(LvFontComboBox);
};

// Keeps the font list's class in the program for the templates that name it.
void LvRegisterFontCombo();
