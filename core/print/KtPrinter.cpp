// The printer record.
#include "core/print/KtPrinter.h"

#include <cstring>

#include "core/app/KtApp.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kNoPrinterFlags = 0x9618;

// At most 259 bytes, never a split character.
std::string Cut(std::string text)
{
    if (text.size() < kPrinterNameBytes)
        return text;
    // text[n] is the first byte to go. If it continues a UTF-8 character, n moves back to that
    // character's lead byte, so the whole character is dropped: a two-byte one at 258 and 259
    // leaves 258 bytes.
    size_t n = kPrinterNameBytes - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    text.resize(n);
    return text;
}

// The next token of text from pos, separated by any of delimiters (the
// way the profile's value has always been split).
std::string Token(const std::string& text, size_t& pos, const char* delimiters)
{
    // Leading delimiters are skipped, so a run of them counts as one and an empty field vanishes:
    // "a,,b" yields "a" and then "b".
    const size_t begin = text.find_first_not_of(delimiters, pos);
    if (begin == std::string::npos) {
        pos = text.size();
        return {};
    }
    size_t end = text.find_first_of(delimiters, begin);
    if (end == std::string::npos)
        end = text.size();
    pos = end < text.size() ? end + 1 : end;
    return text.substr(begin, end - begin);
}

bool Quiet()
{
    KtApp* app = KtGetApp();
    // Without an application object the answer is false, so the message is still sent.
    return app && (app->m_state & kAppStateQuiet);
}

} // namespace

int KtPrinter::ReadDefault()
{
    std::string profile = KtPrinterDevices::ProfileDevice();
    // The profile's value is read into 256 bytes.
    if (profile.size() > 255)
        profile.resize(255);
    if (const size_t nul = profile.find('\0'); nul != std::string::npos)
        profile.resize(nul);
    size_t pos = 0;
    // Only a comma ends the device name, which may therefore contain spaces; driver and port end
    // at a space too. "My Printer,drv,port one" gives "My Printer", "drv" and "port".
    const std::string dev = Token(profile, pos, ",");
    const std::string drv = Token(profile, pos, ", ");
    const std::string prt = Token(profile, pos, ", ");
    if (dev.empty() || drv.empty() || prt.empty()) {
        if (!Quiet())
            CAD_MsgDispatch(kNoPrinterFlags, kIdsNoPrinterSettingsFoundPleaseAddPrinter);
        // Only the driver is emptied; device and port keep their earlier values.
        driver.clear();
        return 0;
    }
    device = Cut(dev);
    driver = Cut(drv);
    port = Cut(prt);
    return 1;
}

std::shared_ptr<KtPrinterDevice> KtPrinter::Device() const
{
    return device.empty() ? nullptr : KtPrinterDevices::Find(device);
}

bool KtPrinter::GetDevMode(KtDevMode& out) const
{
    const std::shared_ptr<KtPrinterDevice> printer = Device();
    // Filled locally, so out is unchanged when the printer or its settings cannot be had.
    KtDevMode mode;
    if (!printer || !printer->DefaultDevMode(mode))
        return false;
    mode.touched = 0;
    out = mode;
    return true;
}

int KtPrinter::ReadDevice()
{
    // Reset before anything can fail, so no paper or orientation of an earlier printer survives a
    // failed reading.
    orientation = 0;
    copies = 1;
    paperSize = 0;
    paperWidth = 0;
    paperLength = 0;
    paperSource = 0;
    known = 0;
    if (!ReadDefault())
        return 0;
    const std::shared_ptr<KtPrinterDevice> printer = Device();
    if (printer)
        copies = printer->Copies();
    if (copies < 1)
        copies = 1;

    KtDevMode mode;
    const bool haveMode = GetDevMode(mode);
    if (haveMode) {
        if (mode.Has(kDmOrientation)) {
            orientation = mode.orientation;
            known |= kPrinterKnowsOrientation;
        }
        if (mode.Has(kDmPaperSize)) {
            paperSize = mode.paperSize;
            known |= kPrinterKnowsPaperSize;
        }
        // Taken only as a pair, so width and length never come from different sources.
        if (mode.Has(kDmPaperWidth) && mode.Has(kDmPaperLength)) {
            paperWidth = mode.paperWidth;
            paperLength = mode.paperLength;
            known |= kPrinterKnowsPaperExtent;
        }
        if (mode.Has(kDmDefaultSource)) {
            paperSource = mode.defaultSource;
            known |= kPrinterKnowsSource;
        }
    }
    // The known bit stays clear on this path, which lets a reader tell a reported extent from a
    // derived one.
    if (!(known & kPrinterKnowsPaperExtent)) {
        // The paper from the page of an information context, in whole tenths
        // of a millimetre; a US letter sheet when there is none.
        std::unique_ptr<KtPrinterContext> info = printer ? printer->CreateContext(nullptr, true) : nullptr;
        const KtPrinterCaps caps = info ? info->Caps() : KtPrinterCaps();
        if (info && caps.ppiX > 0 && caps.ppiY > 0) {
            // Pixels to inches to tenths of a millimetre, 254 to the inch: 5100 pixels at 600 per
            // inch are 8.5 inches, or 2159.
            paperWidth = int(double(caps.physicalWidth) / caps.ppiX * 254);
            paperLength = int(double(caps.physicalHeight) / caps.ppiY * 254);
        } else {
            paperWidth = 2159;
            paperLength = 2794;
        }
    }
    // Any other value is replaced by a guess from the sides, square paper counting as portrait;
    // the orientation bit in known is not set for it.
    if (orientation != 1 && orientation != 2)
        orientation = paperLength < paperWidth ? 2 : 1;
    return 1;
}

std::vector<uint8_t> KtPrinter::GetDevNames() const
{
    // The 11 are four 16-bit fields and three terminators. Names "drv", "Dev" and "P1" need 19
    // bytes and start at 8, 12 and 16.
    const size_t total = driver.size() + device.size() + port.size() + 11;
    // The offsets are 16-bit: the names are at most 259 bytes each.
    if (total > 0xFFFF)
        return {};
    // The zero fill supplies the terminators, as only the name bytes are copied in.
    std::vector<uint8_t> block(total, 0);
    auto put16 = [&](size_t at, size_t value) {
        block[at] = uint8_t(value & 0xFF);
        block[at + 1] = uint8_t(value >> 8);
    };
    size_t at = 8;
    const std::string* names[3] = {&driver, &device, &port};
    for (int k = 0; k < 3; ++k) {
        put16(2 * k, at);
        std::memcpy(block.data() + at, names[k]->data(), names[k]->size());
        at += names[k]->size() + 1;
    }
    put16(6, 0);
    return block;
}

int KtPrinter::SetDevNames(const std::vector<uint8_t>& block)
{
    if (block.size() < 8)
        return 0;
    // Collected here first, so a bad third name cannot leave the record half changed.
    std::string names[3];
    for (int k = 0; k < 3; ++k) {
        const size_t offset = block[2 * k] | (size_t(block[2 * k + 1]) << 8);
        // An offset below 8 would point into the header. The offsets need not ascend, and the flag
        // at byte 6 is not read.
        if (offset < 8 || offset >= block.size())
            return 0;
        const uint8_t* begin = block.data() + offset;
        // The search is bounded by the block's end, and a name without a terminator rejects the
        // whole block.
        const void* nul = std::memchr(begin, 0, block.size() - offset);
        if (!nul)
            return 0;
        names[k] = Cut(std::string(reinterpret_cast<const char*>(begin), static_cast<const uint8_t*>(nul) - begin));
    }
    driver = names[0];
    device = names[1];
    port = names[2];
    return 1;
}

KtPrinter& KtThePrinter()
{
    // Built on the first call, so code running during static initialisation can use it too.
    static KtPrinter printer;
    return printer;
}
