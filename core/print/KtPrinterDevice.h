#pragma once
// The printers the program prints to, as the printing code sees them: a
// printer hands out its default page settings (a device mode: the fields its
// driver reports and their values), checks settings the program asks for,
// and makes contexts that say what the page measures in device pixels and
// take a job page by page. Three kinds live behind this interface: the PDF
// printer that is always there ("Print to PDF", port "FILE:"), the toolkit's
// printers (installed by the print-window folder at start-up) and the fakes
// of the tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PfDrawTarget;

// The fields of a device mode, by the window system's bit numbers.
enum KtDevModeField : uint32_t {
    kDmOrientation = 0x00000001,
    kDmPaperSize = 0x00000002,
    kDmPaperLength = 0x00000004,
    kDmPaperWidth = 0x00000008,
    kDmScale = 0x00000010,
    kDmCopies = 0x00000100,
    kDmDefaultSource = 0x00000200,
    kDmPrintQuality = 0x00000400,
    kDmColor = 0x00000800,
    kDmDuplex = 0x00001000,
    kDmTTOption = 0x00004000,
};

// Values of the colour and TrueType fields.
constexpr int kDmColorMonochrome = 1;
constexpr int kDmColorColor = 2;
constexpr int kDmTTDownload = 2;

// A printer's page settings. fields says which of the values the driver
// reports (a value whose bit is clear is 0 and means nothing); touched says
// which the program has set since the record was had from the driver, so a
// driver takes only those from it.
struct KtDevMode {
    std::string deviceName;
    uint32_t fields = 0;
    uint32_t touched = 0;
    int orientation = 0;   // 1 portrait, 2 landscape
    int paperSize = 0;     // paper code, 256 a size of the user's own
    int paperLength = 0;   // tenths of a millimetre
    int paperWidth = 0;    // tenths of a millimetre
    int scale = 0;         // percent
    int copies = 0;
    int defaultSource = 0; // bin code
    int printQuality = 0;
    int color = 0;         // kDmColorMonochrome or kDmColorColor
    int duplex = 0;
    int ttOption = 0;

    bool Has(uint32_t field) const { return (fields & field) != 0; }
    // Sets a value the driver reports (nothing when it does not) and marks it
    // touched; false when the driver has no such field.
    bool Set(uint32_t field, int value);
};

// The largest paper side a printer takes, in tenths of a millimetre (200
// inches).
inline constexpr int kDevModeMostPaper = 50800;

// Takes the settings mode asks for (the fields it touched among those the
// driver reports in defaults) over defaults, and makes mode the result.
// False, mode as it was, when the orientation is neither portrait nor
// landscape, a paper of the user's own lacks a side or has one beyond
// kDevModeMostPaper, or the paper code is unknown. Copies are held to
// 1..9999; a colour other than monochrome is colour.
bool KtMergeDevModeOver(KtDevMode& mode, KtDevMode defaults);

// What a device context says of its page, in device pixels (the numbers the
// window system's device capabilities give).
struct KtPrinterCaps {
    int physicalWidth = 0;  // the whole sheet
    int physicalHeight = 0;
    int offsetX = 0;        // from the sheet's corner to the printable area
    int offsetY = 0;
    int horzRes = 0;        // the printable area
    int vertRes = 0;
    int ppiX = 0;
    int ppiY = 0;
    int scalingExpX = 0;    // the scaling factor is 1 << exponent
    int scalingExpY = 0;
    int bitsPixel = 0;
};

// One of a printer's papers: its name (at most 64 bytes), code and size in
// tenths of a millimetre.
struct KtPrinterPaper {
    std::string name;
    int code = 0;
    int width = 0;
    int length = 0;
};

// One of a printer's paper sources: its name (at most 24 bytes) and code.
struct KtPrinterBin {
    std::string name;
    int code = 0;
};

// A context made on a printer with some settings: its page, and a job of
// pages. Device pixel (0, 0) of a page's target is the corner of the
// printable area, and its size is the printable area's.
class KtPrinterContext {
public:
    virtual ~KtPrinterContext() = default;
    virtual KtPrinterCaps Caps() const = 0;
    // Begins a job named docName; output names the file a job to a file goes
    // to (empty: the printer itself; the PDF printer needs one). False, with
    // ErrorText, when the job cannot begin.
    virtual bool StartDoc(const std::string& docName, const std::string& output) = 0;
    // The next page to draw on, owned by the context until EndPage; null
    // when it cannot be had.
    virtual PfDrawTarget* StartPage() = 0;
    virtual bool EndPage() = 0;
    // Ends the job: the file or the printer gets it all, or nothing at all.
    virtual bool EndDoc() = 0;
    // Drops the job: nothing reaches the file or the printer.
    virtual void AbortDoc() = 0;
    virtual std::string ErrorText() const = 0;
};

// One printer.
class KtPrinterDevice {
public:
    virtual ~KtPrinterDevice() = default;
    virtual std::string Name() const = 0;
    virtual std::string Driver() const = 0;
    virtual std::string Port() const = 0;
    // The most copies the printer makes of a page itself; 0 or less when it
    // does not say.
    virtual int Copies() const = 0;
    // The driver's default settings; false when the printer cannot be opened.
    virtual bool DefaultDevMode(KtDevMode& out) const = 0;
    // Lets the driver take the touched fields of mode and fill in the rest;
    // false when it refuses them.
    virtual bool MergeDevMode(KtDevMode& mode) const = 0;
    // A context with mode (null: the defaults); with infoOnly it only tells
    // its caps and takes no job. Null when none can be made.
    virtual std::unique_ptr<KtPrinterContext> CreateContext(const KtDevMode* mode, bool infoOnly) const = 0;
    virtual std::vector<KtPrinterPaper> Papers() const = 0;
    virtual std::vector<KtPrinterBin> Bins() const = 0;
};

// The printers known to the program: the PDF printer always, then those added
// (the toolkit's at start-up, fakes in tests). The default printer is the one
// named so, else the PDF printer.
namespace KtPrinterDevices {
// Name, driver and port of the PDF printer.
extern const char* const kPdfName;   // "Print to PDF"
extern const char* const kPdfDriver;
extern const char* const kPdfPort;   // "FILE:"

// Adds a printer (one of the same name goes); first ones are listed first.
void Add(std::shared_ptr<KtPrinterDevice> device);
// Forgets every added printer and the default's name: only the PDF printer
// is left.
void Clear();
// Names the default printer; empty: the PDF printer.
void SetDefault(const std::string& name);
// The printer of that name (compared without case), null when none.
std::shared_ptr<KtPrinterDevice> Find(const std::string& name);
// Every printer, the PDF printer first.
std::vector<std::shared_ptr<KtPrinterDevice>> All();
// The "device" value of the "windows" section: "device,driver,port" of the
// default printer, or of the PDF printer when the default is not known.
std::string ProfileDevice();
// Puts text in place of the profile value (a broken profile in tests);
// nullopt hands it back to the printers.
void SetProfileOverride(const std::optional<std::string>& text);
} // namespace KtPrinterDevices

// A PDF printer: its page is the paper its settings name (US letter by
// default), printable to the edge, at the resolution that keeps the page
// within 32767 pixels (at most 600 pixels an inch); its jobs go to the file
// StartDoc names through the atomic file, so a failed job leaves the old file.
std::shared_ptr<KtPrinterDevice> KtMakePdfPrinter();
