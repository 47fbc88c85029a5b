// The object properties dialog: which pages a component gets, what the object
// page shows and stores when it opens (pattern scale, shadow point, flags),
// how its edits and sliders reach the component (typed transparency kept in
// its range, a colour level of 0 not taken), Replace Object reading the
// picture before anything changes, and a run driven by real input becoming
// one undo step whether it ends with OK or with Escape.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/CUndoManager.h"
#include "photo/shell/CMyTabCtrl.h"
#include "photo/shell/CPropertiesDlg.h"
#include "photo/view/CDocView.h"
#include "platform/PfImageEncoder.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

using namespace pictavo;

namespace {

// A page component of its own kind, with or without a catalogue name.
CLumoraPoly* Polygon(int kind, const tagRECT& rect)
{
    // Made with new and handed to Open, which puts it into the document.
    auto* p = new CLumoraPoly(rect);
    p->m_nKind = kind;
    // Three corners of the rectangle, a right-angled triangle, are enough of a shape for the
    // dialog.
    p->m_points = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}};
    return p;
}

// Runs the dialog without showing it. Each test sets up a component, passes it to Open, works the
// controls through Type, Drag or the page's handlers, and then reads the component back. The
// document, its undo manager and the view live as long as the test, while the dialog is replaced
// by each Open.
class PropertiesDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is made known before the document is registered with it, and TearDown undoes
        // the steps from the last to the first.
        LumoraSetUndoManager(&manager);
        manager.Register(&doc, 25, UndoNotifyDocument);
        view = std::make_unique<CDocView>(&doc);
        view->m_undoDocument = &doc;
    }
    void TearDown() override
    {
        // The dialog holds a bare pointer to the view, and the view was made over the document, so
        // they go in this order. The shared manager pointer is cleared last, before the manager
        // member itself is destroyed.
        dialog.reset();
        view.reset();
        manager.Unregister(&doc);
        LumoraSetUndoManager(nullptr);
    }
    // The dialog over the component, made with its pages but not shown.
    CPropertiesDlg& Open(CLumoraComponent* component)
    {
        // A component that already has a document is not added again, so a test can change it and
        // open it a second time.
        if (!component->m_pDocument)
            doc.AddComponent(component);
        // The earlier dialog is destroyed here. References and control pointers taken from it must
        // not be used after another Open.
        dialog = std::make_unique<CPropertiesDlg>(nullptr);
        dialog->m_pView = view.get();
        // The component is loaded before the window is made because the set of pages depends on
        // it.
        dialog->LoadFromComponent(component);
        EXPECT_TRUE(dialog->CreateWindow());
        return *dialog;
    }
    // The titles in tab order, so a comparison checks both which pages there are and how they are
    // arranged.
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> titles;
        for (size_t i = 0; i < dialog->GetTabControl()->GetPageCount(); ++i)
            titles.push_back(dialog->GetTabControl()->GetPageText(i).utf8_string());
        return titles;
    }
    // Searches the object page only, so it needs a component that has one. The result is null when
    // the id is missing or the control is of another class; Text, Type and Drag use it without
    // asking, so they need an id of the right kind.
    template <typename T> T* Control(int id) const
    {
        return dynamic_cast<T*>(dialog->GetObjectPage()->FindWindow(id));
    }
    std::string Text(int id) const { return Control<wxTextCtrl>(id)->GetValue().utf8_string(); }
    // Typing into an edit as the user's keys would.
    void Type(int id, const std::string& text) { Control<wxTextCtrl>(id)->SetValue(wxString::FromUTF8(text)); }
    // The slider dragged to a position.
    void Drag(int id, int value)
    {
        auto* slider = Control<wxSlider>(id);
        // Setting a wxSlider's value from code sends no event, so the scroll event of a moving
        // thumb is built by hand. The value is set first because a handler may read it from the
        // slider or from the event.
        slider->SetValue(value);
        wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, id, value, wxHORIZONTAL);
        e.SetEventObject(slider);
        // Processed at once and not queued: the component is already changed when Drag returns.
        slider->GetEventHandler()->ProcessEvent(e);
    }

    CUndoManager manager;
    CLumoraEngineDoc doc;
    std::unique_ptr<CDocView> view;
    std::unique_ptr<CPropertiesDlg> dialog;
    // Takes the message boxes that the dialog raises; tests read them from ui.boxes.
    PfTestUi ui;
};

TEST_F(PropertiesDlgTest, EachKindGetsItsPages)
{
    // One row for each component: its catalogue name goes into the component before opening, and
    // the tabs are expected in exactly this order.
    struct Case {
        const char* name;
        CLumoraComponent* component;
        const char* commonName;
        std::vector<std::string> tabs;
    };
    auto* light = new CLumoraLight(tagRECT{0, 0, 40, 40});
    light->m_nKind = 4;
    const std::vector<Case> cases = {
        {"a string light with a catalogue name", Polygon(11, {0, 0, 50, 50}), "Icicle", {"Database", "Lighting"}},
        {"a string light without one", Polygon(11, {0, 0, 50, 50}), "", {"Lighting"}},
        {"a light", light, "Spot", {"Object", "Database", "Lighting"}},
        {"a catalogue picture", new CLumoraImage(tagRECT{0, 0, 40, 30}), "Maple", {"Object", "Database"}},
        {"an area", Polygon(0, {0, 0, 50, 50}), "", {"Object"}},
    };
    for (const Case& c : cases) {
        // The name has to be set before Open, since it decides whether there is a Database page.
        c.component->m_objectData.CommonName = c.commonName;
        Open(c.component);
        EXPECT_EQ(Tabs(), c.tabs) << c.name;
        // The page pointer and the tab titles must agree: a string light has no object page at
        // all, so the pointer is null there.
        EXPECT_EQ(dialog->GetObjectPage() != nullptr, c.tabs.front() == "Object") << c.name;
    }
}

TEST_F(PropertiesDlgTest, AnAreasScaleStartsNeutralAtItsTopAndStoresFromIt)
{
    // The rectangle's top is 120. The stored pattern point is that top plus the shown scale, which
    // makes the numbers below easy to follow.
    CLumoraPoly* area = Polygon(0, {10, 120, 90, 200});
    Open(area);
    EXPECT_EQ(Text(kIdcScaleEdit), "31");
    EXPECT_EQ(Control<wxSlider>(kIdcScaleSlider)->GetValue(), 31);
    // Opening alone has written the neutral scale into the component: 120 + 31 = 151.
    EXPECT_EQ(area->m_ptPatternHeight.y, 151);
    EXPECT_EQ(Control<wxStaticBox>(kIdcBrushGroup)->GetLabel(), "Brush");
    Drag(kIdcScaleSlider, 40);
    // 120 + 40 = 160: the point is measured from the top again and not from the earlier 151.
    EXPECT_EQ(area->m_ptPatternHeight.y, 160);
    EXPECT_EQ(Text(kIdcScaleEdit), "40");
}

TEST_F(PropertiesDlgTest, LinePicturesKeepTheirScaleAsItIs)
{
    // Same rectangle as the area in the test before, so the kind alone makes the difference: the
    // scale shows 0 and opening writes no pattern point.
    CLumoraPoly* stroke = Polygon(13, {10, 120, 90, 200});
    Open(stroke);
    EXPECT_EQ(Text(kIdcScaleEdit), "0");
    EXPECT_EQ(stroke->m_ptPatternHeight.y, 0);
    EXPECT_EQ(Control<wxStaticBox>(kIdcBrushGroup)->GetLabel(), "");
    // This kind gets the long brush slider; the typed size of 120 in a later test depends on it.
    EXPECT_EQ(Control<wxSlider>(kIdcBrushSizeSlider)->GetMax(), 250);

    CLumoraPoly* deformed = Polygon(6, {10, 120, 90, 200});
    // A stored value that is not 0, to show that the page still opens at 0 for this kind and does
    // not read it as a scale.
    deformed->m_ptPatternHeight.y = 45;
    Open(deformed);
    EXPECT_EQ(Text(kIdcScaleEdit), "0");
    EXPECT_EQ(Control<wxSlider>(kIdcScaleSlider)->GetMin(), 0);
    EXPECT_EQ(Control<wxSlider>(kIdcScaleSlider)->GetMax(), 30);
    EXPECT_EQ(Control<wxStaticBox>(kIdcPatternGroup)->GetLabel(), "Perspective Mode");
    EXPECT_FALSE(Control<wxWindow>(kIdcMask)->IsShown());
}

TEST_F(PropertiesDlgTest, ATransparencyOutOfRangeOpensAt100AndAnyChangeWritesThePagesValue)
{
    auto* picture = new CLumoraImage(tagRECT{0, 0, 40, 30});
    // Below the lowest transparency the page can hold, which is 10. The page shows 100 in its
    // place but leaves the stored 5 alone until something is changed.
    picture->m_nOpacity = 5;
    picture->m_objectData.CommonName = "Maple";
    Open(picture);
    EXPECT_EQ(Text(kIdcTransparencyEdit), "100");
    EXPECT_EQ(picture->m_nOpacity, 5);
    Control<wxCheckBox>(kIdcLockMovement)->SetValue(true);
    // Ticking a wxCheckBox from code sends no event, so the page's handler is called directly.
    dialog->GetObjectPage()->OnFlag(kIdcLockMovement);
    // The tick was on another control, yet the transparency changed too: a change stores the
    // page's values together.
    EXPECT_EQ(picture->m_nOpacity, 100);
    EXPECT_EQ(picture->m_bLocked, 1);
}

TEST_F(PropertiesDlgTest, TypedTransparencyEndsInItsRangeAndOddTextIsIgnored)
{
    auto* picture = new CLumoraImage(tagRECT{0, 0, 40, 30});
    picture->m_nOpacity = 60;
    Open(picture);
    struct Case {
        const char* typed;
        int opacity;
    };
    // Each from the one before; text without a leading number leaves it.
    const std::vector<Case> cases = {{"1000", 100}, {"-", 100}, {"", 100}, {"5", 10},
                                     {"45", 45},    {"1e9", 10}, {"-40", 10}, {"77x", 77}};
    // The order of the rows matters. After "1000" is held to 100, "-" and the empty text must
    // leave that 100. "5" is raised to 10, "1e9" is read as its leading 1 and also raised to 10,
    // and "77x" is read as 77.
    for (const Case& c : cases) {
        Type(kIdcTransparencyEdit, c.typed);
        EXPECT_EQ(picture->m_nOpacity, c.opacity) << '"' << c.typed << '"';
        // The slider must follow the edit, ignored text included, or the two would show different
        // values.
        EXPECT_EQ(Control<wxSlider>(kIdcTransparencySlider)->GetValue(), c.opacity) << '"' << c.typed << '"';
    }
}

TEST_F(PropertiesDlgTest, OpeningStoresTheShadowPointAndTheFlagsItCanShow)
{
    // The height is 141 - 40 = 101, an odd number, so the test also fixes how its half is rounded.
    auto* picture = new CLumoraImage(tagRECT{20, 40, 120, 141});
    picture->m_objectData.CommonName = "Maple";
    // Flags that are neither 0 nor 1 come out of opening as one of them: 7 becomes 1 for the
    // proposal and 0 for the lock.
    picture->m_bInProposal = 7;
    picture->m_bLocked = 7;
    Open(picture);
    // With no shadow point given, opening puts it on the right edge, at 40 + 101 / 2 = 90, half
    // way down.
    EXPECT_EQ(picture->m_ptShadowTip.x, 120);
    EXPECT_EQ(picture->m_ptShadowTip.y, 40 + 101 / 2);
    EXPECT_EQ(Text(kIdcShadowXEdit), "120");
    EXPECT_EQ(picture->m_bInProposal, 1);
    EXPECT_EQ(picture->m_bLocked, 0);
    // Opening stored values, so the dialog counts as changed before the user has touched anything.
    EXPECT_TRUE(dialog->HasChanged());
}

TEST_F(PropertiesDlgTest, ExtremeValuesOpenAndStayInTheirRanges)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The width is 2147483647 + 2147483647 = 4294967294, more than a signed 32-bit number holds,
    // so any plain subtraction of the edges in 32 bits would overflow.
    auto* odd = new CLumoraImage(tagRECT{kMin + 1, kMin + 1, kMax, kMax});
    odd->m_nKind = 99;
    odd->m_nOpacity = 1000;
    odd->m_ptShadowTip = tagPOINT{kMin, kMax};
    odd->m_objectData.CommonName = "Line one\r\nline two";
    Open(odd);
    EXPECT_EQ(Text(kIdcTransparencyEdit), "100");
    // The edit shows the stored shadow point as it is, even at the lowest 32-bit value.
    EXPECT_EQ(Text(kIdcShadowXEdit), std::to_string(kMin));
    // A typed number past every range ends at the slider's end.
    Control<wxCheckBox>(kIdcViewShadow)->SetValue(true);
    dialog->GetObjectPage()->OnViewShadow();
    // Twenty digits are too many even for 64 bits, so the number must be limited while it is read
    // and not afterwards.
    Type(kIdcShadowXEdit, "99999999999999999999");
    EXPECT_EQ(odd->m_ptShadowTip.x, Control<wxSlider>(kIdcShadowXSlider)->GetMax());
    // The 1000 it opened with has been replaced by the shown 100, again because a change stores
    // the whole page.
    EXPECT_EQ(odd->m_nOpacity, 100);

    // A component of no size: its shadow point is its one corner.
    auto* dot = new CLumoraImage(tagRECT{10, 20, 10, 20});
    dot->m_objectData.CommonName = "Dot";
    Open(dot);
    EXPECT_EQ(dot->m_ptShadowTip.x, 10);
    EXPECT_EQ(dot->m_ptShadowTip.y, 20);
    EXPECT_EQ(Control<wxSlider>(kIdcShadowXSlider)->GetValue(), 10);
}

TEST_F(PropertiesDlgTest, PictureIndex8CannotBeReplaced)
{
    auto* picture = new CLumoraImage(tagRECT{0, 0, 40, 30});
    picture->m_objectData.CommonName = "Maple";
    picture->m_objectData.ObjectID = 12;
    picture->m_nPictureIndex = 8;
    Open(picture);
    EXPECT_FALSE(Control<wxWindow>(kIdcReplaceObject)->IsEnabled());
    // The same component is opened again with another index, so nothing but the index can explain
    // the enabled button.
    picture->m_nPictureIndex = 2;
    Open(picture);
    EXPECT_TRUE(Control<wxWindow>(kIdcReplaceObject)->IsEnabled());
}

TEST_F(PropertiesDlgTest, AColourLevelOf0IsNotTaken)
{
    CLumoraPoly* area = Polygon(0, {10, 120, 90, 200});
    // A pattern brush on an area of kind 0 is what enables the level controls; the check below
    // makes sure of that before dragging.
    area->GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    area->m_nTintAlpha = 80;
    Open(area);
    EXPECT_TRUE(Control<wxWindow>(kIdcLevelSlider)->IsEnabled());
    Drag(kIdcLevelSlider, 0);
    // The 0 leaves the component's earlier level in place, so the test starts from 80 to tell "not
    // taken" from "stored as 0".
    EXPECT_EQ(area->m_nTintAlpha, 80);
    Drag(kIdcLevelSlider, 120);
    EXPECT_EQ(area->m_nTintAlpha, 120);
}

TEST_F(PropertiesDlgTest, TypedScaleAndBrushSizeOutsideTheirRangesAreIgnored)
{
    CLumoraPoly* area = Polygon(0, {10, 120, 90, 200});
    // Set, with the pen width, before opening: the page reads both when it loads the component.
    area->m_bAlongLine = 1;
    area->SetPenWidth(5);
    Open(area);
    struct Case {
        int edit;
        const char* typed;
        int anchor;
        int penWidth;
    };
    // Each from the one before: the scale takes 0..61, the brush size
    // 1..250 held to its slider's 1..100.
    const std::vector<Case> cases = {
        {kIdcScaleEdit, "62", 151, 5},      {kIdcScaleEdit, "-1", 151, 5},      {kIdcScaleEdit, "40", 160, 5},
        {kIdcBrushSizeEdit, "251", 160, 5}, {kIdcBrushSizeEdit, "0", 160, 5},   {kIdcBrushSizeEdit, "30", 160, 30},
        {kIdcBrushSizeEdit, "120", 160, 100},
    };
    // The starting point is 120 + 31 = 151 with a pen of 5. "62" and "-1" are refused, "40" gives
    // 160. For the brush, "251" and "0" are refused, while "120" is accepted and then cut to this
    // slider's end, 100. Both values are checked in each row, so an edit that changed the other
    // one would show.
    for (const Case& c : cases) {
        Type(c.edit, c.typed);
        EXPECT_EQ(area->m_ptPatternHeight.y, c.anchor) << '"' << c.typed << '"';
        EXPECT_EQ(area->GetPenWidth(), c.penWidth) << '"' << c.typed << '"';
    }

    // The same typed 120 on a kind whose brush slider reaches 250 is stored uncut.
    CLumoraPoly* stroke = Polygon(13, {10, 120, 90, 200});
    stroke->m_bAlongLine = 1;
    stroke->SetPenWidth(5);
    Open(stroke);
    Type(kIdcBrushSizeEdit, "120");
    EXPECT_EQ(stroke->GetPenWidth(), 120);
}

TEST_F(PropertiesDlgTest, TheColourLevelEditTakesNothing)
{
    CLumoraPoly* area = Polygon(3, {10, 120, 90, 200});
    area->GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    area->m_nTintAlpha = 80;
    Open(area);
    // Typing here changes neither the component nor the slider beside it; the level is set through
    // the slider, as the test for a level of 0 shows.
    Type(kIdcLevelEdit, "120");
    EXPECT_EQ(area->m_nTintAlpha, 80);
    EXPECT_EQ(Control<wxSlider>(kIdcLevelSlider)->GetValue(), 80);
}

TEST_F(PropertiesDlgTest, ColorizingIsOfferedForPatternAreasOfKinds0And3Only)
{
    struct Case {
        int kind;
        int brushType;
        bool offered;
    };
    // Both conditions are needed: kind 5 fails with the right brush, and kind 0 fails with the
    // wrong one.
    const std::vector<Case> cases = {{0, CLumoraBrushProperty::kPattern, true},
                                     {3, CLumoraBrushProperty::kPattern, true},
                                     {5, CLumoraBrushProperty::kPattern, false},
                                     {0, CLumoraBrushProperty::kSolid, false}};
    for (const Case& c : cases) {
        CLumoraPoly* area = Polygon(c.kind, {10, 120, 90, 200});
        area->GetBrushProperty()->SetBrushType(c.brushType);
        area->m_objectData.CommonName = "Lawn";
        Open(area);
        // The four controls belong together and must be enabled or disabled as one.
        for (int id : {kIdcLevelEdit, kIdcLevelSlider, kIdcColorize, kIdcColorButton})
            EXPECT_EQ(Control<wxWindow>(id)->IsEnabled(), c.offered) << "kind " << c.kind << ", control " << id;
    }
    // A picture is refused even with a pattern brush, so the brush type alone is not enough.
    auto* picture = new CLumoraImage(tagRECT{0, 0, 40, 30});
    picture->GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    Open(picture);
    EXPECT_FALSE(Control<wxWindow>(kIdcColorize)->IsEnabled());
}

TEST_F(PropertiesDlgTest, ADeformedPicturesNearAndFarAreItsStretchAndTile)
{
    CLumoraPoly* deformed = Polygon(6, {10, 120, 90, 200});
    deformed->m_objectData.CommonName = "Hedge";
    CLumoraBrushProperty* brush = deformed->GetBrushProperty();
    // Starts as tiled and with the mask mode, so that the first change below has a mode to
    // replace.
    brush->SetTile(1);
    brush->SetStretch(0);
    brush->SetPatternMode(CLumoraBrushProperty::kPatternMask);
    Open(deformed);
    EXPECT_EQ(Control<wxWindow>(kIdcStretch)->GetLabel(), "Near");
    EXPECT_EQ(Control<wxWindow>(kIdcTile)->GetLabel(), "Far");
    EXPECT_TRUE(Control<wxRadioButton>(kIdcTile)->GetValue());
    // Any change writes the chosen mode: Far tiles from the pattern's origin.
    Drag(kIdcTransparencySlider, 70);
    EXPECT_EQ(brush->GetTile(), 1);
    EXPECT_EQ(brush->GetStretch(), 0);
    // The mask mode set at the start is gone: this page writes mode 0 for a deformed picture.
    EXPECT_EQ(brush->GetPatternMode(), 0);

    // Tile and stretch are now both 0. The page then chooses Near, and the next change makes that
    // explicit by storing a stretch of 1.
    brush->SetTile(0);
    Open(deformed);
    EXPECT_TRUE(Control<wxRadioButton>(kIdcStretch)->GetValue());
    Drag(kIdcTransparencySlider, 60);
    EXPECT_EQ(brush->GetStretch(), 1);
    EXPECT_EQ(brush->GetTile(), 0);
}

TEST_F(PropertiesDlgTest, APlainAreaWithoutCatalogueNameShowsOnlyWhatItHas)
{
    // Shared by the two halves of the test, since the shadow controls are hidden for both areas.
    constexpr int kShadowArea[] = {kIdcViewShadow, kIdcShadowYSlider, kIdcShadowYEdit, kIdcShadowXSlider,
                                   kIdcShadowXEdit, kIdcShadowGroup};
    // A solid area, not outlined, no catalogue object.
    CLumoraPoly* area = Polygon(0, {10, 120, 90, 200});
    area->GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kSolid);
    area->SetOutlined(false);
    // Stored as included although the box cannot show it, to see what opening does with it.
    area->m_bInProposal = 1;
    Open(area);
    for (int id : kShadowArea)
        EXPECT_FALSE(Control<wxWindow>(id)->IsShown()) << id;
    for (int id : {kIdcScaleEdit, kIdcScaleLabel, kIdcScaleSlider, kIdcStretch, kIdcPatternGroup, kIdcBrushGroup,
                   kIdcBrushSizeSlider, kIdcCommonName, kIdcReplaceObject})
        EXPECT_FALSE(Control<wxWindow>(id)->IsShown()) << id;
    // The box stands empty and disabled, but the component's 1 must survive: a flag the page
    // cannot offer is not overwritten by what the box shows.
    EXPECT_FALSE(Control<wxCheckBox>(kIdcIncludeInProposal)->GetValue());
    EXPECT_FALSE(Control<wxWindow>(kIdcIncludeInProposal)->IsEnabled());
    EXPECT_EQ(area->m_bInProposal, 1);

    // A pattern area keeps its pattern controls; its shadow stays hidden.
    CLumoraPoly* lawn = Polygon(0, {10, 120, 90, 200});
    // The one difference from the area above is the brush, so the pattern controls follow the
    // brush type.
    lawn->GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    lawn->SetOutlined(false);
    Open(lawn);
    for (int id : kShadowArea)
        EXPECT_FALSE(Control<wxWindow>(id)->IsShown()) << id;
    for (int id : {kIdcScaleEdit, kIdcScaleSlider, kIdcStretch, kIdcPatternGroup, kIdcBrushGroup})
        EXPECT_TRUE(Control<wxWindow>(id)->IsShown()) << id;
}

// A 6 x 4 PNG whose left half is green and right half white.
std::string WriteHalfGreenPicture(const std::filesystem::path& file)
{
    // The width of 6 tells this picture from the old one of 2, and the green columns 0 to 2 give
    // an outline of 3 x 4.
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(6, 4, PfPixelFormat::Argb32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            b->SetPixel(x, y, x < 3 ? PfColor::Rgb(20, 120, 40) : PfColor::Rgb(255, 255, 255));
    std::vector<uint8_t> png;
    EXPECT_TRUE(PfEncodeBitmap(*b, PfImageFormat::Png, png));
    // The unnamed stream closes with this statement, so the picture can be loaded as soon as the
    // path is returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
    return file.string();
}

// The picture's object and picture as they were before a replacement:
// Maple, object 12, and its picture 2 pixels wide.
void ExpectTheMapleItWas(const CLumoraImage* picture)
{
    EXPECT_EQ(picture->m_objectData.CommonName, "Maple");
    EXPECT_EQ(picture->m_objectData.ObjectID, 12);
    // Stops before the null pointer is used below. A failed ASSERT leaves only this function,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(picture->GetPicture(), nullptr);
    EXPECT_EQ(picture->GetPicture()->Width(), 2);
}

// Runs Replace Object without its chooser window: Open a component, let Choose set the answer on
// the dialog just made, then call the page's handler. Choose has to come after Open because the
// answer is stored in the dialog.
class ReplaceObjectTest : public PropertiesDlgTest {
protected:
    std::string WritePicture(const std::string& name) { return WriteHalfGreenPicture(folder.Path() / name); }
    CLumoraImage* Picture()
    {
        auto* picture = new CLumoraImage(tagRECT{0, 0, 40, 30});
        picture->SetPicture(PfBitmap::Create(2, 2, PfPixelFormat::Argb32));
        picture->m_objectData.CommonName = "Maple";
        picture->m_objectData.ObjectID = 12;
        // A size that differs from the chooser's 12', so a test can tell which of the two was
        // kept.
        picture->m_objectData.PlantSizes = "6'";
        picture->m_nPictureIndex = 1;
        return picture;
    }
    // The chooser the user answers with the object and its picture file.
    void Choose(const std::string& path)
    {
        // The path is captured by value, since the argument may be gone by the time the handler
        // asks. The record and index are filled in even when the path is empty, so a cancelled
        // choice also shows that the handler does not take them over early.
        dialog->m_chooseObject = [path](CObjectData& record, int* index) {
            record.CommonName = "Birch";
            record.ObjectID = 40;
            record.PlantSizes = "12'";
            *index = 3;
            return path;
        };
    }
    PfTestFolder folder;
};

TEST_F(ReplaceObjectTest, TheChosenObjectAndItsPictureReplaceTheOldOnes)
{
    CLumoraImage* picture = Picture();
    Open(picture);
    Choose(WritePicture("birch.png"));
    dialog->GetObjectPage()->OnReplaceObject();
    EXPECT_EQ(picture->m_objectData.CommonName, "Birch");
    EXPECT_EQ(picture->m_objectData.ObjectID, 40);
    EXPECT_EQ(picture->m_objectData.PlantSizes, "6'"); // the size the user gave stays
    EXPECT_EQ(picture->m_nPictureIndex, 3);
    ASSERT_NE(picture->GetPicture(), nullptr);
    EXPECT_EQ(picture->GetPicture()->Width(), 6);
    // The outline is the picture's non-white pixels: its left half.
    EXPECT_EQ(picture->GetRegion().Bounds(), (PfRect{0, 0, 3, 4}));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ReplaceObjectTest, APictureThatDoesNotLoadChangesNothingAndSaysSo)
{
    CLumoraImage* picture = Picture();
    Open(picture);
    const std::string bad = (folder.Path() / "birch.png").string();
    // The name ends in .png but the content is text, so the failure comes from decoding and not
    // from a missing file.
    std::ofstream(bad) << "not a picture";
    Choose(bad);
    dialog->GetObjectPage()->OnReplaceObject();
    // The chooser had already answered with Birch and 40. Finding Maple and 12 shows that the
    // picture is read before the record is stored.
    ASSERT_NO_FATAL_FAILURE(ExpectTheMapleItWas(picture));
    EXPECT_EQ(picture->m_nPictureIndex, 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("Not a valid image file!"), std::string::npos);
    // The message names the file, so the user can see which one failed.
    EXPECT_NE(ui.boxes[0].text.find(bad), std::string::npos);
}

TEST_F(ReplaceObjectTest, ACancelledChooserChangesNothing)
{
    CLumoraImage* picture = Picture();
    Open(picture);
    // An empty path stands for Cancel. Unlike a file that fails to load, it must raise no message.
    Choose("");
    dialog->GetObjectPage()->OnReplaceObject();
    ASSERT_NO_FATAL_FAILURE(ExpectTheMapleItWas(picture));
    EXPECT_EQ(picture->m_objectData.PlantSizes, "6'");
    EXPECT_EQ(picture->m_nPictureIndex, 1);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ReplaceObjectTest, ADisplayLightsOutlineIsItsWholeNewPicture)
{
    auto* light = new CLumoraLight(tagRECT{0, 0, 40, 30});
    // The light type is set before opening; this is the type whose outline ignores the picture's
    // colours.
    light->m_nLightType = CLumoraLight::kTypePlain;
    light->m_objectData.CommonName = "Lantern";
    light->m_objectData.ObjectID = 5;
    Open(light);
    Choose(WritePicture("lantern.png"));
    dialog->GetObjectPage()->OnReplaceObject();
    ASSERT_NE(light->GetPicture(), nullptr);
    EXPECT_EQ(light->GetPicture()->Width(), 6);
    // White pixels too: the region is the picture's rectangle.
    EXPECT_EQ(light->GetRegion().Bounds(), (PfRect{0, 0, 6, 4}));
}

TEST_F(ReplaceObjectTest, AViewSharingPicturesTakesTheNewOneIntoItsCache)
{
    // Switches the view to shared pictures, which changes where the new picture ends up: in the
    // view's cache and not in the component.
    view->m_singleImage = 1;
    CLumoraImage* picture = Picture();
    // A pattern file from the old picture, set so that the test can see it being cleared.
    picture->GetBrushProperty()->SetPatternFile("maple.png");
    Open(picture);
    Choose(WritePicture("birch.png"));
    dialog->GetObjectPage()->OnReplaceObject();
    // The cache is asked with the chooser's answer, object 40 and picture index 3, and not with
    // the old 12 and 1.
    const PfBitmap* cached = view->m_imageCache.FindImage(40, 3);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->Width(), 6);
    // The component draws from the cache: no copy of its own, no pattern file.
    EXPECT_EQ(picture->GetPicture(), nullptr);
    EXPECT_EQ(picture->GetBrushProperty()->GetPatternFile(), "");
    // The outline was made from the picture before it went to the cache.
    EXPECT_EQ(picture->GetRegion().Bounds(), (PfRect{0, 0, 3, 4}));
}

} // namespace

namespace {

// The dialog as the program runs it over a picture on a project window,
// driven by the pointer and the keys.
class PropertiesInputTest : public PropertiesDlgTest, protected PfXDialogFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the picture below is added to a document that must already be
        // registered for undo.
        PropertiesDlgTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Pictavo Properties Test"));
        CPropertiesHost::InstallForProgram();
        picture = new CLumoraImage(tagRECT{20, 20, 120, 100});
        picture->m_objectData.CommonName = "Maple";
        picture->m_objectData.ObjectID = 12;
        // This is the point opening would choose anyway, the right edge and 20 + 80 / 2 = 60, so
        // opening does not move it and undo can be checked against 60.
        picture->m_ptShadowTip = tagPOINT{120, 60};
        doc.AddComponent(picture);
    }
    void TearDown() override
    {
        // Taken down in the opposite order to SetUp: the host first, then the frame, and last the
        // document's undo and view.
        CLumoraPropertiesHost::Install(nullptr);
        CloseFrame();
        PropertiesDlgTest::TearDown();
    }
    bool CanUndo() { return manager.CanUndo(&doc, 1); }
    // Opens the dialog over the picture as the program does, runs the steps
    // on it once it shows, and waits until it has gone; false when it never
    // showed.
    bool RunDialog(const std::function<void(PfXWindow)>& steps)
    {
        // The second function starts the dialog through the component, as the program does, so
        // that the undo step is recorded by the real path and not by the test.
        if (!DriveDialog("Properties", steps, [&] { picture->EditProperties(view.get()); }))
            return false;
        // The component is checked after this, so the dialog must have finished its closing work
        // first.
        EXPECT_TRUE(input.WaitForWindowGone("Properties", 3000));
        return true;
    }
    // The run left exactly one step to undo; that step is undone.
    ::testing::AssertionResult UndoTheOneStep()
    {
        if (!CanUndo())
            return ::testing::AssertionFailure() << "nothing to undo";
        // Asking for two steps shows whether the run recorded more than it should, for instance
        // one for each move of a slider.
        if (manager.CanUndo(&doc, 2))
            return ::testing::AssertionFailure() << "more than one step to undo";
        // Undoing is part of this check, so the test's next lines see the component as it was
        // before the dialog.
        manager.Undo(&doc, 1);
        return ::testing::AssertionSuccess();
    }

    CLumoraImage* picture = nullptr;
};

TEST_F(PropertiesInputTest, TransparencyDraggedThenEscapeIsStillOneUndoStep)
{
    // If the steps find no slider, this stays 0 and the range checks below fail.
    int shownValue = 0;
    ASSERT_TRUE(RunDialog([&](PfXWindow window) {
        auto* slider = dynamic_cast<wxSlider*>(wxWindow::FindWindowById(kIdcTransparencySlider));
        if (!slider)
            return;
        // From the thumb at the right end to the middle of the track.
        const wxRect r = slider->GetScreenRect();
        const PfXRect top = input.Geometry(window);
        // The slider's rectangle is in screen coordinates, while the drag is given positions
        // inside the dialog's window, so the window's corner is subtracted.
        const int x = r.x - top.x, y = r.y - top.y + r.height / 2;
        // Starts 8 pixels from the right end to land on the thumb, which stands there at 100.
        input.Drag(window, x + r.width - 8, y, x + r.width / 2, y, 1, 20);
        // The program has to handle the pointer events before the slider's value means anything.
        PfWxPump(10, 20);
        shownValue = slider->GetValue();
        input.KeepScreenshot(window, "properties-transparency-dragged.png");
        input.Key("Escape");
        PfWxPump(5, 20);
    }));
    // The exact value depends on how the slider is drawn, so the test asks for one strictly inside
    // 10 to 100 and compares the component with what was shown.
    EXPECT_GT(shownValue, 10);
    EXPECT_LT(shownValue, 100);
    EXPECT_EQ(picture->m_nOpacity, shownValue); // the live change stays
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(picture->m_nOpacity, 100);
}

TEST_F(PropertiesInputTest, TheCloseBoxAfterATickIsOneUndoStepAndNothingElseCloses)
{
    ASSERT_TRUE(RunDialog([&](PfXWindow window) {
        auto* lock = wxWindow::FindWindowById(kIdcLockMovement);
        if (!lock)
            return;
        const wxRect r = lock->GetScreenRect();
        // Clicked through the root window, so screen coordinates are used as they are. The point
        // is 8 pixels from the left, on the tick box and not on its label.
        input.Click(input.Root(), r.x + 8, r.y + r.height / 2);
        PfWxPump(5, 20);
        input.KeepScreenshot(window, "properties-lock-ticked.png");
        // Asks the window to close as its close box would, a third way out beside OK and Escape.
        input.RequestClose(window);
        PfWxPump(5, 20);
    }));
    EXPECT_EQ(picture->m_bLocked, 1);
    // The tick stores the whole page, so this makes sure that the transparency kept its value.
    EXPECT_EQ(picture->m_nOpacity, 100);
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(picture->m_bLocked, 0);
}

TEST_F(PropertiesInputTest, TheUpDownButtonStepsFromTheShownValueAndTheDialogStandsAtTheRightEdge)
{
    picture->m_nOpacity = 60;
    // Filled in while the dialog is up and compared after it has closed.
    wxRect dialogRect, spinRect;
    int afterPlus = 0, afterMinus = 0;
    ASSERT_TRUE(RunDialog([&](PfXWindow window) {
        auto* slider = dynamic_cast<wxSlider*>(wxWindow::FindWindowById(kIdcTransparencySlider));
        wxWindow* spin = wxWindow::FindWindowById(kIdcTransparencySpin);
        if (wxWindow* dialogWindow = wxWindow::FindWindowById(kIddProperties))
            dialogRect = dialogWindow->GetScreenRect();
        if (!slider || !spin)
            return;
        // The button's halves: "-" on the left, "+" on the right.
        spinRect = spin->GetScreenRect();
        const int y = spinRect.y + spinRect.height / 2;
        // Three quarters of the width is the middle of the right half, a quarter the middle of the
        // left. One click up gives 61, two down give 59.
        input.Click(input.Root(), spinRect.x + spinRect.width * 3 / 4, y);
        PfWxPump(5, 20);
        afterPlus = slider->GetValue();
        input.Click(input.Root(), spinRect.x + spinRect.width / 4, y);
        PfWxPump(5, 20);
        input.Click(input.Root(), spinRect.x + spinRect.width / 4, y);
        PfWxPump(5, 20);
        afterMinus = slider->GetValue();
        input.KeepScreenshot(window, "properties-transparency-spun.png");
        input.Key("Escape");
        PfWxPump(5, 20);
    }));
    // Still 0 if the steps gave up early, in which case the values below would mean nothing.
    ASSERT_GT(spinRect.width, 0);
    EXPECT_EQ(afterPlus, 61);
    EXPECT_EQ(afterMinus, 59);
    // The button's steps reach the component as well as the slider, and Escape keeps them.
    EXPECT_EQ(picture->m_nOpacity, 59);
    // Narrower than the main window: its right edge on the main window's.
    EXPECT_EQ(dialogRect.GetRight(), frame->GetScreenRect().GetRight());
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(picture->m_nOpacity, 60);
}

TEST_F(PropertiesInputTest, KeysOnTheSliderStepOneAndFiveUnitsFurther)
{
    picture->m_nOpacity = 60;
    int page = 0; // the slider's own page step
    std::vector<std::pair<std::string, int>> seen;
    ASSERT_TRUE(RunDialog([&](PfXWindow window) {
        auto* slider = dynamic_cast<wxSlider*>(wxWindow::FindWindowById(kIdcTransparencySlider));
        if (!slider)
            return;
        // Read from the slider because its page step follows from its range; the expected values
        // are built from it.
        page = slider->GetPageSize();
        // Into the edit beside the slider, then back to the slider.
        ClickCentreOf(kIdcTransparencyEdit);
        PfWxPump(5, 20);
        input.Key("shift+Tab");
        PfWxPump(5, 20);
        // Each key is followed by its value in the list, so a wrong step shows at the key that
        // caused it.
        for (const char* key : {"Right", "Left", "Left", "Up", "Down", "Page_Down", "Page_Up", "Page_Up"}) {
            input.Key(key);
            PfWxPump(5, 20);
            seen.emplace_back(key, slider->GetValue());
        }
        input.KeepScreenshot(window, "properties-transparency-keys.png");
        input.Key("Escape");
        PfWxPump(5, 20);
    }));
    ASSERT_GT(page, 0);
    // A line step is the slider's one unit and one more, a page step its
    // page and five more; Up and Left go down as on a horizontal track bar.
    const int line = 2, far = page + 5;
    // The values run 62, 60, 58, 56, 58, then a page up and two pages down from 58. No limit is
    // worked in, so this holds while 58 plus the page step stays within 100 and 58 minus it does
    // not fall below 10.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Right", 60 + line},         {"Left", 60},          {"Left", 60 - line},
        {"Up", 60 - 2 * line},        {"Down", 60 - line},   {"Page_Down", 60 - line + far},
        {"Page_Up", 60 - line},       {"Page_Up", 60 - line - far},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(picture->m_nOpacity, 60 - line - far);
    // Eight key presses in one run of the dialog still make a single step.
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(picture->m_nOpacity, 60);
}

TEST_F(PropertiesInputTest, ViewShadowTickedOpensTheShadowSlidersAndTheirDragMovesTheShadowPoint)
{
    // Both start as the opposite of what is expected, so steps that never ran cannot pass.
    bool enabledBefore = true, enabledAfter = false;
    int shownY = 0;
    ASSERT_TRUE(RunDialog([&](PfXWindow window) {
        auto* slider = dynamic_cast<wxSlider*>(wxWindow::FindWindowById(kIdcShadowYSlider));
        wxWindow* check = wxWindow::FindWindowById(kIdcViewShadow);
        if (!slider || !check)
            return;
        enabledBefore = slider->IsEnabled();
        const wxRect c = check->GetScreenRect();
        input.Click(input.Root(), c.x + 8, c.y + c.height / 2);
        PfWxPump(5, 20);
        // Read after the click has been handled and before the drag, which needs an enabled
        // slider.
        enabledAfter = slider->IsEnabled();
        // The thumb from the middle of the track (the shadow's middle) to
        // its left end.
        const wxRect r = slider->GetScreenRect();
        const PfXRect top = input.Geometry(window);
        const int x = r.x - top.x, y = r.y - top.y + r.height / 2;
        // The thumb starts in the middle because the shadow point's 60 is half way between 20 and
        // 100. It is dropped 2 pixels inside the left end.
        input.Drag(window, x + r.width / 2, y, x + 2, y, 1, 20);
        PfWxPump(10, 20);
        shownY = slider->GetValue();
        input.KeepScreenshot(window, "properties-shadow-dragged.png");
        ClickCentreOf(wxID_OK);
        PfWxPump(5, 20);
    }));
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(picture->m_bShadow, 1);
    // The slider spans the picture's top (20) to its bottom (100).
    EXPECT_GE(shownY, 20);
    // Allows a quarter of the span of 80 for the thumb's width, so the test does not depend on the
    // exact drawing of the slider.
    EXPECT_LT(shownY, 40);
    EXPECT_EQ(picture->m_ptShadowTip.y, shownY);
    // The other coordinate must not follow the drag.
    EXPECT_EQ(picture->m_ptShadowTip.x, 120);
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(picture->m_bShadow, 0);
    // The tick and the drag were two changes, and the one step takes both back.
    EXPECT_EQ(picture->m_ptShadowTip.y, 60);
}

// The program's dialog whose object chooser the user answers with a
// catalogue object and its picture file.
class ChoosingHost : public CPropertiesHost {
public:
    std::string path;

protected:
    int RunModal(CPropertiesDlg& dialog) override
    {
        // Captures the host and not the path, so a test can set another path between two runs and
        // the next choice uses it.
        dialog.m_chooseObject = [this](CObjectData& record, int* index) {
            record.CommonName = "Birch";
            record.ObjectID = 40;
            *index = 3;
            return path;
        };
        return dialog.DoModal();
    }
};

TEST_F(PropertiesInputTest, ReplaceObjectClickedThenOkIsOneUndoStepAndAFileThatDoesNotLoadChangesNothing)
{
    PfTestFolder folder;
    ChoosingHost host;
    CLumoraPropertiesHost::Install(&host);
    // The picture made in SetUp has none of its own; 2 pixels wide is what ExpectTheMapleItWas
    // looks for.
    picture->SetPicture(PfBitmap::Create(2, 2, PfPixelFormat::Argb32));
    // Clicks Replace Object..., then ends the dialog with the given key or
    // a click on OK; what the page's name label showed before the end.
    auto run = [&](bool ok, std::string& nameShown) {
        EXPECT_TRUE(RunDialog([&](PfXWindow window) {
            ClickCentreOf(kIdcReplaceObject);
            PfWxPump(10, 20);
            // Read before the dialog ends, since the label goes with it. It shows whether the page
            // itself was refreshed, apart from the component.
            if (wxWindow* name = wxWindow::FindWindowById(kIdcCommonName))
                nameShown = name->GetLabel().utf8_string();
            input.KeepScreenshot(window, ok ? "properties-object-replaced.png" : "properties-object-not-replaced.png");
            if (ok) {
                ClickCentreOf(wxID_OK);
            } else {
                input.Key("Escape");
            }
            PfWxPump(5, 20);
        }));
    };

    std::ofstream(folder.Path() / "broken.png") << "not a picture";
    // The failing file comes first, so that the checks after it can still find the untouched Maple
    // and an empty undo list.
    host.path = (folder.Path() / "broken.png").string();
    std::string nameShown;
    run(false, nameShown);
    EXPECT_EQ(nameShown, "Maple");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("Not a valid image file!"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(ExpectTheMapleItWas(picture));
    // A replacement that failed must not leave a step that undoes nothing.
    EXPECT_FALSE(CanUndo());

    host.path = WriteHalfGreenPicture(folder.Path() / "birch.png");
    run(true, nameShown);
    EXPECT_EQ(nameShown, "Birch");
    EXPECT_EQ(picture->m_objectData.CommonName, "Birch");
    EXPECT_EQ(picture->m_objectData.ObjectID, 40);
    EXPECT_EQ(picture->m_nPictureIndex, 3);
    ASSERT_NE(picture->GetPicture(), nullptr);
    EXPECT_EQ(picture->GetPicture()->Width(), 6);
    ASSERT_TRUE(UndoTheOneStep());
    // The single step brings back the name, the id and the old picture of 2 pixels together.
    ASSERT_NO_FATAL_FAILURE(ExpectTheMapleItWas(picture));
}

TEST_F(PropertiesInputTest, TransparencyTypedAndOkIsOneUndoStep)
{
    ASSERT_TRUE(RunDialog([&](PfXWindow window) {
        // Typed key by key into the real edit, so the text passes through "5", which is held to
        // 10, on its way to 50. None of that may show in the undo list.
        TypeInto(kIdcTransparencyEdit, "50");
        input.KeepScreenshot(window, "properties-transparency-typed.png");
        ClickCentreOf(wxID_OK);
        PfWxPump(5, 20);
    }));
    EXPECT_EQ(picture->m_nOpacity, 50);
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(picture->m_nOpacity, 100);
    // Redo must bring back the value typed at the end and not one from in between.
    manager.Redo(&doc, 1);
    EXPECT_EQ(picture->m_nOpacity, 50);
}

} // namespace

namespace {

// The text dialog as a text's Properties runs it: typed lines and OK are
// one undo step; Cancel leaves the text.
class TextDialogInputTest : public PropertiesInputTest {
protected:
    // The counterpart of RunDialog for a dialog with the title "Text"; false when it never showed,
    // and it also waits for the window to go.
    bool RunTextDialog(CLumoraText* text, const std::function<void(PfXWindow)>& steps)
    {
        if (!DriveDialog("Text", steps, [&] { text->EditProperties(view.get()); }))
            return false;
        EXPECT_TRUE(input.WaitForWindowGone("Text", 3000));
        return true;
    }
};

TEST_F(TextDialogInputTest, TypedLinesAndOkBecomeTheTextAsOneUndoStep)
{
    auto* text = new CLumoraText(tagRECT{200, 40, 260, 70});
    doc.AddComponent(text);
    std::string shown;
    ASSERT_TRUE(RunTextDialog(text, [&](PfXWindow window) {
        // Read before anything is typed, to show that the edit opens with the component's present
        // text.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CTextDlg::kIdcText)))
            shown = edit->GetValue().ToStdString();
        // The typed words replace that text: "Text" does not appear in the result below.
        TypeInto(CTextDlg::kIdcText, "Rose bed");
        input.Key("Return"); // a new line, not OK
        input.Type("by the gate");
        PfWxPump(5, 20);
        input.KeepScreenshot(window, "text-dialog-typed.png");
        ClickCentreOf(wxID_OK);
        PfWxPump(5, 20);
    }));
    EXPECT_EQ(shown, "Text");
    EXPECT_EQ(text->m_strText, "Rose bed\nby the gate");
    EXPECT_EQ(text->m_rect.left, 200);
    // The left edge stays and the right one moves out, so the rectangle has grown with the longer
    // text.
    EXPECT_GT(text->m_rect.right, 260);
    ASSERT_TRUE(UndoTheOneStep());
    EXPECT_EQ(text->m_strText, "Text");
    // The rectangle belongs to the same step as the text; undoing only the text would leave the
    // box too wide.
    EXPECT_EQ(text->m_rect.right, 260);
}

TEST_F(TextDialogInputTest, CancelLeavesTheTextAndRecordsNothing)
{
    auto* text = new CLumoraText(tagRECT{200, 40, 260, 70});
    doc.AddComponent(text);
    ASSERT_TRUE(RunTextDialog(text, [&](PfXWindow) {
        // Something must be typed first, or Cancel would have nothing to throw away.
        TypeInto(CTextDlg::kIdcText, "Hosta");
        ClickCentreOf(wxID_CANCEL);
        PfWxPump(5, 20);
    }));
    EXPECT_EQ(text->m_strText, "Text");
    EXPECT_EQ(text->m_rect.right, 260);
    // In the properties dialog Escape keeps the changes and their step, whereas here Cancel leaves
    // neither.
    EXPECT_FALSE(CanUndo());
}

} // namespace
