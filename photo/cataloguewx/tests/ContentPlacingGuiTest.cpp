// Placing from a content view under a virtual X server, with the real
// pointer: a double click on an assembly of the assemblies page places every
// member on the active editing view at its stored offset from the page's
// top-left corner, with its catalogue object and picture, and selects them
// all; a click there shows no information tip. On the greenhouse page a
// double click places the entry and takes it off the list, and each click
// on an entry shows its tip alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <wx/frame.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>

#include "photo/catalogue/CCatalogueReads.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/CustomToolTipPlus.h"
#include "photo/cataloguewx/tests/ContentViewGuiFixture.h"
#include "photo/commands/CInsertServices.h"
#include "photo/view/CDocView.h"
#include "photo/viewwx/CDocViewWindow.h"
#include "platform/PfImageCodec.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using pictavo::CContentView;

const char* const kFrameTitle = "Pictavo Content Placing";

// The catalogue's answers to inserting, as the program gives them.
class CatalogueServices : public CInsertServices {
public:
    std::string GetObjectData(int objectId, CObjectData& record, int pictureIndex) override
    {
        return reads ? reads->GetObjectData(objectId, record, pictureIndex) : std::string();
    }
    int GetPlantSizes(int objectId, std::vector<std::string>& sizes, std::string& defaultSize) override
    {
        PfArray<std::string> list;
        const int n = reads ? reads->GetPlantSizes(objectId, list, defaultSize) : 0;
        for (int i = 0; i < list.GetSize(); ++i)
            sizes.push_back(list[i]);
        return n;
    }
    std::unique_ptr<pictavo::CCatalogueReads> reads;
};

// The members: object id, name, picture colour (a 40 x 30 block on white)
// and the offset stored with the assembly. The first member's offset is 0
// on one axis, so every member keeps its own.
struct Member {
    int id;
    const char* name;
    PfRgba colour;
    int posX, posY;
};
const Member kMembers[] = {
    {7101, "Oak", PfRgba::Opaque(200, 40, 40), 0, 15},
    {7102, "Ash", PfRgba::Opaque(40, 160, 60), 120, 40},
};
constexpr int kAssemblyId = 70001;

PfImage BlockPicture(PfRgba colour)
{
    PfImage image(60, 50, PfRgba::Opaque(255, 255, 255));
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 50; ++x)
            image.SetPixel(x, y, colour);
    return image;
}

class ContentPlacingTest : public ContentViewGuiTest {
protected:
    // The page the content view serves: the assemblies, or the greenhouse
    // page of a planner project's objects still to be placed.
    explicit ContentPlacingTest(int mode = CContentView::kAssemblies) : ContentViewGuiTest(kFrameTitle), m_mode(mode) {}

    void SetUp() override
    {
        ContentGuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const int subcategory = AddPictureSubcategory("Placing");
        ASSERT_NE(subcategory, -1);
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        CSqlConnection gh = Open(HvDbSchema::eDatabase::Greenhouse);
        CSqlCommand(std::string("insert into Greenhouses (GreenhouseID, Name, GeneratedBy, ProjectTime) values (") +
                        std::to_string(kAssemblyId) + ", 'Bed', 3, 0)",
                    gh)
            .ExecuteNonQuery();
        for (const Member& m : kMembers) {
            const std::string file = std::string(m.name) + ".png";
            ASSERT_NO_FATAL_FAILURE(WritePicture(PictureFolder() + file, BlockPicture(m.colour)));
            AddObject(c, m.id, subcategory, m.name, file);
            CSqlCommand member("insert into GreenhouseItems (GreenhouseID, ObjectID, Size, PosX, PosY, PictureID)"
                               " values (@g, @i, '', @x, @y, 0)",
                               gh);
            member.AddParameter("@g", kAssemblyId);
            member.AddParameter("@i", m.id);
            member.AddParameter("@x", m.posX);
            member.AddParameter("@y", m.posY);
            member.ExecuteNonQuery();
        }
        OpenCatalogue();
        if (HasFatalFailure())
            return;

        frame = new wxFrame(nullptr, wxID_ANY, kFrameTitle, wxPoint(10, 10), wxSize(640, 420));
        auto* panel = new wxWindow(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        content = new CContentView(m_mode, db.get());
        ASSERT_TRUE(content->Create(panel));
        active = new pictavo::CDocViewWindow(panel, &activeView, wxID_ANY, wxDefaultPosition, wxSize(400, 380));
        sizer->Add(content, 0, wxEXPAND | wxRIGHT, 10);
        sizer->Add(active, 1, wxEXPAND);
        content->SetMinSize(wxSize(200, 380));
        panel->SetSizer(sizer);
        ShowSkyPhoto(activeView);
        activeView.m_active = true;
        shell.activeView = &activeView;
        services.reads = std::make_unique<pictavo::CCatalogueReads>(db.get());
        CInsertServices::Install(&services);
        ShowFrame(panel);
        if (HasFatalFailure())
            return;
        const int entries = m_mode == CContentView::kAssemblies ? 1 : 2;
        if (m_mode == CContentView::kAssemblies)
            content->FillAssemblies(true);
        else
            content->FillUnderProgress("", "", 2, [&](int i) {
                content->AddObjectItem(kMembers[i].name, kMembers[i].id, 50, CContentView::kAllSeasonPicture, 0, nullptr, 0);
            });
        PfWxPump(5);
        ASSERT_TRUE(input.WaitFor(
            [&] { return content->GetItemCount() == entries && !content->ThumbnailsPending(0, entries - 1); }))
            << "the page lists " << content->GetItemCount() << " entries";
        content->RedrawItems();
        PfWxPump(5, 20);
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    wxPoint EntryOnTop(int index = 0) const { return EntryPictureOnTop(content, index); }

    void TearDown() override
    {
        CInsertServices::Install(nullptr);
        ContentGuiTest::TearDown();
    }

    CatalogueServices services;
    CLumoraEngineDoc activeDoc;
    CDocView activeView{&activeDoc};
    CContentView* content = nullptr;
    pictavo::CDocViewWindow* active = nullptr;
    int m_mode;
};

class GreenhousePlacingTest : public ContentPlacingTest {
protected:
    GreenhousePlacingTest() : ContentPlacingTest(CContentView::kGreenhouse) {}
};

TEST_P(ContentPlacingTest, ADoubleClickOnAnAssemblyPlacesEveryMemberAtItsOffsetAndSelectsThem)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const wxPoint entry = EntryOnTop();
    // A click on an assembly shows no tip.
    ASSERT_TRUE(input.Click(top, entry.x, entry.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(10, 20);
    EXPECT_EQ(content->m_pInfoTip, nullptr) << "an assembly shows a tip";
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the next press starts a double click of its own
    ASSERT_TRUE(input.DoubleClick(top, entry.x, entry.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return activeDoc.GetComponents().size() >= 2; }))
        << "the double click placed " << activeDoc.GetComponents().size() << " members";
    PfWxPump(10, 20);
    ASSERT_EQ(activeDoc.GetComponents().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(kMembers[i].name);
        const CLumoraComponent* c = activeDoc.GetComponents()[i];
        EXPECT_EQ(c->m_objectData.ObjectID, kMembers[i].id);
        EXPECT_EQ(c->m_objectData.CommonName, kMembers[i].name);
        EXPECT_EQ(c->m_nPictureIndex, 1);
        // At the page's top-left corner plus the stored offset, cropped to
        // the block.
        EXPECT_EQ(std::min(c->m_rect.left, c->m_rect.right), kMembers[i].posX);
        EXPECT_EQ(std::min(c->m_rect.top, c->m_rect.bottom), kMembers[i].posY);
        ASSERT_NE(c->GetPicture(), nullptr);
        EXPECT_EQ(c->GetPicture()->Width(), 40);
        EXPECT_EQ(c->GetPicture()->Height(), 30);
        EXPECT_TRUE(activeView.IsSelected(c)) << "a member is not selected";
    }
    EXPECT_EQ(activeView.m_lastDraw.objectId, kMembers[1].id); // the last member placed
    PfWxPump(10, 20);
    input.KeepScreenshot(input.Root(), "content-assembly-placed.png");
}

// The greenhouse page lists what is still to be placed: a double click
// places the entry at the page's corner and takes it off the list.
TEST_P(GreenhousePlacingTest, ADoubleClickPlacesTheEntryAndTakesItOffTheList)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The second entry of the list (sorted by name), and the one that stays.
    const std::string clicked = content->GetItemName(1), stays = content->GetItemName(0);
    const auto idOf = [](const std::string& name) {
        for (const Member& m : kMembers)
            if (name == m.name)
                return m.id;
        return 0;
    };
    ASSERT_NE(idOf(clicked), 0) << clicked;
    ASSERT_NE(clicked, stays);
    const wxPoint second = EntryOnTop(1);
    ASSERT_TRUE(input.DoubleClick(top, second.x, second.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !activeDoc.GetComponents().empty(); })) << "the double click placed nothing";
    PfWxPump(10, 20);
    ASSERT_EQ(activeDoc.GetComponents().size(), 1u);
    const CLumoraComponent* c = activeDoc.GetComponents()[0];
    EXPECT_EQ(c->m_objectData.ObjectID, idOf(clicked));
    EXPECT_EQ(std::min(c->m_rect.left, c->m_rect.right), 0);
    EXPECT_EQ(std::min(c->m_rect.top, c->m_rect.bottom), 0);
    ASSERT_EQ(content->GetItemCount(), 1) << "the placed entry stays on the list";
    EXPECT_EQ(content->GetItemName(0), stays);
    PfWxPump(10, 20);
    input.KeepScreenshot(input.Root(), "content-greenhouse-placed.png");
}

// Each click closes the open tip before its own opens, so one tip shows at
// a time; a click on empty space only closes it.
TEST_P(GreenhousePlacingTest, AClickClosesTheOpenTipBeforeItsOwnAndEmptySpaceOnlyClosesIt)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const auto shownTips = [&] {
        int n = 0;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* popup = dynamic_cast<wxPopupWindow*>(w); popup && popup->IsShown())
                ++n;
        for (wxWindow* w : content->GetChildren())
            if (auto* popup = dynamic_cast<wxPopupWindow*>(w); popup && popup->IsShown())
                ++n;
        return n;
    };
    const CustomToolTipPlus* first = nullptr;
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // no double click
        const wxPoint at = EntryOnTop(entry);
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return content->m_pInfoTip != nullptr && content->m_pInfoTip != first; }))
            << "the click shows no tip of its own";
        PfWxPump(10, 20);
        EXPECT_EQ(shownTips(), 1);
        first = content->m_pInfoTip;
    }
    input.KeepScreenshot(input.Root(), "content-second-tip.png");
    // Below the entries: no entry, no tip.
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // no double click with the last click
    const wxPoint empty = OnTop(content, wxPoint(content->GetClientSize().x / 2, content->GetClientSize().y - 20));
    ASSERT_TRUE(input.Click(top, empty.x, empty.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    PfWxPump(10, 20);
    EXPECT_EQ(content->m_pInfoTip, nullptr) << "a click on empty space leaves the tip";
    EXPECT_EQ(shownTips(), 0);
    EXPECT_TRUE(activeDoc.GetComponents().empty()) << "a click placed something";
}

} // namespace

DB_TEST_ENGINES(ContentPlacingTest);
DB_TEST_ENGINES(GreenhousePlacingTest);
