#pragma once
// The desktop's printers as printers of the program: every printer the
// toolkit's print system lists (its print server's printers; its own
// "Print to File" it prints to only through its dialog, so the PDF printer
// stays the program's file printer), its page from the toolkit's paper
// sizes and their margins, and its jobs drawn page by page, then handed to
// the window library's printing, which sends them to the printer at the
// job's end.
#include <memory>
#include <string>
#include <vector>

class KtPrinterDevice;

// What the print system says of one of its printers.
struct KtGtkPrinterInfo {
    std::string name;
    bool isDefault = false;
    bool isVirtual = false;
};

// The printers the print system lists now (waits until the listing is
// complete). Names that are empty, not UTF-8, longer than a printer name
// may be, or that of the PDF printer are left out, and so are printers of
// files.
std::vector<KtGtkPrinterInfo> KtGtkListPrinters();

// A device for the print system's printer info.
std::shared_ptr<KtPrinterDevice> KtMakeGtkPrinter(const KtGtkPrinterInfo& info);

// Adds a device for every listed printer to the program's printers and names
// the print system's default printer the default one; answers how many were
// added. Called once the window library runs, before the printer record is
// read.
int KtGtkPrintersInstall();
