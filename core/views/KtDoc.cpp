#include "core/views/KtDoc.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/app/CAD_DocFile.h"
#include "base/hv/HvFile.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/KtFilterHost.h"
#include "core/render/KtView.h"
#include "core/settings/CAD_File.h"
#include "core/settings/CAD_FileRemote.h"
#include "core/util/CAD_Mail.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtFileException.h"
#include "core/tables/KtFilterObject.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblScene.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtGrammar.h"
#include "core/views/CMfcView.h"
#include "core/views/KtBars.h"
#include "core/views/KtRecovery.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDocManager.h"
#include "core/views/KtDocTemplate.h"
#include "core/views/KtViewStandIns.h"
#include "core/views/KtViewsState.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfFile.h"
#include "platform/PfProcess.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The table of the filters and the hidden flag of a scene row.
constexpr int kTblIdFilterTypeTable = 61;
constexpr uint32_t kSceneRowHidden = 4;
// The scene kind of a view of part of a 2D drawing.
constexpr unsigned kSceneKindBox = 1;
// Creation flag of a drawing that must not restart the base command.
constexpr uint32_t kDwgNoBaseCommand = 0x20;
// The longest title of a remote drawing.
constexpr int kRemoteTitleLength = 80;
constexpr unsigned kFlagsInformationBox = CADMSG_BOX | CADMSG_MACRO | (KtMsgKind_Info << 8);
// The commands a drawing that goes back keeps running.
constexpr int kCmdSelectAndMove = 105;
constexpr int kCmdAcrossDrawings = 30;
// The view commands after a new and a template drawing.
constexpr int kCmdNewDrawing = 111;
constexpr int kCmdTemplateDrawing = 112;
// The drawing variable of the macro a drawing plays when it opens, and its
// size.
constexpr int kVarIdAutoPlay = 303;
constexpr unsigned kAutoPlaySize = 260;
// The drawing's current selection set.
constexpr int kCurrentSelection = 0;
// The warning box with OK and Cancel of the read-only offer.
constexpr unsigned kFlagsReadOnlyOffer =
    CADMSG_BOX | CADMSG_MACRO | (KtMsgKind_Warning << 8) | CADMSG_WARNING | KtMsgButtons_OkCancel;
// The file the transmittal plug-in is in, in the program's plug-in folder,
// and its export.
constexpr const char* kTransmittalLibrary = "libParcelo.so";
constexpr const char* kTransmittalExport = "Parcelo";

// The native reader for a program whose filter catalogue is not installed.
class NativeOnlyHost : public KtDocHost {
public:
    KtDocFilter* Filter(int32_t index) override { return index == 0 ? &m_filter : nullptr; }
    int32_t NativeFilter() override { return 0; }

private:
    KtFilter_CAD m_filter;
};

// For the time of one read or write: the installed filter catalogue when it
// has the native filter, otherwise the native reader alone.
class FilterScope {
public:
    FilterScope() : m_installed(KtSetDocHost(&m_native))
    {
        if (m_installed && m_installed->NativeFilter() != kNoFilter) {
            KtSetDocHost(m_installed);
            m_catalogue = true;
        }
        Used().readErrorReported = false;
    }
    ~FilterScope() { KtSetDocHost(m_installed); }
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;
    // The filter the file goes through: the chosen one of the catalogue, or
    // the native reader.
    int32_t Filter(int32_t chosen) const { return m_catalogue ? chosen : 0; }
    // The reader told the user why the file could not be read (the user's
    // own cancel among the reasons).
    bool Reported() { return Used().readErrorReported; }

private:
    KtDocHost& Used() { return m_catalogue ? *m_installed : static_cast<KtDocHost&>(m_native); }

    NativeOnlyHost m_native;
    KtDocHost* m_installed;
    bool m_catalogue = false;
};

// What the document needs to know of a filter.
struct FilterFacts {
    bool exists = false;
    bool canImport = false;
    uint32_t capabilities = 0;
    std::string extensions;
};

KtTbl* FilterTable()
{
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(kTblIdFilterTypeTable, nullptr) : nullptr;
}

// The document workers' filter catalogue is installed.
bool HasCatalogue()
{
    KtDocHost* host = KtSetDocHost(nullptr);
    KtSetDocHost(host);
    return host && host->NativeFilter() != kNoFilter;
}

// The program's native filter: the catalogue's, or the native reader (0)
// while no catalogue is installed.
int32_t NativeId()
{
    KtDocHost* host = KtSetDocHost(nullptr);
    KtSetDocHost(host);
    if (host && host->NativeFilter() != kNoFilter)
        return host->NativeFilter();
    return 0;
}

FilterFacts FactsOf(int32_t id)
{
    FilterFacts facts;
    if (id == kNoFilter)
        return facts;
    if (KtFilterObject* filter = KtFilterFind(FilterTable(), id)) {
        facts.exists = true;
        facts.canImport = filter->CanImport();
        facts.capabilities = filter->GetCapabilities();
        facts.extensions = filter->GetExtensions();
        return facts;
    }
    // Without a catalogue the native reader reads and writes every drawing.
    if (!HasCatalogue() && id == 0) {
        facts.exists = facts.canImport = true;
        facts.capabilities = kFilterCanImport | kFilterCanExport;
    }
    return facts;
}

// The filter of the next file operation, which the operation consumes.
int32_t& CurrentFilter()
{
    if (KtApp* app = KtGetApp())
        return app->m_filterIndex;
    return KtViews().currentFilter;
}

// The filter a path goes through: the chosen one when it is a filter of the
// table, else the one its extension names among the drawing filters, else
// (no catalogue) the native reader.
int32_t FilterFor(const std::string& path)
{
    const int32_t chosen = CurrentFilter();
    KtApp* app = KtGetApp();
    const uint32_t style = app ? app->AppFlags2() : 0;
    if (chosen >= 1 && FactsOf(chosen).exists && !(style & (0x400 | 0x2000000)))
        return chosen;
    const int32_t byExtension = CAD_FileFilterOfPath(kFileKindDrawing, path.c_str());
    if (byExtension != kNoFilter && FactsOf(byExtension).exists)
        return byExtension;
    // Without a catalogue the native reader takes every drawing.
    return HasCatalogue() ? kNoFilter : 0;
}

// The absolute form of a path of any length.
std::string FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// The base name of a path, the title of its document.
std::string TitleOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name with the extension replaced by ext (".vdn").
std::string WithExtension(const std::string& path, const std::string& ext)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

// A lock on the file a save is writing, taken before it is put in place:
// from its first moment under the drawing's name it is held by this
// program. -1 when there is no such file or the lock cannot be had.
int LockSave(const KtCFile& file)
{
    const int fd = file.SaveDescriptor();
    if (fd < 0)
        return -1;
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        return -1;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return -1;
    }
    return lock;
}

bool& ReadOnlyOpen() { return KtViews().readOnlyOpen; }

// What a save over a drawing another program has open is refused with.
std::string SharingText(const std::string& path)
{
    return "File " + path + " cannot be opened with Read/Write access. Another program has it open; the drawing "
                            "was not saved.";
}

// A lock for writing on an existing file, which a program that has the
// drawing open holds (KtDocTakeLock). Taken here, it keeps that program
// from opening the file while a save replaces it.
class KtTargetLock {
public:
    KtTargetLock() = default;
    ~KtTargetLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KtTargetLock(const KtTargetLock&) = delete;
    KtTargetLock& operator=(const KtTargetLock&) = delete;

    // False when another program holds the file; true when this one has
    // the lock now, or there is no such file to hold.
    bool Take(const std::string& path)
    {
        const int fd = PfOpenRegularFile(path, O_RDONLY);
        if (fd < 0)
            return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return !held;
        }
        m_fd = fd;
        return true;
    }

private:
    int m_fd = -1;
};

// Opens file for reading without any lock; only a regular file, so that a
// pipe or a device never holds the program up.
bool OpenToRead(KtCFile& file, const std::string& name)
{
    const int fd = PfOpenRegularFile(name, O_RDONLY);
    if (fd < 0)
        return false;
    const bool opened = file.OpenOnHandle(fd, name, PfFile::kModeRead);
    ::close(fd); // the file keeps a duplicate
    return opened;
}

// The transmittal plug-in, loaded on first use and kept until the end; a
// library that is not there yet is looked for again next time.
void* TransmittalLibrary()
{
    static void* library = nullptr;
    if (library)
        return library;
    KtApp* app = KtGetApp();
    if (!app)
        return nullptr;
    const std::string path = app->AppPath(true).Text() + kTransmittalLibrary;
    // Loaded by its absolute path in the program's folder only, never from
    // wherever the library search would find a file of that name.
    if (!path.empty() && path.front() == '/')
        library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library;
}

} // namespace

int KtDocTakeLock(const std::string& path)
{
    if (path.empty())
        return -1;
    const int fd = PfOpenRegularFile(path, O_RDWR);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void KtDocCloseLock(int& lock)
{
    if (lock >= 0)
        ::close(lock);
    lock = -1;
}

// ---- Construction and life -------------------------------------------------

KtDoc::KtDoc(KtDocTemplate* docTemplate) : m_template(docTemplate) {}

KtDoc::KtDoc(KtDocTemplate* docTemplate, KtDwg* source, uint32_t flags) : m_template(docTemplate)
{
    KtViewsState& views = KtViews();
    if (views.pendingCreationFlags >= 0) {
        flags = uint32_t(views.pendingCreationFlags);
        views.pendingCreationFlags = -1;
    }
    m_pSourceDwg = source;
    m_createFlags = flags;
    // The program's drawing class.
    std::unique_ptr<KtDwg> drawing = KtDwgGetHost().GetDrawingObject(source, flags);
    if (!drawing || !drawing->Create()) {
        if (!(flags & kDwgChild)) {
            CAD_MsgOutOfMemory();
            views.activeView = nullptr;
            KtViewsSetActiveDrawing(nullptr);
        }
        return;
    }
    m_drawing = std::move(drawing);
    m_dwLastSaveTick = std::chrono::steady_clock::now();
    if (!(flags & kDwgChild))
        KtViewsSetActiveDrawing(m_drawing.get());
}

KtDoc::~KtDoc()
{
    for (CMfcView* view : m_views)
        view->DetachDocument();
    // The local copy of a remote file stands for it only while it is open.
    std::string remote;
    if (KtApp* app = KtGetApp(); app && !m_path.empty() && app->GetRemoteNameFromLocalName(m_path.c_str(), remote))
        app->UnmapRemoteFile(remote.c_str(), m_path.c_str());
    if (m_drawing)
        KtDocCloseLock(m_drawing->FileInfo().lockHandle);
    if (KtViews().activeDrawing == m_drawing.get())
        KtViewsSetActiveDrawing(nullptr);
    if (!IsChild())
        KtTheFrameBars().UpdateState(0);
}

bool KtDoc::IsChild() const { return (m_createFlags & kDwgChild) != 0; }

int KtDoc::LockHandle() const { return m_drawing ? m_drawing->FileInfo().lockHandle : -1; }

// ---- New and open ------------------------------------------------------------

bool KtDoc::OnNewDocument()
{
    if (!m_drawing) {
        std::unique_ptr<KtDwg> drawing = KtDwgGetHost().GetDrawingObject(nullptr, 0);
        if (!drawing || !drawing->Create())
            return false;
        m_drawing = std::move(drawing);
    }
    m_drawing->FileInfo().filter = kNoFilter;
    m_path.clear();
    m_modified = false;
    m_dwLastSaveTick = std::chrono::steady_clock::now();
    if (m_title.empty())
        m_title = "Untitled";
    if (!IsChild()) {
        ActivateDrawing(m_drawing->PostProcess(kCmdNewDrawing));
        KtApp* app = KtGetApp();
        KtViewsState& views = KtViews();
        if (app && views.stack && !(m_createFlags & kDwgNoBaseCommand))
            app->CommandSend(views.stack->GetBaseCommand(), 5, 0, 0);
    }
    return true;
}

bool KtDoc::ReadInto(KtDwg& drawing, const std::string& path, int32_t filter, std::string* error)
{
    (void)drawing;
    auto fail = [&](const char* why) {
        if (error && error->empty())
            *error = why;
        return false;
    };
    CurrentFilter() = filter;
    KtCFile* file = GetFile(path, kDocOpenRead | kDocOpenShareDenyWrite, error);
    if (!file) {
        if (KtViews().refusedOpen) {
            KtViews().refusedOpen = false;
            return false;
        }
        return fail("The file cannot be opened.");
    }
    bool read = false;
    try {
        read = Serialize(*file, path, false);
    } catch (const std::exception& e) {
        ReportSaveLoadException(path, &e, false, "The file is not a drawing this program can read.");
    }
    ReleaseFile(file, !read);
    if (!read || KtViews().refusedOpen) {
        const bool told = KtViews().refusedOpen;
        KtViews().refusedOpen = false;
        return told ? false : fail("The file is not a drawing this program can read.");
    }
    return true;
}

namespace {

// The AutoOpen macro, then the drawing's own unless the first brought
// another drawing forward.
void QueueOpenMacros(KtDwg* drawing, const std::string& path)
{
    KtApp* app = KtGetApp();
    if (!app || !drawing)
        return;
    app->MacroHost().AutoMacro(kMacroQueueTemplate, kAutoOpen);
    char autoPlay[kAutoPlaySize] = {};
    if (KtViews().activeDrawing == drawing && drawing->GetVariable(kVarIdAutoPlay, autoPlay, sizeof autoPlay)
        && autoPlay[0])
        app->MacroHost().DocumentMacro(path, autoPlay);
}

} // namespace

bool KtDoc::OnOpenDocument(const std::string& path, std::string* error)
{
    if (error)
        error->clear();
    const int32_t filter = FilterFor(path);
    const FilterFacts facts = FactsOf(filter);
    if (!facts.exists || !facts.canImport) {
        if (error)
            *error = "The file is not a drawing this program can read.";
        CurrentFilter() = kNoFilter;
        return false;
    }
    // The file is read into a drawing of its own, which replaces the
    // document's only once the read succeeded.
    std::unique_ptr<KtDwg> next = KtDwgGetHost().GetDrawingObject(m_pSourceDwg, m_createFlags);
    if (!next || !next->Create()) {
        if (error)
            *error = "The drawing cannot be made.";
        return false;
    }
    std::swap(m_drawing, next);
    const bool readOnlyBefore = ReadOnlyOpen();
    const bool read = ReadInto(*m_drawing, path, filter, error);
    // A drawing opened for the user hands the program to the user, also
    // when another program's request started it.
    if (KtApp* app = KtGetApp(); app && !IsChild())
        app->m_userControl = true;
    if (!read) {
        std::swap(m_drawing, next);
        ReadOnlyOpen() = false;
        CurrentFilter() = kNoFilter;
        return false;
    }
    if (next) {
        if (KtViews().activeDrawing == next.get())
            KtViewsSetActiveDrawing(m_drawing.get());
        KtDocCloseLock(next->FileInfo().lockHandle);
    }
    KtDwgFileInfo& info = m_drawing->FileInfo();
    if (info.filter == kNoFilter) {
        info.path = path;
        info.flags = readOnlyBefore ? kDocReadOnly : 0;
        info.filter = filter;
    }
    ReadOnlyOpen() = false;
    CurrentFilter() = kNoFilter;
    m_modified = false;
    m_dwLastSaveTick = std::chrono::steady_clock::now();
    if (m_bOpenedAsTemplate) {
        m_path.clear();
        return true;
    }
    std::string named = path;
    // A drawing of a foreign format is named as a native file.
    const int32_t native = NativeId();
    if (((info.flags & kFileForeign) || filter != native) && !(facts.capabilities & kFilterKeepsName)) {
        const FilterFacts nativeFacts = FactsOf(native);
        const std::string first = KtFilterFirstExtension(nativeFacts.extensions);
        if (!first.empty() && first != ".")
            named = WithExtension(path, first.front() == '.' ? first : "." + first);
    }
    SetPathName(named, false);
    // The application's drawing makes itself at home in what was read (a
    // landscape drawing its layers, fields and symbol checks), and the
    // view follows the drawing.
    if (!IsChild())
        ActivateDrawing(m_drawing->PostProcess(kCmdTemplateDrawing));
    // Its first activation runs the AutoOpen macro and the drawing's own;
    // a window that showed the document before its file was read was that.
    if (KtViews().activeDrawing == m_drawing.get())
        QueueOpenMacros(m_drawing.get(), GetPathName());
    else
        m_bAutoOpenPending = true;
    // The file as read comes first in the recent drawings, to be opened
    // again from the File menu.
    if (!IsChild())
        KtDwgGetHost().AddToRecentFiles(path, filter);
    return true;
}

bool KtDoc::OnOpenDocument(const char* path, int readOnly)
{
    const bool before = ReadOnlyOpen();
    ReadOnlyOpen() = readOnly != 0;
    if (CurrentFilter() == kNoFilter)
        CurrentFilter() = NativeId();
    const bool opened = path && OnOpenDocument(std::string(path));
    ReadOnlyOpen() = before;
    return opened;
}

bool KtDoc::OnOpenDocAsTemplate(const char* path)
{
    m_bOpenedAsTemplate = true;
    if (!path || !OnOpenDocument(std::string(path)))
        return false;
    m_path.clear();
    ActivateDrawing(m_drawing->PostProcess(kCmdTemplateDrawing));
    m_bAutoOpenPending = true;
    KtTheFrameBars().UpdateState(0);
    return true;
}

// ---- The file ------------------------------------------------------------------

KtCFile* KtDoc::GetFile(const std::string& name, uint32_t openFlags, std::string* error)
{
    auto fail = [&](const char* why) -> KtCFile* {
        if (error && error->empty())
            *error = why;
        return nullptr;
    };
    if (!m_drawing)
        return fail("The drawing cannot be made.");
    auto file = std::make_unique<KtCFile>();
    bool& readOnly = ReadOnlyOpen();
    if (readOnly && CurrentFilter() != kNoFilter && openFlags == (kDocOpenRead | kDocOpenShareDenyWrite))
        openFlags = kDocOpenRead | kDocOpenShareDenyNone;
    if (CurrentFilter() == kNoFilter)
        CurrentFilter() = NativeId();
    const FilterFacts facts = FactsOf(CurrentFilter());
    if (!facts.exists)
        return fail("The file is not a drawing this program can read.");
    m_nFileMode = (facts.capabilities & kFilterNoLock) ? kDocFileNoLock : 0;
    if (readOnly)
        m_nFileMode |= kDocFileReadOnly;
    KtDwgFileInfo& info = m_drawing->FileInfo();

    if (!(openFlags & kDocOpenCreate)) {
        m_hPreviousLock = info.lockHandle;
        m_strPreviousPath = info.path;
        if (openFlags & kDocOpenShareDenyWrite) {
            // Reading while no other program writes: a shared lock, refused
            // while another program keeps the file locked for writing.
            int fd = PfOpenRegularFile(name, O_RDONLY);
            if (fd < 0)
                return fail("The file cannot be opened.");
            if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
                const int why = errno;
                ::close(fd);
                fd = -1;
                if (why != EWOULDBLOCK || readOnly)
                    return fail("The file is in use by another program.");
                if (CAD_MsgDispatch(kFlagsReadOnlyOffer, int(kIdsFileCannotBeOpenedWithReadWrite), name.c_str())
                    != KT_IDOK) {
                    // The user said no: nothing more to tell.
                    KtViews().refusedOpen = true;
                    return nullptr;
                }
                readOnly = true;
                m_nFileMode |= kDocFileReadOnly;
                if (!OpenToRead(*file, name))
                    return fail("The file cannot be opened.");
                return file.release();
            }
            const bool opened = file->OpenOnHandle(fd, name, PfFile::kModeRead);
            // The file keeps a duplicate of the descriptor, and with it the
            // shared lock until it is closed.
            ::close(fd);
            if (!opened)
                return fail("The file cannot be opened.");
            return file.release();
        }
        if (!OpenToRead(*file, name))
            return fail("The file cannot be opened.");
        return file.release();
    }

    file->SetKeepBackup(KtIni::GetBool(kAlwaysBackup));
    const std::string full = FullPath(name);
    if (full.empty())
        return fail("The file has no name.");
    m_hPreviousLock = info.lockHandle;
    m_strPreviousPath = info.path;
    const uint32_t write = PfFile::kModeCreate | PfFile::kModeWrite;
    if (facts.capabilities & kFilterWritesByName) {
        m_nFileMode |= kDocFileByName;
        file->AssignFilePath(full);
        KtDocCloseLock(info.lockHandle);
        m_hPreviousLock = -1;
        return file.release();
    }
    if (full != FullPath(info.path) || info.lockHandle < 0) {
        m_nFileMode |= (info.flags & kFileCopy) ? kDocFileMail : kDocFileOther;
        // A drawing another program has open is not written over: that
        // program would go on holding the replaced file, and its next save
        // would replace this one.
        if (KtTargetLock held; !held.Take(full)) {
            const std::string refused = SharingText(full);
            CAD_MsgDispatchText(kMsgErrorBox, refused.c_str());
            m_saveFailureShown = true;
            return fail(refused.c_str());
        }
        if (!file->Open(full, write))
            return fail("The file cannot be written.");
        return file.release();
    }
    m_nFileMode |= kDocFileOwn;
    if (!file->OpenOnHandle(info.lockHandle, full, write)) {
        KtDocCloseLock(info.lockHandle);
        m_hPreviousLock = -1;
        if (!file->Open(full, write))
            return fail("The file cannot be written.");
    }
    file->Seek(0, PfSeekFrom::Begin);
    return file.release();
}

void KtDoc::ReleaseFile(KtCFile* file, bool abort)
{
    std::unique_ptr<KtCFile> owned(file);
    if (!m_drawing || !file)
        return;
    KtDwgFileInfo& info = m_drawing->FileInfo();
    info.file = nullptr;
    const uint32_t kind = m_nFileMode & kDocFileKindMask;
    const bool readOnly = (m_nFileMode & kDocFileReadOnly) != 0;
    const bool noLock = (m_nFileMode & kDocFileNoLock) != 0;
    // Takes the lock on path; a file that cannot be locked is read-only.
    auto lockOn = [&](const std::string& path) {
        info.lockHandle = noLock ? -1 : KtDocTakeLock(path);
        if (info.lockHandle < 0 && !noLock)
            info.flags |= kDocReadOnly;
    };
    // Completes the save with the new file locked before it takes its name.
    auto complete = [&](bool lockIt) {
        int lock = lockIt && !noLock ? LockSave(*file) : -1;
        try {
            file->Close();
        } catch (...) {
            KtDocCloseLock(lock);
            owned.release(); // the caller gives it back again with abort
            throw;
        }
        return lock;
    };
    switch (kind) {
    case kDocFileRead:
        if (abort) {
            file->Abort();
            info.lockHandle = m_hPreviousLock;
            info.path = m_strPreviousPath;
            return;
        }
        file->Close();
        info.lockHandle = -1;
        if (m_bOpenedAsTemplate)
            info.path.clear();
        else if (!readOnly && !(info.flags & kFileForeign))
            lockOn(file->GetFilePath());
        return;
    case kDocFileOwn:
        if (abort) {
            file->Abort();
            if (info.lockHandle < 0 && !m_strPreviousPath.empty())
                lockOn(m_strPreviousPath);
            info.path = m_strPreviousPath;
            return;
        }
        {
            const int lock = complete(true);
            KtDocCloseLock(info.lockHandle);
            if (lock >= 0)
                info.lockHandle = lock;
            else
                lockOn(file->GetFilePath());
        }
        return;
    case kDocFileByName:
        if (!abort) {
            lockOn(file->GetFilePath());
            return;
        }
        if (m_strPreviousPath.empty())
            info.lockHandle = -1;
        else if (readOnly)
            info.lockHandle = -1;
        else
            lockOn(m_strPreviousPath);
        info.path = m_strPreviousPath;
        return;
    default: // to another file, or a copy for mail
        if (abort) {
            file->Abort();
            info.lockHandle = m_hPreviousLock;
            info.path = m_strPreviousPath;
            return;
        }
        {
            // The other program may have opened the file while this one
            // wrote; the lock taken here keeps it out until the new file is
            // in place.
            KtTargetLock held;
            if (!held.Take(file->GetFilePath())) {
                owned.release(); // the caller gives it back again with abort
                const std::string refused = SharingText(file->GetFilePath());
                throw KtFileException(PfFileCause::SharingViolation, EWOULDBLOCK, file->GetFilePath().c_str(),
                    refused.c_str());
            }
            const bool keepsNoLock = kind == kDocFileMail || (info.flags & kFileForeign);
            const int lock = complete(!keepsNoLock);
            KtDocCloseLock(m_hPreviousLock);
            info.lockHandle = -1;
            if (lock >= 0)
                info.lockHandle = lock;
            else if (!keepsNoLock)
                lockOn(file->GetFilePath());
        }
        return;
    }
}

bool KtDoc::Serialize(KtCFile& file, const std::string& name, bool storing)
{
    int32_t filter = CurrentFilter();
    CurrentFilter() = kNoFilter;
    if (!FactsOf(filter).exists)
        filter = FilterFor(name);
    FilterScope scope;
    int done = 0;
    if (storing) {
        KtDwgFileInfo info = m_drawing->FileInfo();
        info.path = name;
        info.filter = scope.Filter(filter);
        info.file = &file;
        done = m_drawing->Save(&info);
    } else {
        KtDwgFileInfo info;
        info.path = name;
        info.filter = scope.Filter(filter);
        info.file = &file;
        info.flags = (ReadOnlyOpen() ? kDocReadOnly : 0) | (m_bOpenedAsTemplate ? kFileTemplate : 0);
        ReadOnlyOpen() = false;
        done = m_drawing->Open(&info);
        // Told once is enough: the document adds no message of its own.
        if (!done && scope.Reported())
            KtViews().refusedOpen = true;
    }
    m_drawing->FileInfo().file = nullptr;
    m_dwLastSaveTick = std::chrono::steady_clock::now();
    return done != 0;
}

// ---- Save ----------------------------------------------------------------------

bool KtDoc::OnSaveDocument(const std::string& path)
{
    if (!m_drawing)
        return false;
    const bool remember = m_bRemember;
    const bool modified = m_modified;
    int32_t filter = CurrentFilter();
    if (filter < 1 || !FactsOf(filter).exists)
        filter = FilterFor(path);
    if (filter == kNoFilter) {
        CurrentFilter() = kNoFilter;
        return false;
    }
    CurrentFilter() = filter;
    std::string why;
    KtCFile* file = GetFile(path, kDocOpenCreate | kDocOpenWrite, &why);
    if (!file)
        return false;
    CurrentFilter() = filter;
    try {
        if (!Serialize(*file, path, true)) {
            ReleaseFile(file, true);
            return false;
        }
        ReleaseFile(file, false);
    } catch (const std::exception& e) {
        ReleaseFile(file, true);
        // The writer's own reason says more than the general failure box.
        ReportSaveLoadException(path, &e, true, SaveFailedText(path));
        m_saveFailureShown = true;
        return false;
    }
    // The file is in place under its name: what the drawing keeps about it
    // elsewhere may follow now.
    KtDwgFileInfo saved = m_drawing->FileInfo();
    saved.path = path;
    saved.file = nullptr;
    m_drawing->FileSaved(saved);
    if (!remember || (m_drawing->FileInfo().flags & kFileForeign))
        m_modified = modified;
    m_bRemember = true;
    return true;
}

std::string KtDoc::PromptSaveName()
{
    if (KtDocManager* manager = KtViews().docManager) {
        std::string name = m_path;
        if (!manager->DoPromptFileName(name, false, this))
            return {};
        return name;
    }
    PfFileRequest choose;
    choose.title = "Save As";
    // A drawing opened read-only is offered under its own name, which
    // already ends in the extension.
    const bool named =
        m_title.size() > 4 && KtTblCompare(m_title.substr(m_title.size() - 4).c_str(), ".vdn", false) == 0;
    choose.fileName = named ? m_title : m_title + ".vdn";
    choose.filter = "Drawings (*.vdn)|*.vdn|All files|*";
    choose.save = true;
    choose.defaultExtension = ".vdn";
    choose.overwritePrompt = true;
    return PfGetUi().ChooseFile(choose);
}

bool KtDoc::DoSave(const char* path, bool replace)
{
    m_bKeepPreviousFile = false;
    const std::string titleBefore = m_title;
    const std::string pathBefore = m_path;
    const bool modifiedBefore = m_modified;
    const KtDwgFileInfo infoBefore = m_drawing ? m_drawing->FileInfo() : KtDwgFileInfo();
    std::string name = path ? path : "";
    if (name.empty()) {
        name = PromptSaveName();
        if (name.empty())
            return false;
    }
    m_saveFailureShown = false;
    if (!OnSaveDocument(name)) {
        if (!m_saveFailureShown)
            ReportSaveFailed(name);
        m_saveFailureShown = false;
        return false;
    }
    if (m_bKeepPreviousFile) {
        m_path = pathBefore;
        m_title = titleBefore;
        m_modified = modifiedBefore;
        KtDocCloseLock(m_drawing->FileInfo().lockHandle);
        m_drawing->FileInfo() = infoBefore;
        m_drawing->FileInfo().lockHandle = infoBefore.lockHandle >= 0 ? KtDocTakeLock(infoBefore.path) : -1;
        UpdateTitles();
        return true;
    }
    if (replace)
        SetPathName(name, true);
    // A document that stands for a remote file goes to its remote place.
    std::string remote;
    if (KtApp* app = KtGetApp(); app && app->GetRemoteNameFromLocalName(FullPath(name).c_str(), remote)) {
        std::string local = FullPath(name);
        if (!CAD_FileRemoteTransfer(remote.c_str(), local, kRemoteSend)) {
            CAD_MsgDispatch(kFlagsInformationBox, int(kIdsAnErrorOccuredWhileUploadingTheFile));
            m_modified = false; // so that the titles change with the state
            SetModifiedFlag(true);
            return false;
        }
    }
    m_dwLastSaveTick = std::chrono::steady_clock::now();
    m_modified = true; // so that the titles change with the state
    SetModifiedFlag(false);
    UpdateFrameCounts();
    KtRecoveryDocSaved(this);
    return true;
}

bool KtDoc::DoSave(const std::string& path) { return DoSave(path.c_str(), true); }

std::string KtDoc::SaveFailedText(const std::string& path)
{
    return "The drawing could not be saved to " + path + ". The file on disk is unchanged.";
}

void KtDoc::ReportSaveFailed(const std::string& path)
{
    PfMessageRequest failed;
    failed.text = SaveFailedText(path);
    failed.kind = PfMessageKind::Error;
    PfGetUi().MessageBox(failed);
}

bool KtDoc::DoFileSave()
{
    if (!m_drawing)
        return false;
    const KtDwgFileInfo& info = m_drawing->FileInfo();
    CurrentFilter() = info.filter;
    std::string remote;
    KtApp* app = KtGetApp();
    const bool isRemote = app && !m_path.empty() && app->GetRemoteNameFromLocalName(m_path.c_str(), remote);
    if ((info.flags & kDocReadOnly) || m_path.empty() || isRemote)
        return DoSave(nullptr, true);
    return DoSave(m_path.c_str(), true);
}

bool KtDoc::OnFileSaveAs() { return DoSave(nullptr, true); }

int KtDoc::SaveDocTemplate(const char* path)
{
    if (!m_drawing || !path)
        return 1;
    const bool remember = m_bRemember;
    m_bRemember = false;
    const KtDwgFileInfo before = m_drawing->FileInfo();
    const std::string pathBefore = m_path, titleBefore = m_title;
    const bool modified = m_modified;
    CurrentFilter() = NativeId();
    // The template is a copy: the document keeps its name, its file and the
    // lock on it.
    m_drawing->FileInfo().lockHandle = -1;
    m_drawing->FileInfo().flags |= kFileCopy;
    m_saveFailureShown = false;
    const bool saved = OnSaveDocument(path);
    m_drawing->FileInfo() = before;
    m_path = pathBefore;
    m_title = titleBefore;
    m_modified = modified;
    CurrentFilter() = kNoFilter;
    m_bRemember = remember;
    // The answer is 1 either way; a template that was not written says so.
    if (!saved && !m_saveFailureShown)
        ReportSaveFailed(path);
    m_saveFailureShown = false;
    return 1;
}

bool KtDoc::IsSaved()
{
    std::error_code error;
    if (!m_modified && !m_path.empty() && std::filesystem::exists(m_path, error))
        return true;
    return DoSave(nullptr, true);
}

// ---- State -----------------------------------------------------------------------

void KtDoc::SetTitle(std::string title)
{
    m_title = std::move(title);
    UpdateTitles();
}

void KtDoc::UpdateTitles()
{
    for (CMfcView* view : m_views)
        if (KtChildFrame* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(true);
}

void KtDoc::SetPathName(const std::string& path, bool addToRecent)
{
    m_path = FullPath(path);
    std::string remote;
    KtApp* app = KtGetApp();
    if (app && !m_path.empty() && app->GetRemoteNameFromLocalName(m_path.c_str(), remote)) {
        // The local copy of a remote file is named after the remote file,
        // which is also what the recent list offers again.
        m_title = HvFile::Abbreviate(remote.c_str(), kRemoteTitleLength);
        if (addToRecent && !m_autoSaving && m_drawing)
            KtDwgGetHost().AddToRecentFiles(remote, m_drawing->FileInfo().filter);
    } else {
        // The drawing's save enters a local file in the recent list.
        m_title = TitleOf(m_path);
    }
    if (m_template)
        m_template->SetDocumentPath(this, m_path);
    UpdateTitles();
}

bool KtDoc::IsModified() const { return m_modified; }

void KtDoc::SetModifiedFlag(bool modified)
{
    if (!IsChild())
        m_bItemsChanged = true;
    if (modified)
        ++m_changeSerial;
    if (m_modified == modified)
        return;
    m_modified = modified;
    UpdateTitles();
}

int KtDoc::SetDrawingModifiedFlag(int modified)
{
    const int before = m_drawing && m_modified ? 1 : 0;
    SetModifiedFlag(modified != 0);
    return before;
}

bool KtDoc::IsReadOnly() const { return m_drawing && m_drawing->IsReadOnly() != 0; }

// ---- Views and activation ------------------------------------------------------

void KtDoc::AddView(CMfcView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void KtDoc::RemoveView(CMfcView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

std::vector<KtChildFrame*> KtDoc::Frames() const
{
    std::vector<KtChildFrame*> frames;
    for (CMfcView* view : m_views)
        if (KtChildFrame* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    return frames;
}

void KtDoc::UpdateFrameCounts()
{
    const std::vector<KtChildFrame*> frames = Frames();
    const bool numbered = frames.size() > 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i]->m_nWindow = numbered ? int(i + 1) : 0;
        frames[i]->OnUpdateFrameTitle(true);
    }
}

void KtDoc::OnActivateDoc(int activate, KtDoc* activated, KtDoc* deactivated, int switching)
{
    KtApp* app = KtGetApp();
    if (app && app->m_closingAll)
        return;
    KtViewsState& views = KtViews();
    if (activate) {
        KtViewsSetActiveDrawing(m_drawing.get());
        if (m_bAutoOpenPending) {
            m_bAutoOpenPending = false;
            QueueOpenMacros(m_drawing.get(), GetPathName());
        }
        // The colour names are looked up afresh in this drawing.
        if (m_drawing)
            if (KtTbl* colours = m_drawing->GetColorPtr())
                colours->FreeParseTree();
        if (!switching && m_drawing) {
            KtDoc* other = deactivated && deactivated != this ? deactivated : nullptr;
            m_drawing->ActivateDrawing(true, other ? other->GetDwg() : nullptr);
            KtTheFrameBars().UpdateDrawing(m_drawing.get());
        }
        return;
    }
    // The command running in the drawing going back gives way to the base
    // command, unless it is one that works across drawings.
    KtCmd* command = KtViewsActiveCommand();
    const int running = command ? command->GetCommandID() : 0;
    if (app && views.stack && running != kCmdSelectAndMove && running != kCmdAcrossDrawings) {
        app->CommandSend(views.stack->GetBaseCommand(), 5, 0, 0);
        if (KtCmd* now = KtViewsActiveCommand())
            now->ShowMsg();
    }
    if (!switching && m_drawing) {
        KtDoc* other = activated && activated != this ? activated : nullptr;
        m_drawing->ActivateDrawing(false, other ? other->GetDwg() : nullptr);
        if (!other)
            KtTheFrameBars().UpdateDrawing(nullptr);
    }
}

bool KtDoc::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    case ID_FILE_SEND_MAIL:
        OnFileSendMail();
        return true;
    default:
        return false;
    }
}

int KtDoc::ActivateDrawing(int command)
{
    // The drawing starts afresh: nothing selected, no grips, the status
    // bar's panes empty.
    if (m_drawing) {
        KtDwgHost& host = KtDwgGetHost();
        host.DestroySelectionSet(*m_drawing, kCurrentSelection);
        host.ClearStatusPanes();
    }
    if (command == 0)
        return 1;
    if (KtApp* app = KtGetApp())
        app->PostCommand(command, 5, 0);
    return 1;
}

bool KtDoc::ActivateView(unsigned viewFlags)
{
    for (CMfcView* view : m_views)
        if (view->m_viewFlags & viewFlags) {
            if (KtChildFrame* frame = view->GetParentFrame())
                frame->Activate();
            return true;
        }
    return m_template && m_template->CreateNewView(this, uint32_t(viewFlags)) != nullptr;
}

bool KtDoc::SaveModified()
{
    KtApp* app = KtGetApp();
    if (!IsChild() && app && app->MacroHost().AutoMacro(kMacroQueueAutoExec, kAutoClose) == kMacroRunCancelled)
        return false;
    if (!m_modified || !m_drawing)
        return true;
    // The drawing is named as the user knows it: its title while it has no
    // file ("Untitled" when it has none either), a remote file by its own
    // name, else the file's name.
    std::string name = m_title;
    std::string remote;
    if (KtApp* app = KtGetApp(); app && !m_path.empty() && app->GetRemoteNameFromLocalName(m_path.c_str(), remote)) {
        const size_t slash = remote.find_last_of('/');
        name = slash == std::string::npos ? remote : remote.substr(slash + 1);
    } else if (!m_path.empty()) {
        name = TitleOf(m_path);
    }
    const int answer = CAD_MsgAskSaveChanges(nullptr, name.c_str());
    if (answer == KT_IDCANCEL)
        return false;
    if (answer != KT_IDYES)
        return true;
    return DoFileSave();
}

void KtDoc::OnCloseDocument()
{
    if (m_closing)
        return;
    m_closing = true;
    KtRecoveryDocClosed(this);
    if (m_drawing)
        KtDocCloseLock(m_drawing->FileInfo().lockHandle);
    // The items of other documents would be told that the drawing changed;
    // there are none on this platform.
    m_bItemsChanged = false;
    // While the drawing and its windows still stand, the commands running
    // on them end.
    KtViewsEndCommandsOn(m_drawing.get(), m_views);
    if (KtApp* app = KtGetApp(); !IsChild() && !(app && app->m_closingAll))
        KtTheFrameBars().UpdateState(0);
    // Every frame of the document goes; the views leave the list as they go.
    const std::vector<KtChildFrame*> frames = Frames();
    // The windows go at the toolkit's next turn, after the document: they
    // forget it now.
    for (CMfcView* view : m_views)
        view->DetachDocument();
    m_views.clear();
    for (KtChildFrame* frame : frames)
        frame->Destroy();
    if (m_template)
        m_template->RemoveDocument(this); // deletes this
}

// ---- Auto-save -------------------------------------------------------------------

std::string KtDoc::AutoSaveName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot + 1) + KtCoreText(kKt2IdsAutoBackup) + path.substr(dot + 1);
}

bool KtDoc::WriteCopy(const std::string& path, bool native)
{
    // The drawing is written whole into memory first, then over the copy in
    // one step, never through the document's file: the drawing's file, its
    // lock, name and state stay as they are.
    PfMemFile bytes;
    KtDwgFileInfo& own = m_drawing->FileInfo();
    const KtDwgFileInfo before = own;
    own.flags |= kFileCopy;
    KtDwgFileInfo info = own;
    info.path = path;
    info.file = &bytes;
    info.flags |= kFileNoRecent;
    int written = 0;
    {
        FilterScope scope;
        info.filter = scope.Filter(native ? NativeId() : before.filter);
        written = m_drawing->Save(&info);
    }
    own = before;
    if (!written)
        return false;
    PfAtomicFile file(path);
    return file.IsOpen() && file.Write(bytes.GetData()) && file.Commit();
}

bool KtDoc::WriteRecoveryCopy(const std::string& path)
{
    if (!m_drawing)
        return false;
    try {
        return WriteCopy(path, true);
    } catch (const std::exception&) {
        // The atomic writer left nothing behind: the older copy stands.
        return false;
    }
}

void KtDoc::BecomeRecovered(const std::string& title)
{
    if (m_drawing) {
        KtDwgFileInfo& info = m_drawing->FileInfo();
        KtDocCloseLock(info.lockHandle);
        info.path.clear();
        info.file = nullptr;
    }
    m_path.clear();
    m_title = title;
    m_modified = false; // so that the titles change with the state
    SetModifiedFlag(true);
}

int32_t KtDoc::NativeFilterId() { return NativeId(); }

namespace {

// Copies the file from to the name to unless something has that name, whole
// or not at all, with the permissions of from.
void CopyUnlessThere(const std::string& from, const std::string& to)
{
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return;
    const int in = PfOpenRegularFile(from, O_RDONLY);
    if (in < 0)
        return;
    if (::fstat(in, &st) == 0) {
        PfAtomicFile copy(to, st.st_mode & 07777);
        if (copy.WriteFrom(in))
            copy.CommitNoReplace();
    }
    ::close(in);
}

} // namespace

void KtDoc::DoAutoSave()
{
    try {
        const int32_t minutes = KtIni::GetIndex(kAutoSaveTime);
        if (minutes <= 0 || !m_modified || !m_drawing || m_path.empty())
            return;
        const KtDwgFileInfo& info = m_drawing->FileInfo();
        if ((info.flags & (kDwgChild | kDocReadOnly)) || info.filter == kNoFilter)
            return;
        const auto since = std::chrono::steady_clock::now() - m_dwLastSaveTick;
        if (std::chrono::duration_cast<std::chrono::minutes>(since).count() <= minutes)
            return;
        const std::string copy = AutoSaveName(m_path);
        if (copy == m_path)
            return; // the user's own file is never the auto-save copy
        // The first copy starts as the last saved file; then the drawing goes
        // to the copy. A failed write leaves the copy there was, or none.
        CopyUnlessThere(m_path, copy);
        m_autoSaving = true;
        const bool saved = WriteCopy(copy);
        m_autoSaving = false;
        if (saved)
            m_dwLastSaveTick = std::chrono::steady_clock::now();
    } catch (...) {
        // An auto-save never reports: the next tick tries again.
        m_autoSaving = false;
    }
}

// ---- Mail and transmittal -----------------------------------------------------------

std::vector<std::string> KtDoc::MailArguments(const std::string& attachment)
{
    KtMailMessage message;
    message.attachments.push_back({attachment, {}});
    return KtMailXdgArguments(message);
}

bool KtDoc::OnFileSendMail()
{
    if (!m_drawing)
        return false;
    KtDwgFileInfo& info = m_drawing->FileInfo();
    const KtDwgFileInfo before = info;
    const bool modified = m_modified;
    info.lockHandle = -1;
    info.flags |= kFileCopy;
    CurrentFilter() = info.filter == kNoFilter ? NativeId() : info.filter;
    // The copy goes into a folder of its own that only the user can open.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder = std::string(runtime && *runtime ? runtime : "/tmp") + "/verdigo-mail-XXXXXX";
    std::vector<char> pattern(folder.begin(), folder.end());
    pattern.push_back('\0');
    bool sent = false;
    if (::mkdtemp(pattern.data())) {
        std::string name = m_title.empty() ? std::string("Untitled") : m_title;
        if (info.filter == kNoFilter)
            name = WithExtension(name, ".vdn");
        const std::string attachment = std::string(pattern.data()) + "/" + name;
        if (OnSaveDocument(attachment)) {
            // The mail keeps a copy of its own: this one goes at once.
            const std::vector<std::string> paths{attachment};
            const std::vector<std::string> names{name};
            sent = CAD_SendMail(&paths, &names, m_title.c_str(), nullptr);
            ::unlink(attachment.c_str());
        }
        ::rmdir(pattern.data());
    }
    CurrentFilter() = kNoFilter;
    info = before;
    m_modified = modified;
    return sent;
}

void KtDoc::OnEMailWizard()
{
    if (!IsSaved())
        return;
    void* library = TransmittalLibrary();
    if (!library)
        return;
    using Transmit = void (*)(KtDwg*);
    auto transmit = reinterpret_cast<Transmit>(::dlsym(library, kTransmittalExport));
    if (transmit)
        transmit(KtViews().activeDrawing);
}

// ---- Reports ----------------------------------------------------------------------

void KtDoc::ReportSaveLoadException(const std::string& path, const std::exception* error, bool /*saving*/,
    const std::string& defaultMessage)
{
    if (const auto* file = dynamic_cast<const KtFileException*>(error); file && !file->GetReason().empty()) {
        CAD_MsgDispatchText(kMsgErrorBox, file->GetReason().c_str());
        return;
    }
    // A drive that is not ready: no medium in it, or the device gone (the
    // system reports either whatever the cause it gives).
    if (const auto* file = dynamic_cast<const PfFileException*>(error); file
        && (file->GetOsError() == ENOMEDIUM || file->GetOsError() == ENXIO
            || (file->GetCause() == PfFileCause::HardIO && file->GetOsError() == 21))) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsUnableToAccessMakeSureADisk), path.c_str());
        return;
    }
    CAD_MsgDispatchText(kMsgErrorBox, defaultMessage.c_str());
}

// ---- Server items -------------------------------------------------------------------

std::unique_ptr<KtSrvrItem> KtDoc::CreateTransferServerItem(const KtGeBox2d* box)
{
    auto item = std::make_unique<KtSrvrItem>();
    if (!box || !m_drawing) {
        item->name = "%Extent";
        return item;
    }
    auto* scenes = dynamic_cast<KtTbl_SCENE*>(m_drawing->GetScenePtr());
    std::string name;
    // The next number whose name no scene row has.
    auto taken = [scenes](const std::string& candidate) {
        const int count = scenes ? scenes->GetCount() : 0;
        for (int row = 0; row < count; ++row)
            if (scenes->GetRowName(row) == candidate)
                return true;
        return false;
    };
    do
        name = "OleView" + std::to_string(++m_nOleViewCount);
    while (taken(name));
    if (scenes && KtViews().activeView) {
        KtGeBox2d rect = *box;
        scenes->AddScene(name.c_str(), std::make_unique<KtScene>(kSceneKindBox, &rect, nullptr), kSceneRowHidden);
        SetModifiedFlag(true);
    }
    item->name = name;
    return item;
}
