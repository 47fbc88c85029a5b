#pragma once
// The application's printer record: the default printer with what its driver
// reports (orientation, copies, paper, paper source), read at start-up, after
// the print dialog and when the frame hears of a printer change. One record
// lives as long as the program (KtThePrinter).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/print/KtPrinterDevice.h"

// Bits of KtPrinter::known.
inline constexpr uint32_t kPrinterKnowsOrientation = 0x1;
inline constexpr uint32_t kPrinterKnowsPaperSize = 0x2;
inline constexpr uint32_t kPrinterKnowsPaperExtent = 0x4;
inline constexpr uint32_t kPrinterKnowsSource = 0x8;

// The longest driver, device and port names kept, with the terminator.
inline constexpr size_t kPrinterNameBytes = 260;

class KtPrinter {
public:
    std::string driver;
    std::string device;
    std::string port;
    uint32_t known = 0;
    int orientation = 0; // 1 portrait, 2 landscape
    int copies = 1;
    int paperSize = 0;   // paper code, 256 user-defined, 0 not reported
    int paperWidth = 0;  // tenths of a millimetre
    int paperLength = 0;
    int paperSource = 0; // bin code, 0 not reported

    // Reads the default printer from the profile's "device" value (device,
    // driver and port); 1 when all three are there, else message 9159 (unless
    // the program runs quietly), no driver name and 0.
    int ReadDefault();
    // The whole record afresh from the default printer (CAD_PrintReadDevice):
    // 0 only when the default printer is not known.
    int ReadDevice();
    // The printer's default settings; false when the printer cannot be had.
    bool GetDevMode(KtDevMode& out) const;
    // The printer named by device, null when none is known by that name.
    std::shared_ptr<KtPrinterDevice> Device() const;
    // The window system's DEVNAMES block of driver, device and port: three
    // 16-bit offsets (the driver at byte 8), the default flag 0, then the
    // three names each with its terminator.
    std::vector<uint8_t> GetDevNames() const;
    // Takes driver, device and port from such a block (each cut at 259
    // bytes); 0 for an empty or broken block (the record then stays as it is).
    int SetDevNames(const std::vector<uint8_t>& block);
};

// The program's printer record.
KtPrinter& KtThePrinter();
