/*
 * Adapts the native load, save and preview functions of KtDwg to the document filter interface.
 * Import and export both reach the drawing through the entity host that the stream carries, and
 * KtFilterCADNativeFile bundles a filter maker with the preview reader.
 */
#include "core/document/KtFilterCAD.h"

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/document/KtDwgFile.h"
#include "core/document/KtFilters.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"

KtDwg* KtFilter_CAD::DrawingOf(KtDbDrawing* db)
{
    auto* host = dynamic_cast<KtDwgEntityHost*>(db);
    return host ? &host->Drawing() : nullptr;
}

uint32_t KtFilter_CAD::IsValid(PfFile& file, const char*)
{
    // Every result of the recogniser other than kDwgRecognised is folded into kDwgNotRecognised.
    return KtDwgRecogniseFile(file) == kDwgRecognised ? kFilterValid : kDwgNotRecognised;
}

bool KtFilter_CAD::ImportDrawing(KtLoad& load)
{
    KtDwg* dwg = DrawingOf(load.GetDrawing());
    return dwg && dwg->Load_CAD3D(load);
}

void KtFilter_CAD::ExportDrawing(KtSaveContext& save)
{
    if (KtDwg* dwg = DrawingOf(save.GetDrawing()))
        dwg->Save_CAD3D(save);
}

uint32_t KtFilter_CAD::Flags() const
{
    return kFilterReads | kFilterWrites | kFilterByExtension;
}

KtNativeFile KtFilterCADNativeFile()
{
    KtNativeFile file;
    file.makeFilter = []() -> std::unique_ptr<KtDocFilter> { return std::make_unique<KtFilter_CAD>(); };
    file.preview = [](const char* path, std::string& message) -> std::unique_ptr<PfImage> {
        char reason[512] = {};
        PfImage image = KtDwg::Load_CAD3D_Preview(path, reason, sizeof reason);
        // An empty image is the sign of failure. The reason buffer starts zeroed, so message
        // becomes an empty string if no reason was written.
        if (image.IsEmpty()) {
            message = reason;
            return nullptr;
        }
        return std::make_unique<PfImage>(std::move(image));
    };
    return file;
}
