#pragma once
// The filter descriptors of the drawing programs, one class per kind of file
// (the catalogue's rows say which id each class serves), the factory that
// makes them by id, and the native file's reader and writer they hand the
// drawing to. Kinds whose exchange code does not exist here refuse with a
// message that says why.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/tables/KtFilterObject.h"

class KtDocFilter;
class PfImage;
class PfWindow;

// ---- Factory ---------------------------------------------------------------

// A new descriptor for a filter id (the caller owns it); null for ids without one.
KtFilterObject* KtFilterCreate(int id);
// A new descriptor of a class by its name, without an id; null for an unknown name.
KtFilterObject* KtFilterCreateClass(const char* className);
// Makes KtFilterCreate the application's factory (KtApp::GetFilterObject),
// the filter-type table's native row its start-up look-up, and the native
// drawing file (KtFilter_CAD) what the native descriptors read and write.
void KtFiltersInstall();

// ---- The native file ---------------------------------------------------------

// What the native descriptors hand the drawing to: the native file's reader
// and writer, and its preview reader (the image, or null with the reason in
// message).
struct KtNativeFile {
    std::function<std::unique_ptr<KtDocFilter>()> makeFilter;
    std::function<std::unique_ptr<PfImage>(const char* path, std::string& message)> preview;
};
// Installs the native file's code and answers what was installed before.
KtNativeFile KtFilterSetNativeFile(KtNativeFile file);

// The native drawing descriptors: ids 1 and 13 (KtFilter_CAD in the
// catalogue), and the classes of ids 29 and 34 below.
class KtFilterNative : public KtFilterObject {
public:
    explicit KtFilterNative(int32_t id = kFilterNoId);
    const char* ClassName() const override { return "KtFilter_CAD"; }
    int ImportDrawing(KtDbDrawing* drawing, KtLoad& load) override;
    int ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save) override;
    uint32_t IsValid(KtDocFileInfo* info) override;
    int Preview(KtPicture* picture, const char* path) override;

protected:
    KtFilterNative(int32_t id, const char* className);

private:
    std::unique_ptr<PfImage> m_preview; // the picture the control shows
};

class KtFilter_VDN : public KtFilterNative {
public:
    explicit KtFilter_VDN(int32_t id = kFilterNoId) : KtFilterNative(id, "KtFilter_VDN") {}
    const char* ClassName() const override { return "KtFilter_VDN"; }
};

class KtFilter_ZVF : public KtFilterNative {
public:
    explicit KtFilter_ZVF(int32_t id = kFilterNoId) : KtFilterNative(id, "KtFilter_ZVF") {}
    const char* ClassName() const override { return "KtFilter_ZVF"; }
};

// ---- Drawing exchange --------------------------------------------------------

// The DXF and DWG import code (core/exchange), installed at the programs'
// start: import reads the file at path into drawing (kind 18 DXF, 19 DWG)
// and answers true, or false with the drawing as it was; options runs the
// Import Options dialog over parent.
struct KtExchangeImport {
    std::function<bool(KtDbDrawing* drawing, const std::string& path, int kind, bool shareDenyNone)> import;
    std::function<void(PfWindow* parent)> options;
};
// Installs the import code and answers what was installed before.
KtExchangeImport KtFilterSetImport(KtExchangeImport import);

// DWG and DXF import through the DWG library.
class KtFilter_DWGImport : public KtFilterObject {
public:
    explicit KtFilter_DWGImport(int32_t id = kFilterNoId);
    const char* ClassName() const override { return "KtFilter_DWGImport"; }
    int ImportDrawing(KtDbDrawing* drawing, KtLoad& load) override;
    uint32_t IsValid(KtDocFileInfo* info) override;
    int SupportOptions(int kind) override { return kind == 0 || kind == 1; }
    // The Import Options dialog (the installed import code's).
    void OptionsDlg(PfWindow* window, int kind) override;

protected:
    KtFilter_DWGImport(int32_t id, const char* className);
};

class KtFilter_DXFImport : public KtFilter_DWGImport {
public:
    explicit KtFilter_DXFImport(int32_t id = kFilterNoId) : KtFilter_DWGImport(id, "KtFilter_DXFImport") {}
    const char* ClassName() const override { return "KtFilter_DXFImport"; }
    int ImportDrawing(KtDbDrawing* drawing, KtLoad& load) override;
    uint32_t IsValid(KtDocFileInfo* info) override;
};

// DWG and DXF export of one release through the DWG library: the release
// and the choice of DWG or DXF come from the filter id; each release names
// itself.
class KtFilter_DWGExport : public KtFilterObject {
public:
    int ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save) override;
    uint32_t IsValid(KtDocFileInfo* /*info*/) override { return kFilterIsType; }
    int SupportOptions(int /*kind*/) override { return 1; }
    // The Export Options dialog (the installed export code's).
    void OptionsDlg(PfWindow* window, int kind) override;
    std::string GetExportName() override = 0;

protected:
    KtFilter_DWGExport(int32_t id, const char* className);
    // The message text nameId, at most 31 characters.
    static std::string ReleaseName(unsigned nameId);
};

class KtFilter_DXFExport : public KtFilter_DWGExport {
protected:
    using KtFilter_DWGExport::KtFilter_DWGExport;
};

class KtFilter_DWGR15Export : public KtFilter_DWGExport {
public:
    explicit KtFilter_DWGR15Export(int32_t id = kFilterNoId) : KtFilter_DWGExport(id, "KtFilter_DWGR15Export") {}
    const char* ClassName() const override { return "KtFilter_DWGR15Export"; }
    std::string GetExportName() override;
};

class KtFilter_DWGR16Export : public KtFilter_DWGExport {
public:
    explicit KtFilter_DWGR16Export(int32_t id = kFilterNoId) : KtFilter_DWGExport(id, "KtFilter_DWGR16Export") {}
    const char* ClassName() const override { return "KtFilter_DWGR16Export"; }
    std::string GetExportName() override;
};

class KtFilter_DWGR17Export : public KtFilter_DWGExport {
public:
    explicit KtFilter_DWGR17Export(int32_t id = kFilterNoId) : KtFilter_DWGExport(id, "KtFilter_DWGR17Export") {}
    const char* ClassName() const override { return "KtFilter_DWGR17Export"; }
    std::string GetExportName() override;
};

class KtFilter_DXFR12Export : public KtFilter_DXFExport {
public:
    explicit KtFilter_DXFR12Export(int32_t id = kFilterNoId) : KtFilter_DXFExport(id, "KtFilter_DXFR12Export") {}
    const char* ClassName() const override { return "KtFilter_DXFR12Export"; }
    std::string GetExportName() override;
};

class KtFilter_DXFR15Export : public KtFilter_DXFExport {
public:
    explicit KtFilter_DXFR15Export(int32_t id = kFilterNoId) : KtFilter_DXFExport(id, "KtFilter_DXFR15Export") {}
    const char* ClassName() const override { return "KtFilter_DXFR15Export"; }
    std::string GetExportName() override;
};

class KtFilter_DXFR16Export : public KtFilter_DXFExport {
public:
    explicit KtFilter_DXFR16Export(int32_t id = kFilterNoId) : KtFilter_DXFExport(id, "KtFilter_DXFR16Export") {}
    const char* ClassName() const override { return "KtFilter_DXFR16Export"; }
    std::string GetExportName() override;
};

class KtFilter_DXFR17Export : public KtFilter_DXFExport {
public:
    explicit KtFilter_DXFR17Export(int32_t id = kFilterNoId) : KtFilter_DXFExport(id, "KtFilter_DXFR17Export") {}
    const char* ClassName() const override { return "KtFilter_DXFR17Export"; }
    std::string GetExportName() override;
};

class KtFilter_DWF : public KtFilterObject {
public:
    explicit KtFilter_DWF(int32_t id = kFilterNoId);
    const char* ClassName() const override { return "KtFilter_DWF"; }
    int ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save) override;
    uint32_t IsValid(KtDocFileInfo* /*info*/) override { return kFilterIsType; }
    int SupportOptions(int kind) override { return kind == 0; }
    void OptionsDlg(PfWindow* window, int kind) override;
};

// A drawing saved as a picture of the given type (0 BMP, 1 JPEG, 2 GIF,
// 3 TIFF, 4 PNG).
class KtFilterPictureExport : public KtFilterObject {
public:
    int ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save) override;
    int SupportOptions(int kind) override { return kind == 0; }
    void OptionsDlg(PfWindow* window, int kind) override;
    int PictureType() const { return m_type; }

protected:
    KtFilterPictureExport(int32_t id, const char* className, int type);

private:
    int m_type;
};

class KtFilter_BMPExport : public KtFilterPictureExport {
public:
    explicit KtFilter_BMPExport(int32_t id = kFilterNoId) : KtFilterPictureExport(id, "KtFilter_BMPExport", 0) {}
    const char* ClassName() const override { return "KtFilter_BMPExport"; }
};

class KtFilter_JPGExport : public KtFilterPictureExport {
public:
    explicit KtFilter_JPGExport(int32_t id = kFilterNoId) : KtFilterPictureExport(id, "KtFilter_JPGExport", 1) {}
    const char* ClassName() const override { return "KtFilter_JPGExport"; }
};

class KtFilter_GIFExport : public KtFilterPictureExport {
public:
    explicit KtFilter_GIFExport(int32_t id = kFilterNoId) : KtFilterPictureExport(id, "KtFilter_GIFExport", 2) {}
    const char* ClassName() const override { return "KtFilter_GIFExport"; }
};

class KtFilter_TIFFExport : public KtFilterPictureExport {
public:
    explicit KtFilter_TIFFExport(int32_t id = kFilterNoId) : KtFilterPictureExport(id, "KtFilter_TIFFExport", 3) {}
    const char* ClassName() const override { return "KtFilter_TIFFExport"; }
};

class KtFilter_PNGExport : public KtFilterPictureExport {
public:
    explicit KtFilter_PNGExport(int32_t id = kFilterNoId) : KtFilterPictureExport(id, "KtFilter_PNGExport", 4) {}
    const char* ClassName() const override { return "KtFilter_PNGExport"; }
};

// PDF drawings imported through a PDF-to-DXF conversion.
class KtFilter_PDFtoDXF : public KtFilterObject {
public:
    explicit KtFilter_PDFtoDXF(int32_t id = kFilterNoId);
    const char* ClassName() const override { return "KtFilter_PDFtoDXF"; }
    int ImportDrawing(KtDbDrawing* drawing, KtLoad& load) override;
    uint32_t IsValid(KtDocFileInfo* /*info*/) override { return kFilterIsType; }
    int Preview(KtPicture* /*picture*/, const char* /*path*/) override { return 0; }
};

// ---- File types named for dialogs, lookups and macros ---------------------------

// The descriptors without operations of their own: the parts that handle
// these files read and write them themselves.
class KtFilterNamed : public KtFilterObject {
protected:
    KtFilterNamed(int32_t id, const char* className);
};

// The macro file type: in a program that allows both import and export of
// it (the planner, the symbol editor), of class Macro only.
class KtFilter_VIZ : public KtFilterNamed {
public:
    explicit KtFilter_VIZ(int32_t id = kFilterNoId);
    const char* ClassName() const override { return "KtFilter_VIZ"; }
};

class KtFilter_ALL : public KtFilterNamed {
public:
    explicit KtFilter_ALL(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_ALL") {}
    const char* ClassName() const override { return "KtFilter_ALL"; }
};

class KtFilter_PWP : public KtFilterNamed {
public:
    explicit KtFilter_PWP(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_PWP") {}
    const char* ClassName() const override { return "KtFilter_PWP"; }
};

class KtFilter_TEXT : public KtFilterNamed {
public:
    explicit KtFilter_TEXT(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_TEXT") {}
    const char* ClassName() const override { return "KtFilter_TEXT"; }
};

class KtFilter_XLS : public KtFilterNamed {
public:
    explicit KtFilter_XLS(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_XLS") {}
    const char* ClassName() const override { return "KtFilter_XLS"; }
};

class KtFilter_CSV : public KtFilterNamed {
public:
    explicit KtFilter_CSV(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_CSV") {}
    const char* ClassName() const override { return "KtFilter_CSV"; }
};

class KtFilter_SDF : public KtFilterNamed {
public:
    explicit KtFilter_SDF(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_SDF") {}
    const char* ClassName() const override { return "KtFilter_SDF"; }
};

class KtFilter_OEM : public KtFilterNamed {
public:
    explicit KtFilter_OEM(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_OEM") {}
    const char* ClassName() const override { return "KtFilter_OEM"; }
};

class KtFilter_SLB : public KtFilterNamed {
public:
    explicit KtFilter_SLB(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_SLB") {}
    const char* ClassName() const override { return "KtFilter_SLB"; }
};

class KtFilter_RTF : public KtFilterNamed {
public:
    explicit KtFilter_RTF(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_RTF") {}
    const char* ClassName() const override { return "KtFilter_RTF"; }
};

class KtFilter_BMP : public KtFilterNamed {
public:
    explicit KtFilter_BMP(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_BMP") {}
    const char* ClassName() const override { return "KtFilter_BMP"; }
};

class KtFilter_TBX : public KtFilterNamed {
public:
    explicit KtFilter_TBX(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_TBX") {}
    const char* ClassName() const override { return "KtFilter_TBX"; }
};

class KtFilter_PRINT : public KtFilterNamed {
public:
    explicit KtFilter_PRINT(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_PRINT") {}
    const char* ClassName() const override { return "KtFilter_PRINT"; }
};

class KtFilter_DAO : public KtFilterNamed {
public:
    explicit KtFilter_DAO(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_DAO") {}
    const char* ClassName() const override { return "KtFilter_DAO"; }
};

class KtFilter_PALETTE : public KtFilterNamed {
public:
    explicit KtFilter_PALETTE(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_PALETTE") {}
    const char* ClassName() const override { return "KtFilter_PALETTE"; }
};

class KtFilter_SHX : public KtFilterNamed {
public:
    explicit KtFilter_SHX(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_SHX") {}
    const char* ClassName() const override { return "KtFilter_SHX"; }
};

class KtFilter_JPG : public KtFilterNamed {
public:
    explicit KtFilter_JPG(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_JPG") {}
    const char* ClassName() const override { return "KtFilter_JPG"; }
};

class KtFilter_PNG : public KtFilterNamed {
public:
    explicit KtFilter_PNG(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_PNG") {}
    const char* ClassName() const override { return "KtFilter_PNG"; }
};

class KtFilter_TIFF : public KtFilterNamed {
public:
    explicit KtFilter_TIFF(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_TIFF") {}
    const char* ClassName() const override { return "KtFilter_TIFF"; }
};

class KtFilter_GIF : public KtFilterNamed {
public:
    explicit KtFilter_GIF(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_GIF") {}
    const char* ClassName() const override { return "KtFilter_GIF"; }
};

class KtFilter_PDF : public KtFilterNamed {
public:
    explicit KtFilter_PDF(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_PDF") {}
    const char* ClassName() const override { return "KtFilter_PDF"; }
};

class KtFilter_VDI : public KtFilterNamed {
public:
    explicit KtFilter_VDI(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_VDI") {}
    const char* ClassName() const override { return "KtFilter_VDI"; }
};

class KtFilter_AllRaster : public KtFilterNamed {
public:
    explicit KtFilter_AllRaster(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_AllRaster") {}
    const char* ClassName() const override { return "KtFilter_AllRaster"; }
};

class KtFilter_VD3 : public KtFilterNamed {
public:
    explicit KtFilter_VD3(int32_t id = kFilterNoId) : KtFilterNamed(id, "KtFilter_VD3") {}
    const char* ClassName() const override { return "KtFilter_VD3"; }
};
