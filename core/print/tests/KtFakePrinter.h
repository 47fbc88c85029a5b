#pragma once
// A printer of the tests' own: its page, offsets, resolution, scaling,
// copies and reported fields are what the test sets, and it can fail any
// step. It keeps the settings it was asked to merge and the pages of a job,
// each a recording target of the printable area.
#include <memory>
#include <string>
#include <vector>

#include "core/print/KtPrinterDevice.h"
#include "platform/PfDrawTarget.h"

struct KtFakePrinterSetup {
    std::string name = "Fake Printer";
    std::string driver = "fakedrv";
    std::string port = "LPT1:";
    int copies = 1;
    KtDevMode mode;            // the driver's defaults (fields and values)
    KtPrinterCaps caps;        // what its contexts report
    bool openFails = false;    // DefaultDevMode
    bool mergeFails = false;   // MergeDevMode
    bool contextFails = false; // CreateContext
    bool infoFails = false;    // CreateContext with infoOnly
    std::vector<KtPrinterPaper> papers;
    std::vector<KtPrinterBin> bins;
};

class KtFakePrinter : public KtPrinterDevice {
public:
    explicit KtFakePrinter(KtFakePrinterSetup setup) : s(std::move(setup)) { s.mode.deviceName = s.name; }

    std::string Name() const override { return s.name; }
    std::string Driver() const override { return s.driver; }
    std::string Port() const override { return s.port; }
    int Copies() const override { return s.copies; }
    bool DefaultDevMode(KtDevMode& out) const override
    {
        if (s.openFails)
            return false;
        out = s.mode;
        return true;
    }
    bool MergeDevMode(KtDevMode& mode) const override
    {
        merged.push_back(mode);
        if (s.mergeFails)
            return false;
        mode.fields = s.mode.fields;
        return true;
    }
    std::unique_ptr<KtPrinterContext> CreateContext(const KtDevMode* mode, bool infoOnly) const override
    {
        contextModes.push_back(mode ? *mode : s.mode);
        if (s.contextFails || (infoOnly && s.infoFails))
            return nullptr;
        return std::make_unique<Context>(s.caps);
    }
    std::vector<KtPrinterPaper> Papers() const override { return s.papers; }
    std::vector<KtPrinterBin> Bins() const override { return s.bins; }

    KtFakePrinterSetup s;
    mutable std::vector<KtDevMode> merged;       // every mode asked to merge, as asked
    mutable std::vector<KtDevMode> contextModes; // every mode a context was made with

private:
    class Context : public KtPrinterContext {
    public:
        explicit Context(const KtPrinterCaps& caps) : m_caps(caps) {}
        KtPrinterCaps Caps() const override { return m_caps; }
        bool StartDoc(const std::string&, const std::string&) override { return true; }
        PfDrawTarget* StartPage() override
        {
            m_page = PfDrawTarget::Recording(m_caps.horzRes, m_caps.vertRes, m_caps.ppiX > 0 ? m_caps.ppiX : 1);
            return m_page.get();
        }
        bool EndPage() override { return m_page != nullptr; }
        bool EndDoc() override { return true; }
        void AbortDoc() override {}
        std::string ErrorText() const override { return {}; }

    private:
        KtPrinterCaps m_caps;
        std::unique_ptr<PfDrawTarget> m_page;
    };
};

// A letter page at 300 pixels an inch with a quarter-inch border on every
// side as the printer reports it (the page is read 2 pixels larger and the
// area 1 pixel further in: 2550 x 3300 pixels, the area 75 pixels in).
inline KtFakePrinterSetup KtFakeLetterSetup()
{
    KtFakePrinterSetup s;
    s.mode.fields = kDmOrientation | kDmPaperSize | kDmPaperLength | kDmPaperWidth | kDmCopies | kDmColor |
                    kDmDefaultSource | kDmTTOption;
    s.mode.orientation = 1;
    s.mode.paperSize = 1;
    s.mode.paperWidth = 2159;
    s.mode.paperLength = 2794;
    s.mode.copies = 1;
    s.mode.color = kDmColorColor;
    s.mode.defaultSource = 7;
    s.caps.physicalWidth = 2548;
    s.caps.physicalHeight = 3298;
    s.caps.offsetX = 74;
    s.caps.offsetY = 74;
    s.caps.horzRes = 2400;
    s.caps.vertRes = 3150;
    s.caps.ppiX = 300;
    s.caps.ppiY = 300;
    s.caps.bitsPixel = 24;
    return s;
}
