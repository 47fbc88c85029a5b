// The desktop print system's printers as the program's printers: what is
// listed (no printer of files), the page of a printer from the toolkit's
// paper table, and a job's pages. This machine has no print server: a job
// sent to a printer is not run here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/print/KtPaperCodes.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "core/printwx/KtGtkPrinters.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_printwx_display_tests"));

// A printer of the print server, as the print system would list it.
std::shared_ptr<KtPrinterDevice> Laser()
{
    return KtMakeGtkPrinter({"Office Laser", false, false});
}

// A device mode of a letter page, portrait, as a person picks it.
KtDevMode Letter(const KtPrinterDevice& device)
{
    KtDevMode mode;
    EXPECT_TRUE(device.DefaultDevMode(mode));
    EXPECT_TRUE(mode.Set(kDmPaperSize, kPaperLetter));
    EXPECT_TRUE(mode.Set(kDmOrientation, 1));
    EXPECT_TRUE(device.MergeDevMode(mode));
    return mode;
}

TEST(KtGtkPrinters, ThePrintSystemsFilePrinterIsNotListedAndThePdfPrinterStaysTheDefault)
{
    for (const KtGtkPrinterInfo& info : KtGtkListPrinters()) {
        EXPECT_FALSE(info.isVirtual) << info.name;
        EXPECT_NE(info.name, "Print to File");
        EXPECT_NE(info.name, KtPrinterDevices::kPdfName);
    }
    KtPrinterDevices::Clear();
    const int added = KtGtkPrintersInstall();
    EXPECT_EQ(int(KtPrinterDevices::All().size()), 1 + added);
    EXPECT_EQ(KtPrinterDevices::All().front()->Name(), KtPrinterDevices::kPdfName);
    EXPECT_FALSE(KtPrinterDevices::Find("Print to File"));
    // No print server names a default here: the PDF printer is the default.
    if (added == 0) {
        EXPECT_EQ(KtPrinterDevices::ProfileDevice(), "Print to PDF,verdigo-pdf,FILE:");
    }
    KtPrinterDevices::Clear();
}

TEST(KtGtkPrinters, APrintersNamesAreItsOwn)
{
    const std::shared_ptr<KtPrinterDevice> device = Laser();
    EXPECT_EQ(device->Name(), "Office Laser");
    EXPECT_EQ(device->Driver(), "gtk");
    // Not "FILE:": a job to it asks for no file.
    EXPECT_EQ(device->Port(), "gtk:Office Laser");
    KtPrinterDevices::Clear();
    KtPrinterDevices::Add(device);
    KtPrinterDevices::SetDefault("Office Laser");
    EXPECT_EQ(KtPrinterDevices::ProfileDevice(), "Office Laser,gtk,gtk:Office Laser");
    KtPrinterDevices::Clear();
}

TEST(KtGtkPrinters, ALetterPageHasTheToolkitsMarginsOfLetterAt300Ppi)
{
    const std::shared_ptr<KtPrinterDevice> device = Laser();
    const KtDevMode mode = Letter(*device);
    EXPECT_EQ(mode.paperWidth, 2159);
    EXPECT_EQ(mode.paperLength, 2794);
    const std::unique_ptr<KtPrinterContext> info = device->CreateContext(&mode, true);
    ASSERT_TRUE(info);
    const KtPrinterCaps caps = info->Caps();
    EXPECT_EQ(caps.ppiX, 300);
    EXPECT_EQ(caps.ppiY, 300);
    // 215.9 x 279.4 mm at 300 pixels an inch.
    EXPECT_EQ(caps.physicalWidth, 2550);
    EXPECT_EQ(caps.physicalHeight, 3300);
    // The print system's default margins of US letter (its paper table):
    // 6.35 mm (75 pixels) left, right and top, 14.22 mm (168 pixels) at the
    // foot.
    EXPECT_EQ(caps.offsetX, 75);
    EXPECT_EQ(caps.offsetY, 75);
    EXPECT_EQ(caps.horzRes, 2550 - 150);
    EXPECT_EQ(caps.vertRes, 3300 - 75 - 168);
    // Turned a quarter: the long side across, the margins where the
    // toolkit's page setup keeps them (the wide one at the foot).
    KtDevMode turned = mode;
    ASSERT_TRUE(turned.Set(kDmOrientation, 2));
    ASSERT_TRUE(device->MergeDevMode(turned));
    const std::unique_ptr<KtPrinterContext> wide = device->CreateContext(&turned, true);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Caps().physicalWidth, 3300);
    EXPECT_EQ(wide->Caps().physicalHeight, 2550);
    EXPECT_EQ(wide->Caps().offsetX, 75);
    EXPECT_EQ(wide->Caps().horzRes, 3300 - 150);
    EXPECT_EQ(wide->Caps().vertRes, 2550 - 75 - 168);
    // A4: 210 x 297 mm, the same margins in the paper table.
    KtDevMode a4 = mode;
    ASSERT_TRUE(a4.Set(kDmPaperSize, kPaperA4));
    ASSERT_TRUE(device->MergeDevMode(a4));
    EXPECT_EQ(a4.paperWidth, 2100);
    EXPECT_EQ(a4.paperLength, 2970);
    const std::unique_ptr<KtPrinterContext> iso = device->CreateContext(&a4, true);
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->Caps().physicalWidth, 2480);
    EXPECT_EQ(iso->Caps().physicalHeight, 3508);
    EXPECT_EQ(iso->Caps().vertRes, 3508 - 75 - 168);
}

TEST(KtGtkPrinters, PapersAndSettingsItCannotTakeAreRefused)
{
    const std::shared_ptr<KtPrinterDevice> device = Laser();
    const KtDevMode mode = Letter(*device);
    KtDevMode unknown = mode;
    ASSERT_TRUE(unknown.Set(kDmPaperSize, 4242));
    EXPECT_FALSE(device->MergeDevMode(unknown));
    KtDevMode huge = mode;
    ASSERT_TRUE(huge.Set(kDmPaperSize, kPaperUser) && huge.Set(kDmPaperWidth, 2000000) && huge.Set(kDmPaperLength, 2794));
    EXPECT_FALSE(device->MergeDevMode(huge));
    KtDevMode sideways = mode;
    ASSERT_TRUE(sideways.Set(kDmOrientation, 7));
    EXPECT_FALSE(device->MergeDevMode(sideways));
    KtDevMode copies = mode;
    ASSERT_TRUE(copies.Set(kDmCopies, -5));
    ASSERT_TRUE(device->MergeDevMode(copies));
    EXPECT_EQ(copies.copies, 1);
    // A paper of 200 inches keeps its pixels within the drawing target's
    // limit: 163 pixels an inch.
    KtDevMode banner = mode;
    ASSERT_TRUE(banner.Set(kDmPaperSize, kPaperUser) && banner.Set(kDmPaperWidth, 2159) && banner.Set(kDmPaperLength, 50800));
    ASSERT_TRUE(device->MergeDevMode(banner));
    const std::unique_ptr<KtPrinterContext> info = device->CreateContext(&banner, true);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Caps().ppiY, 163);
    EXPECT_LE(info->Caps().physicalHeight, 32767);
}

TEST(KtGtkPrinters, AJobKeepsItsPagesUntilItsEndAndAnAbortDropsThem)
{
    const std::shared_ptr<KtPrinterDevice> device = Laser();
    const KtDevMode mode = Letter(*device);
    const std::unique_ptr<KtPrinterContext> info = device->CreateContext(&mode, true);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->StartDoc("plan", ""));
    std::unique_ptr<KtPrinterContext> job = device->CreateContext(&mode, false);
    ASSERT_TRUE(job);
    // Paper, not a file.
    EXPECT_FALSE(job->StartDoc("plan", "/tmp/plan.pdf"));
    ASSERT_TRUE(job->StartDoc("plan", "")) << job->ErrorText();
    EXPECT_FALSE(job->StartDoc("plan", ""));
    // Each page is the printable area in device pixels.
    PfDrawTarget* page = job->StartPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Width(), 2400);
    EXPECT_EQ(page->Height(), 3057);
    EXPECT_EQ(page->LogPixelsX(), 300);
    EXPECT_EQ(job->StartPage(), nullptr) << "a second page began inside the first";
    ASSERT_TRUE(job->EndPage());
    EXPECT_FALSE(job->EndPage());
    job->AbortDoc();
    // Dropped: nothing is sent, and no job is under way.
    EXPECT_FALSE(job->EndDoc());
    EXPECT_EQ(job->StartPage(), nullptr);
    // A job without pages sends nothing and ends well.
    ASSERT_TRUE(job->StartDoc("plan", ""));
    EXPECT_TRUE(job->EndDoc());
}

} // namespace
