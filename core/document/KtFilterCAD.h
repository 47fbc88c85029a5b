#pragma once
// The native drawing file as a file filter: recognised by its two magic
// bytes, read into and written from the drawing the document workers hand
// it (KtDwg::Load_CAD3D, KtDwg::Save_CAD3D). The filter catalogue lists it
// under its own descriptor.
#include <string>

#include "core/app/CAD_DocFile.h"

class KtDwg;
class KtDbDrawing;

class KtFilter_CAD : public KtDocFilter {
public:
    explicit KtFilter_CAD(std::string name = "Halvern CAD v5.x/v6.x") : m_name(std::move(name)) {}

    // kFilterValid for a file with the two magic bytes, else 0x20000; the
    // file's position is kept.
    uint32_t IsValid(PfFile& file, const char* path) override;
    // False when the reader's drawing is not a drawing object or the file is
    // not one the native reader takes.
    bool ImportDrawing(KtLoad& load) override;
    void ExportDrawing(KtSaveContext& save) override;
    std::string Name() const override { return m_name; }
    uint32_t Flags() const override;
    bool SupportExport() const override { return true; }

    // The drawing object behind an entity host of the document layer.
    static KtDwg* DrawingOf(KtDbDrawing* db);

private:
    std::string m_name;
};

struct KtNativeFile;
// The native file's reader, writer and preview reader as the native
// descriptors of the filter catalogue take them.
KtNativeFile KtFilterCADNativeFile();
