#pragma once
// What the content explorer's window tests of placing on an editing view
// share: a shell whose active editing view is the case's own, a page of one
// sky colour for that view.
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
};
