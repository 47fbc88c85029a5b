#pragma once
// The filter-type table as the document workers and the file helpers use
// it: each row's descriptor driven as a document filter, the lookups by id
// and by extension, and the row as the file dialogs read it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/app/CAD_DocFile.h"
#include "core/settings/KtFileServices.h"

class KtFilterObject;
class KtTbl;

// The descriptor of a filter id in the table (table 61), or null.
KtFilterObject* KtFilterFind(KtTbl* table, int32_t id);
// The first filter id whose descriptor lists the extension (without dot,
// case ignored) and has every capability bit of need (kFilterCanImport
// checks CanImport, kFilterCanExport CanExport), within the file classes
// (0: any); the all-files descriptor is never the answer. kNoFilter when none.
int32_t KtFilterFindByExtension(KtTbl* table, const std::string& extension, uint32_t need, uint32_t fileClasses = 0);
// The descriptor as a row of the file dialogs' filter table.
void KtFilterFillRow(KtFilterObject& filter, KtFilter& row);

// A descriptor driven by the document workers.
class KtFilterDocFilter : public KtDocFilter {
public:
    explicit KtFilterDocFilter(KtFilterObject& filter) : m_filter(filter) {}
    uint32_t IsValid(PfFile& file, const char* path) override;
    bool ImportDrawing(KtLoad& load) override;
    // A descriptor that answers failure without a message of its own throws
    // "Unable to write to file." for the file.
    void ExportDrawing(KtSaveContext& save) override;
    std::string Name() const override;
    uint32_t Flags() const override;
    bool SupportExport() const override;
    KtFilterObject& Descriptor() const { return m_filter; }

private:
    KtFilterObject& m_filter;
};

// The document workers' filters: the rows of the filter-type table.
class KtFilterCatalogue : public KtDocHost {
public:
    // table: the application's filter-type table (borrowed); native: the
    // program's native filter id.
    KtFilterCatalogue(KtTbl* table, int32_t native);
    KtDocFilter* Filter(int32_t index) override;
    int32_t NativeFilter() override { return m_native; }

private:
    KtTbl* m_table;
    int32_t m_native;
    std::map<int32_t, std::unique_ptr<KtFilterDocFilter>> m_filters;
};

// The start-up's native filter: the row of the table whose keywords the
// NativeFilter setting names (kNoFilter when it is empty or names no
// descriptor); when the NativeExtension setting is empty it takes that row's
// first extension (at most 32 characters), for this run only.
int32_t KtFiltersInitNative(KtTbl* table);

// The filter part of the file helpers' services over the filter-type table
// (61) and the filter-class table (60): filter rows, their flags, previews
// and options, the file kinds' default filters and folders, and the native
// filter. A program's services derive from it for the rest.
class KtFilterServices : public KtFileServices {
public:
    // The tables are borrowed; native is the program's native filter id.
    KtFilterServices(KtTbl* types, KtTbl* classes, int32_t native);
    int FilterCount() override;
    bool GetFilter(int index, KtFilter& filter) override;
    // Replaces the descriptor's capability word.
    void SetFilterFlags(int index, uint32_t flags) override;
    bool FilterPreview(int index, KtPicture& picture, const char* path) override;
    bool SupportOptions(int index, int mode) override;
    void InitOptionsData(int index, int mode) override;
    void OptionsDlg(int index, void* dialog, int mode) override;
    void FreeOptionsData(int index, int mode) override;
    void SetFileKindDefault(int kind, int32_t filter) override;
    int32_t NativeFilter() override { return m_native; }
    bool GetFileKind(int kind, int32_t& defaultFilter, int32_t& folderSetting) override;

private:
    KtTbl* m_types;
    KtTbl* m_classes;
    int32_t m_native;
};
