// The image list and the bitmap buttons, check box, bevel, combo box and
// edit wrappers, painted into memory and driven by events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "util/dialogs/CHvUICtlButtons.h"
#include "util/dialogs/tests/WxTestApp.h"

namespace {

// Tests wrappers that add pictures and behaviour to controls already on a dialog. A wrapper is
// tied to its control by init with the dialog and an id, after which synthetic events reach it
// through that control. Painting goes straight into a memory bitmap, and the pictures are plain
// single colours, so one pixel tells which of them was drawn. The fixture's dialog collects the
// button commands that the wrappers send.
constexpr PfRgba kRed = PfRgba::Opaque(255, 0, 0);
constexpr PfRgba kGreen = PfRgba::Opaque(0, 255, 0);
constexpr PfRgba kBlue = PfRgba::Opaque(0, 0, 255);

std::unique_ptr<PfBitmap> Solid(int w, int h, PfRgba colour)
{
    return PfBitmap::FromImage(PfImage(w, h, colour));
}

// What Paint draws into a white w × h picture.
template <typename Control>
wxImage Painted(Control& control, int w, int h)
{
    wxBitmap bitmap(w, h, 24);
    wxMemoryDC dc(bitmap);
    // The white ground makes places the control leaves unpainted recognisable.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    control.Paint(dc);
    // The bitmap has to be released from the context before it is converted.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool Is(const wxImage& image, int x, int y, PfRgba c)
{
    // Alpha is not compared, as the painted picture is a plain 24-bit one.
    return image.GetRed(x, y) == c.r && image.GetGreen(x, y) == c.g && image.GetBlue(x, y) == c.b;
}

TEST(CHvUIImageList, OneSizePerList)
{
    CHvUIImageList list;
    // A missing picture is refused and leaves the list without a size, so the next one added still
    // decides it.
    EXPECT_EQ(list.addBitmap(nullptr, nullptr), -1);
    EXPECT_EQ(list.Width(), 0);
    EXPECT_EQ(list.addBitmap(Solid(32, 32, kRed), nullptr), 0);
    EXPECT_EQ(list.Size(), wxSize(32, 32));
    EXPECT_EQ(list.addBitmap(Solid(16, 16, kRed), nullptr), -1); // refused, and gone with the call
    const PfColorRef key = PfRgb(0, 0, 255);
    // The refused picture used up no index, so this one gets 1. It consists wholly of the key
    // colour, which makes each of its pixels transparent.
    EXPECT_EQ(list.addBitmap(Solid(32, 32, kBlue), &key), 1);
    EXPECT_EQ(list.Get(1)->Pixel(3, 3).a, 0); // the key colour is left out
    EXPECT_EQ(list.Count(), 2);
    list.deleteImageList();
    EXPECT_EQ(list.Width(), 0);
    EXPECT_EQ(list.Height(), 0);
    // Emptying the list also forgets its size: 16 × 16 was refused before and is now accepted,
    // again at index 0.
    EXPECT_EQ(list.addBitmap(Solid(16, 16, kRed), nullptr), 0);
}

TEST(HvUIDisabledLook, DarkTakesTheBrushWhiteKeepsTheBackground)
{
    // One dark pixel and one light one. The dark one must turn into the brush colour and the light
    // one into the background.
    PfImage picture(2, 1, PfRgba::Opaque(10, 10, 10));
    picture.SetPixel(1, 0, PfRgba::Opaque(250, 250, 250));
    const PfRgba brush = PfRgba::Opaque(128, 128, 128), background = PfRgba::Opaque(200, 210, 220);
    const PfImage out = HvUIDisabledLook(picture, brush, background);
    EXPECT_EQ(out.Pixel(0, 0), brush);
    EXPECT_EQ(out.Pixel(1, 0), background);
}

// The ids run from 200 to 205. The bevel test makes its own from 301 up, clear of these.
enum : int { kIdPicture = 200, kIdFrame, kIdCheck, kIdBevel, kIdCombo, kIdEdit };

class Buttons : public testing::Test {
protected:
    void SetUp() override
    {
        dialog = new wxDialog(nullptr, wxID_ANY, "Buttons", wxDefaultPosition, wxSize(300, 200));
        picture = new wxWindow(dialog, kIdPicture, wxPoint(5, 5), wxSize(50, 50));
        // The dialog owns this window, so no pointer is kept; the test looks it up by its id.
        new wxWindow(dialog, kIdFrame, wxPoint(60, 5), wxSize(20, 20));
        check = new wxWindow(dialog, kIdCheck, wxPoint(100, 5), wxSize(50, 50));
        // Commands climb from a control to its dialog, so one handler here records the clicks of
        // each wrapper under the control's id.
        dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            commands.push_back(e.GetId());
            EXPECT_EQ(e.GetExtraLong(), 0);
        });
    }
    void TearDown() override
    {
        // The wrappers are locals of the test bodies, so they are gone before the dialog deletes
        // the controls they were tied to.
        dialog->Destroy();
        WxTestYield();
    }
    // The default point lies inside even the smallest control used here, so a release there counts
    // as a click.
    void Mouse(wxWindow* w, wxEventType type, wxPoint p = wxPoint(2, 2))
    {
        wxMouseEvent e(type);
        e.SetEventObject(w);
        e.SetPosition(p);
        w->GetEventHandler()->ProcessEvent(e);
    }
    wxDialog* dialog = nullptr;
    wxWindow* picture = nullptr;
    wxWindow* check = nullptr;
    std::vector<int> commands;
};

TEST_F(Buttons, SwapsPicturesOnHoverAndClicksAsCommands)
{
    CHvUICtlMMButton b;
    // The last argument asks for fitting: the 50 × 50 window shrinks to the picture's 10 × 8 and
    // moves to the given point.
    ASSERT_TRUE(b.init(dialog, kIdPicture, wxPoint(30, 40), Solid(10, 8, kRed), Solid(10, 8, kGreen), nullptr, true));
    EXPECT_EQ(picture->GetSize(), wxSize(10, 8)); // fitted
    EXPECT_EQ(picture->GetPosition(), wxPoint(30, 40));
    EXPECT_TRUE(Is(Painted(b, 10, 8), 5, 4, kRed));
    // There is no enter event: the first motion starts hovering, and it lasts until the mouse
    // leaves.
    Mouse(picture, wxEVT_MOTION);
    EXPECT_TRUE(b.Hovering());
    EXPECT_TRUE(Is(Painted(b, 10, 8), 5, 4, kGreen));
    Mouse(picture, wxEVT_LEAVE_WINDOW);
    EXPECT_TRUE(Is(Painted(b, 10, 8), 5, 4, kRed));
    Mouse(picture, wxEVT_LEFT_UP, wxPoint(3, 3));
    EXPECT_EQ(commands, std::vector<int>{kIdPicture});
    // The control is 10 wide after fitting, so x = 30 lies outside.
    Mouse(picture, wxEVT_LEFT_UP, wxPoint(30, 3)); // released outside: no command
    EXPECT_EQ(commands.size(), 1u);
    // Disabled: image 0 greyed even while hovering; white stays the background.
    b.setImage(true);
    picture->Enable(false);
    const wxImage grey = Painted(b, 10, 8);
    // Red is dark: it takes the disabled text colour.
    const wxColour brush = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    EXPECT_TRUE(Is(grey, 5, 4, PfRgba::Opaque(brush.Red(), brush.Green(), brush.Blue())));
}

TEST_F(Buttons, OnePictureAndNoFitting)
{
    CHvUICtlMMButton b;
    ASSERT_TRUE(b.init(dialog, kIdPicture, wxPoint(30, 40), Solid(10, 8, kRed), Solid(4, 4, kGreen), nullptr, false));
    EXPECT_EQ(b.Images().Count(), 1); // the second size was refused
    EXPECT_EQ(picture->GetPosition(), wxPoint(5, 5)); // the position is not used
    EXPECT_EQ(picture->GetSize(), wxSize(50, 50));
    b.setImage(true);
    // With a single picture in the list, asking for the second one still paints the first.
    EXPECT_TRUE(Is(Painted(b, 10, 8), 5, 4, kRed));
}

TEST_F(Buttons, MouseOverCaptionLiesOnTheDialog)
{
    CHvUICtlMMButton b;
    ASSERT_TRUE(b.init(dialog, kIdPicture, wxPoint(0, 0), Solid(10, 8, kRed), nullptr, nullptr, true));
    int calls = 0;
    // The rectangle is in the dialog's coordinates, not the button's, so the caption may lie far
    // from the picture that triggers it.
    b.setMouseOverData("Zone 5", PfRgb(0, 0, 0), PfRgb(0, 0, 255), wxRect(100, 100, 60, 20),
                       [&](wxWindow* w) {
                           EXPECT_EQ(w, picture);
                           ++calls;
                       });
    Mouse(picture, wxEVT_MOTION);
    EXPECT_TRUE(b.CaptionShown());
    EXPECT_GE(calls, 1);
    // As large as the dialog, so that the caption's rectangle falls at the same coordinates in the
    // picture.
    wxBitmap bitmap(300, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        b.PaintCaption(dc);
    }
    const wxImage shown = bitmap.ConvertToImage();
    EXPECT_TRUE(Is(shown, 150, 115, kBlue)); // the filled rectangle
    // The ground is full blue, so a pixel low in both red and blue can come only from the black
    // text. The limit of 60 allows for smoothed letter edges.
    bool dark = false;
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 160; ++x)
            dark |= shown.GetRed(x, y) < 60 && shown.GetBlue(x, y) < 60;
    EXPECT_TRUE(dark) << "the caption's text";
    Mouse(picture, wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(b.CaptionShown());
}

TEST_F(Buttons, FramedPushButton)
{
    CHvUICtlButton b;
    ASSERT_TRUE(b.init(dialog, kIdFrame, Solid(16, 16, kRed), nullptr, false));
    const PfRgba white = PfRgba::Opaque(255, 255, 255);
    // The picture is 16 wide in a control of 20, so column 19 belongs to the frame alone.
    EXPECT_TRUE(Is(Painted(b, 20, 20), 19, 10, white)); // no frame while the mouse is away
    Mouse(dialog->FindWindow(kIdFrame), wxEVT_MOTION);
    const wxImage framed = Painted(b, 20, 20);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_TRUE(Is(framed, 19, 10, PfRgba::Opaque(shadow.Red(), shadow.Green(), shadow.Blue()))); // raised
    EXPECT_TRUE(Is(framed, 10, 10, kRed));
}

TEST_F(Buttons, CheckBoxTogglesAndHidesItsMouseOverPicture)
{
    CHvUICtlMMCheckBox c;
    // Red is the unchecked picture, green the checked one and blue the mouse-over for the
    // unchecked state. The box starts unchecked.
    ASSERT_TRUE(c.init(dialog, kIdCheck, wxPoint(100, 5), Solid(12, 12, kRed), Solid(12, 12, kGreen), false,
                       Solid(12, 12, kBlue), nullptr));
    EXPECT_EQ(check->GetSize(), wxSize(12, 12));
    EXPECT_TRUE(Is(Painted(c, 12, 12), 6, 6, kRed));
    Mouse(check, wxEVT_MOTION);
    EXPECT_TRUE(Is(Painted(c, 12, 12), 6, 6, kBlue)); // mouse-over
    // The mouse has not left the box, yet the click puts the mouse-over picture aside so that the
    // new state shows at once.
    Mouse(check, wxEVT_LEFT_UP);
    EXPECT_TRUE(c.isChecked());
    EXPECT_EQ(commands, std::vector<int>{kIdCheck});
    EXPECT_TRUE(Is(Painted(c, 12, 12), 6, 6, kGreen));
    Mouse(check, wxEVT_LEFT_UP);
    EXPECT_FALSE(c.isChecked());
    Mouse(check, wxEVT_MOTION);
    EXPECT_TRUE(Is(Painted(c, 12, 12), 6, 6, kRed)); // no mouse-over until a real leave
    // Leaving lifts that hold, so the next motion brings the blue picture back.
    Mouse(check, wxEVT_LEAVE_WINDOW);
    Mouse(check, wxEVT_MOTION);
    EXPECT_TRUE(Is(Painted(c, 12, 12), 6, 6, kBlue));
    c.setChecked(true);
    check->Enable(false); // disabled: greyed, 15 pixels further right
    // The bitmap is wider than the control to catch the shift: 12 pixels moved by 15 cover columns
    // 15 to 26, so 5 stays white and 20 is painted.
    const wxImage grey = Painted(c, 40, 12);
    EXPECT_TRUE(Is(grey, 5, 6, PfRgba::Opaque(255, 255, 255)));
    EXPECT_FALSE(Is(grey, 20, 6, PfRgba::Opaque(255, 255, 255)));
}

TEST_F(Buttons, BevelCaptions)
{
    // The blanks keep the bevel's line off the text: on both sides when centred, before it when
    // right-aligned, after it when left-aligned. A control taller than wide has no caption.
    const struct {
        long style;
        wxSize size;
        const char* caption;
    } rows[] = {
        {wxALIGN_CENTRE_HORIZONTAL, wxSize(120, 20), "  Roses  "},
        {wxALIGN_RIGHT, wxSize(120, 20), "  Roses"},
        {wxALIGN_LEFT, wxSize(120, 20), "Roses  "},
        {wxALIGN_CENTRE_HORIZONTAL, wxSize(4, 80), ""}, // vertical: no caption
    };
    int id = 300;
    for (const auto& row : rows) {
        // Each control gets an id of its own, starting at 301. Without wxST_NO_AUTORESIZE the
        // label could shrink to its text and lose the size being tested.
        new wxStaticText(dialog, ++id, "Roses", wxPoint(0, 100), row.size, row.style | wxST_NO_AUTORESIZE);
        CHvUICtlBevel bevel;
        ASSERT_TRUE(bevel.init(dialog, id));
        EXPECT_EQ(bevel.CaptionText(), row.caption);
        const wxImage painted = Painted(bevel, row.size.x, row.size.y);
        // Samples the far end of the line: 119,11 for the 120 × 20 rows and 2,79 for the upright 4
        // × 80 one. It must be drawn right to the edge.
        EXPECT_FALSE(Is(painted, row.size.x > row.size.y ? row.size.x - 1 : row.size.x / 2,
                        row.size.x > row.size.y ? row.size.y / 2 + 1 : row.size.y - 1,
                        PfRgba::Opaque(255, 255, 255)));
    }
}

// Overrides the selection hook to count its calls, which shows that the wrapper turns the
// control's event into a virtual call.
class SelectionCounter : public CHvUICtlComboBox {
public:
    int changes = 0;
    void onSelChange() override { ++changes; }
};

TEST_F(Buttons, ComboBoxAndEdit)
{
    auto* combo = new wxComboBox(dialog, kIdCombo, "", wxPoint(0, 150));
    combo->Append("Sun");
    combo->Append("Shade");
    int seenByCombo = 0;
    // Bound before init, so the wrapper's handling comes later in time and gets the event first.
    // This counter stays at 0 if the event ends there.
    combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++seenByCombo; });
    SelectionCounter c;
    ASSERT_TRUE(c.init(dialog, kIdCombo));
    // The wrapper converts to the very control it was tied to, not to a new one.
    EXPECT_EQ(static_cast<wxComboBox*>(c), combo);
    wxCommandEvent select(wxEVT_COMBOBOX, kIdCombo);
    select.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ(c.changes, 1);
    EXPECT_EQ(seenByCombo, 0); // answered, not passed on

    auto* text = new wxTextCtrl(dialog, kIdEdit, "Lavender", wxPoint(0, 180));
    CHvUICtlEdit e;
    ASSERT_TRUE(e.init(dialog, kIdEdit));
    EXPECT_FALSE(e.isReadOnly());
    e.setReadOnly(true);
    EXPECT_TRUE(e.isReadOnly());
    e.setReadOnly(false);
    // The selection runs from 0 up to but not including 8, the eight letters of "Lavender".
    e.selectAll();
    long from = -1, to = -1;
    text->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 8);
    e.setMaxChars(3);
}

} // namespace
