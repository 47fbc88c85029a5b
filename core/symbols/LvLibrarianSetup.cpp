// The library manager's start-up work: finding the custom libraries in the
// library folder, validating the folder, the upgrade with its backup, loading
// every library's catalogue object ids, and the operations that open library
// files for single symbols.
#include <sys/stat.h>

#include <memory>

#include "base/hv/HvRegistry.h"
#include "core/document/KtDwg.h"
#include "core/symbols/KtDlg_Progress.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {
// The longest folder the setting holds.
constexpr size_t kMaxFolder = 259;
// A user library of the first format or unreadable is taken for damaged only
// below this size; a larger one may still hold the user's work.
constexpr uint64_t kSmallUserLibrary = 4000;
// Where the read-only list of message 10550 breaks its lines.
constexpr int kListWidth = 4000;
// The counting of outdated libraries may stop here; 4 or more upgrade.
constexpr int kOutdatedLimit = 4;
constexpr int kOutdatedEnough = 5;

constexpr unsigned kBoxOk = CADMSG_BOX | (KtMsgKind_Warning << 8) | KtMsgButtons_Ok;
constexpr unsigned kBoxOkCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_OkCancel;
constexpr unsigned kWarningNoBox = kMsgWarning;

std::string Lexifile(unsigned id)
{
    char buffer[1024] = {};
    CAD_MsgLoadString(nullptr, id, buffer, sizeof buffer);
    return buffer;
}

// A folder the library folder may be: absolute, without "." or ".." parts,
// not too long for the setting, an existing folder.
bool IsUsableFolder(const char* folder)
{
    if (!folder || !*folder)
        return false;
    const std::string text = folder;
    if (text.size() > kMaxFolder)
        return false;
    if (text[0] != '/' && text[0] != '\\' && !HvFile::HasPath(folder))
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of("/\\", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return HvFile::IsPathExisting(folder);
}

// A plain file (not a folder, device, pipe or dangling link) at the stored path.
bool IsPlainFile(const std::string& path)
{
    struct stat st {};
    const std::string sys = HvFile::ToSystemPath(path);
    return !sys.empty() && ::stat(sys.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Formatted(unsigned id, int a, int b, const std::string& text)
{
    char buffer[1024] = {};
    CAD_MsgFormat(buffer, sizeof buffer, nullptr, id, a, b, text.c_str());
    return buffer;
}

// Puts a damaged user library beside itself under a free name; the new
// name, or empty when it could not be moved.
std::string MoveAside(const HvFile& file)
{
    for (int n = 1; n <= 99; ++n) {
        const std::string target = file.Text() + (n == 1 ? std::string(".old") : ".old" + std::to_string(n));
        if (HvFile::IsExisting(target.c_str()) || HvFile::IsPathExisting(target.c_str()))
            continue;
        return HvFile::Rename(file.Text().c_str(), target.c_str(), false) ? target : std::string();
    }
    return {};
}
// A library converted symbol by symbol under one lock reads each symbol
// through the tree the lock holds.
class ConvertedLibrary : public KtSlb {
public:
    using KtSlb::SymbolStorage;
};
} // namespace

void LvLibrarian::ScanFolder(const std::string& folder, HvStringArray& names)
{
    names.RemoveAll();
    // A folder that could not be the library folder is not looked into: an
    // empty or relative one would be read where the program happens to run.
    if (!IsUsableFolder(folder.c_str()))
        return;
    HvStringArray found;
    HvFile::FindFiles((folder + "\\*.slb").c_str(), found);
    for (int i = 0; i < found.GetSize(); ++i) {
        const std::string& name = found[i];
        // Hidden names are writers' temporaries; a name that is not text
        // cannot be stored in a library reference; folders, pipes and links
        // that lead nowhere are no libraries.
        if (name.empty() || name[0] == '.' || !PfTextCodec::IsValidUtf8(name))
            continue;
        if (!IsPlainFile(folder + "\\" + name))
            continue;
        names.Add(name);
    }
}

// ---- Validation -------------------------------------------------------------------------

bool LvLibrarian::AreLibrariesExisting(const char* folder)
{
    if (!IsUsableFolder(folder))
        return false;
    // The messages name the files as the file system does.
    HvStringArray readOnly;
    const int count = GetLibraryCount(eWithoutUser);
    for (int i = 0; i < count; ++i) {
        const HvFile path = InFolder(folder, m_libraries[static_cast<size_t>(i)].file.Text());
        if (!IsPlainFile(path.Text()))
            return false;
        const unsigned version = KtSlbRO::ReadFileVersion(path.Text());
        if (version > kCurrentVersion) {
            CAD_MsgBox(nullptr, 0, kBoxOk, int(kIdsVozuruzHasDetectedSymbolLibrariesThatAre),
                       HvFile::ToSystemPath(path.Text()).c_str());
            return false;
        }
        if (version < kCurrentVersion && path.IsReadOnly())
            readOnly.Add(HvFile::ToSystemPath(path.Text()));
    }
    m_folder = HvFile(folder);
    if (readOnly.GetSize() > 0) {
        const std::string list = readOnly.MakeList(HvFormat::kSingleQuoted, kListWidth);
        CAD_MsgBox(nullptr, 0, kBoxOk, int(kIdsVozuruzHasDetectedReadOnlySymbol), list.c_str());
        return false;
    }
    return true;
}

bool LvLibrarian::AreLibrariesCurrent()
{
    // Without a validated folder there is no user library to repair.
    const HvFile user = InFolder(m_folder.Text(), LibraryName(kNumberUser));
    if (!m_folder.Text().empty() && IsPlainFile(user.Text()) && KtSlbRO::ReadFileVersion(user.Text()) <= KtSlbRO::kVersion1 &&
        user.Size() < kSmallUserLibrary) {
        // Kept rather than deleted: the user's symbols may still be read
        // from it by other means.
        const std::string aside = MoveAside(user);
        const std::string format = KtCoreText(kKt2IdsUserLibraryMovedAside);
        CAD_MsgBox(nullptr, 0, kBoxOk, kMsgIdFormat, format.c_str(), user.Text().c_str(),
                   aside.empty() ? "-" : aside.c_str());
    }
    if (!m_folder.Text().empty() && !HvFile::IsExisting(user.Text().c_str()))
        KtSlb::CreateEmpty(user.Text().c_str());
    int outdated = 0;
    const int count = GetLibraryCount(eWithoutPhantoms);
    for (int i = 0; i < count && outdated < kOutdatedEnough; ++i) {
        if (KtSlbRO::ReadFileVersion(File(i).Text()) < kCurrentVersion)
            ++outdated;
    }
    return outdated < kOutdatedLimit;
}

// ---- Loading ------------------------------------------------------------------------------

bool LvLibrarian::LoadLibraries()
{
    m_missing = 0;
    if (!AreLibrariesCurrent()) {
        PfUi& ui = PfGetUi();
        PfWindow* frame = m_host ? m_host->Frame() : nullptr;
        // Each step handles the waiting window events; the frame must not
        // take input (a close, a command) while the libraries change.
        if (frame)
            ui.EnableWindow(frame, false);
        bool done = false;
        {
            PfWaitCursor wait;
            KtDlg_Progress progress(Lexifile(kIdsVozuruzSymbolLibraryConversionToNew).c_str(), frame);
            done = BackupLibraries(&progress) && UpdateVersion(&progress);
            progress.DestroyWindow();
        }
        if (frame)
            ui.EnableWindow(frame, true);
        if (!done)
            return false;
    }
    const int count = GetLibraryCount(eWithoutPhantoms);
    for (int i = 0; i < count; ++i) {
        if (!LoadLibraryA(i, true))
            return false;
    }
    char text[1024] = {};
    CAD_MsgFormat(text, sizeof text, nullptr, kIdsThereAreTotalOfSymbolsInThe, m_missing);
    CAD_MsgDispatchText(kWarningNoBox, text);
    if (m_host) {
        for (int i = 0; i < count; ++i)
            m_host->SetIndex(i, m_libraries[static_cast<size_t>(i)].ids);
    }
    return true;
}

bool LvLibrarian::LoadLibraryA(int library, bool ask)
{
    LvLibrary& entry = At(library);
    // The version the file had before the opening upgraded it: the older
    // directories hold no object ids, so theirs come from the catalogue.
    uint16_t version = 0;
    KtSlb file;
    if (!file.Open(File(library), ask, &version))
        return library == m_favorites || library == m_search;
    entry.ids.RemoveAll();
    if (version >= kCurrentVersion) {
        file.ObjectIDs(entry.ids);
        file.Close();
        if (ask && m_host)
            m_host->SetIndex(library, entry.ids);
        return true;
    }
    const int symbols = file.GetCount();
    entry.ids.Set(symbols, -1);
    int missing = 0;
    for (int j = 0; j < symbols; ++j) {
        if (entry.ids[j] != -1)
            continue;
        const int id = m_host ? m_host->LookupObjectID(file.Name(j).c_str(), library) : -1;
        if (id != -1)
            entry.ids[j] = id;
        else
            ++missing;
    }
    if (missing > 0) {
        char text[1024] = {};
        CAD_MsgFormat(text, sizeof text, nullptr, kIdsThereAreOfSymbolsInThatAre, missing, symbols,
                      entry.file.Text().c_str());
        CAD_MsgDispatchText(kWarningNoBox, text);
    }
    m_missing += missing;
    entry.noLinks = entry.ids.Count(-1) == entry.ids.GetSize();
    file.Close();
    return true;
}

// ---- The upgrade ----------------------------------------------------------------------------

bool LvLibrarian::BackupLibraries(KtDlg_Progress* progress)
{
    if (CAD_MsgBox(nullptr, 0, kBoxOkCancel, int(kIdsVozuruzHasDetectedThatTheSymbolLibraries)) != KT_IDOK)
        return false;
    const int n = GetLibraryCount(eWithoutPhantoms);
    if (progress)
        progress->Begin(Lexifile(kIdsBackingUpSymbolLibraries).c_str(), n);
    HvStringArray files;
    for (int i = 0; i < n; ++i) {
        if (progress)
            progress->Step(Formatted(kIdsCopyingOf, i + 1, n, Name(i, true)).c_str(), i + 1);
        const HvFile path = File(i);
        if (IsPlainFile(path.Text()))
            files.Add(path.Text());
    }
    const std::string folder = m_folder.Text();
    auto renameOld = [&](const char* oldName, int number) {
        const HvFile newPath = InFolder(folder, LibraryName(number));
        const HvFile oldPath = InFolder(folder, oldName);
        if (!HvFile::IsExisting(newPath.Text().c_str()) && IsPlainFile(oldPath.Text()) &&
            HvFile::Rename(oldPath.Text().c_str(), newPath.Text().c_str(), false))
            files.Add(newPath.Text());
    };
    renameOld("ttlblock.slb", kTitleBlocks);
    renameOld("shell.slq", kBuildingShells);
    for (int number : {kNumberSearch, kNumberFavorites}) {
        const HvFile phantom = InFolder(folder, LibraryName(number));
        if (IsPlainFile(phantom.Text()))
            HvFile::Delete(phantom.Text().c_str());
    }
    const std::string backup = folder + "\\" + Lexifile(kIdsBackup) + "\\";
    if (!HvFile::BackupToFolder(files, backup.c_str()))
        return false;
    const HvFile user = InFolder(folder, LibraryName(kNumberUser));
    if (!HvFile::IsExisting(user.Text().c_str()))
        KtSlb::CreateEmpty(user.Text().c_str());
    return true;
}

bool LvLibrarian::UpdateVersion(KtDlg_Progress* progress)
{
    const int n = GetLibraryCount(eWithoutPhantoms);
    if (progress)
        progress->Begin(Lexifile(kIdsUpdatingSymbolLibraries).c_str(), n);
    for (int i = 0; i < n; ++i) {
        if (progress)
            progress->Step(Formatted(kIdsConvertingOf, i + 1, n, Name(i, true)).c_str(), i + 1);
        UpdateVersion(File(i));
    }
    for (int number : {kTitleBlocks, kBuildingShells}) {
        const HvFile support = InFolder(m_folder.Text(), LibraryName(number));
        if (IsPlainFile(support.Text()))
            UpdateVersion(support);
    }
    if (m_host)
        m_host->DeleteProcess();
    return true;
}

bool LvLibrarian::UpdateVersion(const HvFile& file)
{
    // Opened for writing, so that an older directory is upgraded first
    // without a question: a library without symbols is current afterwards
    // too, and the next start does not find it outdated again.
    ConvertedLibrary library;
    if (!library.Open(file, false))
        return false;
    // One lock for the whole library: it is written once, at the end.
    if (!library.Lock())
        return false;
    const int count = library.GetCount();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        KtDwg scratch;
        if (!scratch.Create()) {
            ++kept;
            continue;
        }
        // The lock holds the file: the symbol is read through the held tree.
        KtDbSymbol* definition = nullptr;
        {
            std::unique_ptr<KtSlbStorage> storage;
            if (library.SymbolStorage(i, storage) == KT_STATUS_OK && storage)
                definition = library.LoadSymbol(&scratch, i, KtSlbRO::eOpNone, storage.get());
        }
        // A symbol that cannot be read or written again stays as it was
        // stored: deleting it would lose the user's symbol for good.
        if (!definition || !library.ReplaceSymbol(&scratch, i, definition))
            ++kept;
    }
    const bool written = library.Unlock();
    library.Close();
    if (kept > 0) {
        const std::string format = KtCoreText(kKt2IdsLibrarySymbolsKept);
        CAD_MsgDispatch(kWarningNoBox, kMsgIdFormat, format.c_str(), kept, count, file.Name(true).c_str());
    }
    return written;
}

// ---- Single symbols --------------------------------------------------------------------------

namespace {

// What read takes from the entry of the symbol with that object id, in its
// library opened for reading; empty when no library has it or it cannot be opened.
template <class Read>
std::string ReadSymbolEntry(const LvLibrarian& librarian, int libraries, int objectID, Read read)
{
    int library = -1;
    const int index = librarian.FindObjectID(objectID, &library);
    if (index == -1 || library < 0 || library >= libraries)
        return {};
    KtSlbRO file(librarian.File(library).Text());
    if (!file.IsOpen())
        return {};
    std::string text = read(file, index);
    file.Close();
    return text;
}

} // namespace

std::string LvLibrarian::SymbolName(int objectID) const
{
    return ReadSymbolEntry(*this, static_cast<int>(m_libraries.size()), objectID,
                           [](KtSlbRO& file, int index) { return file.Name(index); });
}

std::string LvLibrarian::SymbolType(int objectID) const
{
    return ReadSymbolEntry(*this, static_cast<int>(m_libraries.size()), objectID,
                           [](KtSlbRO& file, int index) { return file.Type(index); });
}

bool LvLibrarian::CopySymbols(KtSlb& target, int library, const HvIntArray& symbols, bool reportExisting)
{
    if (library < 0 || library >= GetLibraryCount(eWithoutPhantoms))
        return false;
    KtSlbRO source(File(library).Text());
    if (!source.IsOpen())
        return false;
    for (int k = 0; k < symbols.GetSize(); ++k) {
        const int s = symbols[k];
        const int id = source.ObjectID(s);
        if (id != -1 && target.FindSymbol(id) != -1)
            continue;
        if (CAD_MsgIsErr(kMsgErrorBox, source.CopySymbol(s, target, reportExisting))) {
            source.Close();
            return false;
        }
    }
    source.Close();
    return true;
}
