#pragma once
// What the content explorer's window tests share: a catalogue database of the
// case's own, the windows started under the virtual X server with real input,
// the shell installed over the catalogue, and one frame holding the window
// under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "platform/PfImageCodec.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

template <class Shell>
class ContentGuiTest : public DbTest {
protected:
    explicit ContentGuiTest(const char* frameTitle) : m_frameTitle(frameTitle) {}

    // The case's databases, then the windows and the input; a case of its
    // own goes on only when neither is skipped nor failed.
    void SetUp() override
    {
        if (SetUpWithDatabases(true))
            StartWindows();
    }

    void StartWindows()
    {
        ASSERT_TRUE(PfWxTestStart("pictavo_cataloguewx_gui_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
    }

    // The object database as the editor opens it, answered by the shell.
    void OpenCatalogue()
    {
        db = std::make_unique<pictavo::CDbLandscape_ex>(DatabaseFolder() + "/" +
                                                       HvDbSchema::FileName(HvDbSchema::eDatabase::Object));
        ASSERT_TRUE(db->IsDBOpen());
        shell.catalogue = db.get();
        pictavo::CContentShell::Install(&shell);
    }

    // Where the case's catalogue pictures lie, as a subcategory's picture
    // folder names it (ending in a slash).
    std::string PictureFolder() const { return Folder() + "/pictures/"; }

    // A subcategory of the first category with its pictures in the picture
    // folder, which is made here; its id, -1 when it does not read back.
    int AddPictureSubcategory(const std::string& name)
    {
        using D = HvDbSchema::eDatabase;
        std::filesystem::create_directories(PictureFolder());
        Exec(D::Object, "insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath, PlannerSLB)"
                        " values (1, '" + name + "', 0, '" + PictureFolder() + "', '')");
        CSqlConnection c = Open(D::Object);
        CSqlCommand find("select SubcategoryID from Subcategories where Subcategory = @Name", c);
        find.AddParameter("@Name", name);
        CSqlDataReader r = find.ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }

    // A catalogue object of the subcategory with its first picture.
    static void AddObject(CSqlConnection& c, int id, int subcategory, const std::string& name,
                          const std::string& pictureFile)
    {
        CSqlCommand o("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (@i, @s, @n, '')",
                      c);
        o.AddParameter("@i", id);
        o.AddParameter("@s", subcategory);
        o.AddParameter("@n", name);
        o.ExecuteNonQuery();
        CSqlCommand p("insert into Pictures (ObjectID, PictureFileName, PictureIndex) values (@i, @f, 1)", c);
        p.AddParameter("@i", id);
        p.AddParameter("@f", pictureFile);
        p.ExecuteNonQuery();
    }

    // The picture as a PNG file at path.
    static void WritePicture(const std::string& path, const PfImage& picture)
    {
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(PfEncodePng(picture, png));
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }

    // Shows the frame with content filling it, once it is on the screen and
    // has the keyboard.
    void ShowFrame(wxWindow* content)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(content, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        top = input.WaitForWindow(m_frameTitle);
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return content->IsShownOnScreen() && input.Geometry(top).width > 0; }));
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        frame->Layout();
    }

    void TearDown() override
    {
        if (frame) {
            frame->Destroy();
            PfWxPump(5);
            EXPECT_TRUE(input.WaitForWindowGone(m_frameTitle));
        }
        pictavo::CContentShell::Install(nullptr);
        DbTest::TearDown();
    }

    // Where a client point of a window lies on the frame.
    wxPoint OnTop(const wxWindow* window, const wxPoint& client) const
    {
        const PfXRect r = input.Geometry(top);
        const wxPoint screen = window->ClientToScreen(client);
        return wxPoint(screen.x - r.x, screen.y - r.y);
    }

    // The middle of an entry's picture in the content view, on the frame.
    wxPoint EntryPictureOnTop(const pictavo::CContentView* content, int index) const
    {
        const wxRect cell = content->ItemRect(index);
        const wxPoint scrolled = content->CalcScrolledPosition(cell.GetTopLeft());
        return OnTop(content, wxPoint(scrolled.x + cell.width / 2, scrolled.y + 6 + content->ThumbnailEdge() / 2));
    }

    // Until the thumbnails of the entries in view are drawn.
    bool WaitForPictures(const pictavo::CContentView* content)
    {
        return input.WaitFor([&] {
            int first = 0, last = -1;
            content->VisibleRange(first, last);
            return last >= first && !content->ThumbnailsPending(first, last);
        });
    }

    // Whether the frame shows colour at a point, within tolerance in each
    // channel, once the paints have run.
    bool Shows(const wxPoint& at, PfRgba colour, int tolerance)
    {
        return input.WaitFor([&] {
            PfWxPump(1);
            const PfImage shot = input.Capture(top);
            if (at.x < 0 || at.y < 0 || at.x >= shot.Width() || at.y >= shot.Height())
                return false;
            const PfRgba p = shot.Pixel(at.x, at.y);
            return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                   std::abs(p.b - colour.b) <= tolerance;
        });
    }

    Shell shell;
    std::unique_ptr<pictavo::CDbLandscape_ex> db;
    PfXInput input;
    PfXWindow top = 0;
    wxFrame* frame = nullptr;

private:
    const char* m_frameTitle;
};
