/*
 * Maps filter ids and class names to new descriptors, and carries out the descriptors' import,
 * export, preview and options calls. The work itself is done by function sets installed at run
 * time: the native file's and the import code's are held here, the export code's comes from
 * KtFilterGetExport. A descriptor checks that the function it needs is installed; a drawing import
 * or export without it throws a KtFileException with a reason for the user, while an options
 * dialog simply does not open. KtFiltersInstall ties this to the application and must set the
 * factory before the filter-type table is filled, or the rows get no descriptors.
 */
#include "core/document/KtFilters.h"

#include <cstring>
#include <string>

#include "core/app/CAD_DocFile.h"
#include "core/app/KtApp.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilterExport.h"
#include "core/document/KtFilterHost.h"
#include "core/settings/KtFileServices.h"
#include "core/stream/CAD_Dxf.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfFile.h"
#include "platform/PfImage.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The preview control's style, with or without a picture.
constexpr uint32_t kPictureStyle = 1281;
constexpr size_t kPreviewMessageChars = 255;
// Limit for the release names that GetExportName answers.
constexpr size_t kFilterNameChars = 31;
// The kind the import code is asked to read.
constexpr int kFilterKindDxf = 18;

// Why the kinds whose exchange code this system lacks refuse.
constexpr const char* kNoDwgRead =
    "DWG files cannot be read here: there is no DWG library on Linux. Save the drawing as DXF in the program that "
    "made it, and open the DXF file.";
constexpr const char* kNoDwgWrite =
    "DWG files cannot be written here: there is no DWG library on Linux. Save the drawing as DXF instead.";
constexpr const char* kNoDxfExport =
    "DXF files are written by the drawing exchange, which this program has not installed.";
constexpr const char* kNoDxfImport =
    "DXF files are read by the drawing exchange, which this program has not installed.";
constexpr const char* kNoDxfPath = "A DXF file is read from its place on disk: this one has no path.";
constexpr const char* kNoDwf =
    "DWF files are written by the drawing exchange, which this program has not installed.";
constexpr const char* kNoPicture = "Saving a drawing as a picture is not built yet.";
constexpr const char* kNoPdfConverter =
    "PDF drawings cannot be imported here: there is no PDF-to-DXF converter on this system. Open the PDF as a "
    "picture instead.";
// Used both when no maker is installed and when the installed maker answers null.
constexpr const char* kNoNativeFile = "Reading and writing the native drawing file is not built yet.";

// Being noreturn, it lets an int method end in a call to it without a return statement, as the DWG
// and PDF imports do.
[[noreturn]] void Refuse(const std::string& fileName, const char* reason)
{
    throw KtFileException(PfFileCause::Generic, 0, fileName.c_str(), reason);
}

// Always answers a usable reference, because the constructors pass the result straight to the base
// class. A name without a catalogue row gets the blank row, which is static and so outlives every
// descriptor built from it.
const KtFilterRow& RowOfClass(const char* className)
{
    static const KtFilterRow none = {kFilterNoId, nullptr, "", 0, 0, "", false, false, ""};
    const KtFilterRow* row = KtFilterRowOfClass(className);
    return row ? *row : none;
}

// The one set of native file functions for the whole process. As a local static it is constructed
// on first use, so installing works even during the start-up of other static objects.
KtNativeFile& Native()
{
    static KtNativeFile file;
    return file;
}

KtExchangeImport& Import()
{
    static KtExchangeImport import;
    return import;
}

std::string Message(unsigned id, size_t maxChars)
{
    // Zeroed first, so the text is a valid empty string should the load write nothing.
    char text[1024] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return KtTblCutChars(text, maxChars);
}

// Pairs a catalogue class name with a function that makes the class. The lambdas capture nothing,
// which is what lets them convert to plain function pointers.
struct Maker {
    const char* className;
    KtFilterObject* (*make)(int32_t id);
};

// The names are compared with strcmp, so they must match the catalogue's spelling and case
// exactly. A new class needs an entry here as well as its catalogue row, or both factory functions
// answer null for it. The first entry's C++ class is named differently, but its ClassName still
// answers KtFilter_CAD.
const Maker kMakers[] = {
    {"KtFilter_CAD", [](int32_t id) -> KtFilterObject* { return new KtFilterNative(id); }},
    {"KtFilter_ALL", [](int32_t id) -> KtFilterObject* { return new KtFilter_ALL(id); }},
    {"KtFilter_PWP", [](int32_t id) -> KtFilterObject* { return new KtFilter_PWP(id); }},
    {"KtFilter_TEXT", [](int32_t id) -> KtFilterObject* { return new KtFilter_TEXT(id); }},
    {"KtFilter_XLS", [](int32_t id) -> KtFilterObject* { return new KtFilter_XLS(id); }},
    {"KtFilter_CSV", [](int32_t id) -> KtFilterObject* { return new KtFilter_CSV(id); }},
    {"KtFilter_SDF", [](int32_t id) -> KtFilterObject* { return new KtFilter_SDF(id); }},
    {"KtFilter_OEM", [](int32_t id) -> KtFilterObject* { return new KtFilter_OEM(id); }},
    {"KtFilter_SLB", [](int32_t id) -> KtFilterObject* { return new KtFilter_SLB(id); }},
    {"KtFilter_RTF", [](int32_t id) -> KtFilterObject* { return new KtFilter_RTF(id); }},
    {"KtFilter_BMP", [](int32_t id) -> KtFilterObject* { return new KtFilter_BMP(id); }},
    {"KtFilter_TBX", [](int32_t id) -> KtFilterObject* { return new KtFilter_TBX(id); }},
    {"KtFilter_PRINT", [](int32_t id) -> KtFilterObject* { return new KtFilter_PRINT(id); }},
    {"KtFilter_DAO", [](int32_t id) -> KtFilterObject* { return new KtFilter_DAO(id); }},
    {"KtFilter_PALETTE", [](int32_t id) -> KtFilterObject* { return new KtFilter_PALETTE(id); }},
    {"KtFilter_SHX", [](int32_t id) -> KtFilterObject* { return new KtFilter_SHX(id); }},
    {"KtFilter_JPG", [](int32_t id) -> KtFilterObject* { return new KtFilter_JPG(id); }},
    {"KtFilter_PNG", [](int32_t id) -> KtFilterObject* { return new KtFilter_PNG(id); }},
    {"KtFilter_TIFF", [](int32_t id) -> KtFilterObject* { return new KtFilter_TIFF(id); }},
    {"KtFilter_GIF", [](int32_t id) -> KtFilterObject* { return new KtFilter_GIF(id); }},
    {"KtFilter_PDF", [](int32_t id) -> KtFilterObject* { return new KtFilter_PDF(id); }},
    {"KtFilter_VDI", [](int32_t id) -> KtFilterObject* { return new KtFilter_VDI(id); }},
    {"KtFilter_AllRaster", [](int32_t id) -> KtFilterObject* { return new KtFilter_AllRaster(id); }},
    {"KtFilter_VD3", [](int32_t id) -> KtFilterObject* { return new KtFilter_VD3(id); }},
    {"KtFilter_VIZ", [](int32_t id) -> KtFilterObject* { return new KtFilter_VIZ(id); }},
    {"KtFilter_VDN", [](int32_t id) -> KtFilterObject* { return new KtFilter_VDN(id); }},
    {"KtFilter_ZVF", [](int32_t id) -> KtFilterObject* { return new KtFilter_ZVF(id); }},
    {"KtFilter_DWGImport", [](int32_t id) -> KtFilterObject* { return new KtFilter_DWGImport(id); }},
    {"KtFilter_DXFImport", [](int32_t id) -> KtFilterObject* { return new KtFilter_DXFImport(id); }},
    {"KtFilter_DWGR15Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DWGR15Export(id); }},
    {"KtFilter_DWGR16Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DWGR16Export(id); }},
    {"KtFilter_DWGR17Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DWGR17Export(id); }},
    {"KtFilter_DXFR12Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DXFR12Export(id); }},
    {"KtFilter_DXFR15Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DXFR15Export(id); }},
    {"KtFilter_DXFR16Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DXFR16Export(id); }},
    {"KtFilter_DXFR17Export", [](int32_t id) -> KtFilterObject* { return new KtFilter_DXFR17Export(id); }},
    {"KtFilter_DWF", [](int32_t id) -> KtFilterObject* { return new KtFilter_DWF(id); }},
    {"KtFilter_BMPExport", [](int32_t id) -> KtFilterObject* { return new KtFilter_BMPExport(id); }},
    {"KtFilter_JPGExport", [](int32_t id) -> KtFilterObject* { return new KtFilter_JPGExport(id); }},
    {"KtFilter_GIFExport", [](int32_t id) -> KtFilterObject* { return new KtFilter_GIFExport(id); }},
    {"KtFilter_TIFFExport", [](int32_t id) -> KtFilterObject* { return new KtFilter_TIFFExport(id); }},
    {"KtFilter_PNGExport", [](int32_t id) -> KtFilterObject* { return new KtFilter_PNGExport(id); }},
    {"KtFilter_PDFtoDXF", [](int32_t id) -> KtFilterObject* { return new KtFilter_PDFtoDXF(id); }},
};

} // namespace

// ---- Factory ---------------------------------------------------------------

KtFilterObject* KtFilterCreate(int id)
{
    // The id leads to a row and the row's class name to a maker. Several ids may share a class, as
    // 1 and 13 do with KtFilter_CAD, so the id is passed on and the descriptor remembers which one
    // it serves.
    const KtFilterRow* row = KtFilterRowOf(id);
    if (!row || !row->className)
        return nullptr;
    for (const Maker& maker : kMakers)
        if (std::strcmp(maker.className, row->className) == 0)
            return maker.make(id);
    return nullptr;
}

KtFilterObject* KtFilterCreateClass(const char* className)
{
    if (!className)
        return nullptr;
    // The constructor still finds its catalogue row by class name; only the id is kFilterNoId.
    // Code that is handed GetFilterId, such as the DXF export, then receives that value.
    for (const Maker& maker : kMakers)
        if (std::strcmp(maker.className, className) == 0)
            return maker.make(kFilterNoId);
    return nullptr;
}

void KtFiltersInstall()
{
    KtFilterSetNativeFile(KtFilterCADNativeFile());
    KtApp::SetFilterFactory(KtFilterCreate);
    // The tables are looked up when the step runs, not captured now, so tables activated after the
    // installation are still found.
    KtApp::SetNativeFilterStep([]() -> int32_t {
        KtTables* tables = KtTables::Active();
        return KtFiltersInitNative(tables ? tables->GetTablePtr(kTblIdFilterType, nullptr) : nullptr);
    });
    // A filter table made before the factory was in place holds its rows
    // without their descriptors, so that no file dialog could offer a type:
    // it is made again with them.
    KtTables* tables = KtTables::Active();
    KtTbl* types = tables ? tables->GetTablePtr(kTblIdFilterType, nullptr) : nullptr;
    if (!types)
        return;
    // The row number serves as the filter id here. A single descriptor proves the table was filled
    // with the factory in place, and the table is then left alone, so a repeated install does not
    // rebuild it. An empty table passes through the loop and is filled below.
    for (int32_t row = 0; row < types->GetCount(); ++row)
        if (KtFilterFind(types, row))
            return;
    // The old rows go first, then the table is filled anew. This must stay after SetFilterFactory,
    // since the new rows get their descriptors from the factory.
    types->Clear();
    CAD_TblInitFilterTypes(types);
}

// ---- The native file ---------------------------------------------------------

KtExchangeImport KtFilterSetImport(KtExchangeImport import)
{
    // Both functions are exchanged as one set. A caller can put the returned set back later, or
    // pass an empty KtExchangeImport to uninstall.
    KtExchangeImport before = std::move(Import());
    Import() = std::move(import);
    return before;
}

KtNativeFile KtFilterSetNativeFile(KtNativeFile file)
{
    KtNativeFile before = std::move(Native());
    Native() = std::move(file);
    return before;
}

KtFilterNative::KtFilterNative(int32_t id) : KtFilterObject(id, RowOfClass("KtFilter_CAD"))
{
}

// For the derived classes KtFilter_VDN and KtFilter_ZVF, which have their own catalogue row but
// share the native reading and writing. The name comes as an argument because a virtual ClassName
// call would not reach the derived class during base construction.
KtFilterNative::KtFilterNative(int32_t id, const char* className) : KtFilterObject(id, RowOfClass(className))
{
}

int KtFilterNative::ImportDrawing(KtDbDrawing* /*drawing*/, KtLoad& load)
{
    if (!Native().makeFilter)
        Refuse(load.GetName(), kNoNativeFile);
    // A new reader is made for each call and destroyed when it ends, also when the import throws,
    // so no state passes from one file to the next.
    std::unique_ptr<KtDocFilter> file = Native().makeFilter();
    if (!file)
        Refuse(load.GetName(), kNoNativeFile);
    return file->ImportDrawing(load) ? 1 : 0;
}

int KtFilterNative::ExportDrawing(KtDbDrawing* /*drawing*/, KtSaveContext& save)
{
    if (!Native().makeFilter)
        Refuse(save.GetName(), kNoNativeFile);
    std::unique_ptr<KtDocFilter> file = Native().makeFilter();
    if (!file)
        Refuse(save.GetName(), kNoNativeFile);
    file->ExportDrawing(save); // a failure throws
    // Reached only when nothing was thrown, since the writer's ExportDrawing returns no value.
    return 1;
}

uint32_t KtFilterNative::IsValid(KtDocFileInfo* info)
{
    // Unlike import and export this does not throw: without a file or native code the answer is
    // just that the file is not of this type.
    if (!info || !info->file || !Native().makeFilter)
        return kFilterIsNotType;
    std::unique_ptr<KtDocFilter> file = Native().makeFilter();
    return file ? file->IsValid(*info->file, info->path.c_str()) : uint32_t(kFilterIsNotType);
}

int KtFilterNative::Preview(KtPicture* picture, const char* path)
{
    if (!picture)
        return 0;
    // Filled by the preview reader when it answers null, or with the standard text when there is
    // no reader or no path.
    std::string message;
    m_preview.reset();
    if (Native().preview && path)
        m_preview = Native().preview(path, message);
    else
        message = Message(kIdsNoPreviewAvailable, kPreviewMessageChars);
    if (m_preview) {
        // The picture gets a plain pointer while m_preview keeps ownership, so the image lasts
        // until the next Preview call or the end of this descriptor.
        picture->SetPicture(m_preview.get());
        picture->SetStyle(kPictureStyle);
        return 1;
    }
    // A reader's message can have any length, so it is cut here; the standard text was already cut
    // to the same limit.
    picture->SetMessage(KtTblCutChars(message.c_str(), kPreviewMessageChars).c_str());
    picture->SetPicture(nullptr);
    picture->SetStyle(kPictureStyle);
    return 0;
}

// ---- Drawing exchange --------------------------------------------------------

KtFilter_DWGImport::KtFilter_DWGImport(int32_t id) : KtFilterObject(id, RowOfClass("KtFilter_DWGImport"))
{
}

KtFilter_DWGImport::KtFilter_DWGImport(int32_t id, const char* className) : KtFilterObject(id, RowOfClass(className))
{
}

int KtFilter_DWGImport::ImportDrawing(KtDbDrawing* /*drawing*/, KtLoad& load)
{
    // Only DWG files end here, because KtFilter_DXFImport overrides this method.
    Refuse(load.GetName(), kNoDwgRead);
}

uint32_t KtFilter_DWGImport::IsValid(KtDocFileInfo* /*info*/)
{
    return kFilterMustTry; // only the library can tell
}

void KtFilter_DWGImport::OptionsDlg(PfWindow* window, int /*kind*/)
{
    // KtFilter_DXFImport inherits this, so both kinds open the same dialog. Without installed code
    // the call does nothing.
    if (Import().options)
        Import().options(window);
}

int KtFilter_DXFImport::ImportDrawing(KtDbDrawing* drawing, KtLoad& load)
{
    if (!Import().import)
        Refuse(load.GetName(), kNoDxfImport);
    // The import code takes a path rather than a stream, so a load without an archive file, or
    // whose file has no path, cannot be served and is refused.
    const PfFile* file = load.GetArchiveFile();
    const std::string path = file ? file->GetFilePath() : std::string();
    if (path.empty())
        Refuse(load.GetName(), kNoDxfPath);
    // The last argument is shareDenyNone.
    return Import().import(drawing, path, kFilterKindDxf, false) ? 1 : 0;
}

uint32_t KtFilter_DXFImport::IsValid(KtDocFileInfo* info)
{
    if (!info || !info->file)
        return kFilterIsNotType;
    return uint32_t(CAD_DxfIsValid(info->file));
}

KtFilter_DWGExport::KtFilter_DWGExport(int32_t id, const char* className) : KtFilterObject(id, RowOfClass(className))
{
}

int KtFilter_DWGExport::ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save)
{
    // The test is on the descriptor's own extension, not on the name of the file being saved. It
    // comes before the look at the installed code, so DWG is refused even when export code is
    // present.
    if (!HasExtension("DXF"))
        Refuse(save.GetName(), kNoDwgWrite);
    const KtExchangeExport& code = KtFilterGetExport();
    if (!code.exportDrawing)
        Refuse(save.GetName(), kNoDxfExport);
    // The caller's drawing has precedence and the save context's is the fallback for null. The
    // filter id is what tells the export code which release to write, as all the release classes
    // share this method.
    return code.exportDrawing(drawing ? drawing : save.GetDrawing(), save.GetPath(), GetFilterId());
}

void KtFilter_DWGExport::OptionsDlg(PfWindow* window, int /*kind*/)
{
    // The kind is ignored, in line with SupportOptions, which answers 1 for every kind.
    const KtExchangeExport& code = KtFilterGetExport();
    if (code.options)
        code.options(window);
}

std::string KtFilter_DWGExport::ReleaseName(unsigned nameId)
{
    return Message(nameId, kFilterNameChars);
}

std::string KtFilter_DWGR15Export::GetExportName()
{
    // The release overrides differ only in their string id, and the number in the class name is
    // not the one in the id: R15 goes with 2000, R16 with 2004 and R17 with 2009.
    return ReleaseName(kIdsDevovoduRealDWG2000);
}

std::string KtFilter_DWGR16Export::GetExportName()
{
    return ReleaseName(kIdsDevovoduRealDWG2004);
}

std::string KtFilter_DWGR17Export::GetExportName()
{
    return ReleaseName(kIdsDevovoduRealDWG2009);
}

std::string KtFilter_DXFR12Export::GetExportName()
{
    return ReleaseName(kIdsDevovoduRealDWGR12LT2DXF);
}

std::string KtFilter_DXFR15Export::GetExportName()
{
    return ReleaseName(kIdsDevovoduRealDWG2000DXF);
}

std::string KtFilter_DXFR16Export::GetExportName()
{
    return ReleaseName(kIdsDevovoduRealDWG2004DXF);
}

std::string KtFilter_DXFR17Export::GetExportName()
{
    return ReleaseName(kIdsDevovoduRealDWG2009DXF);
}

KtFilter_DWF::KtFilter_DWF(int32_t id) : KtFilterObject(id, RowOfClass("KtFilter_DWF"))
{
}

int KtFilter_DWF::ExportDrawing(KtDbDrawing* /*drawing*/, KtSaveContext& save)
{
    const KtExchangeExport& code = KtFilterGetExport();
    if (!code.exportDwf)
        Refuse(save.GetName(), kNoDwf);
    // The DWF code gets the whole save context and no separate drawing, unlike the DXF and picture
    // exports.
    return code.exportDwf(save);
}

void KtFilter_DWF::OptionsDlg(PfWindow* window, int kind)
{
    const KtExchangeExport& code = KtFilterGetExport();
    // Kind 0 is the only one SupportOptions accepts, and it is checked again here for callers that
    // did not ask first.
    if (kind == 0 && code.dwfOptions)
        code.dwfOptions(window);
}

KtFilterPictureExport::KtFilterPictureExport(int32_t id, const char* className, int type)
    : KtFilterObject(id, RowOfClass(className)), m_type(type)
{
}

int KtFilterPictureExport::ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save)
{
    const KtExchangeExport& code = KtFilterGetExport();
    if (!code.exportPicture)
        Refuse(save.GetName(), kNoPicture);
    // The derived class fixes m_type in its constructor: KtFilter_PNGExport passes 4, so its
    // drawings reach exportPicture with type 4.
    return code.exportPicture(drawing ? drawing : save.GetDrawing(), save.GetPath(), m_type);
}

void KtFilterPictureExport::OptionsDlg(PfWindow* window, int kind)
{
    const KtExchangeExport& code = KtFilterGetExport();
    // The dialog is told the filter id, whereas the export itself is told the picture type.
    if (kind == 0 && code.pictureOptions)
        code.pictureOptions(window, GetFilterId());
}

KtFilter_PDFtoDXF::KtFilter_PDFtoDXF(int32_t id) : KtFilterObject(id, RowOfClass("KtFilter_PDFtoDXF"))
{
}

// IsValid answers kFilterIsType for this class, so a PDF gets as far as this call and the user
// sees the reason.
int KtFilter_PDFtoDXF::ImportDrawing(KtDbDrawing* /*drawing*/, KtLoad& load)
{
    // Nothing is converted, so the drawing stays as it was.
    Refuse(load.GetName(), kNoPdfConverter);
}

// ---- File types named for dialogs, lookups and macros ---------------------------

KtFilterNamed::KtFilterNamed(int32_t id, const char* className) : KtFilterObject(id, RowOfClass(className))
{
}

KtFilter_VIZ::KtFilter_VIZ(int32_t id) : KtFilterNamed(id, "KtFilter_VIZ")
{
    KtApp* app = KtGetApp();
    // Without an application object both rights are assumed, so the descriptor becomes Macro only.
    const uint32_t allowed = app ? app->GetFilterFlags(9, 0) : kFilterCanImport | kFilterCanExport;
    // Both bits must be set: with import alone the masked value differs from the pair, and the
    // file classes stay as the base constructor left them. The check runs once, at construction,
    // so later changes to the application's flags do not alter an existing descriptor.
    if ((allowed & (kFilterCanImport | kFilterCanExport)) == (kFilterCanImport | kFilterCanExport))
        SetFileClasses(kFileClassMacro);
}
