// The print system's printers through the window library's printing.
#include "core/printwx/KtGtkPrinters.h"

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/print/KtPaperCodes.h"
#include "core/print/KtPrinter.h"
#include "core/print/KtPrinterDevice.h"
#include "platform/PfDrawTarget.h"

namespace {

// The resolution of a page: 300 pixels an inch, less for a paper so large
// that a side would pass the drawing target's limit.
constexpr int kMostPpi = 300;
constexpr double kMostPixels = 32765;
// The longest name a printer record keeps.
constexpr size_t kMostName = 259;
// The largest paper side taken, in tenths of a millimetre (200 inches).
constexpr int kMostPaper = kDevModeMostPaper;

// Refuses null and empty names, names over 259 bytes (bytes, not characters), text that is not
// valid UTF-8, and the PDF printer's own name in any mix of ASCII case, so a queue of that name is
// not listed beside it.
bool Printable(const char* name)
{
    if (!name || !*name)
        return false;
    const size_t n = std::strlen(name);
    return n <= kMostName && g_utf8_validate(name, gssize(n), nullptr)
        && g_ascii_strcasecmp(name, KtPrinterDevices::kPdfName) != 0;
}

// Called once for each printer by the enumeration in KtGtkListPrinters; data is that function's
// list. A TRUE result would end the listing early.
gboolean Collect(GtkPrinter* printer, gpointer data)
{
    auto* list = static_cast<std::vector<KtGtkPrinterInfo>*>(data);
    const char* name = gtk_printer_get_name(printer);
    // A printer of files ("Print to File") the print system only prints to
    // through its own dialog: the PDF printer is the program's file printer.
    if (Printable(name) && !gtk_printer_is_virtual(printer))
        list->push_back({name, gtk_printer_is_default(printer) != FALSE, false});
    return FALSE; // go on listing
}

// A page in device pixels: paper, margins and resolution.
struct GtkPage {
    int ppi = 0;
    // Already turned for landscape, unlike the paper sides below, which stay portrait because the
    // job passes the orientation separately.
    int width = 0, height = 0;                   // the paper as printed
    int left = 0, top = 0, right = 0, bottom = 0; // the margins
    int paperWidthMm10 = 0, paperLengthMm10 = 0;  // portrait paper
    bool landscape = false;
};

// The page of a device mode: its paper with the toolkit's default margins of
// that paper, turned as the orientation says.
bool PageOf(const KtDevMode& mode, GtkPage& page)
{
    // The sides come from the mode itself, in tenths of a millimetre; the paper code only picks
    // the margins. Both sides must be above zero, since the resolution is found by dividing by the
    // longer one.
    const int w = mode.paperWidth, l = mode.paperLength;
    if (w <= 0 || l <= 0 || w > kMostPaper || l > kMostPaper)
        return false;
    const std::string gtkName = KtPaperGtkName(mode.paperSize);
    GtkPaperSize* size = gtkName.empty() ? nullptr : gtk_paper_size_new(gtkName.c_str());
    if (!size)
        size = gtk_paper_size_new_custom("custom", "custom", w / 10.0, l / 10.0, GTK_UNIT_MM);
    const double top = gtk_paper_size_get_default_top_margin(size, GTK_UNIT_INCH);
    const double bottom = gtk_paper_size_get_default_bottom_margin(size, GTK_UNIT_INCH);
    const double left = gtk_paper_size_get_default_left_margin(size, GTK_UNIT_INCH);
    const double right = gtk_paper_size_get_default_right_margin(size, GTK_UNIT_INCH);
    gtk_paper_size_free(size);
    // 254 tenths of a millimetre make an inch: A4, 2100 by 2970, becomes about 8.27 by 11.69
    // inches, and at 300 pixels an inch 2480 by 3508 pixels.
    double inchW = w / 254.0, inchL = l / 254.0;
    page.landscape = mode.orientation == 2;
    // Turned, the page keeps the paper's margins at its top, foot and sides
    // as the toolkit's page setup does.
    if (page.landscape)
        std::swap(inchW, inchL);
    // Rounding down keeps the longer side within the limit. Sides up to about 109 inches get the
    // full 300; a side of 200 inches gives 32765 / 200 = 163.8, so 163 pixels an inch and 32600
    // pixels.
    page.ppi = std::min(kMostPpi, int(std::floor(kMostPixels / std::max(inchW, inchL))));
    if (page.ppi < 1)
        return false;
    page.width = int(std::lround(inchW * page.ppi));
    page.height = int(std::lround(inchL * page.ppi));
    page.left = int(std::lround(left * page.ppi));
    page.top = int(std::lround(top * page.ppi));
    page.right = int(std::lround(right * page.ppi));
    page.bottom = int(std::lround(bottom * page.ppi));
    page.paperWidthMm10 = w;
    page.paperLengthMm10 = l;
    // A page whose margins leave no room is refused here, so a context's printable width and
    // height are at least one pixel.
    return page.width - page.left - page.right > 0 && page.height - page.top - page.bottom > 0;
}

// The window library's job: each recorded page painted onto its page of the
// print system, device pixel for device pixel at the page's resolution,
// from the corner of the printable area.
class Replay : public wxPrintout {
public:
    Replay(const std::string& title, const GtkPage& page, const std::vector<std::unique_ptr<PfDrawTarget>>& pages)
        : wxPrintout(wxString::FromUTF8(title.c_str())), m_page(page), m_pages(pages)
    {
    }
    bool HasPage(int n) override { return n >= 1 && n <= int(m_pages.size()); }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override
    {
        *minPage = *from = 1;
        *maxPage = *to = int(m_pages.size());
    }
    // Page numbers start at 1, the list at 0. A failure is also kept in m_failed, which Send reads
    // after the run.
    bool OnPrintPage(int n) override
    {
        wxDC* dc = GetDC();
        auto* cr = dc && dc->GetImpl() ? static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext()) : nullptr;
        if (!cr || !HasPage(n)) {
            m_failed = true;
            return false;
        }
        // The print surface measures its page in points from the paper's
        // corner.
        cairo_save(cr);
        // The window library's own scale, offset and clip are dropped, so that only the steps
        // below place the page; the save and restore around them give the library its state back.
        cairo_identity_matrix(cr);
        cairo_reset_clip(cr);
        // One device pixel becomes 72 / ppi points, 0.24 at 300 pixels an inch. The scale comes
        // before the shift so that the margins can be given in device pixels.
        cairo_scale(cr, 72.0 / m_page.ppi, 72.0 / m_page.ppi);
        cairo_translate(cr, m_page.left, m_page.top);
        const PfDrawTarget& target = *m_pages[size_t(n - 1)];
        cairo_rectangle(cr, 0, 0, target.Width(), target.Height());
        cairo_clip(cr);
        // The source takes the transform in force at this call, so it must follow the scale and
        // the shift.
        cairo_set_source_surface(cr, cairo_get_target(target.Cairo()), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        ++m_printed;
        return true;
    }
    bool Failed() const { return m_failed; }
    int Printed() const { return m_printed; }

private:
    GtkPage m_page;
    // Only a reference: the list belongs to the context and must stay unchanged until printing
    // ends.
    const std::vector<std::unique_ptr<PfDrawTarget>>& m_pages;
    bool m_failed = false;
    int m_printed = 0;
};

// One job at a time: StartDoc, then StartPage and EndPage for each page, then EndDoc or AbortDoc.
// Pages are only recorded at first; nothing reaches the print system before EndDoc.
class GtkContext : public KtPrinterContext {
public:
    GtkContext(const KtGtkPrinterInfo& info, const KtDevMode& mode, const GtkPage& page, bool infoOnly)
        : m_info(info), m_mode(mode), m_page(page), m_infoOnly(infoOnly)
    {
    }

    KtPrinterCaps Caps() const override
    {
        KtPrinterCaps caps;
        caps.physicalWidth = m_page.width;
        caps.physicalHeight = m_page.height;
        caps.offsetX = m_page.left;
        caps.offsetY = m_page.top;
        // The printable area is the paper less its margins: 2480 pixels with 75 at each side leave
        // 2330. StartPage makes its drawing target this size, so drawing starts at the printable
        // corner, not the paper's.
        caps.horzRes = m_page.width - m_page.left - m_page.right;
        caps.vertRes = m_page.height - m_page.top - m_page.bottom;
        caps.ppiX = caps.ppiY = m_page.ppi;
        caps.bitsPixel = 24;
        return caps;
    }

    bool StartDoc(const std::string& docName, const std::string& output) override
    {
        if (m_infoOnly)
            return Fail("An information context takes no job.");
        if (m_started)
            return Fail("A job is already under way.");
        if (!output.empty())
            return Fail("This printer prints on paper, not into a file.");
        m_docName = docName;
        m_pages.clear();
        m_started = true;
        return true;
    }

    PfDrawTarget* StartPage() override
    {
        // Null when no job is under way or a page is still open. The context owns the target; the
        // caller gets a plain pointer that ends with the job.
        if (!m_started || m_current)
            return nullptr;
        const KtPrinterCaps caps = Caps();
        m_current = PfDrawTarget::Recording(caps.horzRes, caps.vertRes, m_page.ppi);
        return m_current.get();
    }

    bool EndPage() override
    {
        // No check of the job is needed: a page can be opened only within one, and both EndDoc and
        // AbortDoc drop it.
        if (!m_current)
            return false;
        m_pages.push_back(std::move(m_current));
        return true;
    }

    bool EndDoc() override
    {
        if (!m_started)
            return Fail("No job is under way.");
        // The job counts as over before it is sent, so a new StartDoc is accepted even when
        // sending fails.
        m_started = false;
        // A page that was not closed with EndPage is dropped, not printed.
        m_current.reset();
        // A job without finished pages succeeds without calling the print system.
        if (m_pages.empty())
            return true;
        const bool done = Send();
        // Cleared only after Send, whose printout reads the recordings through a reference.
        m_pages.clear();
        return done;
    }

    void AbortDoc() override
    {
        m_started = false;
        m_current.reset();
        m_pages.clear();
    }

    // The text of the latest Fail; a later success does not clear it, and StartPage and EndPage
    // set none.
    std::string ErrorText() const override { return m_error; }

private:
    bool Fail(const char* text)
    {
        m_error = text;
        return false;
    }

    // The job through the window library, without its dialog, to the
    // printer by name.
    bool Send()
    {
        if (!wxTheApp)
            return Fail("The print system is not running.");
        wxPrintData data;
        data.SetPrinterName(wxString::FromUTF8(m_info.name.c_str()));
        data.SetOrientation(m_page.landscape ? wxLANDSCAPE : wxPORTRAIT);
        // With no paper id, the size set next decides the paper. It is in whole millimetres, so
        // 2159 by 2794 tenths becomes 216 by 279.
        data.SetPaperId(wxPAPER_NONE);
        data.SetPaperSize(wxSize(int(std::lround(m_page.paperWidthMm10 / 10.0)), int(std::lround(m_page.paperLengthMm10 / 10.0))));
        // A count of zero or less prints one copy; the upper end matches what the device's Copies
        // reports.
        data.SetNoCopies(std::clamp(m_mode.copies, 1, 9999));
        data.SetColour(m_mode.color != kDmColorMonochrome);
        wxPrintDialogData dialogData(data);
        wxPrinter printer(&dialogData);
        // The printer works on its own copy of the data, so from here on changes must go through
        // this reference; changing data would do nothing.
        wxPrintData& used = printer.GetPrintDialogData().GetPrintData();
        // Carries the settings above into the toolkit's form, and so comes before the printer name
        // is written straight into that form.
        used.ConvertToNative();
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(used.GetNativeData());
        if (!native || !native->GetPrintConfig())
            return Fail("The print system is not running.");
        // The printer by name: without one the print system waits for a
        // default printer, which a desktop without a print server never
        // names.
        gtk_print_settings_set_printer(native->GetPrintConfig(), m_info.name.c_str());
        Replay job(m_docName, m_page, m_pages);
        const bool printed = printer.Print(nullptr, &job, false);
        // The result of Print alone is not enough: the job must also have painted without failure,
        // and exactly as many pages as were recorded.
        if (!printed || job.Failed() || job.Printed() != int(m_pages.size()))
            return Fail("The print system did not take the job.");
        return true;
    }

    KtGtkPrinterInfo m_info;
    KtDevMode m_mode;
    GtkPage m_page;
    bool m_infoOnly;
    bool m_started = false;
    std::string m_docName, m_error;
    // The open page, null between pages; EndPage moves it to the end of m_pages, which keeps
    // printing order.
    std::unique_ptr<PfDrawTarget> m_current;
    std::vector<std::unique_ptr<PfDrawTarget>> m_pages;
};

class GtkPrinterDevice : public KtPrinterDevice {
public:
    explicit GtkPrinterDevice(const KtGtkPrinterInfo& info) : m_info(info) {}

    std::string Name() const override { return m_info.name; }
    std::string Driver() const override { return "gtk"; }
    std::string Port() const override { return "gtk:" + m_info.name; }
    int Copies() const override { return 9999; }

    bool DefaultDevMode(KtDevMode& out) const override
    {
        out = KtDevMode();
        out.deviceName = Name();
        out.fields = kDmOrientation | kDmPaperSize | kDmPaperLength | kDmPaperWidth | kDmCopies | kDmColor;
        out.orientation = 1;
        // The paper of the desktop's language.
        GtkPaperSize* size = gtk_paper_size_new(nullptr);
        // Zero stands for a paper the code table does not know; Letter is then used, as it is for
        // a code without a table entry.
        const int code = size ? KtPaperCodeFromGtkName(gtk_paper_size_get_name(size)) : 0;
        if (size)
            gtk_paper_size_free(size);
        const KtPaperCode* paper = KtPaperCodeFind(code ? code : kPaperLetter);
        if (!paper)
            paper = KtPaperCodeFind(kPaperLetter);
        if (!paper)
            return false;
        out.paperSize = paper->code;
        out.paperWidth = paper->width;
        out.paperLength = paper->length;
        out.copies = 1;
        out.color = kDmColorColor;
        return true;
    }

    // Fills out the caller's mode over this printer's defaults; without defaults it fails and
    // leaves the mode untouched.
    bool MergeDevMode(KtDevMode& mode) const override
    {
        KtDevMode defaults;
        if (!DefaultDevMode(defaults))
            return false;
        return KtMergeDevModeOver(mode, defaults);
    }

    std::unique_ptr<KtPrinterContext> CreateContext(const KtDevMode* mode, bool infoOnly) const override
    {
        // Declared outside the branch because mode may point to it until the context has made its
        // copy.
        KtDevMode defaults;
        if (!mode) {
            if (!DefaultDevMode(defaults))
                return nullptr;
            mode = &defaults;
        }
        GtkPage page;
        if (!PageOf(*mode, page))
            return nullptr;
        // The context keeps its own copies of the printer record, mode and page, so it depends on
        // neither the caller's mode nor this device.
        return std::make_unique<GtkContext>(m_info, *mode, page, infoOnly);
    }

    // The whole paper table, the same for each printer; the printer itself is not asked.
    std::vector<KtPrinterPaper> Papers() const override
    {
        std::vector<KtPrinterPaper> papers;
        for (const KtPaperCode& p : KtPaperCodes())
            papers.push_back({p.display, p.code, p.width, p.length});
        return papers;
    }

    std::vector<KtPrinterBin> Bins() const override { return {}; }

private:
    KtGtkPrinterInfo m_info;
};

} // namespace

std::vector<KtGtkPrinterInfo> KtGtkListPrinters()
{
    std::vector<KtGtkPrinterInfo> list;
    // TRUE makes the call wait until the listing is complete, so the local list outlives the last
    // callback.
    gtk_enumerate_printers(&Collect, &list, nullptr, TRUE);
    return list;
}

std::shared_ptr<KtPrinterDevice> KtMakeGtkPrinter(const KtGtkPrinterInfo& info)
{
    return std::make_shared<GtkPrinterDevice>(info);
}

int KtGtkPrintersInstall()
{
    int added = 0;
    for (const KtGtkPrinterInfo& info : KtGtkListPrinters()) {
        // Added before it may be named as the default, which is done by name.
        KtPrinterDevices::Add(KtMakeGtkPrinter(info));
        if (info.isDefault)
            KtPrinterDevices::SetDefault(info.name);
        ++added;
    }
    return added;
}
