/*
 * Connects the document layer and the file services to the filter descriptors stored as row
 * objects in a table. Lookups go through KtFilterFind, whose null answer the callers turn into
 * false, no filter or no action. KtFilterCatalogue wraps a descriptor as a document filter on
 * first request and keeps the wrapper, while KtFilterServices forwards calls by row index.
 * KtFiltersInitNative finds the native filter's row from the settings.
 */
#include "core/document/KtFilterHost.h"

#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblText.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtFilterObject.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

KtFilterObject* KtFilterFind(KtTbl* table, int32_t id)
{
    if (!table)
        return nullptr;
    // A row that holds an object of another type gives null, just as a row without an object does.
    return dynamic_cast<KtFilterObject*>(table->GetRowObjectPtr(id));
}

int32_t KtFilterFindByExtension(KtTbl* table, const std::string& extension, uint32_t need, uint32_t fileClasses)
{
    if (!table || extension.empty())
        return kNoFilter;
    // Ids are tried in rising order, so when several filters share an extension the lowest id that
    // meets all conditions wins.
    for (int32_t id = 0; id < kFilterIdCount; ++id) {
        KtFilterObject* filter = KtFilterFind(table, id);
        // A filter whose extension list is only the wildcard is passed over, so a catch-all is not
        // returned for a particular extension.
        if (!filter || filter->GetExtensions() == "*" || !filter->HasExtension(extension))
            continue;
        // Zero asks for no particular class; otherwise one shared bit is enough. A filter with
        // classes 6 fits a request for 2 but not one for 1.
        if (fileClasses && !(filter->GetFileClasses() & fileClasses))
            continue;
        if ((need & kFilterCanImport) && !filter->CanImport())
            continue;
        if ((need & kFilterCanExport) && !filter->CanExport())
            continue;
        // Import and export were settled by the calls above, so their bits are taken out. All
        // remaining bits must be present: if 0x30 is left and the filter has only 0x10, it is
        // skipped.
        const uint32_t others = need & ~(kFilterCanImport | kFilterCanExport);
        if ((filter->GetCapabilities() & others) != others)
            continue;
        return id;
    }
    return kNoFilter;
}

void KtFilterFillRow(KtFilterObject& filter, KtFilter& row)
{
    row.kindMask = filter.GetFileClasses();
    row.flags = filter.GetCapabilities();
    row.patterns = "*." + filter.GetExtensions();
    row.name = filter.GetImportName();
    row.canImport = filter.SupportImport() != 0;
    row.canExport = filter.SupportExport() != 0;
}

uint32_t KtFilterDocFilter::IsValid(PfFile& file, const char* path)
{
    // The info lives only for this call and lends the open file to the descriptor; a null path is
    // passed as an empty string.
    KtDocFileInfo info;
    info.path = path ? path : "";
    info.file = &file;
    info.filter = m_filter.GetFilterId();
    return m_filter.IsValid(&info);
}

bool KtFilterDocFilter::ImportDrawing(KtLoad& load)
{
    return m_filter.ImportDrawing(load.GetDrawing(), load) != 0;
}

void KtFilterDocFilter::ExportDrawing(KtSaveContext& save)
{
    // The descriptor reports failure by returning zero, but this interface returns nothing, so a
    // failure is turned into an exception that carries the file name and a message from the
    // resources.
    if (m_filter.ExportDrawing(save.GetDrawing(), save))
        return;
    char reason[512] = {};
    CAD_MsgLoadString(nullptr, kIdsUnableToWriteToFile, reason, sizeof reason);
    throw KtFileException(PfFileCause::Generic, 0, save.GetName().c_str(), reason);
}

std::string KtFilterDocFilter::Name() const
{
    return m_filter.GetImportName();
}

uint32_t KtFilterDocFilter::Flags() const
{
    return m_filter.GetCapabilities();
}

bool KtFilterDocFilter::SupportExport() const
{
    return m_filter.SupportExport() != 0;
}

KtFilterCatalogue::KtFilterCatalogue(KtTbl* table, int32_t native) : m_table(table), m_native(native)
{
}

KtDocFilter* KtFilterCatalogue::Filter(int32_t index)
{
    // Repeated requests for an index get the same object. The catalogue owns it, so callers must
    // not delete the pointer.
    auto found = m_filters.find(index);
    if (found != m_filters.end())
        return found->second.get();
    KtFilterObject* filter = KtFilterFind(m_table, index);
    // A miss is not remembered, so a descriptor added to the table later is found by the next
    // request.
    if (!filter)
        return nullptr;
    auto made = std::make_unique<KtFilterDocFilter>(*filter);
    // Taken before the move, which leaves made empty.
    KtFilterDocFilter* answer = made.get();
    m_filters.emplace(index, std::move(made));
    return answer;
}

int32_t KtFiltersInitNative(KtTbl* table)
{
    const std::string keyword = KtIni::GetString(kNativeFilter);
    if (keyword.empty() || !table)
        return kNoFilter;
    int row = Hv::kidNotInTable;
    // The setting holds a keyword and not a row number, so the table translates it; an unknown
    // keyword means no native filter.
    if (!table->ParseRow(0, nullptr, keyword.c_str(), &row))
        return kNoFilter;
    KtFilterObject* filter = KtFilterFind(table, row);
    if (!filter)
        return kNoFilter;
    // Filled in only when the setting is empty, so an extension already set is kept.
    if (KtIni::GetString(kNativeExtension).empty()) {
        const std::string& extensions = filter->GetExtensions();
        // Takes the first entry of the list: "abc;def" gives "abc". Without a semicolon find
        // returns npos, and substr then takes the whole string.
        const std::string first = extensions.substr(0, extensions.find(';'));
        KtIni::SetString(kNativeExtension, KtTblCutChars(first.c_str(), 32).c_str(), false);
    }
    return row;
}

KtFilterServices::KtFilterServices(KtTbl* types, KtTbl* classes, int32_t native)
    : m_types(types), m_classes(classes), m_native(native)
{
}

int KtFilterServices::FilterCount()
{
    // Without a table the count is 0, which agrees with GetFilter, where every index then fails.
    return m_types ? m_types->GetCount() : 0;
}

bool KtFilterServices::GetFilter(int index, KtFilter& filter)
{
    KtFilterObject* descriptor = KtFilterFind(m_types, index);
    // On a missing row the caller's filter stays as it was.
    if (!descriptor)
        return false;
    KtFilterFillRow(*descriptor, filter);
    return true;
}

void KtFilterServices::SetFilterFlags(int index, uint32_t flags)
{
    if (KtFilterObject* descriptor = KtFilterFind(m_types, index))
        descriptor->SetCapabilities(flags);
}

bool KtFilterServices::FilterPreview(int index, KtPicture& picture, const char* path)
{
    KtFilterObject* descriptor = KtFilterFind(m_types, index);
    return descriptor && descriptor->Preview(&picture, path) != 0;
}

bool KtFilterServices::SupportOptions(int index, int mode)
{
    KtFilterObject* descriptor = KtFilterFind(m_types, index);
    return descriptor && descriptor->SupportOptions(mode) != 0;
}

void KtFilterServices::InitOptionsData(int index, int mode)
{
    if (KtFilterObject* descriptor = KtFilterFind(m_types, index))
        descriptor->InitOptionsData(mode);
}

void KtFilterServices::OptionsDlg(int index, void* dialog, int mode)
{
    // The pointer arrives untyped and the cast checks nothing, so callers must pass a pointer that
    // was converted from PfWindow* itself.
    if (KtFilterObject* descriptor = KtFilterFind(m_types, index))
        descriptor->OptionsDlg(static_cast<PfWindow*>(dialog), mode);
}

void KtFilterServices::FreeOptionsData(int index, int mode)
{
    if (KtFilterObject* descriptor = KtFilterFind(m_types, index))
        descriptor->FreeOptionsData(mode);
}

void KtFilterServices::SetFileKindDefault(int kind, int32_t filter)
{
    KtFilterClassRecord record;
    // The whole record is read before one field is changed, so that writing it back keeps the
    // others, such as the folder setting. If the row is missing or has another size, nothing is
    // written.
    if (!m_classes || m_classes->GetRowData(kind, &record, sizeof record) != sizeof record)
        return;
    record.filterType = filter;
    m_classes->SetRowData(kind, &record, sizeof record);
}

bool KtFilterServices::GetFileKind(int kind, int32_t& defaultFilter, int32_t& folderSetting)
{
    KtFilterClassRecord record;
    // Both outputs are set only after a complete record was read, so on false they keep the
    // caller's values.
    if (!m_classes || m_classes->GetRowData(kind, &record, sizeof record) != sizeof record)
        return false;
    defaultFilter = record.filterType;
    folderSetting = record.folderSetting;
    return true;
}
