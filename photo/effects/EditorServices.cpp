/*
 * Forwards PDF writing and enhanced printing to functions installed at run time, and does nothing
 * or returns null or 0 while none are installed. Each setter swaps one global pointer and returns
 * the earlier one, so a caller can restore it. The PDF table is kept by pointer, not copied, so it
 * must outlive its installation.
 */
#include "photo/effects/EditorServices.h"

#include "platform/PfServiceSlots.h"

namespace {

const PdfWriterCalls* g_pdfWriter = nullptr;
PrintImageEnhancedCall g_print = nullptr;

// The callback reads the pointer when it is invoked, so it reports the current state.
const PfServiceSlotEntry kPdfSlot("one-page PDF writer",
                                  [] { return g_pdfWriter ? std::string("call") : std::string(); });
const PfServiceSlotEntry kPrintSlot("enhanced picture print",
                                    [] { return g_print ? std::string("call") : std::string(); });

} // namespace

const PdfWriterCalls* SetPdfWriterCalls(const PdfWriterCalls* calls)
{
    const PdfWriterCalls* before = g_pdfWriter;
    g_pdfWriter = calls;
    return before;
}

bool IsPdfWriterInstalled()
{
    return g_pdfWriter != nullptr;
}

void* PdfCreate(double widthInches, double heightInches)
{
    return g_pdfWriter ? g_pdfWriter->create(widthInches, heightInches) : nullptr;
}

int PdfAddJpegPage(void* pdf, int width, int height, uint32_t length, const uint8_t* jpeg, bool colour)
{
    // A null document is answered with 0 here and never reaches the installed writer.
    return g_pdfWriter && pdf ? g_pdfWriter->addJpegPage(pdf, width, height, length, jpeg, colour) : 0;
}

uint32_t PdfFinish(void* pdf)
{
    return g_pdfWriter && pdf ? g_pdfWriter->finish(pdf) : 0;
}

void PdfCopyAndFree(void* pdf, uint8_t* buffer, uint32_t* size)
{
    if (g_pdfWriter && pdf)
        g_pdfWriter->copyAndFree(pdf, buffer, size);
}

PrintImageEnhancedCall SetPrintImageEnhanced(PrintImageEnhancedCall call)
{
    const PrintImageEnhancedCall before = g_print;
    g_print = call;
    return before;
}

bool IsPrintImageEnhancedInstalled()
{
    return g_print != nullptr;
}

int PrintImageEnhanced(PfWindow* owner, const PfBitmap* picture, int unused, void* printerContext)
{
    if (!picture || !g_print)
        return 0;
    // The third argument is passed on despite its name.
    return g_print(owner, picture, unused, printerContext);
}
