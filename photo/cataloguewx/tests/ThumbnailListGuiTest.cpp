// A content view's thumbnail list under a virtual X server over a catalogue
// of 200 objects, each picture its own colour, driven by real input: a click
// on an entry selects it with its object's whole id, and End scrolls to the
// last entry, whose thumbnail shows its colour on the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/tests/ContentGuiFixture.h"
#include "platform/PfImageCodec.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using pictavo::CContentView;

const char* const kFrameTitle = "Pictavo Thumbnail List";
constexpr int kObjects = 200;
// Ids run from 70000 to 70199. An id cut to 16 bits would come back from the second entry as 70001
// - 65536 = 4465 and fail the id check.
constexpr int kFirstId = 70000; // past 16 bits
constexpr int kTolerance = 12;

// Red rises and green falls with the index: entry 1 is (1, 254, 100) and entry 199 is (199, 56,
// 100), far further apart than kTolerance. The index has to stay within 0 to 255 to fit the
// channels.
PfRgba ColourOf(int i) { return PfRgba::Opaque(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 100); }

// Stands in for the application's shell: a view and a document are reported active at all times,
// and the catalogue is whatever pointer was last stored, null until then.
class ListShell : public pictavo::CContentShell {
public:
    bool HasActiveView() override { return true; }
    bool HasActiveDocument() override { return true; }
    pictavo::CDbLandscape_ex* GetCatalogue() override { return catalogue; }
    pictavo::CDbLandscape_ex* catalogue = nullptr;
};

class ThumbnailListTest : public ContentGuiTest<ListShell> {
protected:
    ThumbnailListTest() : ContentGuiTest(kFrameTitle) {}

    void SetUp() override
    {
        ContentGuiTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        subcategory = AddPictureSubcategory("List");
        ASSERT_NE(subcategory, -1);
        CSqlConnection c = Open(HvDbSchema::eDatabase::Object);
        CSqlTransaction t(c);
        for (int i = 0; i < kObjects; ++i) {
            char name[16];
            // Zero padding makes name order equal to number order (Entry 002 before Entry 010), so
            // row i is object i whether the list goes by name or by id.
            std::snprintf(name, sizeof name, "Entry %03d", i);
            const std::string file = std::string(name) + ".png";
            ASSERT_NO_FATAL_FAILURE(WritePicture(PictureFolder() + file, PfImage(60, 60, ColourOf(i))));
            AddObject(c, kFirstId + i, subcategory, name, file);
        }
        // Committed before the catalogue is opened, so that its own reads find the rows.
        t.Commit();
        OpenCatalogue();
        if (HasFatalFailure())
            return;

        // The window is far too small for 200 entries, so the last one comes into view only by
        // scrolling.
        frame = new wxFrame(nullptr, wxID_ANY, kFrameTitle, wxPoint(10, 10), wxSize(420, 320));
        view = new CContentView(CContentView::kPlants, db.get());
        ASSERT_TRUE(view->Create(frame));
        ShowFrame(view);
        if (HasFatalFailure())
            return;
        view->FillSubcategory(subcategory);
        PfWxPump(5);
        ASSERT_TRUE(WaitForPictures(view));
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    // Borrowed: the view is a child window of frame, and wxWidgets destroys children with their
    // parent.
    CContentView* view = nullptr;
    int subcategory = 0;
};

TEST_P(ThumbnailListTest, AClickSelectsAnEntryAndEndShowsTheLast)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_EQ(view->GetItemCount(), kObjects);
    // The second entry is used because a selection that merely defaults to the first row could not
    // pass for the click's result.
    const wxPoint second = EntryPictureOnTop(view, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // no double click with an earlier click
    ASSERT_TRUE(input.Click(top, second.x, second.y)) << input.Error();
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    pictavo::CContentItemData data;
    // The click arrives through the event loop, so the selection is polled. Each poll passes data
    // again, which leaves it describing the entry that ended the wait.
    ASSERT_TRUE(input.WaitFor([&] { return view->GetSelected(nullptr, &data) == 1; }));
    EXPECT_EQ(data.m_nID, kFirstId + 1);
    EXPECT_EQ(data.m_nPicture, 1u);
    // The screen shows the picture once the paints have run.
    EXPECT_TRUE(Shows(second, ColourOf(1), kTolerance));

    // The key names no window and goes to the one with the keyboard focus, so it follows the click
    // into the list.
    ASSERT_TRUE(input.Key("End")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return view->GetSelected(nullptr, nullptr) == kObjects - 1; }));
    // Scrolling brings in entries whose pictures may not have been loaded yet, so the wait made in
    // SetUp is repeated before the screen is read.
    ASSERT_TRUE(WaitForPictures(view));
    PfWxPump(5);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    // Worked out only now, since scrolling moves the entries.
    const wxPoint last = EntryPictureOnTop(view, kObjects - 1);
    ASSERT_GE(last.y, 0) << "the last entry is in view";
    EXPECT_TRUE(Shows(last, ColourOf(kObjects - 1), kTolerance));
    input.KeepScreenshot(top, "content-list-end.png");
}

DB_TEST_ENGINES(ThumbnailListTest);

} // namespace
