/*
 * Keeps the recent-drawings list in the program settings and looks up open documents by path. The
 * settings are the only store of the list: each call reads the slots afresh, and an update
 * rewrites all of them and raises a generation counter. Labels make a round trip, since the update
 * composes a filter name with an optional read-only suffix and the read takes it apart again into
 * a filter index and flags. The open-document lookup uses none of this state and walks the
 * application's templates instead.
 */
#include "core/settings/CAD_Doc.h"

#include <atomic>
#include <algorithm>
#include <string>
#include <vector>

#include "core/settings/CAD_File.h"
#include "core/settings/KtAppTemplates.h"
#include "core/settings/KtDocTemplateRecord.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Str.h"

namespace {

// Appended when a label is made and stripped when it is read, so both sides must share this exact
// text, leading space included.
constexpr const char* kReadOnlySuffix = " readonly";

struct RecentEntry {
    std::string path;
    std::string label;
};

std::vector<RecentEntry> readEntries()
{
    // Always kRecentCount elements, with unused slots as empty strings; writeEntries indexes that
    // many without checking.
    std::vector<RecentEntry> entries(kRecentCount);
    for (int i = 0; i < kRecentCount; ++i) {
        entries[size_t(i)].path = KtIni::GetString(kFile1 + i);
        entries[size_t(i)].label = KtIni::GetString(kFile1Filter + i);
    }
    return entries;
}

// Starts at 1, so a caller that begins with 0 sees its copy as out of date at once.
std::atomic<uint64_t> g_recentGeneration{1};

void writeEntries(const std::vector<RecentEntry>& entries)
{
    ++g_recentGeneration;
    for (int i = 0; i < kRecentCount; ++i) {
        KtIni::SetString(kFile1 + i, entries[size_t(i)].path.c_str(), true);
        KtIni::SetString(kFile1Filter + i, entries[size_t(i)].label.c_str(), true);
    }
}

// The filter whose name is name (case ignored), or kNoFilter.
int32_t filterNamed(const std::string& name)
{
    KtFileServices& services = KtGetFileServices();
    const int rows = services.FilterCount();
    for (int i = 0; i < rows; ++i) {
        KtFilter f;
        if (services.GetFilter(i, f) && !f.name.empty() && CAD_StrCompare(f.name.c_str(), kStrCmpEq, name.c_str()))
            return i;
    }
    return kNoFilter;
}

std::string labelOf(const KtFileInfo& record)
{
    std::vector<char> buffer(256, '\0');
    return CAD_DocRecentLabel(&record, buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

} // namespace

int CAD_DocRecentRead(KtFileInfo* records, int count)
{
    if (!records || count < 0)
        return 0;
    count = std::min(count, kRecentCount);
    const std::vector<RecentEntry> entries = readEntries();
    for (int i = 0; i < count; ++i) {
        KtFileInfo& r = records[i];
        r = KtFileInfo{};
        r.path = entries[size_t(i)].path;
        std::string name = entries[size_t(i)].label;
        const std::string suffix = kReadOnlySuffix;
        bool readOnly = false;
        // For example, "Plan readonly" becomes "Plan" with readOnly set, while a label that is the
        // suffix alone becomes empty and ends at the native filter.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            name.erase(name.size() - suffix.size());
            readOnly = true;
        }
        r.filter = name.empty() ? kNoFilter : filterNamed(name);
        if (r.filter == kNoFilter)
            r.filter = KtGetFileServices().NativeFilter();
        else if (readOnly)
            r.flags = kFileInfoReadOnly;
    }
    return 1;
}

int32_t CAD_DocRecentFind(const char* path)
{
    // An empty path would otherwise compare equal to an unused slot.
    if (!path || !*path)
        return kNoFilter;
    for (int i = 0; i < kRecentCount; ++i)
        if (CAD_StrCompare(KtIni::GetString(kFile1 + i).c_str(), kStrCmpEq, path))
            return i;
    return kNoFilter;
}

bool CAD_DocRecentLabel(const KtFileInfo* record, char* buffer, size_t size)
{
    // Cleared first, so the caller has an empty string when there is no filter.
    if (buffer && size)
        buffer[0] = '\0';
    KtFilter f;
    if (!record || !KtGetFileServices().GetFilter(record->filter, f))
        return false;
    std::string name = f.name;
    // The stored name is the concrete filter's, falling back to this filter's own name when the
    // extension selects none.
    if (f.flags & kFilterByExtension) {
        KtFilter chosen;
        const int32_t byExtension = CAD_FileFilterOfPath(kFileKindDrawing, record->path.c_str());
        if (byExtension != kNoFilter && KtGetFileServices().GetFilter(byExtension, chosen))
            name = chosen.name;
    }
    if (record->flags & kFileInfoReadOnly)
        name += kReadOnlySuffix;
    if (buffer)
        CAD_StrCopy(buffer, name.c_str(), size);
    return true;
}

uint64_t CAD_DocRecentGeneration()
{
    return g_recentGeneration;
}

int CAD_DocRecentUpdate(const KtFileInfo* record)
{
    KtFileServices& services = KtGetFileServices();
    if (!record || services.IsAutoSaving())
        return 0;
    // The remote name, where there is one, is what gets listed and compared; the local path is the
    // fallback.
    std::string path = services.RemoteNameOf(record->path);
    if (path.empty())
        path = record->path;
    // A path the setting cannot hold whole is not entered cut.
    if (path.empty() || path.size() >= kMaxRecentPath)
        return 0;
    std::vector<RecentEntry> entries = readEntries();
    // This index comes from a second read of the settings, and fits entries because nothing is
    // written in between.
    const int32_t at = CAD_DocRecentFind(path.c_str());
    if (at == kNoFilter) {
        KtFilter f;
        if (!services.GetFilter(record->filter, f))
            return 0;
        const bool listed = (f.SupportImport() && (f.flags & kFilterReads)) || (f.flags & kFilterByExtension);
        if (!listed || (record->flags & kFileInfoNoRecent))
            return 0;
        // Dropping the oldest before inserting keeps the size at kRecentCount.
        entries.pop_back();
        entries.insert(entries.begin(), RecentEntry{path, labelOf(*record)});
    } else {
        const std::string label = labelOf(*record);
        // With this flag on the current drawing, an entry already listed keeps its place and
        // label.
        const bool keep = services.CurrentDrawingFlags() & kFileInfoNoRecent;
        // An entry at 3 moves to 0, those at 0 to 2 shift down by one, and 4 to 7 stay.
        if (!keep && (at != 0 || entries[size_t(at)].label != label)) {
            entries.erase(entries.begin() + at);
            entries.insert(entries.begin(), RecentEntry{path, label});
        }
    }
    // Reached even when nothing moved, so the generation rises then too.
    writeEntries(entries);
    return 1;
}

extern "C" KtDoc* CAD_DocIsOpen(const char* path)
{
    KtAppTemplates* app = KtGetAppTemplates();
    if (!app || !path || !*path)
        return nullptr;
    // Any length: a drawing whose path is longer than a fixed buffer must
    // still be found, or another drawing could be saved over it.
    const std::string wanted = CAD_FileFullPath(path);
    for (const auto& tmpl : app->Templates()) {
        for (const KtDocTemplateRecord::OpenDocument& d : tmpl->Documents()) {
            // Documents without a path are skipped before the path is made absolute, so they never
            // match.
            if (!d.path.empty() && CAD_FileFullPath(d.path) == wanted)
                return d.document;
        }
    }
    return nullptr;
}
