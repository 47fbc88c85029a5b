// The booklet dialog's data without its window: the rows files add, and the
// run through the installed window or the not-built refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/shared/CDlgPDFCreator.h"

namespace {

TEST(CDlgPDFCreator, AddsRowsWithSizeTextsAndLeavesOutWhatCannotBeRead)
{
    PfTestFolder folder("booklet-rows");
    const std::string small = (folder.Path() / "small.pdf").string();
    const std::string kilo = (folder.Path() / "kilo.pdf").string();
    // The sizes sit on both sides of the change of unit: 1023 is still shown in bytes, 1024
    // becomes 1 KB.
    PfTestWriteFile(small, std::string(1023, 'x'));
    PfTestWriteFile(kilo, std::string(1024, 'x'));
    CDlgPDFCreator dialog(nullptr);
    const std::vector<std::string> unread =
        dialog.OnBnClickedAddfile({small, (folder.Path() / "gone.pdf").string(), folder.String(), kilo});
    // Paths that could not be added come back in the order given. A folder counts as unreadable
    // just like a file that does not exist.
    EXPECT_EQ(unread, (std::vector<std::string>{(folder.Path() / "gone.pdf").string(), folder.String()}));
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0].size, "1023 Bytes");
    EXPECT_EQ(dialog.Rows()[1].size, "1 KB");
    EXPECT_EQ(dialog.Inputs(), (std::vector<std::string>{small, kilo}));
    EXPECT_EQ(dialog.OnBnClickedMovedown(), -1); // nothing selected: nothing moves
    dialog.Rows()[0].selected = true;
    // The result is the new index of the moved row. The selection travels with the row, which the
    // removal at the end depends on: it takes out small.pdf, now second, and leaves kilo.pdf.
    EXPECT_EQ(dialog.OnBnClickedMovedown(), 1);
    EXPECT_EQ(dialog.Inputs(), (std::vector<std::string>{kilo, small}));
    // An output path that is also one of the inputs is refused with a text; an empty text means
    // the path may be used.
    EXPECT_FALSE(dialog.RefusalFor(small).empty());
    EXPECT_TRUE(dialog.RefusalFor((folder.Path() / "Booklet.pdf").string()).empty());
    dialog.OnBnClickedRemovefile();
    EXPECT_EQ(dialog.Inputs(), std::vector<std::string>{kilo});
}

// Stands in for the real window: it counts its runs, notes which dialog it was given and answers
// OK at once.
class CountingViews : public IPdfBookletViews {
public:
    int RunPdfBooklet(CDlgPDFCreator& dialog) override
    {
        ++runs;
        seen = &dialog;
        return CDlgPDFCreator::IDOK;
    }
    int runs = 0;
    CDlgPDFCreator* seen = nullptr;
};

TEST(CDlgPDFCreator, RunsInTheInstalledWindowElseSaysNotBuilt)
{
    PfTestUi ui;
    CDlgPDFCreator dialog(nullptr);
    // The installed views are shared beyond this test. The previous pointer is kept and put back
    // at the end, as the local views object ceases to exist when the test returns.
    IPdfBookletViews* before = SetPdfBookletViews(nullptr);
    EXPECT_EQ(dialog.DoModal(), CDlgPDFCreator::IDCANCEL);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("PDF Booklet Creator"), std::string::npos) << ui.boxes[0].text;
    CountingViews views;
    SetPdfBookletViews(&views);
    EXPECT_EQ(dialog.DoModal(), CDlgPDFCreator::IDOK);
    EXPECT_EQ(views.runs, 1);
    EXPECT_EQ(views.seen, &dialog);
    // Still the one box from the first run: with a window installed, no refusal is shown.
    EXPECT_EQ(ui.boxes.size(), 1u);
    SetPdfBookletViews(before);
}

} // namespace
