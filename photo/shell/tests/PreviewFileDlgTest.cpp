// The image editor's file dialog driven by the pointer: an open dialog
// titled by its caller lists the project types, a click on a project shows
// its stored thumbnail in the preview and Open gives its path; a save dialog
// has no preview; in fixed-name mode a click on another file puts the given
// name back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/generic/filectrlg.h>

#include "core/dialogs/CAD_DlgFile.h"
#include "photo/shell/CPreviewFileDlg.h"
#include "photo/shell/tests/ProjectHeadBytes.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

using namespace pictavo;

namespace {

constexpr const char* kProjectFilter = "Verdigo Project (*.VDP)|*.vdp|Verdigo Project Backup (*.VDB)|*.vdb|";

// A project file's head with a thumbnail of one colour.
std::string Project(PfRgba colour)
{
    std::vector<uint8_t> png;
    PfEncodePng(PfImage(174, 134, colour), png);
    return PictavoProjectHead(uint32_t(png.size()), std::string(png.begin(), png.end()));
}

class PreviewFileDlgTest : public ::testing::Test, protected PfXDialogFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Pictavo File Dialog Test"));
        std::ofstream(folder.String() + "/garden.vdp", std::ios::binary) << Project(PfRgba::Opaque(30, 140, 60));
        std::vector<uint8_t> jpeg;
        PfEncodeJpeg(PfImage(60, 40, PfRgba::Opaque(200, 40, 40)), jpeg);
        std::ofstream(folder.String() + "/photo.jpg", std::ios::binary) << std::string(jpeg.begin(), jpeg.end());
    }
    void TearDown() override { CloseFrame(); }
    static wxDialog* TheDialog()
    {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(top); d && d->IsModal())
                return d;
        return nullptr;
    }
    // The row of the list that names the file chosen as a person does with
    // the list: a click into it, then the keys from its first row.
    bool ClickRow(wxDialog* dialog, const std::string& name)
    {
        auto* ctrl = dynamic_cast<wxGenericFileCtrl*>(dialog->FindWindow(kFileDlgList));
        wxFileListCtrl* list = ctrl ? ctrl->GetFileList() : nullptr;
        const long item = list ? list->FindItem(-1, wxString::FromUTF8(name)) : -1;
        wxRect row;
        if (item < 0 || !list->GetItemRect(item, row))
            return false;
        const wxPoint at = list->ClientToScreen(wxPoint(row.x + 20, row.y + row.height / 2));
        input.Click(input.Root(), at.x, at.y);
        PfWxPump(5, 20);
        input.Key("Home");
        for (long i = 0; i < item; ++i)
            input.Key("Down");
        PfWxPump(10, 40);
        return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == item;
    }
    // A click on the button; a dialog that stays open is closed (the test
    // then fails on what it returned) rather than left to hang.
    void ClickButton(wxDialog* dialog, int id)
    {
        const wxRect r = dialog->FindWindow(id)->GetScreenRect();
        input.Click(input.Root(), r.x + r.width / 2, r.y + r.height / 2);
        PfWxPump(10, 20);
        if (dialog->IsModal() && !input.WaitFor([&] { return !dialog->IsModal(); }, 2000))
            dialog->EndModal(kDlgIdCancel);
    }

    PfTestFolder folder;
    PfTestUi ui;
};

TEST_F(PreviewFileDlgTest, AClickOnAProjectPreviewsItsThumbnailAndOpenGivesItsPath)
{
    CPreviewFileDlg dialog(true, ".vdp", "", OFN_HIDEREADONLY, kProjectFilter, reinterpret_cast<PfWindow*>(frame),
                           "Open Verdigo Project");
    dialog.m_strInitialDir = folder.String();
    bool shown = false, clicked = false, projectPreview = false;
    PfRgba centre{}, corner{};
    wxString wildcard;
    frame->CallAfter([&] {
        const PfXWindow window = input.WaitForWindow("Open Verdigo Project", 5000);
        shown = window != 0;
        wxDialog* d = TheDialog();
        if (!shown || !d) {
            if (d)
                d->EndModal(kDlgIdCancel); // the test fails, and does not hang
            return;
        }
        PfWxPump(10, 20);
        wildcard = dynamic_cast<wxGenericFileCtrl*>(d->FindWindow(kFileDlgList))->GetWildcard();
        clicked = ClickRow(d, "garden.vdp");
        input.WaitFor([&] { return dialog.IsProjectPreviewShown(); }, 3000);
        PfWxPump(10, 40);
        projectPreview = dialog.IsProjectPreviewShown();
        // The preview area's middle and its corner, in the window's picture.
        wxWindow* area = d->FindWindow(kFileDlgPicture);
        const wxPoint origin = d->ClientToScreen(wxPoint(0, 0));
        const wxPoint at = area->ClientToScreen(wxPoint(0, 0)) - origin;
        const wxSize size = area->GetClientSize();
        const PfImage picture = input.Capture(window);
        centre = picture.Pixel(at.x + size.x / 2, at.y + size.y / 2);
        corner = picture.Pixel(at.x + 3, at.y + 3);
        input.KeepScreenshot(window, "open-project-preview.png");
        ClickButton(d, kDlgIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), kDlgIdOk);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(wildcard, "Verdigo Project (*.VDP)|*.vdp|Verdigo Project Backup (*.VDB)|*.vdb");
    EXPECT_TRUE(projectPreview);
    EXPECT_NEAR(centre.r, 30, 3);
    EXPECT_NEAR(centre.g, 140, 3);
    EXPECT_NEAR(centre.b, 60, 3);
    EXPECT_FALSE(corner.g == centre.g && corner.r == centre.r) << "the corner shows the dialog's face colour";
    EXPECT_EQ(dialog.GetPathName(), folder.String() + "/garden.vdp");
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
}

TEST_F(PreviewFileDlgTest, ASaveDialogHasNoPreviewAndAFixedNameComesBackAfterAClick)
{
    CPreviewFileDlg dialog(false, ".avi", "Garden.avi", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Movie (*.avi)|*.avi|All files (*.*)|*.*|", reinterpret_cast<PfWindow*>(frame), "Save Movie",
                           true);
    dialog.m_strInitialDir = folder.String();
    std::ofstream(folder.String() + "/Old movie.avi") << "RIFF";
    bool shown = false, hasPreview = true, clicked = false;
    std::string nameAfterClick;
    frame->CallAfter([&] {
        shown = input.WaitForWindow("Save Movie", 5000) != 0;
        wxDialog* d = TheDialog();
        if (!shown || !d) {
            if (d)
                d->EndModal(kDlgIdCancel);
            return;
        }
        PfWxPump(10, 20);
        hasPreview = d->FindWindow(kFileDlgPicture) != nullptr;
        auto* ctrl = dynamic_cast<wxGenericFileCtrl*>(d->FindWindow(kFileDlgList));
        clicked = ClickRow(d, "Old movie.avi");
        nameAfterClick = ctrl->GetFilename().utf8_string();
        ClickButton(d, kDlgIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), kDlgIdOk);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(hasPreview);
    EXPECT_FALSE(dialog.IsPreviewOn());
    EXPECT_FALSE(clicked) << "a file's row does not stay selected: only folders are chosen";
    EXPECT_EQ(nameAfterClick, "Garden.avi");
    EXPECT_EQ(dialog.GetPathName(), folder.String() + "/Garden.avi");
}

} // namespace
