#pragma once
// What the content explorer's window tests of placing on an editing view
// share: a shell whose active editing view is the case's own, a page of one
// sky colour for that view, a catalogue plant with its picture, and where
// an entry's picture lies on the frame.
#include <memory>
#include <string>

#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/cataloguewx/tests/ContentGuiFixture.h"
#include "photo/view/CDocView.h"

class ActiveViewShell : public pictavo::CContentShell {
public:
    bool HasActiveView() override { return true; }
    bool HasActiveDocument() override { return true; }
    ::CDocView* GetActiveView() override { return activeView; }
    pictavo::CDbLandscape_ex* GetCatalogue() override { return catalogue; }
    pictavo::CDbLandscape_ex* catalogue = nullptr;
    ::CDocView* activeView = nullptr;
};

class ContentViewGuiTest : public ContentGuiTest<ActiveViewShell> {
protected:
    using ContentGuiTest::ContentGuiTest;

    // A photo of 400 x 300 of one sky colour as the view's page, shown whole.
    static void ShowSkyPhoto(CDocView& view)
    {
        const std::unique_ptr<PfBitmap> photo = PfBitmap::Create(400, 300, PfPixelFormat::Rgb24);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                photo->SetPixel(x, y, PfColor::Rgb(120, 160, 210));
        view.SetBackgroundPicture(photo.get());
        view.GetDocument()->UpdatePageSize();
        view.ResetZoom();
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

    // The middle of an entry's picture in the content view, on the frame.
    wxPoint EntryPictureOnTop(const pictavo::CContentView* content, int index) const
    {
        const wxRect cell = content->ItemRect(index);
        const wxPoint scrolled = content->CalcScrolledPosition(cell.GetTopLeft());
        return OnTop(content, wxPoint(scrolled.x + cell.width / 2, scrolled.y + 6 + content->ThumbnailEdge() / 2));
    }
};
