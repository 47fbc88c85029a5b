#pragma once
// The descriptor of one file type the drawing programs open, save, import,
// export or offer in a file dialog, and the catalogue of file types by filter
// id: the rows of the filter-type table (table 61). A row of that table owns
// the descriptor made for its id; ids without one name file types this
// system neither reads nor writes. The descriptor classes with behaviour of
// their own live in the document layer, which makes them through the
// application's factory (KtApp::GetFilterObject).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/stream/CAD_Dxf.h" // what IsValid answers
#include "core/tables/KtTblObject.h"

class KtDbDrawing;
class KtLoad;
class KtPicture;
class KtSaveContext;
class PfWindow;
struct KtDocFileInfo;

// File classes: bit n of a descriptor's class word is row n of the
// filter-class table (table 60).
inline constexpr uint32_t kFileClassAll = 1u << 0;
inline constexpr uint32_t kFileClassMacro = 1u << 1;
inline constexpr uint32_t kFileClassDrawing = 1u << 2;
inline constexpr uint32_t kFileClassNative = 1u << 3;
inline constexpr uint32_t kFileClassBitmap = 1u << 4;
inline constexpr uint32_t kFileClassText = 1u << 5;
inline constexpr uint32_t kFileClassSymbolLibrary = 1u << 6;
inline constexpr uint32_t kFileClassDatabase = 1u << 7;
inline constexpr uint32_t kFileClassToolbar = 1u << 8;
inline constexpr uint32_t kFileClassPrint = 1u << 9;
inline constexpr uint32_t kFileClassEstimator = 1u << 10;
inline constexpr uint32_t kFileClassInventory = 1u << 11;
inline constexpr uint32_t kFileClassPalette = 1u << 12;
inline constexpr uint32_t kFileClassShape = 1u << 13;
inline constexpr uint32_t kFileClassPublish = 1u << 14;
inline constexpr uint32_t kFileClassThreeD = 1u << 15;

// Capability bits of a descriptor.
inline constexpr uint32_t kFilterCanImport = 0x1;
inline constexpr uint32_t kFilterCanExport = 0x2;
inline constexpr uint32_t kFilterSheetAware = 0x8;   // an opened drawing keeps its view
inline constexpr uint32_t kFilterNativeFormat = 0x10;
inline constexpr uint32_t kFilterReadOnly = 0x20;    // always opened read-only
inline constexpr uint32_t kFilterNoLock = 0x40;      // the document keeps no lock on the file
inline constexpr uint32_t kFilterWritesByName = 0x80; // handed an unopened file, writes it by name
inline constexpr uint32_t kFilterRecentAlways = 0x100; // the recent list takes it by its extension
inline constexpr uint32_t kFilterHidden = 0x200;
inline constexpr uint32_t kFilterKeepsName = 0x400; // an opened file keeps its name


inline constexpr int32_t kFilterNoId = int32_t(0x80000000u);
inline constexpr int kFilterIdCount = 61; // filter ids 0 to 60
inline constexpr size_t kFilterExtensionChars = 63;

// One row of the filter-type table: its file type's name and keywords and,
// for the ids that have one, what their descriptor is made with.
struct KtFilterRow {
    int32_t id;
    const char* className; // the descriptor's class; null: the row has none
    const char* name;      // the row's display name
    uint32_t classes;      // kFileClass... bits
    uint32_t capabilities; // as the constructor sets them
    const char* extensions; // "BMP;*.DIB"; "*" for all files
    bool reads;            // SupportImport
    bool writes;           // SupportExport
    const char* keywords;  // the row's parse keywords
};

// Every row of table 61, in id order (kFilterIdCount of them).
const KtFilterRow* KtFilterRows(size_t* count);
// The row of id, or null outside 0 to 60.
const KtFilterRow* KtFilterRowOf(int32_t id);
// The row a class is first listed on, or null.
const KtFilterRow* KtFilterRowOfClass(const char* className);

// The descriptor base: a file type that reads and writes nothing.
class KtFilterObject : public KtTblObject {
public:
    // No id (kFilterNoId), no class, no capability, no extension.
    KtFilterObject() = default;
    // The descriptor of id, with the class, capabilities, extensions and
    // answers of row (its own class's row when made without an id).
    KtFilterObject(int32_t id, const KtFilterRow& row);

    // The class name of the descriptor ("KtFilter_VDN").
    virtual const char* ClassName() const { return "KtFilter"; }

    virtual int SupportImport() { return m_reads; }
    virtual int SupportExport() { return m_writes; }
    // The name of the descriptor's row in the filter-type table, at most 31
    // characters; empty without a row.
    virtual std::string GetImportName();
    virtual std::string GetExportName();
    // Non-zero on success.
    virtual int ExportDrawing(KtDbDrawing* drawing, KtSaveContext& save);
    virtual int ImportDrawing(KtDbDrawing* drawing, KtLoad& load);
    // kFilterIsType, kFilterIsNotType or kFilterMustTry for the record's open file.
    virtual uint32_t IsValid(KtDocFileInfo* info);
    virtual int MergeDrawing(KtDbDrawing* drawing, KtLoad& load);
    // 1 when a preview is shown; the base shows message 9878.
    virtual int Preview(KtPicture* picture, const char* path);
    virtual int HasSetup() { return 0; }
    virtual void Setup() {}
    // kind 0 export options, 1 import options.
    virtual int SupportOptions(int /*kind*/) { return 0; }
    virtual void InitOptionsData(int /*kind*/) {}
    virtual void* OptionsDataPtr(int /*kind*/) { return nullptr; }
    virtual void OptionsDlg(PfWindow* /*window*/, int /*kind*/) {}
    virtual void FreeOptionsData(int /*kind*/) {}

    bool CanImport() { return SupportImport() && (m_capabilities & kFilterCanImport); }
    bool CanExport() { return SupportExport() && (m_capabilities & kFilterCanExport); }
    bool IsHidden() const { return m_capabilities & kFilterHidden; }
    bool IsReadOnly() const { return m_capabilities & kFilterReadOnly; }
    bool IsSheetAware() const { return m_capabilities & kFilterSheetAware; }

    int32_t GetFilterId() const { return m_filterId; }
    uint32_t GetCapabilities() const { return m_capabilities; }
    void SetCapabilities(uint32_t capabilities) { m_capabilities = capabilities; }
    uint32_t GetFileClasses() const { return m_fileClasses; }
    const std::string& GetExtensions() const { return m_extensions; }
    // The extension (without dot, case ignored) is one of the descriptor's;
    // "*" takes every extension.
    bool HasExtension(const std::string& extension) const;

protected:
    void SetFileClasses(uint32_t classes) { m_fileClasses = classes; }

private:
    int32_t m_filterId = kFilterNoId;
    uint32_t m_capabilities = 0;
    uint32_t m_fileClasses = 0;
    std::string m_extensions; // at most kFilterExtensionChars
    int m_reads = 0;
    int m_writes = 0;
};
