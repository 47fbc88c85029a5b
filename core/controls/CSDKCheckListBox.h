#pragma once
// The check list box the wizards' pages and the toolbar editor share: a list
// of texts, each with a check box, that can show separator lines between
// groups of entries. An entry whose text is the separator text is drawn as an
// etched line across the list when the box was made with separators; it keeps
// a check state like any entry.
//
// GTK's own check list box draws its rows itself and cannot show a line in
// place of a row, so the box is a list window of our own: it draws its check
// boxes, texts and separators and takes the clicks, the double clicks and the
// space key as a check list box does.
#include <wx/vlbox.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PfGdiTypes.h"

class wxDC;

// The text of a separator entry.
inline constexpr std::string_view kCheckListSeparatorText = "@-@-@-@-@-@";

// Check states.
inline constexpr int kCheckListUnchecked = 0;
inline constexpr int kCheckListChecked = 1;
inline constexpr int kCheckListIndeterminate = 2;

// Whether an entry of text is drawn as a separator in a box whose separator
// switch is separators.
bool CSDKCheckListIsSeparator(int separators, std::string_view text);

// The state a toggle gives: checked becomes unchecked; unchecked and
// indeterminate become checked.
int CSDKCheckListToggled(int state);

// The two colours of the etched line.
enum class CSDKEtchColour { Shadow, Face };

// One run of pixels of the etched line: its rectangle (right and bottom
// exclusive) and its colour.
struct CSDKEtchRun {
    tagRECT rect;
    CSDKEtchColour colour;
};

// What a separator entry paints over its item rectangle (right and bottom
// exclusive): the fill, one pixel larger on each side, in the window's
// background colour, then the etched line as runs of pixels. The line is two
// pen strokes of one pixel; as a pen stroke does, each of their segments
// sets the pixels from its start up to, not including, its end.
struct CSDKEtchedLine {
    tagRECT fill;
    std::vector<CSDKEtchRun> runs;
};
CSDKEtchedLine CSDKCheckListEtchedLine(const tagRECT& item);

class CSDKCheckListBox : public wxVListBox {
public:
    // The message the box's owner forwards to have one entry drawn
    // (lParam: a CSDKCheckListDrawItem) or measured (lParam: an int that
    // receives the height).
    enum Message : unsigned { kDrawItem = 1, kMeasureItem = 2 };
    struct CSDKCheckListDrawItem {
        wxDC* dc = nullptr;
        tagRECT rect{};
        int item = -1;
    };

    explicit CSDKCheckListBox(int separators = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_SUNKEN);

    // ---- Entries ----
    int Append(const std::string& text, intptr_t data = 0);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    std::string GetString(int item) const;
    void Check(int item, int state = kCheckListChecked);
    // The entry's check state; unchecked for an entry that is not there.
    int GetCheck(int item) const;
    void SetItemData(int item, intptr_t data);
    intptr_t GetItemData(int item) const;
    int Separators() const { return m_separators; }

    // Passes a message of the owner's to OnChildNotify; answers 1.
    int HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam);
    // Draws a separator entry as its etched line (handled: true); any other
    // message or entry is left to the box's own drawing (false).
    virtual bool OnChildNotify(unsigned message, uintptr_t wParam, intptr_t lParam, intptr_t* result);
    // Releases the check records and item data a check list box window keeps
    // per entry; nothing for another window or none.
    static void Cleanup(wxWindow* list);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    struct Entry {
        std::string text;
        intptr_t data = 0;
        int check = kCheckListUnchecked;
    };
    bool IsSeparatorItem(int item) const;
    void DrawSeparator(wxDC& dc, const tagRECT& rect) const;
    // Toggles the entry's check and tells the owner as a check list box does.
    void Toggle(int item);
    // The check box's square in an entry's rectangle.
    wxRect CheckRect(const wxRect& item) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);

    int m_separators = 0;
    std::vector<Entry> m_entries;
};
