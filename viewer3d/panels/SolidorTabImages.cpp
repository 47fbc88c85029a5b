/*
 * Draws the 16 x 16 tab pictures in code. MakeTabImages gets the number of pictures for a bitmap
 * id from TabImageCount, paints each on a grey ground and adds it to an image list in which that
 * grey is transparent. The caller owns the list and must keep it alive while a notebook shows it.
 */
#include "viewer3d/panels/SolidorTabImages.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/pen.h>

namespace solidor {

namespace {

// Any pixel drawn in exactly this grey turns transparent, so the shapes must not use it.
const wxColour kMask(192, 192, 192);

// A sheet with lines: the property form.
void DrawForm(wxDC& dc)
{
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(2, 1, 12, 14);
    dc.SetPen(wxPen(wxColour(0, 90, 170)));
    for (int y = 4; y <= 12; y += 3)
        dc.DrawLine(4, y, 12, y);
}

// A list with a ticked box in each row: the object list.
void DrawList(wxDC& dc)
{
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(*wxWHITE_BRUSH);
    for (int y = 1; y <= 11; y += 5) {
        dc.DrawRectangle(1, y, 4, 4);
        dc.DrawLine(7, y + 2, 15, y + 2);
    }
    dc.SetPen(wxPen(wxColour(0, 140, 0)));
    for (int y = 1; y <= 11; y += 5)
        dc.DrawLine(2, y + 2, 4, y + 3);
}

// The content pages: a small coloured shape each.
void DrawContent(wxDC& dc, int index)
{
    static const wxColour colours[] = {{40, 150, 40}, {120, 90, 40}, {200, 60, 60}, {60, 110, 200},
        {220, 170, 30}, {130, 60, 160}, {230, 120, 20}};
    dc.SetPen(wxPen(wxColour(48, 48, 48)));
    // Colour and shape repeat at different rates, so pictures 0, 3 and 6 are all ellipses but
    // differ in colour.
    dc.SetBrush(wxBrush(colours[index % 7]));
    switch (index % 3) {
    case 0: dc.DrawEllipse(2, 2, 12, 12); break;
    case 1: dc.DrawRectangle(2, 3, 12, 10); break;
    default: {
        const wxPoint points[] = {{8, 1}, {15, 14}, {1, 14}};
        dc.DrawPolygon(3, points);
    }
    }
}

} // namespace

int TabImageCount(int bitmapId)
{
    if (bitmapId == kTabImagesWorkspace)
        return 2;
    if (bitmapId == kTabImagesContent)
        return 7;
    // An unknown id therefore gives an empty image list, not a null pointer.
    return 0;
}

std::unique_ptr<wxImageList> MakeTabImages(int bitmapId)
{
    auto images = std::make_unique<wxImageList>(16, 16, true, 1);
    for (int i = 0; i < TabImageCount(bitmapId); ++i) {
        wxBitmap bitmap(16, 16, 24);
        {
            // The inner block ends the device context, which releases the bitmap before it is
            // added to the list.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(kMask));
            dc.Clear();
            if (bitmapId == kTabImagesWorkspace)
                i == 0 ? DrawForm(dc) : DrawList(dc);
            else
                DrawContent(dc, i);
        }
        images->Add(bitmap, kMask);
    }
    return images;
}

} // namespace solidor
