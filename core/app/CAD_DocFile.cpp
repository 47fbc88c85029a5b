// The document workers over the file filters.
#include "core/app/CAD_DocFile.h"

#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Reads, merges and writes drawings through the filters of the installed KtDocHost.
// CAD_DocReadFile may try several filters in turn with ReadAttempt, while merging and writing use
// the one named in the record. The workers make the record's path absolute first and call the
// filter between Prepare and Complete, with 1 for input and 0 for output. Reading and writing
// leave their outcome in the record's filter, flags and path, and read failures are marked in
// host.readErrorReported for the host's other users.
constexpr unsigned kReadErrorFlags = 0x9820;
constexpr uint32_t kToNativeAlways = 2;
// Both values are bits of the kDefaultToNative setting. The first converts from any other type,
// this one just from types that cannot be written back; with both set, the first decides.
constexpr uint32_t kToNativeUnwritable = 4;
constexpr int kMergeUndoId = 113;
constexpr int32_t kLandscapeNoConfirmFilter = 29;

KtDocHost*& Installed()
{
    // A reference to the pointer is returned, so KtSetDocHost assigns through it.
    static KtDocHost* host = nullptr;
    return host;
}

KtDocHost& Host()
{
    // Stands in while no host is installed, so callers need no null test. It is one static object,
    // so flags set on it last from call to call.
    static KtDocHost none;
    return Installed() ? *Installed() : none;
}

std::string Text(unsigned id)
{
    // Zeroed, so a load that writes nothing yields an empty string.
    char buffer[1024] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

bool Recognises(KtDocFilter& filter, PfFile& file, const char* path)
{
    const uint32_t answer = filter.IsValid(file, path);
    return answer == kFilterValid || answer == kFilterValidOther;
}

// An exception of the file and archive layer, shown with the title of the
// worker that met it.
void ReportException(const std::exception& error, unsigned titleId)
{
    PfMessageRequest request;
    request.text = error.what();
    request.caption = Text(titleId);
    request.kind = PfMessageKind::Error;
    PfGetUi().MessageBox(request);
}

void MakeAbsolute(KtDocFileInfo& record)
{
    if (!record.path.empty())
        record.path = CAD_FileFullPath(record.path);
}

void SetNativeExtension(KtDocFileInfo& record)
{
    std::string extension = KtIni::GetString(kNativeExtension);
    // Just ASCII letters are raised, whatever the locale; an empty setting leaves the path as it
    // is.
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (!extension.empty())
        CAD_FileSetExtension(record.path, extension.c_str());
}

// One read attempt through the filter at index; reported is set when the
// user was told why it failed (the reader's exception, or its own refusal).
bool ReadAttempt(KtDocDrawing& drawing, KtDocFileInfo& record, int32_t index, uint64_t start, bool& reported)
{
    KtDocFilter* filter = index == kNoFilter ? nullptr : Host().Filter(index);
    if (!filter || !record.file)
        return false;
    record.file->Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);
    if (!Recognises(*filter, *record.file, record.path.c_str()))
        return false;
    // Recognition may have read from the file, so the load needs the start position again.
    record.file->Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);

    PfUi& ui = PfGetUi();
    ui.BeginProgress(nullptr, Text(kIdsOpening) + " " + record.path, 0);
    bool ok = false;
    try {
        const uint32_t flags = (record.flags & kDocReadOnly) ? KtLoad::kLoadQuiet : 0;
        KtLoad load(drawing.Db(), record.file, flags);
        filter->Prepare(1);
        ok = filter->ImportDrawing(load);
        filter->Complete(1);
        record.version = load.Version();
        // A plain failure leaves reported false, which lets the caller go on to another filter.
        reported = !ok && load.RefusalReported();
    } catch (const PfArchiveError& error) {
        ReportException(error, kIdsOpen);
        reported = true;
        ok = false;
    } catch (const PfFileException& error) {
        ReportException(error, kIdsOpen);
        reported = true;
        ok = false;
    }
    ui.EndProgress();
    return ok;
}

} // namespace

KtDocHost* KtSetDocHost(KtDocHost* host)
{
    // Returning the previous host lets a caller put it back later; null brings back the default
    // one.
    KtDocHost* before = Installed();
    Installed() = host;
    return before;
}

std::string KtSaveDiagnosticText(const KtSaveContext& save)
{
    char text[512];
    std::snprintf(text, sizeof text, "%d %d %s", static_cast<int>(save.GetVersion()),
        static_cast<int>(save.GetEntityFlags()), save.GetName().c_str());
    return text;
}

KtStatus CAD_DocReadFile(KtDocDrawing& drawing, KtDocFileInfo& record)
{
    KtDocHost& host = Host();
    // Reading begins where the caller left the file, unless flag 0x40 asks for its beginning.
    // Every attempt goes back to this same position.
    const uint64_t start = (drawing.Flags() & 0x40u) || !record.file ? 0 : record.file->GetPosition();
    MakeAbsolute(record);

    const int32_t given = record.filter;
    int32_t used = kNoFilter;
    // A filter that took the file and told the user why it could not read
    // it ends the open: one message for one file.
    bool reported = false;
    if (ReadAttempt(drawing, record, given, start, reported)) {
        used = given;
    } else if (!reported) {
        const int32_t byExtension = CAD_FileFilterOfPath(2, record.path.c_str());
        // A filter that has just failed is not tried again when the extension leads to the same
        // one.
        if (byExtension != given && ReadAttempt(drawing, record, byExtension, start, reported)) {
            used = byExtension;
        } else if (!reported && !(host.IsLandscape() && given == kLandscapeNoConfirmFilter)) {
            // Starts as the given filter and may be changed by the host. If the question is
            // declined, used stays kNoFilter and the open fails below.
            int32_t chosen = given;
            if (host.ConfirmFileType(chosen) && ReadAttempt(drawing, record, chosen, start, reported))
                used = chosen;
        }
    }

    if (used == kNoFilter && reported) {
        host.readErrorReported = true;
        // The user has already had a message, so the status carries CADMSG_SHOWN and no second
        // report is made here.
        return KtStatus(kReadErrorFlags) | CADMSG_SHOWN;
    }
    if (used == kNoFilter) {
        // In silent mode no message appears and readErrorReported stays untouched; the distinct
        // status is what tells the caller.
        if (host.IsSilent()) {
            drawing.SetModified(false);
            return kDocFailedSilently;
        }
        // The message names the filter first given, not the ones tried after it.
        KtDocFilter* filter = given == kNoFilter ? nullptr : host.Filter(given);
        const std::string name = filter ? filter->Name() : std::string();
        host.readErrorReported = true;
        return CAD_MsgReport(kReadErrorFlags, int(kIdsCantReadFile), name.c_str(), record.path.c_str());
    }

    record.filter = used;
    KtDocFilter* filter = host.Filter(used);
    const uint32_t toNative = static_cast<uint32_t>(KtIni::GetIndex(kDefaultToNative));
    // Both the export support and the kFilterWrites flag are needed to count as writable.
    const bool cannotWrite = !(filter->SupportExport() && (filter->Flags() & kFilterWrites));
    if (used != host.NativeFilter() && host.NativeFilter() != kNoFilter
        && ((toNative & kToNativeAlways) || ((toNative & kToNativeUnwritable) && cannotWrite))) {
        // Called before the path and filter change, so it sees the file that was actually read.
        // sourceFilter keeps that filter after filter turns native.
        CAD_DocRecentUpdate(&record);
        record.sourceFilter = used;
        record.filter = host.NativeFilter();
        record.flags |= kDocConverted;
        const std::string before = record.path;
        SetNativeExtension(record);
        // The host is told just when the extension really changed the path.
        if (before != record.path)
            host.RemapRemote(before, record.path);
        // The flag described the file that was read; the record now stands for a native one.
        record.flags &= ~kDocReadOnly;
    } else {
        record.sourceFilter = used;
    }
    return KT_STATUS_OK;
}

KtStatus CAD_DocMergeFile(KtDocDrawing& drawing, KtDocFileInfo& record, const void* placement)
{
    KtDocHost& host = Host();
    MakeAbsolute(record);
    KtDocFilter* filter = record.filter == kNoFilter ? nullptr : host.Filter(record.filter);
    // Without a filter or an open file nothing is merged, no message is shown and the status is
    // OK.
    if (!filter || !record.file)
        return KT_STATUS_OK;
    const uint64_t start = record.file->GetPosition();
    if (!Recognises(*filter, *record.file, record.path.c_str()))
        return KT_STATUS_OK;
    record.file->Seek(static_cast<int64_t>(start), PfSeekFrom::Begin);

    // The undo group encloses the load, which records its additions, and it is closed after a
    // caught failure too, so a partial merge stays within one group.
    drawing.BeginUndo(kMergeUndoId);
    host.SetWaitCursor(true);
    PfUi& ui = PfGetUi();
    // Room for the message and the whole path.
    std::vector<char> title(record.path.size() + 1024, '\0');
    CAD_MsgFormat(title.data(), title.size(), nullptr, kIdsMerging, record.path.c_str());
    ui.BeginProgress(nullptr, title.data(), 0);
    bool ok = false;
    try {
        // Merge mode: new identities, the placement applied, additions recorded.
        KtLoad load(drawing.Db(), record.file, KtLoad::kLoadSelect | KtLoad::kLoadMerge | KtLoad::kLoadRecordUndo,
            static_cast<const KtGeMatrix3d*>(placement));
        filter->Prepare(1);
        ok = filter->ImportDrawing(load);
        filter->Complete(1);
    } catch (const PfArchiveError& error) {
        ReportException(error, kIdsMerge);
    } catch (const PfFileException& error) {
        ReportException(error, kIdsMerge);
    }
    ui.EndProgress();
    host.SetWaitCursor(false);
    drawing.EndUndo();
    // The flag is shared with CAD_DocReadFile; once it is set, this message is left out.
    if (!ok && !host.readErrorReported) {
        host.readErrorReported = true;
        return CAD_MsgReport(kReadErrorFlags, int(kIdsCantReadFile), filter->Name().c_str(), record.path.c_str());
    }
    return KT_STATUS_OK;
}

KtStatus CAD_DocWriteFile(KtDocDrawing& drawing, KtDocFileInfo& record)
{
    KtDocHost& host = Host();
    MakeAbsolute(record);
    KtDocFilter* filter = record.filter == kNoFilter ? nullptr : host.Filter(record.filter);
    if (!filter || !record.file)
        return KT_STATUS_OK;

    // The handlers below return or throw, so the cursor is restored by a destructor on every way
    // out.
    struct WaitCursor {
        KtDocHost& host;
        explicit WaitCursor(KtDocHost& h) : host(h) { host.SetWaitCursor(true); }
        ~WaitCursor() { host.SetWaitCursor(false); }
    } wait(host);

    const uint32_t saveFlags = (drawing.Flags() & 0x200u) ? KtSaveContext::kSaveSelectionOnly : 0;
    KtSaveContext save(drawing.Db(), record.file, saveFlags);
    // Takes save by reference, so the text gives its version, flags and name as they are at the
    // failure.
    auto showProblem = [&] {
        char text[1024] = {};
        CAD_MsgFormat(text, sizeof text, nullptr, kIdsProblemWritingFilePleaseReportThe,
            KtSaveDiagnosticText(save).c_str());
        PfMessageRequest request;
        request.text = text;
        request.kind = PfMessageKind::Error;
        request.buttons = PfMessageButtons::Ok;
        PfGetUi().MessageBox(request);
    };
    try {
        filter->Prepare(0);
        filter->ExportDrawing(save);
        filter->Complete(0);
        // Flushed inside the try, so an error in writing the last buffered bytes reaches the same
        // handlers.
        save.Flush();
    } catch (const KtDocWriterFailure&) {
        // Each handler marks the record read-only before it returns or throws, so the caller finds
        // the mark either way. This one rethrows without showing a message.
        record.flags |= kDocReadOnly;
        if (host.IsSilent())
            return kDocFailedSilently;
        throw;
    } catch (const PfFileException& error) {
        record.flags |= kDocReadOnly;
        // A failed save must never pass for a good one, silent or not.
        if (host.IsSilent())
            return kDocFailedSilently;
        showProblem();
        ReportException(error, kIdsSave);
        throw;
    } catch (const PfArchiveError& error) {
        record.flags |= kDocReadOnly;
        if (host.IsSilent())
            return kDocFailedSilently;
        showProblem();
        ReportException(error, kIdsSave);
        throw;
    } catch (const std::exception&) {
        record.flags |= kDocReadOnly;
        if (host.IsSilent())
            return kDocFailedSilently;
        showProblem();
        const std::string reason = Text(kIdsUnableToWriteToFile);
        // Any other exception leaves as a KtFileException with the path and a readable reason, so
        // callers need not know the filter's own types.
        throw KtFileException(PfFileCause::Generic, 0, record.path.c_str(), reason.c_str());
    }

    const uint32_t toNative = static_cast<uint32_t>(KtIni::GetIndex(kDefaultToNative));
    // Reached after a successful export alone. Just the always bit counts here, unlike on reading.
    if (record.filter != host.NativeFilter() && host.NativeFilter() != kNoFilter && (toNative & kToNativeAlways)) {
        // As on reading, called while the record still holds the name and filter just written.
        CAD_DocRecentUpdate(&record);
        record.flags |= kDocConverted;
        record.filter = host.NativeFilter();
        SetNativeExtension(record);
    } else if (!(filter->Flags() & kFilterReads) && !(filter->Flags() & kFilterByExtension)) {
        // Written to a type it cannot be read back from: still unsaved.
        drawing.SetModified(true);
    }
    return KT_STATUS_OK;
}
