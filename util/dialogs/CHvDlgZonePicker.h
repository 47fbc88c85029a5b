#pragma once
// The climate-zone picker: ten zones, each a bitmap check box under a map
// of a region, the zone under the mouse named and highlighted on the map.
// The chosen zones travel as a zone mask (bit n for zone n, 1 to 10), which
// OK also stores as the user's default.
#include <array>
#include <memory>
#include <string>

#include <wx/gdicmn.h>

#include "util/dialogs/CHvUICtlButtons.h"
#include "util/dialogs/CHvUIDlg.h"
#include "util/shared/CHvUIBmp.h"

class wxComboBox;

struct CHvZoneRow {
    int zone;
    uint8_t r, g, b;     // the zone's colour on the maps and its box
    int unchecked, checked; // bitmap ids
    int x, y;            // the box's place
    unsigned nameId;
};

class CHvDlgZonePicker : public CHvUIDlg {
public:
    static constexpr int kTemplate = 8106;
    static constexpr int kClientWidth = 548;
    static constexpr int kClientHeight = 438;
    static constexpr int kRegionCombo = 7077;
    static constexpr int kFirstBox = 7172;
    static constexpr int kRegions = 4;
    static constexpr int kMapIds[kRegions] = {10100, 10101, 10102, 10128};
    static constexpr int kOkBitmaps[2] = {10123, 10124};
    static constexpr int kCancelBitmaps[2] = {10125, 10126};
    static constexpr int kMouseOverPicture = 10127;

    static const std::array<CHvZoneRow, 10>& Zones();

    CHvDlgZonePicker();
    ~CHvDlgZonePicker() override;

    // Shows the picker over parent with the boxes of *zoneMask; true (and
    // the new mask in *zoneMask) when the user confirmed with OK.
    bool doModal(wxWindow* parent, int* zoneMask);
    static int ClimateZoneFromRegistry();
    // Whether a zone of the catalogue's list ("3,7") lies in the mask; a null
    // list is every zone. Each number n counts as zone n & 31.
    static bool inZone(const char* zoneList, int zoneMask);
    std::string GetZoneString() const;
    static void freeResources();
    // The region shown, kept for the next picker of the process.
    static int SelectedRegion() { return m_iSelBG < 0 ? 0 : m_iSelBG; }

    // The picture the dialog paints: the map (with the highlight) and the
    // boxes; what ZoneFromCursor reads.
    PfImage Picture() const;
    int ZoneFromCursor(wxPoint p) const;
    // Paints the whole client area into dc.
    void Paint(wxDC& dc);
    CHvUICtlMMCheckBox& Box(int zone) { return m_boxes[static_cast<size_t>(zone - 1)]; }
    int Highlighted() const { return m_highlighted; }
    const std::string& StatusLine() const { return m_status; }

    bool onWMCommand(int id, int code) override;
    void onInitDialog() override;
    bool onEraseBackground(wxDC* dc) override;
    void onLButtonUp(int keys, wxPoint& p) override;
    void onMouseMove(int keys, wxPoint& p) override;
    void onPaint(wxDC* dc) override;

private:
    static void MouseOverProc(wxWindow* box);
    void DrawStatus(const std::string& text);
    void Invalidate();
    std::string InitialStatus() const;

    static std::array<std::unique_ptr<PfBitmap>, kRegions> m_ahBmpBG;
    static int m_iSelBG;
    static CHvDlgZonePicker* s_open;

    int* m_mask = nullptr;
    wxComboBox* m_combo = nullptr;
    std::array<CHvUICtlMMCheckBox, 10> m_boxes;
    CHvUICtlMMButton m_ok, m_cancel;
    CHvUIBmp m_map;
    int m_highlighted = -1;
    std::string m_status;
    std::string m_hoverName;
};

// Makes the picker's pictures (maps, boxes, buttons) from the zone table
// and registers them and template 8106 with the library; done once.
void HvUIRegisterZonePickerResources();
