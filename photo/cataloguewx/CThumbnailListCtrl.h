#pragma once
// The content view's list window: the entries of a CContentCore as a grid of
// thumbnails with their names under them (icon view) or as rows of small
// pictures (list style), scrolled vertically. Only the entries in view are
// painted, and only they ask for their pictures, so a list of tens of
// thousands of entries opens as fast as one screen of them.
#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

namespace pictavo {

class CContentCore;

class CThumbnailListCtrl : public wxScrolledCanvas {
public:
    explicit CThumbnailListCtrl(CContentCore& core);
    ~CThumbnailListCtrl() override;

    bool CreateList(wxWindow* parent, wxWindowID id, long style);
    // The list changed: new entries, new order or new pictures.
    void RefreshEntries();
    void SetListBackground(const wxColour& colour);
    // Keeps a band of this height free above the first row, for the
    // buttons that stand along the view's top edge.
    void SetTopBand(int height);
    // The entry under a client point, -1 over none.
    int HitTest(const wxPoint& point) const;
    // The client rectangle of an entry (in unscrolled coordinates).
    wxRect ItemRect(int index) const;
    int ColumnCount() const;
    int CellWidth() const;
    int CellHeight() const;
    // How many entries of icon view a client area of width x height shows,
    // rows cut by its bottom edge counted, with text lines of lineHeight.
    static int VisibleEntries(int edge, int lineHeight, int width, int height);
    // Scrolls an entry into view.
    void EnsureVisible(int index);
    // The first and last entries in view.
    void VisibleRange(int& first, int& last) const;

    // Paints the entries in view.
    void OnDraw(wxDC& dc) override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnListSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnKey(wxKeyEvent& event);
    void UpdateVirtualSize();
    void TellVisibleRange();
    const wxBitmap* BitmapOf(int image);

    CContentCore& m_core;
    // wx bitmaps of the pictures painted so far in this fill, by image index.
    std::vector<wxBitmap> m_bitmaps;
    uint32_t m_generation = 0;
    int m_topBand = 0;
};

} // namespace pictavo
