#pragma once
// Callees of the image editor's shell and exchange files that later
// libraries provide: the one-page PDF writer and the enhanced picture print.
// Until a library installs them, the calls answer as absent ones (null, 0)
// and IsPdfWriterInstalled / IsPrintImageEnhancedInstalled say so, so that
// their callers refuse with a message instead of writing half a file.
#include <cstdint>

class PfBitmap;
class PfWindow;

// The PDF writer's calls, as a library installs them.
struct PdfWriterCalls {
    void* (*create)(double widthInches, double heightInches);
    int (*addJpegPage)(void* pdf, int width, int height, uint32_t length, const uint8_t* jpeg, bool colour);
    uint32_t (*finish)(void* pdf);
    void (*copyAndFree)(void* pdf, uint8_t* buffer, uint32_t* size);
};

// Installs the writer (null: none) and returns the one installed before.
const PdfWriterCalls* SetPdfWriterCalls(const PdfWriterCalls* calls);
bool IsPdfWriterInstalled();

// A PDF with pages of width × 72 by height × 72 points; null without a writer.
void* PdfCreate(double widthInches, double heightInches);
// Adds a page showing length bytes of a baseline JPEG of width × height.
int PdfAddJpegPage(void* pdf, int width, int height, uint32_t length, const uint8_t* jpeg, bool colour);
// Completes the PDF; its size in bytes (0 without a writer).
uint32_t PdfFinish(void* pdf);
// Copies the PDF into buffer when *size is large enough, sets *size to the
// PDF's size and frees the PDF.
void PdfCopyAndFree(void* pdf, uint8_t* buffer, uint32_t* size);

using PrintImageEnhancedCall = int (*)(PfWindow* owner, const PfBitmap* picture, int unused, void* printerContext);
PrintImageEnhancedCall SetPrintImageEnhanced(PrintImageEnhancedCall call);
bool IsPrintImageEnhancedInstalled();
// Prints a copy of the picture; 0 for a null picture or without a printer
// (or without the print library).
int PrintImageEnhanced(PfWindow* owner, const PfBitmap* picture, int unused, void* printerContext);
