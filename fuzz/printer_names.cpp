// Printer names as the print dialog and the toolkit hand them over: a
// DEVNAMES block is taken or refused whole, and what was taken makes a block
// that gives the same names again; a paper name of any bytes is a known
// paper code or none.
#include "fuzz/support/FuzzSeeds.h"
#include "core/print/KtPaperCodes.h"
#include "core/print/KtPrinter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Block(const std::string& driver, const std::string& device, const std::string& port)
{
    KtPrinter p;
    p.driver = driver;
    p.device = device;
    p.port = port;
    return p.GetDevNames();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    auto add = [&](const std::vector<uint8_t>& b) { seeds.emplace_back(b.begin(), b.end()); };
    add(Block("winspool", "HP LaserJet 4", "LPT1:"));
    add(Block("verdigo-pdf", "Print to PDF", "FILE:"));
    add(Block("", "", ""));
    add(Block(std::string(300, 'd'), "x", "y"));
    seeds.push_back("iso_a4_210x297mm");
    seeds.push_back("na_letter");
    seeds.push_back(std::string("\x08\x00\x0a\x00\x0c\x00\x00\x00" "a\0b\0c", 14));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> block(data, data + size);
    KtPrinter p;
    p.driver = "before";
    if (p.SetDevNames(block)) {
        if (p.driver.size() > 259 || p.device.size() > 259 || p.port.size() > 259)
            std::abort();
        KtPrinter back;
        if (!back.SetDevNames(p.GetDevNames()) || back.driver != p.driver || back.device != p.device ||
            back.port != p.port)
            std::abort();
    } else if (p.driver != "before") {
        std::abort(); // a refused block leaves the record
    }
    const int code = KtPaperCodeFromGtkName(std::string_view(reinterpret_cast<const char*>(data), size));
    if (code != 0 && !KtPaperCodeFind(code))
        std::abort();
    return 0;
}
