/*
 * Draws the picker's pictures from the zone table, registers them by bitmap id and runs the dialog
 * over them. The colour of a pixel links map and zone: MakeMap paints land in exact zone colours,
 * and ZoneFromCursor composes Picture and looks the colour under a point up in kZones. The check
 * boxes hold the choice while the dialog runs; the caller's mask is read in onInitDialog and
 * written on OK. The maps, the shown region and the open picker are static, so MouseOverProc,
 * which receives just a window, finds its dialog through s_open.
 */
#include "util/dialogs/CHvDlgZonePicker.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/window.h>

#include "platform/PfGraphics.h"
#include "platform/PfMessage.h"
#include "resources/halvernutil/HalvernUtilStringIds.h"
#include "util/sql/CRegistry.h"
#include "util/shared/CHvUtilFile.h"
#include "util/shared/CHvUtilFormat.h"
#include "util/shared/CHvUtilString.h"

namespace {

// Row i holds zone i + 1. Paint, Picture and MouseOverProc index by that rule, so the rows must
// stay in zone order. The colours must differ from one another and from the other picture colours
// below, since ZoneFromCursor takes the first row that matches.
constexpr std::array<CHvZoneRow, 10> kZones = {{
    {1, 0, 255, 0, 10103, 10104, 6, 335, kHvUtilIdsZone1},
    {2, 12, 8, 136, 10105, 10106, 39, 335, kHvUtilIdsZone2},
    {3, 129, 0, 0, 10107, 10108, 67, 335, kHvUtilIdsZone3},
    {4, 0, 0, 0, 10109, 10110, 94, 335, kHvUtilIdsZone4},
    {5, 0, 128, 128, 10111, 10112, 121, 335, kHvUtilIdsZone5},
    {6, 0, 128, 0, 10113, 10114, 148, 335, kHvUtilIdsZone6},
    {7, 140, 127, 197, 10115, 10116, 174, 335, kHvUtilIdsZone7},
    {8, 255, 0, 0, 10117, 10118, 202, 335, kHvUtilIdsZone8},
    {9, 0, 0, 255, 10119, 10120, 229, 335, kHvUtilIdsZone9},
    {10, 255, 255, 0, 10121, 10122, 256, 335, kHvUtilIdsZone10},
}};

// Kept in the order of kMapIds: the combo's selection index is also the index of the map in
// m_ahBmpBG and the region number given to MakeMap.
constexpr unsigned kRegionNames[CHvDlgZonePicker::kRegions] = {kHvUtilIdsContinentalUs, kHvUtilIdsAlaskaHawaii,
                                                              kHvUtilIdsEurope, kHvUtilIdsAustralia};
// A wxRect made from two points includes both corners, so this is 548 wide and 279 high, rows 40
// to 318.
const wxRect kMapArea(wxPoint(0, 40), wxPoint(547, 318));
// Starts to the right of the boxes: the last one lies at x 256 and is 27 wide, so it ends at 282.
const wxRect kLowerRight(wxPoint(290, 319), wxPoint(547, 377));
const wxColour kYellow(255, 255, 0);
// Colours of the pictures that are no zone's colour.
constexpr PfRgba kSea = PfRgba::Opaque(46, 84, 120);
constexpr PfRgba kFrame = PfRgba::Opaque(60, 90, 60);
constexpr PfRgba kPanel = PfRgba::Opaque(32, 56, 32);
constexpr PfRgba kBoxFace = PfRgba::Opaque(200, 200, 196);
constexpr PfRgba kBoxEdge = PfRgba::Opaque(110, 110, 106);
// Fills the check field of a box; the tick mark itself is drawn in kBoxEdge.
constexpr PfRgba kTick = PfRgba::Opaque(250, 250, 250);

PfRgba ZoneColour(const CHvZoneRow& z)
{
    return PfRgba::Opaque(z.r, z.g, z.b);
}

// A map of a region: land in bands of the zones from north to south,
// shaped by a coast line of the region's own; every land pixel has the
// exact colour of its zone.
PfImage MakeMap(int region)
{
    // The whole client area starts as panel and only the rows of kMapArea are painted over, which
    // leaves room for the combo above and for boxes, buttons and texts below.
    PfImage map(CHvDlgZonePicker::kClientWidth, CHvDlgZonePicker::kClientHeight, kPanel);
    // The region number shifts and stretches the waves, so each region gets its own coast and gets
    // the same one on every call.
    const double phase = region * 1.7, waves = 2.0 + region;
    for (int y = kMapArea.GetTop(); y <= kMapArea.GetBottom(); ++y)
        for (int x = 0; x < CHvDlgZonePicker::kClientWidth; ++x) {
            const double u = static_cast<double>(x) / CHvDlgZonePicker::kClientWidth;
            // v runs from 0 in the top row to 278 / 279 in the bottom one, and u likewise from
            // left to right, so the limits below are fractions of the map.
            const double v = static_cast<double>(y - kMapArea.GetTop()) / kMapArea.GetHeight();
            const double coast = 0.08 + 0.05 * std::sin(u * waves * 3.14159 + phase);
            const bool land = v > coast && v < 0.95 - 0.06 * std::cos(u * 5 + phase) && u > 0.04 + 0.03 * std::sin(v * 7) &&
                              u < 0.96 - 0.04 * std::sin(v * 5 + phase);
            if (!land) {
                map.SetPixel(x, y, kSea);
                continue;
            }
            // Colder to the north (and, in the southern region, to the south).
            double t = region == 3 ? 1.0 - v : v;
            // The wave bends the borders of the bands, and the offsets move region 1 towards the
            // low zones and region 2 towards the high ones. In region 0 at u 0.5 and v 0.5, t is
            // 0.5 + 0.08 * sin(4.5), about 0.42, which is band 4 and so zone 5.
            t += 0.08 * std::sin(u * 9 + phase) + (region == 1 ? -0.25 : 0) + (region == 2 ? 0.1 : 0);
            // The wave and the offsets can push t below 0 or past 1; the clamp keeps the index
            // inside the ten rows.
            const int band = std::clamp(static_cast<int>(t * 10), 0, 9);
            map.SetPixel(x, y, ZoneColour(kZones[static_cast<size_t>(band)]));
        }
    // Drawn last, over the land and sea of the first and last map rows; a point on the frame
    // belongs to no zone.
    for (int x = 0; x < CHvDlgZonePicker::kClientWidth; ++x) {
        map.SetPixel(x, kMapArea.GetTop(), kFrame);
        map.SetPixel(x, kMapArea.GetBottom(), kFrame);
    }
    return map;
}

// A zone's box: a swatch of the zone's colour over a face with an edge; the
// checked one carries a tick.
PfImage MakeBox(const CHvZoneRow& z, bool checked)
{
    // The same size as the child window that BuildTemplate makes for a box.
    constexpr int w = 27, h = 40;
    PfImage box(w, h, kBoxEdge);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            box.SetPixel(x, y, kBoxFace);
    for (int y = 4; y < 22; ++y)
        for (int x = 4; x < w - 4; ++x)
            box.SetPixel(x, y, ZoneColour(z));
    for (int y = 26; y < 37; ++y)
        for (int x = 7; x < 20; ++x)
            box.SetPixel(x, y, (x == 7 || x == 19 || y == 26 || y == 36) ? kBoxEdge : kTick);
    if (checked)
        for (int i = 0; i < 9; ++i) {
            // The short stroke goes down from (9, 31) to (11, 33), the long one up from (12, 33)
            // to (17, 28); d repeats each point one row lower, so the line is two pixels thick.
            const int x = 9 + i, y = i < 3 ? 31 + i : 33 - (i - 3);
            for (int d = 0; d < 2; ++d)
                box.SetPixel(x, std::clamp(y + d, 27, 35), kBoxEdge);
        }
    return box;
}

// A button picture with its word, drawn by the toolkit's text.
PfImage MakeButton(const char* word, bool over)
{
    constexpr int w = 52, h = 24;
    wxBitmap bitmap(w, h, 24);
    {
        // The inner block ends the device context before the bitmap is read, because a bitmap
        // should not be converted while it is still selected into a wxMemoryDC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(over ? wxColour(90, 140, 90) : wxColour(60, 100, 60)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(20, 40, 20)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
        dc.SetTextForeground(over ? kYellow : wxColour(235, 235, 225));
        const wxSize extent = dc.GetTextExtent(word);
        dc.DrawText(word, (w - extent.x) / 2, (h - extent.y) / 2);
    }
    const wxImage image = bitmap.ConvertToImage();
    PfImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.SetPixel(x, y, PfRgba::Opaque(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    return out;
}

// Wraps a drawing function so that nothing is drawn at registration; each call of the result draws
// anew and hands the caller a bitmap to own.
std::function<std::unique_ptr<PfBitmap>()> Maker(std::function<PfImage()> make)
{
    return [make] { return PfBitmap::FromImage(make()); };
}

wxBitmap ToWx(const PfImage& image)
{
    wxImage out(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = image.Pixel(x, y);
            out.SetRGB(x, y, c.r, c.g, c.b);
        }
    return wxBitmap(out);
}

void BuildTemplate(wxDialog& dialog)
{
    dialog.SetClientSize(CHvDlgZonePicker::kClientWidth, CHvDlgZonePicker::kClientHeight);
    // A wxWidgets parent deletes its children, so these windows need no owner here.
    new wxComboBox(&dialog, CHvDlgZonePicker::kRegionCombo, "", wxPoint(8, 8), wxSize(200, -1), 0, nullptr,
                   wxCB_READONLY);
    // The ids run from kFirstBox in zone order, so zone 3 gets 7174. onInitDialog, onWMCommand and
    // the highlight rely on this mapping.
    for (const CHvZoneRow& z : kZones)
        new wxWindow(&dialog, CHvDlgZonePicker::kFirstBox + z.zone - 1, wxPoint(z.x, z.y), wxSize(27, 40));
    new wxWindow(&dialog, wxID_OK, wxPoint(425, 378), wxSize(52, 24));
    new wxWindow(&dialog, wxID_CANCEL, wxPoint(479, 378), wxSize(52, 24));
}

} // namespace

// Shared by the pickers of the process: filled in onInitDialog and emptied by the destructor,
// while the chosen region below outlives both.
std::array<std::unique_ptr<PfBitmap>, CHvDlgZonePicker::kRegions> CHvDlgZonePicker::m_ahBmpBG;
int CHvDlgZonePicker::m_iSelBG = -1;
// Set in onInitDialog and cleared after the modal run and in the destructor, so that the hover
// callback does not follow a pointer to a picker that is gone.
CHvDlgZonePicker* CHvDlgZonePicker::s_open = nullptr;

void HvUIRegisterZonePickerResources()
{
    // A function-local static is initialised once, even with several threads, so later pickers
    // skip the registration. The lambdas capture r and z by value because they may run after the
    // loops have ended.
    static const bool done = [] {
        HvUIRegisterTemplate(nullptr, CHvDlgZonePicker::kTemplate, BuildTemplate);
        for (int r = 0; r < CHvDlgZonePicker::kRegions; ++r)
            HvUIRegisterBitmap(nullptr, CHvDlgZonePicker::kMapIds[r], Maker([r] { return MakeMap(r); }));
        for (const CHvZoneRow& z : kZones) {
            HvUIRegisterBitmap(nullptr, z.unchecked, Maker([z] { return MakeBox(z, false); }));
            HvUIRegisterBitmap(nullptr, z.checked, Maker([z] { return MakeBox(z, true); }));
        }
        HvUIRegisterBitmap(nullptr, CHvDlgZonePicker::kOkBitmaps[0], Maker([] { return MakeButton("OK", false); }));
        HvUIRegisterBitmap(nullptr, CHvDlgZonePicker::kOkBitmaps[1], Maker([] { return MakeButton("OK", true); }));
        HvUIRegisterBitmap(nullptr, CHvDlgZonePicker::kCancelBitmaps[0], Maker([] { return MakeButton("Cancel", false); }));
        HvUIRegisterBitmap(nullptr, CHvDlgZonePicker::kCancelBitmaps[1], Maker([] { return MakeButton("Cancel", true); }));
        HvUIRegisterBitmap(nullptr, CHvDlgZonePicker::kMouseOverPicture,
                           Maker([] { return PfImage(290, 60, kPanel); }));
        return true;
    }();
    (void)done;
}

const std::array<CHvZoneRow, 10>& CHvDlgZonePicker::Zones()
{
    return kZones;
}

CHvDlgZonePicker::CHvDlgZonePicker()
{
    // The ids must be registered before doModal names the template and onInitDialog loads the
    // bitmaps.
    HvUIRegisterZonePickerResources();
}

CHvDlgZonePicker::~CHvDlgZonePicker()
{
    if (s_open == this)
        s_open = nullptr;
    freeResources();
}

void CHvDlgZonePicker::freeResources()
{
    // Empty slots are allowed: Picture then returns a plain panel and Paint leaves the map out,
    // until onInitDialog loads the maps again.
    for (auto& map : m_ahBmpBG)
        map.reset();
}

bool CHvDlgZonePicker::doModal(wxWindow* parent, int* zoneMask)
{
    if (!zoneMask)
        return false;
    // Kept as a pointer: onInitDialog reads the mask through it and OK writes through it, so the
    // caller's int must live for the whole run.
    m_mask = zoneMask;
    const int given = *zoneMask;
    const bool ok = CHvUIDlg::doModal(parent, nullptr, kTemplate, kInitParent);
    if (!ok)
        *zoneMask = given; // Cancel changes nothing
    s_open = nullptr;
    return ok;
}

int CHvDlgZonePicker::ClimateZoneFromRegistry()
{
    return static_cast<int>(CRegistry().GetClimateZone());
}

// Stops at the first zone whose bit is set. With mask 128 the list "3,7" tests 8, which fails,
// then 128, which matches. A list that yields no numbers is false, unlike a null one.
bool CHvDlgZonePicker::inZone(const char* zoneList, int zoneMask)
{
    if (!zoneList)
        return true;
    CHvUtilParse parse;
    const size_t n = parse.parse(zoneList, kParseType::Integer, ',');
    for (size_t i = 0; i < n; ++i) {
        const int zone = *static_cast<const int*>(parse.GetAt(i));
        // Masking with 31 keeps the shift within the 32 bits of an int; a wider shift would be
        // undefined.
        if (zoneMask & (1 << (zone & 31)))
            return true;
    }
    return false;
}

// Reads the boxes and not the mask, so it follows each toggle before OK. Boxes 3 and 7 give "3,7"
// behind the label; the test for an empty list keeps a comma from leading.
std::string CHvDlgZonePicker::GetZoneString() const
{
    std::string list;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (const CHvZoneRow& z : kZones)
        if (m_boxes[static_cast<size_t>(z.zone - 1)].isChecked())
            list += (list.empty() ? "" : ",") + std::to_string(z.zone);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    if (list.empty())
        return HvUtilString(kHvUtilIdsNoZonesSelected);
    return HvUtilString(kHvUtilIdsZonesSelected) + list;
}

std::string CHvDlgZonePicker::InitialStatus() const
{
    const int mask = m_mask ? *m_mask : 0;
    if (mask == 0xFFFF)
        return HvUtilString(kHvUtilIdsNoZonesSelected);
    std::string list;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Bit n stands for zone n and bit 0 is unused, so a mask of 136, which is 8 + 128, lists
    // "3,7".
    for (const CHvZoneRow& z : kZones)
        if (mask & (1 << z.zone))
            list += (list.empty() ? "" : ",") + std::to_string(z.zone);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return HvUtilString(kHvUtilIdsZonesSelected) + list;
}

void CHvDlgZonePicker::onInitDialog()
{
    // Set before the boxes receive MouseOverProc, which does nothing while s_open is null.
    s_open = this;
    m_highlighted = -1;
    for (int r = 0; r < kRegions; ++r)
        m_ahBmpBG[static_cast<size_t>(r)] = HvUILoadBitmap(nullptr, kMapIds[r]);
    m_combo = dynamic_cast<wxComboBox*>(Window()->FindWindow(kRegionCombo));
    if (m_combo) {
        for (unsigned id : kRegionNames)
            m_combo->Append(wxString::FromUTF8(HvUtilString(id)));
        m_combo->SetSelection(SelectedRegion());
    }
    const int mask = m_mask ? *m_mask : 0;
    for (const CHvZoneRow& z : kZones) {
        CHvUICtlMMCheckBox& box = Box(z.zone);
        // The id and place repeat those of BuildTemplate. The pictures go in as unchecked, then
        // checked, the order Picture counts on when it takes image 0 or 1.
        initControl(&box, kFirstBox + z.zone - 1, wxPoint(z.x, z.y), nullptr, z.unchecked, z.checked,
                    (mask & (1 << z.zone)) != 0, 0, nullptr);
        std::string name = HvUtilString(z.nameId);
        box.setMouseOverData(name.c_str(), PfRgb(255, 255, 0), wxPoint(18, 385),
                             HvUILoadBitmap(nullptr, kMouseOverPicture), wxPoint(0, 378), MouseOverProc);
    }
    initControl(&m_cancel, wxID_CANCEL, wxPoint(479, 378), nullptr, kCancelBitmaps[0], kCancelBitmaps[1], nullptr);
    m_cancel.enableSound(false);
    initControl(&m_ok, wxID_OK, wxPoint(425, 378), nullptr, kOkBitmaps[0], kOkBitmaps[1], nullptr);
    sizeDialog(wxSize(kClientWidth, kClientHeight));
    DrawStatus(InitialStatus());
}

void CHvDlgZonePicker::DrawStatus(const std::string& text)
{
    // Stored even without a window, since Paint draws the line from m_status and not from the
    // argument.
    m_status = text;
    if (Window()) {
        Window()->SetTitle(wxString::FromUTF8(HvUtilString(kHvUtilIdsSelectLandscapeZones) + text));
        Window()->RefreshRect(wxRect(wxPoint(18, 410), wxPoint(500, 430)), false);
    }
}

// Marks the map and the area beside the boxes as stale without erasing them. The paint follows
// later from the event loop, so a caller may still change state after this call.
void CHvDlgZonePicker::Invalidate()
{
    if (!Window())
        return;
    Window()->RefreshRect(kMapArea, false);
    Window()->RefreshRect(kLowerRight, false);
}

// Composed afresh on each call from a copy, so the stored map keeps its zone colours. The
// highlight comes before the boxes, so that their swatches are not recoloured with the land.
PfImage CHvDlgZonePicker::Picture() const
{
    const PfBitmap* map = m_ahBmpBG[static_cast<size_t>(SelectedRegion())].get();
    if (!map)
        return PfImage(kClientWidth, kClientHeight, kPanel);
    PfImage picture = map->ToImage();
    if (m_highlighted > 0) {
        // m_highlighted is a window id and not a zone number: 7174 - 7172 is row 2, which is zone
        // 3.
        const CHvZoneRow& z = kZones[static_cast<size_t>(m_highlighted - kFirstBox)];
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if (picture.Pixel(x, y) == ZoneColour(z))
                    picture.SetPixel(x, y, PfRgba::Opaque(255, 255, 255));
    }
    for (const CHvZoneRow& z : kZones) {
        const CHvUICtlMMCheckBox& box = m_boxes[static_cast<size_t>(z.zone - 1)];
        const PfImage* face = box.Images().Get(box.isChecked() ? 1 : 0);
        if (face)
            picture.Blit(*face, z.x, z.y);
    }
    return picture;
}

// A lookup by colour, not by geometry: sea, frame and panel match no row and give -1, while the
// swatch in a box counts as its zone. Zone 3's box lies at (67, 335), so the point (75, 345) falls
// on its swatch of (129, 0, 0) and gives 3.
int CHvDlgZonePicker::ZoneFromCursor(wxPoint p) const
{
    if (p.x < 0 || p.y < 0 || p.x >= kClientWidth || p.y >= kClientHeight)
        return -1;
    const PfRgba c = Picture().Pixel(p.x, p.y);
    for (const CHvZoneRow& z : kZones)
        if (c == ZoneColour(z))
            return z.zone;
    return -1;
}

// The highlight reaches the screen through the colour swap held by m_map, whereas Picture
// recolours pixels itself. Change both together, or the pointer is looked up in a picture that
// differs from the one shown.
void CHvDlgZonePicker::Paint(wxDC& dc)
{
    const PfBitmap* map = m_ahBmpBG[static_cast<size_t>(SelectedRegion())].get();
    if (map) {
        m_map.setBitmapHandle(map);
        // The map is drawn off screen and copied in one step. Captions and texts must follow,
        // because the copy covers the whole client area.
        auto canvas = PfBitmap::Create(kClientWidth, kClientHeight);
        if (canvas) {
            PfGraphics g(*canvas);
            m_map.draw(g, tagRECT{0, 0, kClientWidth, kClientHeight});
            dc.DrawBitmap(ToWx(canvas->ToImage()), 0, 0, false);
        }
    }
    for (CHvUICtlMMCheckBox& box : m_boxes)
        box.PaintCaption(dc);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(kYellow);
    if (m_highlighted > 0)
        dc.DrawText(wxString::FromUTF8(HvUtilString(kZones[static_cast<size_t>(m_highlighted - kFirstBox)].nameId)), 18,
                    385);
    dc.DrawText(wxString::FromUTF8(m_status), 18, 410);
}

void CHvDlgZonePicker::onPaint(wxDC* dc)
{
    if (dc)
        Paint(*dc);
}

bool CHvDlgZonePicker::onEraseBackground(wxDC*)
{
    return true; // the paint covers the whole client area
}

// Hover callback of the boxes. It records the box's id, gives m_map a one-entry swap from the
// zone's colour to white, and marks the map for painting.
void CHvDlgZonePicker::MouseOverProc(wxWindow* box)
{
    CHvDlgZonePicker* picker = s_open;
    if (!picker || !box || CHvUICtl::isKeyPressed(0x11))
        return;
    // A call can come while the pointer is outside the box's window; the highlight then stays as
    // it is.
    if (!box->GetScreenRect().Contains(wxGetMousePosition()))
        return;
    // Still the same box: redrawing the name line is enough, and the map is left alone.
    if (box->GetId() == picker->m_highlighted) {
        if (picker->Window())
            picker->Window()->RefreshRect(wxRect(18, 385, 272, 20), false);
        return;
    }
    picker->m_highlighted = box->GetId();
    const CHvZoneRow& z = kZones[static_cast<size_t>(box->GetId() - kFirstBox)];
    const std::vector<PfColorRef> from = {PfRgb(z.r, z.g, z.b)}, to = {PfRgb(255, 255, 255)};
    picker->m_map.swapRenderColors(&from, &to);
    picker->Invalidate();
}

void CHvDlgZonePicker::onMouseMove(int keys, wxPoint& p)
{
    const int zone = ZoneFromCursor(p);
    if (zone < 0) {
        m_boxes[0].maskMouseOver();
        // Repaints only if there was a highlight, not on each move over the sea. The id and the
        // swap are reset together, as Picture reads the one and m_map draws with the other.
        if (m_highlighted != -1) {
            m_highlighted = -1;
            m_map.swapRenderColors(nullptr, nullptr);
            Invalidate();
        }
        return;
    }
    CHvUICtlMMCheckBox& box = Box(zone);
    box.onMouseOver();
    (void)keys;
    DrawStatus(GetZoneString());
}

// Toggles the box of the zone whose colour lies under the pointer; a click on a box itself is
// reported through onWMCommand instead.
void CHvDlgZonePicker::onLButtonUp(int, wxPoint& p)
{
    const int zone = ZoneFromCursor(p);
    if (zone < 0)
        return;
    CHvUICtlMMCheckBox& box = Box(zone);
    box.setChecked(!box.isChecked());
    box.playSound(nullptr, nullptr);
    DrawStatus(GetZoneString());
}

bool CHvDlgZonePicker::onWMCommand(int id, int code)
{
    if (id == kRegionCombo) {
        if (code == 1) {
            Invalidate();
            // Setting the region after Invalidate is early enough, since Paint asks SelectedRegion
            // when it runs. Without a combo or a selection the first region is shown.
            m_iSelBG = m_combo && m_combo->GetSelection() != wxNOT_FOUND ? m_combo->GetSelection() : 0;
        }
        return true;
    }
    if (id == wxID_OK) {
        // Built from the boxes alone, so bits of the given mask outside 1 to 10 are not carried
        // over. Boxes 3 and 7 give 8 + 128 = 136.
        int mask = 0;
        for (const CHvZoneRow& z : kZones)
            if (Box(z.zone).isChecked())
                mask |= 1 << z.zone;
        // An empty choice is refused before anything is stored, so the caller's mask and the
        // user's default keep their values.
        if (mask == 0) {
            PfMessageBox(HvUtilString(kHvUtilIdsYouMustSpecifyAClimateZone), PfMessageKind::Error);
            return false;
        }
        if (m_mask)
            *m_mask = mask;
        CRegistry().SetClimateZone(static_cast<unsigned>(mask));
        return true;
    }
    if (id >= kFirstBox && id < kFirstBox + 10)
        DrawStatus(GetZoneString()); // a box clicked itself
    // Cancel and every other command store nothing: only a confirmed choice
    // becomes the default.
    return true;
}
