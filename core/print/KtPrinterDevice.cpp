// The set of known printers and the PDF printer that is always among them.
#include "core/print/KtPrinterDevice.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <mutex>
#include <optional>

#include "core/print/KtPaperCodes.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfDrawTarget.h"

// Page settings pass through three stages: a mode collects changes and marks them as touched, the
// merge checks the touched fields and lays them over a driver's defaults, and a context turns the
// resulting paper into a page in pixels. A PDF job draws into a temporary file, and the named file
// is replaced only when EndDoc commits it. A job runs StartDoc, then pairs of StartPage and
// EndPage, then EndDoc or AbortDoc. The printers sit in one registry shared by the program and
// guarded by its mutex, with the PDF printer kept apart from the added ones so that Clear cannot
// drop it.
bool KtDevMode::Set(uint32_t field, int value)
{
    if (!Has(field))
        return false;
    switch (field) {
    case kDmOrientation: orientation = value; break;
    case kDmPaperSize: paperSize = value; break;
    case kDmPaperLength: paperLength = value; break;
    case kDmPaperWidth: paperWidth = value; break;
    case kDmScale: scale = value; break;
    case kDmCopies: copies = value; break;
    case kDmDefaultSource: defaultSource = value; break;
    case kDmPrintQuality: printQuality = value; break;
    case kDmColor: color = value; break;
    case kDmDuplex: duplex = value; break;
    case kDmTTOption: ttOption = value; break;
    default: return false;
    }
    touched |= field;
    return true;
}

// merged arrives by value with the driver's defaults and serves as the working copy. mode is
// assigned only after the last check, so an early return leaves the caller's settings unchanged.
bool KtMergeDevModeOver(KtDevMode& mode, KtDevMode merged)
{
    // A touched field the driver does not report is dropped, not refused: touched 0x101 against
    // fields 0x001 leaves only the orientation, and the copies stay at the default.
    const uint32_t asked = mode.touched & merged.fields;
    if (asked & kDmOrientation) {
        if (mode.orientation != 1 && mode.orientation != 2)
            return false;
        merged.orientation = mode.orientation;
    }
    // Width and length are taken only together with a paper code; touching a side alone leaves the
    // default paper in force.
    if (asked & kDmPaperSize) {
        if (mode.paperSize == kPaperUser) {
            if (!(asked & kDmPaperWidth) || !(asked & kDmPaperLength) || mode.paperWidth <= 0 ||
                mode.paperLength <= 0 || mode.paperWidth > kDevModeMostPaper || mode.paperLength > kDevModeMostPaper)
                return false;
            merged.paperWidth = mode.paperWidth;
            merged.paperLength = mode.paperLength;
        } else {
            // For a listed code both sides come from the table, even when the mode carries a width
            // and length of its own.
            const KtPaperCode* paper = KtPaperCodeFind(mode.paperSize);
            if (!paper)
                return false;
            merged.paperWidth = paper->width;
            merged.paperLength = paper->length;
        }
        merged.paperSize = mode.paperSize;
    }
    if (asked & kDmCopies)
        merged.copies = std::clamp(mode.copies, 1, 9999);
    if (asked & kDmColor)
        merged.color = mode.color == kDmColorMonochrome ? kDmColorMonochrome : kDmColorColor;
    // The marks survive the merge, so merging the result again over other defaults still asks for
    // the same fields.
    merged.touched = mode.touched;
    mode = merged;
    return true;
}

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // of b as a has. The casts keep bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// ---- The PDF printer -----------------------------------------------------------

constexpr int kPdfMostPpi = 600;
// The page is read 2 pixels larger than the device says; it stays a page
// the drawing target can make.
constexpr int kPdfMostPixels = 32765;
// The largest paper the PDF printer takes, in tenths of a millimetre (200 inches).
constexpr int kPdfMostPaper = kDevModeMostPaper;

struct PdfPage {
    int widthTenths = 0;
    int lengthTenths = 0;
    int ppi = 0;
    int width = 0; // pixels, across the page as it is printed
    int height = 0;
};

// The page of a device mode: its paper turned as its orientation says, at the
// highest resolution up to 600 that keeps both sides within the target's limit.
bool PdfPageOf(const KtDevMode& mode, PdfPage& page)
{
    int w = mode.paperWidth, l = mode.paperLength;
    if (w <= 0 || l <= 0 || w > kPdfMostPaper || l > kPdfMostPaper)
        return false;
    if (mode.orientation == 2)
        std::swap(w, l);
    // An inch is 254 tenths of a millimetre, so letter paper of 2159 by 2794 gives 8.5 by 11
    // inches.
    const double inchW = w / 254.0, inchL = l / 254.0;
    const double longest = std::max(inchW, inchL);
    // Letter paper could take 32765 / 11 = 2978 pixels an inch and is held to 600, a page of 5100
    // x 6600. The largest side, 200 inches, gets 163 and so 32600 pixels; rounding down is what
    // keeps the longer side under the limit.
    const int ppi = std::min(kPdfMostPpi, int(std::floor(kPdfMostPixels / longest)));
    if (ppi < 1)
        return false;
    page.widthTenths = w;
    page.lengthTenths = l;
    page.ppi = ppi;
    page.width = std::max(1, int(std::lround(inchW * ppi)));
    page.height = std::max(1, int(std::lround(inchL * ppi)));
    return page.width <= kPdfMostPixels && page.height <= kPdfMostPixels;
}

class PdfContext : public KtPrinterContext {
public:
    PdfContext(const PdfPage& page, bool infoOnly) : m_page(page), m_infoOnly(infoOnly) {}
    // A context destroyed in the middle of a job abandons its file. After EndDoc both pointers are
    // empty and this does nothing.
    ~PdfContext() override { AbortDoc(); }

    KtPrinterCaps Caps() const override
    {
        // The offsets keep their zero defaults and the printable area equals the sheet, so the
        // page has no border.
        KtPrinterCaps caps;
        caps.physicalWidth = m_page.width;
        caps.physicalHeight = m_page.height;
        caps.horzRes = m_page.width;
        caps.vertRes = m_page.height;
        caps.ppiX = caps.ppiY = m_page.ppi;
        caps.bitsPixel = 24;
        return caps;
    }

    bool StartDoc(const std::string& /*docName*/, const std::string& output) override
    {
        if (m_infoOnly)
            return Fail("An information context takes no job.");
        if (m_file)
            return Fail("A job is already under way.");
        if (output.empty())
            return Fail("The PDF printer needs the name of the file to print to.");
        m_file = std::make_unique<PfAtomicFile>(output);
        if (!m_file->IsOpen()) {
            // The text has to be copied out before the reset destroys the file object that holds
            // it.
            m_error = m_file->ErrorText();
            m_file.reset();
            return false;
        }
        m_target = PfDrawTarget::Pdf(m_file->TempPath(), m_page.width, m_page.height, m_page.ppi);
        if (!m_target) {
            m_file.reset();
            return Fail("The PDF file could not be made.");
        }
        m_pages = 0;
        m_inPage = false;
        return true;
    }

    PfDrawTarget* StartPage() override
    {
        if (!m_target || m_inPage)
            return nullptr;
        // The page break is issued when another page starts, not in EndPage, so the last page
        // stays open until Finish. A job of three pages breaks twice.
        if (m_pages > 0) {
            // The page before is complete: the next one starts blank.
            cairo_show_page(m_target->Cairo());
            m_target->Touched();
            // A cairo clip outlives the page break, so it is set back to the full page here;
            // otherwise the new page could inherit a smaller one.
            m_target->SetClipRect(m_target->ClientRect());
        }
        m_inPage = true;
        return m_target.get();
    }

    bool EndPage() override
    {
        if (!m_target || !m_inPage)
            return false;
        m_inPage = false;
        ++m_pages;
        return true;
    }

    bool EndDoc() override
    {
        if (!m_target)
            return Fail("No job is under way.");
        const bool drawn = m_target->Finish();
        m_target.reset();
        // Moving the file into a local ends the job whatever happens next, so the context can take
        // another StartDoc even after a failed write or commit. The target is finished and
        // released first, since Commit must see the complete PDF.
        std::unique_ptr<PfAtomicFile> file = std::move(m_file);
        if (!drawn) {
            file->Abandon();
            return Fail("The PDF file could not be written.");
        }
        if (!file->Commit()) {
            m_error = file->ErrorText();
            return false;
        }
        return true;
    }

    // May be called at any time, also without a job. The target goes before the file it draws into
    // is abandoned.
    void AbortDoc() override
    {
        m_target.reset();
        if (m_file)
            m_file->Abandon();
        m_file.reset();
        m_inPage = false;
    }

    std::string ErrorText() const override { return m_error; }

private:
    bool Fail(const char* text)
    {
        m_error = text;
        return false;
    }

    PdfPage m_page;
    bool m_infoOnly;
    // This and m_target are both set while a job runs and both empty between jobs.
    std::unique_ptr<PfAtomicFile> m_file;
    std::unique_ptr<PfDrawTarget> m_target;
    // Pages completed by EndPage in the present job; a page still being drawn is not counted.
    int m_pages = 0;
    bool m_inPage = false;
    std::string m_error;
};

class PdfPrinter : public KtPrinterDevice {
public:
    std::string Name() const override { return KtPrinterDevices::kPdfName; }
    std::string Driver() const override { return KtPrinterDevices::kPdfDriver; }
    std::string Port() const override { return KtPrinterDevices::kPdfPort; }
    int Copies() const override { return 1; }

    bool DefaultDevMode(KtDevMode& out) const override
    {
        out = KtDevMode();
        out.deviceName = Name();
        // KtDevMode::Set refuses whatever is not listed here, so scale, duplex, paper source and
        // print quality cannot be set for this printer.
        out.fields = kDmOrientation | kDmPaperSize | kDmPaperLength | kDmPaperWidth | kDmCopies | kDmColor | kDmTTOption;
        out.orientation = 1;
        out.paperSize = kPaperLetter;
        out.paperWidth = 2159;
        out.paperLength = 2794;
        out.copies = 1;
        out.color = kDmColorColor;
        out.ttOption = kDmTTDownload;
        return true;
    }

    bool MergeDevMode(KtDevMode& mode) const override
    {
        KtDevMode defaults;
        DefaultDevMode(defaults);
        return KtMergeDevModeOver(mode, defaults);
    }

    std::unique_ptr<KtPrinterContext> CreateContext(const KtDevMode* mode, bool infoOnly) const override
    {
        KtDevMode defaults;
        DefaultDevMode(defaults);
        PdfPage page;
        // The page comes from the mode's width, length and orientation alone. The paper code is
        // not looked up here, so a mode should have been merged first for its code and sides to
        // agree.
        if (!PdfPageOf(mode ? *mode : defaults, page))
            return nullptr;
        return std::make_unique<PdfContext>(page, infoOnly);
    }

    std::vector<KtPrinterPaper> Papers() const override
    {
        std::vector<KtPrinterPaper> papers;
        for (const KtPaperCode& p : KtPaperCodes())
            papers.push_back({p.display, p.code, p.width, p.length});
        return papers;
    }

    std::vector<KtPrinterBin> Bins() const override { return {}; }
};

// The mutex guards the list, the default name and the override; pdf is set once and stays. added
// holds at most one printer of a name, compared without case, and defaultName may name a printer
// that is not in it.
struct Registry {
    std::mutex mutex;
    std::shared_ptr<KtPrinterDevice> pdf = KtMakePdfPrinter();
    std::vector<std::shared_ptr<KtPrinterDevice>> added;
    std::string defaultName;
    std::optional<std::string> profileOverride;
};

Registry& TheRegistry()
{
    // Built on first use, which C++ makes thread-safe, so a printer may be added during start-up
    // whatever the order of static initialisation.
    static Registry registry;
    return registry;
}

} // namespace

namespace KtPrinterDevices {

const char* const kPdfName = "Print to PDF";
const char* const kPdfDriver = "verdigo-pdf";
const char* const kPdfPort = "FILE:";

void Add(std::shared_ptr<KtPrinterDevice> device)
{
    if (!device)
        return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const std::string name = device->Name();
    // A printer replacing one of the same name goes to the end of the list and does not keep the
    // old place.
    std::erase_if(r.added, [&](const std::shared_ptr<KtPrinterDevice>& d) { return SameNoCase(d->Name(), name); });
    r.added.push_back(std::move(device));
}

void Clear()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.added.clear();
    r.defaultName.clear();
    // The profile override goes too, so ProfileDevice describes the PDF printer afterwards.
    // Printers already handed out live on through their shared pointers.
    r.profileOverride.reset();
}

void SetDefault(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.defaultName = name;
}

std::shared_ptr<KtPrinterDevice> Find(const std::string& name)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The PDF printer is compared first and so wins over an added printer of the same name.
    if (SameNoCase(name, r.pdf->Name()))
        return r.pdf;
    for (const auto& d : r.added)
        if (SameNoCase(d->Name(), name))
            return d;
    return nullptr;
}

std::vector<std::shared_ptr<KtPrinterDevice>> All()
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The caller gets a copy of the list and can walk it without the lock while printers are added
    // or cleared.
    std::vector<std::shared_ptr<KtPrinterDevice>> all{r.pdf};
    all.insert(all.end(), r.added.begin(), r.added.end());
    return all;
}

std::string ProfileDevice()
{
    std::shared_ptr<KtPrinterDevice> device;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        // An override is returned even when its text is empty; only nullopt lets the printers
        // answer.
        if (r.profileOverride)
            return *r.profileOverride;
        // The PDF printer is the starting choice and stays when the default name is empty or
        // unknown. The shared pointer keeps the device alive once the lock is released, so its
        // name, driver and port are read outside it.
        device = r.pdf;
        for (const auto& d : r.added)
            if (!r.defaultName.empty() && SameNoCase(d->Name(), r.defaultName))
                device = d;
    }
    return device->Name() + "," + device->Driver() + "," + device->Port();
}

void SetProfileOverride(const std::optional<std::string>& text)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.profileOverride = text;
}

} // namespace KtPrinterDevices

std::shared_ptr<KtPrinterDevice> KtMakePdfPrinter()
{
    return std::make_shared<PdfPrinter>();
}
