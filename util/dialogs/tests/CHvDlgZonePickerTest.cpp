// The climate-zone picker: the zone-list test, and the real dialog under
// the display: its boxes from the mask, its status line, its picture, a
// click, OK refused without a zone, Cancel storing nothing, and the region
// kept for the next picker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>

#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/sql/CRegistry.h"
#include "util/dialogs/CHvDlgZonePicker.h"
#include "util/dialogs/tests/WxTestApp.h"

namespace {

// Checks how zone lists match a mask, then runs the real modal picker over a settings store in a
// temporary folder. Zone n is bit n of the mask. As doModal blocks, a test queues its steps with
// Run beforehand; they execute inside the modal loop, and the results are checked once doModal
// returns. The settings persist from one picker to the next within a test, which is how the
// remembered region is verified.
TEST(CHvDlgZonePickerInZone, ListsAgainstMasks)
{
    // A null list matches even a mask of 0, while an empty one matches nothing. Text that is no
    // number counts as 0 and so tests bit 0. Numbers wrap at 32 bits: 33 tests bit 1, -1 tests bit
    // 31, and a number too long for an int also lands on bit 31.
    const struct {
        const char* list;
        int mask;
        bool in;
    } rows[] = {
        {nullptr, 0, true},     {"", 0x7FE, false},      {"3,7", 1 << 7, true},   {"3,7", 1 << 5, false},
        {"33", 1 << 1, true},   {" 5", 1 << 5, true},    {"x,4", 1 << 0, true},   {",,,", 1 << 0, true},
        {"-1", 1 << 31, true},  {"99999999999999999999", 1 << 31, true}, {"10", 1 << 10, true}, {"2", 1 << 3, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CHvDlgZonePicker::inZone(row.list, row.mask), row.in) << (row.list ? row.list : "(null)");
}

class Picker : public testing::Test {
protected:
    void SetUp() override { CRegistry::UseStore(&store); }
    void TearDown() override
    {
        // The store is a member of the fixture and dies with it, so the registry must let go of it
        // first.
        CRegistry::UseStore(nullptr);
        WxTestYield();
    }
    static void Press(CHvDlgZonePicker& p, int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(p.Window()->FindWindow(id));
        // ProcessEvent handles the press before it returns, so the next line of a test can check
        // its effect.
        p.Window()->GetEventHandler()->ProcessEvent(e);
    }
    static void Click(wxWindow* w)
    {
        // The release of the button is what toggles a box. The event goes to the box's own window
        // and not to the dialog.
        wxMouseEvent e(wxEVT_LEFT_UP);
        e.SetEventObject(w);
        e.SetPosition(wxPoint(5, 5));
        w->GetEventHandler()->ProcessEvent(e);
    }
    static void Run(CHvDlgZonePicker& p, std::function<void()> steps)
    {
        // Queued and not called, because the window is needed and doModal has yet to start. The
        // steps are copied into the closure; the picker is held by reference and must outlive the
        // call.
        wxTheApp->CallAfter([&p, steps] {
            steps();
            // A failed ASSERT leaves only the steps, not the test. Without this the dialog would
            // stay open and doModal would never return.
            if (p.Window() && p.Window()->IsModal())
                p.Window()->EndModal(wxID_ABORT);
        });
    }
    // Members are built in the order declared, and the store takes its paths from the folder, so
    // the folder has to come first.
    PfTestFolder folder;
    PfSettings store{folder.String() + "/user", folder.String() + "/machine"};
    PfTestUi ui;
};

TEST_F(Picker, OpensWithTheMaskShowsItAndConfirms)
{
    // Bits 1, 3 and 10 make 1034, shown as the list "1,3,10".
    int mask = (1 << 1) | (1 << 3) | (1 << 10);
    CHvDlgZonePicker picker;
    Run(picker, [&] {
        wxDialog* dialog = picker.Window();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetClientSize(), wxSize(548, 438));
        EXPECT_EQ(picker.StatusLine(), "Zone(s) selected: 1,3,10");
        EXPECT_EQ(dialog->GetTitle(), "Select Landscape Zone(s) - Zone(s) selected: 1,3,10");
        for (int zone = 1; zone <= 10; ++zone) {
            EXPECT_EQ(picker.Box(zone).isChecked(), zone == 1 || zone == 3 || zone == 10) << zone;
            // Zones count from 1 while the table and the window ids count from 0, hence the minus
            // one.
            const auto& row = CHvDlgZonePicker::Zones()[static_cast<size_t>(zone - 1)];
            EXPECT_EQ(dialog->FindWindow(CHvDlgZonePicker::kFirstBox + zone - 1)->GetPosition(), wxPoint(row.x, row.y));
            // The box carries its zone's exact colour: the picture names the zone.
            EXPECT_EQ(picker.ZoneFromCursor(wxPoint(row.x + 8, row.y + 8)), zone);
        }
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetPosition(), wxPoint(425, 378));
        EXPECT_EQ(dialog->FindWindow(wxID_CANCEL)->GetPosition(), wxPoint(479, 378));
        EXPECT_EQ(picker.ZoneFromCursor(wxPoint(300, 420)), -1);

        // What the dialog paints: a map of many colours.
        wxBitmap shot(548, 438, 24);
        {
            // The inner block ends the drawing context, which releases the bitmap before it is
            // converted to an image.
            wxMemoryDC dc(shot);
            picker.Paint(dc);
            // The boxes are windows of their own, painted by themselves.
            for (int zone = 1; zone <= 10; ++zone) {
                const auto& row = CHvDlgZonePicker::Zones()[static_cast<size_t>(zone - 1)];
                // A box paints from its own corner at 0,0. Moving the origin puts it where its
                // window lies in the dialog.
                dc.SetDeviceOrigin(row.x, row.y);
                picker.Box(zone).Paint(dc);
            }
            dc.SetDeviceOrigin(0, 0);
        }
        const wxImage image = shot.ConvertToImage();
        std::set<unsigned> colours;
        for (int y = 0; y < 438; y += 2)
            for (int x = 0; x < 548; x += 2)
                colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
        EXPECT_GT(colours.size(), 2u);
        if (const char* path = std::getenv("VERDIGO_ZONEPICKER_SHOT")) {
            wxImage::AddHandler(new wxPNGHandler);
            image.SaveFile(path, wxBITMAP_TYPE_PNG);
        }

        // A click toggles a box and the status line follows.
        Click(dialog->FindWindow(CHvDlgZonePicker::kFirstBox + 4));
        // The id of the first box belongs to zone 1, so adding 4 gives zone 5.
        EXPECT_TRUE(picker.Box(5).isChecked());
        EXPECT_EQ(picker.StatusLine(), "Zone(s) selected: 1,3,5,10");

        // OK without a zone: the message, and the picker stays open.
        for (int zone = 1; zone <= 10; ++zone)
            picker.Box(zone).setChecked(false);
        Press(picker, wxID_OK);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "You must specify a climate zone");
        EXPECT_TRUE(dialog->IsModal());
        // 2046 is bits 1 to 10 set, that is 2047 less bit 0: the value read while nothing has been
        // stored.
        EXPECT_EQ(CRegistry().GetClimateZone(), 2046u); // nothing stored

        // Another region, kept for the next picker.
        auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(CHvDlgZonePicker::kRegionCombo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCount(), 4u);
        EXPECT_EQ(combo->GetString(3), "Australia");
        // SetSelection sends no event, so the change has to be announced by hand for the picker to
        // notice it.
        combo->SetSelection(2);
        wxCommandEvent chosen(wxEVT_COMBOBOX, CHvDlgZonePicker::kRegionCombo);
        chosen.SetEventObject(combo);
        dialog->GetEventHandler()->ProcessEvent(chosen);

        picker.Box(2).setChecked(true);
        picker.Box(9).setChecked(true);
        Press(picker, wxID_OK);
    });
    // The queued steps run inside this call. OK with zones 2 and 9 writes 4 + 512 = 516 both to
    // the caller's mask and to the settings.
    EXPECT_TRUE(picker.doModal(nullptr, &mask));
    EXPECT_EQ(mask, (1 << 2) | (1 << 9));
    EXPECT_EQ(CRegistry().GetClimateZone(), static_cast<unsigned>((1 << 2) | (1 << 9)));
    EXPECT_EQ(CHvDlgZonePicker::ClimateZoneFromRegistry(), (1 << 2) | (1 << 9));
    EXPECT_EQ(CHvDlgZonePicker::SelectedRegion(), 2);

    // The next picker: Europe again; Cancel after a toggle changes and stores nothing.
    CHvDlgZonePicker next;
    int kept = 1 << 6;
    Run(next, [&] {
        auto* combo = dynamic_cast<wxComboBox*>(next.Window()->FindWindow(CHvDlgZonePicker::kRegionCombo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetSelection(), 2);
        // The boxes come from the mask passed in, zone 6, and not from the stored zones 2 and 9.
        // Only the region carries over.
        EXPECT_EQ(next.StatusLine(), "Zone(s) selected: 6");
        Click(next.Window()->FindWindow(CHvDlgZonePicker::kFirstBox));
        EXPECT_TRUE(next.Box(1).isChecked());
        Press(next, wxID_CANCEL);
    });
    EXPECT_FALSE(next.doModal(nullptr, &kept));
    EXPECT_EQ(kept, 1 << 6);
    EXPECT_EQ(CRegistry().GetClimateZone(), static_cast<unsigned>((1 << 2) | (1 << 9)));
}

TEST_F(Picker, BlackCountsAsZoneFour)
{
    // This mask contains the bits of all ten zones, yet the picker opens with none selected.
    // Cancel must hand it back untouched.
    int mask = 0xFFFF;
    CHvDlgZonePicker picker;
    Run(picker, [&] {
        EXPECT_EQ(picker.StatusLine(), "No Zone(s) selected");
        const auto& four = CHvDlgZonePicker::Zones()[3];
        EXPECT_EQ(four.r + four.g + four.b, 0);
        // The zone is found by the colour under the point. Black is zone 4's own colour and must
        // not be mistaken for a miss, which gives -1.
        EXPECT_EQ(picker.ZoneFromCursor(wxPoint(four.x + 10, four.y + 10)), 4);
        Press(picker, wxID_CANCEL);
    });
    EXPECT_FALSE(picker.doModal(nullptr, &mask));
    EXPECT_EQ(mask, 0xFFFF);
}

} // namespace
