#pragma once
// The DXF and DWG export code (core/exchange), installed at the programs'
// start, through which the DWG and DXF export filters write a drawing.
#include <functional>
#include <string>

class KtDbDrawing;
class KtSaveContext;
class PfWindow;

struct KtExchangeExport {
    // Writes drawing to path in the format of the export filter filterId:
    // 1 written, 0 nothing written (an empty drawing). A failure throws
    // KtFileException.
    std::function<int(KtDbDrawing* drawing, const std::string& path, int filterId)> exportDrawing;
    // The Export Options dialog over parent.
    std::function<void(PfWindow* parent)> options;
    // Writes the save context's drawing as DWF into its file: 1 written. A
    // failure throws KtFileException.
    std::function<int(KtSaveContext& save)> exportDwf;
    // The DWF Export Options dialog over parent.
    std::function<void(PfWindow* parent)> dwfOptions;
    // Writes drawing to path as a picture of type (0 BMP, 1 JPEG, 2 GIF,
    // 3 TIFF, 4 PNG): 1 written. A failure throws KtFileException, the old
    // file kept.
    std::function<int(KtDbDrawing* drawing, const std::string& path, int type)> exportPicture;
    // The Export Options dialog of the picture filter filterId over parent.
    std::function<void(PfWindow* parent, int filterId)> pictureOptions;
};
// Installs the export code and answers what was installed before.
KtExchangeExport KtFilterSetExport(KtExchangeExport exportCode);
// What is installed (empty members: nothing).
const KtExchangeExport& KtFilterGetExport();
