#include "core/symbols/KtSlb.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/hv/HvArray.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtSaveContext.h"
#include "core/symbols/KtSlbPreview.h"
#include "core/symbols/KtSlbVer1.h"
#include "core/tables/KtTblSymbol.h"
#include "geometry/primitives/KtGeExtent.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfAtomicFile.h"
#include "core/symbols/KtSlbBytes.h"
#include "platform/PfByteOrder.h"
#include "platform/PfCompoundFile.h"
#include "platform/PfCompoundFileWriter.h"
#include "platform/PfFile.h"
#include "platform/PfImage.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kVersionStream = "Version";
constexpr const char* kDirectoryStream = "Directory";
constexpr const char* kDefinitionStream = "Halvern2D";
constexpr const char* kBitmapsStorage = "Bitmaps";

// The questions' message flags: a box with these buttons and this icon.
constexpr unsigned kAskOkCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_OkCancel;
constexpr unsigned kAskYesNoCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNoCancel;
constexpr unsigned kAskYesNoInfo = CADMSG_BOX | (KtMsgKind_Info << 8) | KtMsgButtons_YesNo;
static_assert(kAskOkCancel == 0x8701 && kAskYesNoCancel == 0x8703);

// Bits of an entry's flags that say what the definition holds.
constexpr uint32_t kFlag3DGeometry = 0x04000000;
constexpr uint32_t kFlagNo2DGeometry = 0x08000000;
constexpr uint32_t kUserFlags = 0x0000000F;

KtSlbPlannerLink* g_plannerLink = nullptr;

std::string SystemPath(const std::string& path) { return HvFile::ToSystemPath(path); }

// The root's own streams, which no symbol's storage may replace.
bool IsRootStreamName(const std::string& name)
{
    return PfTextCodec::CompareNoCase(name, kVersionStream) == 0 ||
           PfTextCodec::CompareNoCase(name, kDirectoryStream) == 0;
}

bool Failed(PfStorageStatus status) { return status != PfStorageStatus::Ok; }

// A symbol name as an entry's name field holds it: in Windows-1252, cut to
// the field, read back.
std::string AsStoredName(const std::string& name)
{
    std::string bytes = PfTextCodec::Utf8ToWindows1252(name);
    if (bytes.size() > static_cast<size_t>(HvSlb::kNameSize - 1))
        bytes.resize(static_cast<size_t>(HvSlb::kNameSize - 1));
    return PfTextCodec::Windows1252ToUtf8(bytes);
}

// The path with its extension replaced (ext without the dot).
std::string WithExtension(const std::string& path, const char* ext)
{
    const size_t name = path.find_last_of("\\/");
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name);
    return (hasExtension ? path.substr(0, dot) : path) + "." + ext;
}

// Copies the file from over the file to (made or replaced only once the copy
// is whole).
bool CopyFileReplacing(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    PfAtomicFile out(to, st.st_mode & 07777);
    const bool ok = out.WriteFrom(in);
    ::close(in);
    return ok && out.Commit();
}

// The key by which CompareNoCase compares a text: each character by its
// lower case, a stray byte by a value above every character. Two texts
// compare equal exactly when their keys are equal.
std::u32string FoldKey(std::string_view text)
{
    std::u32string key;
    key.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const char32_t c = PfTextCodec::DecodeAt(text, i, length);
        const bool stray = c == 0xFFFD && !(length == 3 && text.substr(i, 3) == "\xEF\xBF\xBD");
        key.push_back(stray ? char32_t(0x110000 + static_cast<unsigned char>(text[i])) : PfTextCodec::ToLower(c));
        i += length;
    }
    return key;
}

// The key of each byte of an entry's text field (Windows-1252): the key of
// the character it reads as.
const std::array<char32_t, 256>& StoredByteKeys()
{
    static const std::array<char32_t, 256> keys = [] {
        std::array<char32_t, 256> made{};
        for (int c = 1; c < 256; ++c) {
            const std::u32string key = FoldKey(PfTextCodec::Windows1252ToUtf8(std::string(1, static_cast<char>(c))));
            made[static_cast<size_t>(c)] = key.size() == 1 ? key[0] : char32_t(0x110000 + c);
        }
        return made;
    }();
    return keys;
}

// The key of a text field of an entry, as FieldText reads it.
std::u32string StoredKey(const uint8_t* entry, int offset, int size)
{
    const auto& keys = StoredByteKeys();
    std::u32string key;
    for (int k = 0; k < size && entry[offset + k] != 0; ++k)
        key.push_back(keys[entry[offset + k]]);
    return key;
}

// A symbol's storage in the tree the writer holds.
class HeldFileStorage : public KtSlbStorage {
public:
    explicit HeldFileStorage(PfStorage storage) : m_storage(std::move(storage)) {}
    bool ReadStream(const char* name, std::vector<uint8_t>& out, uint64_t limit) const override
    {
        PfStream stream;
        return m_storage.OpenStream(name, stream) == PfStorageStatus::Ok &&
               stream.ReadAll(out, limit) == PfStorageStatus::Ok;
    }

private:
    PfStorage m_storage;
};

class TreeStorage : public KtSlbStorage {
public:
    TreeStorage(PfCompoundFileWriter& tree, std::string name) : m_tree(tree), m_name(std::move(name)) {}
    bool ReadStream(const char* name, std::vector<uint8_t>& out, uint64_t limit) const override
    {
        return m_tree.ReadStream({m_name, name}, out, limit) == PfStorageStatus::Ok;
    }

private:
    PfCompoundFileWriter& m_tree;
    std::string m_name;
};

} // namespace

KtSlbPlannerLink* KtSlbSetPlannerLink(KtSlbPlannerLink* link)
{
    KtSlbPlannerLink* before = g_plannerLink;
    g_plannerLink = link;
    return before;
}

KtSlbPlannerLink* KtSlbGetPlannerLink() { return g_plannerLink; }

// 58 characters; the array's own terminator and one more zero make 60.
const char KtSlb::kBanner[] = "Halvern Vozuruz Symbol Library - structured storage v2.0  ";
static_assert(sizeof KtSlb::kBanner == 59);

KtSlb::KtSlb() = default;

KtSlb::KtSlb(const std::string& path) : KtSlbRO(path)
{
    // A writer holds the file only while it is locked.
    ReleaseHeld();
    // A library of the first format opened so is converted before any change.
    m_ver1 = IsOpen() && m_version == kVersion1;
}

KtSlb::~KtSlb()
{
    if (m_lockCount > 0) {
        m_lockCount = 1;
        Unlock();
    }
    Close();
}

// ---- Create, open, close ---------------------------------------------------------------------

bool KtSlb::CreateEmpty(const char* path)
{
    KtSlb library;
    if (CAD_MsgIsErr(kMsgErrorBox, library.Create(path)))
        return false;
    library.Close();
    return true;
}

bool KtSlb::WriteVersionStream(PfCompoundFileWriter& tree)
{
    uint8_t record[kVersionStreamSize] = {};
    KtSlbPutLe16(record, kVersion514);
    std::memcpy(record + 2, kBanner, sizeof kBanner);
    return tree.WriteStream({kVersionStream}, record) == PfStorageStatus::Ok;
}

KtStatus KtSlb::Create(const char* path)
{
    if (IsOpen()) {
        if (m_lockCount > 0)
            return kStatusCloseLocked;
        Close();
    }
    const std::string text = path ? path : "";
    std::string system = SystemPath(text);
    // The new file gets its name exactly as given: a file whose name
    // differs only in case is another file, never the one to be made (its
    // folders are still found in any spelling).
    const size_t given = text.find_last_of("\\/");
    const std::string name = given == std::string::npos ? text : text.substr(given + 1);
    const size_t slash = system.rfind('/');
    const std::string resolved = slash == std::string::npos ? system : system.substr(slash + 1);
    if (!name.empty() && resolved != name && PfTextCodec::CompareNoCase(resolved, name) == 0)
        system = system.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
    struct stat st {};
    if (::lstat(system.c_str(), &st) == 0)
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibraryItAlreadyExists), text.c_str());
    PfCompoundFileWriter tree;
    if (Failed(tree.Lock(system, PfLockMode::CreateNew)))
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), text.c_str());
    if (!WriteVersionStream(tree) || Failed(tree.WriteStream({kDirectoryStream}, {}))) {
        tree.Abandon();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), text.c_str());
    }
    // Made only now, and never over a file another program made meanwhile.
    if (Failed(tree.Unlock()))
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), text.c_str());
    FreeIndex();
    m_path = HvFile(text);
    m_isOpen = true;
    m_version = kVersion514;
    m_lockCount = 0;
    m_dirty = false;
    m_ver1 = false;
    RecordStatus();
    if (!m_status.exists)
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), text.c_str());
    return KT_STATUS_OK;
}

bool KtSlb::Open(const HvFile& file, bool ask, uint16_t* versionBefore)
{
    const std::string path = file.Text(); // the caller's object may be our own path
    if (versionBefore)
        *versionBefore = 0;
    if (IsOpen()) {
        if (m_lockCount > 0) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCannotCloseAFileThatIsLocked));
            return false;
        }
        Close();
    }
    if (!HvFile::IsExisting(path.c_str())) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantOpenLibrary), path.c_str());
        return false;
    }
    const std::string system = SystemPath(path);
    const PfFileStatus before = PfFileStatus::Of(system);
    // The file as this program last wrote or read it: its directory is at
    // hand.
    if (TakeKnownDirectory(HvFile(path), before)) {
        RecordStatus();
        if (m_status == before) {
            m_dirty = false;
            m_lockCount = 0;
            if (versionBefore)
                *versionBefore = m_version;
            return true;
        }
        // Changed this very moment: read as any other.
        KtSlbRO::Close();
    }
    // One opening of the file gives the version and the directory.
    PfCompoundFile read;
    uint16_t version = kVersion1;
    if (PfCompoundFile::Probe(system) == PfStorageStatus::Ok) {
        PfStream stream;
        uint8_t bytes[2];
        version = read.Open(system) == PfStorageStatus::Ok &&
                          read.Root().OpenStream(kVersionStream, stream) == PfStorageStatus::Ok &&
                          stream.ReadAt(0, bytes, sizeof bytes) == PfStorageStatus::Ok
                      ? PfGetLe16(bytes)
                      : 0;
    }
    if (versionBefore)
        *versionBefore = version;
    if (version == 0) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToReadSymbolLibraryVersion), path.c_str());
        return false;
    }
    if (version <= kVersion1) {
        read.Close();
        if (CAD_MsgIsErr(kMsgErrorBox, Ver1Open(path.c_str()))) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantReadDirectoryInLibrary), path.c_str());
            return false;
        }
        if (CAD_MsgIsErr(kMsgErrorBox, Convert())) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsErrorConvertingLibraryToNewFormat));
            KtSlbRO::Close();
            m_ver1 = false;
            return false;
        }
        // Convert opened the new file.
        return IsOpen();
    }
    bool upgraded = false;
    if (version < kVersion514) {
        read.Close();
        if (ask && CAD_MsgBox(nullptr, 0, kAskOkCancel, int(kIdsDoYouWantToUpdateToA), path.c_str()) != KT_IDOK) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsConversionOfLibraryCancelled));
            return false;
        }
        if (CAD_MsgIsErr(kMsgErrorBox, UpdateDirectory(path))) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsErrorConvertingLibraryToNewFormat));
            return false;
        }
        version = ReadFileVersion(path);
        upgraded = true;
    }
    if (!LoadDirectory(HvFile(path), version, read.IsOpen() ? &read : nullptr)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantOpenLibrary), path.c_str());
        return false;
    }
    read.Close();
    RecordStatus();
    m_dirty = false;
    m_lockCount = 0;
    // Remembered only when the file stayed as it was while it was read.
    if (!upgraded && m_status == before)
        RememberDirectory();
    return true;
}

bool KtSlb::Close()
{
    if (m_lockCount > 0)
        return false;
    KtSlbRO::Close();
    m_ver1 = false;
    m_dirty = false;
    return true;
}

// ---- The lock ----------------------------------------------------------------------------------

bool KtSlb::ReloadIfChanged()
{
    const PfFileStatus now = PfFileStatus::Of(SystemPath(m_path.Text()));
    if (now == m_status)
        return true;
    const HvFile path = m_path;
    return Open(path, false);
}

bool KtSlb::Lock()
{
    if (m_lockCount > 0) {
        ++m_lockCount;
        return true;
    }
    ReleaseHeld();
    if (!IsOpen() || !ReloadIfChanged())
        return false;
    m_lockCount = 1;
    const std::string system = SystemPath(m_path.Text());
    // This program's own readers of the file let go of it.
    ReleaseHeldFiles(PfFileStatus::Of(system));
    if (m_ver1) {
        m_ver1File = std::make_unique<KtSlbVer1::File>();
        if (!m_ver1File->Open(system)) {
            m_ver1File.reset();
            m_lockCount = 0;
            return false;
        }
        return true;
    }
    if (m_readOnly) {
        m_readFile = std::make_unique<PfCompoundFile>();
        if (Failed(m_readFile->Open(system))) {
            m_readFile.reset();
            m_lockCount = 0;
            return false;
        }
        return true;
    }
    // Another program may write the file between the check above and the
    // lock: the lock's own view of the file is the one that counts, and the
    // directory is read again under it. A few tries, then the file is taken
    // as busy.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_tree = std::make_unique<PfCompoundFileWriter>();
        if (Failed(m_tree->Lock(system, PfLockMode::Existing)))
            break;
        if (m_tree->LockedStatus() == m_status)
            return true;
        m_tree->Abandon();
        m_tree.reset();
        m_lockCount = 0;
        const HvFile path = m_path;
        if (!Open(path, false) || m_ver1 || m_readOnly)
            return false;
        m_lockCount = 1;
    }
    m_tree.reset();
    m_lockCount = 0;
    return false;
}

bool KtSlb::Unlock()
{
    if (m_lockCount <= 0)
        return false;
    if (--m_lockCount > 0)
        return true;
    if (m_ver1) {
        m_ver1File.reset();
        return true;
    }
    if (m_readFile) {
        m_readFile.reset();
        return true;
    }
    if (!m_tree)
        return true;
    bool ok = true;
    const bool written = m_dirty || m_tree->IsChanged();
    if (m_dirty) {
        // Every entry goes out with its flags masked, also those read from
        // the file and not changed since.
        std::vector<uint8_t> entries(m_index.begin(), m_index.begin() + static_cast<std::ptrdiff_t>(m_count) * kEntrySize);
        for (size_t at = 0; at < entries.size(); at += kEntrySize)
            KtSlbPutLe32(entries.data() + at + kFlagsOffset, PfGetLe32(entries.data() + at + kFlagsOffset) & fValidFlags);
        ok = !Failed(m_tree->WriteStream({kDirectoryStream}, entries)) &&
             (m_version >= kVersion514 || WriteVersionStream(*m_tree));
        if (!ok)
            m_tree->Abandon();
    }
    if (ok)
        ok = !Failed(m_tree->Unlock());
    const PfFileStatus wrote = m_tree->LockedStatus();
    m_tree.reset();
    if (written && ok) {
        if (m_dirty && m_version < kVersion514)
            m_version = kVersion514;
        m_dirty = false;
        // This object's own write is not another program's.
        RecordStatus();
        // What was just written is read back from here, unless another
        // program has replaced it since.
        if (m_status == wrote)
            RememberDirectory();
    } else if (m_dirty) {
        m_dirty = false;
        {
            // The file is as it was: so is the directory in memory.
            const HvFile path = m_path;
            Open(path, false);
        }
    }
    return ok;
}

// ---- Storage names -----------------------------------------------------------------------------

void KtSlb::UpdateKeys() const
{
    const size_t count = static_cast<size_t>(GetCount());
    const size_t bytes = count * kEntrySize;
    if (m_nameKeys.size() == count && m_keyedEntries.size() == bytes &&
        (bytes == 0 || std::memcmp(m_keyedEntries.data(), m_index.data(), bytes) == 0))
        return;
    m_keyedEntries.assign(m_index.begin(), m_index.begin() + static_cast<std::ptrdiff_t>(bytes));
    m_nameKeys.clear();
    m_storageKeys.clear();
    m_nameKeys.reserve(count);
    m_storageKeys.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = m_keyedEntries.data() + i * kEntrySize;
        m_nameKeys.push_back(StoredKey(entry, kNameOffset, kNameSize));
        m_storageKeys.push_back(StoredKey(entry, kStorageOffset, kStorageSize));
    }
}

int KtSlb::FindName(const std::string& name) const
{
    UpdateKeys();
    const std::u32string key = FoldKey(name);
    for (size_t i = 0; i < m_nameKeys.size(); ++i)
        if (m_nameKeys[i] == key)
            return static_cast<int>(i);
    return -1;
}

int KtSlb::StorageUsers(const std::string& storage) const
{
    UpdateKeys();
    const std::u32string key = FoldKey(storage);
    int users = 0;
    for (const std::u32string& k : m_storageKeys)
        if (k == key)
            ++users;
    return users;
}

bool KtSlb::IsOwnStorageName(const std::string& storage) const
{
    // A storage another entry names too stays theirs; one named as this
    // writer never names one (another program's) stays as it is.
    return !storage.empty() && StorageUsers(storage) == 1 && PfCompoundFileWriter::IsValidName(storage) &&
           !IsRootStreamName(storage);
}

bool KtSlb::IsStorageName(const char* storage) const
{
    return storage && StorageUsers(storage) > 0;
}

bool KtSlb::IsNameTaken(const std::string& name) const
{
    if (IsStorageName(name.c_str()) || PfTextCodec::CompareNoCase(name, kVersionStream) == 0 ||
        PfTextCodec::CompareNoCase(name, kDirectoryStream) == 0)
        return true;
    bool isStorage = false;
    return m_tree && m_tree->Find({name}, isStorage) == PfStorageStatus::Ok;
}

std::string KtSlb::MakeStorageName(const char* name) const
{
    const std::string bytes = PfTextCodec::Utf8ToWindows1252(name ? name : "");
    std::string kept;
    for (unsigned char c : bytes) {
        if (kept.size() == 31)
            break;
        if (c < 0x20 || c > 0x7F || c == '.' || c == '/' || c == '\\' || c == ':' || c == '!')
            continue;
        kept.push_back(static_cast<char>(c));
    }
    if (!kept.empty() && !IsNameTaken(kept))
        return kept;
    if (kept.size() > 27)
        kept.resize(27);
    for (unsigned counter = 0; counter <= 0xFFFF; ++counter) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%4X", counter);
        const std::string candidate = kept + suffix;
        if (!IsNameTaken(candidate))
            return candidate;
    }
    // Every counter is taken: no name.
    return {};
}

// ---- Writing symbols --------------------------------------------------------------------------

bool KtSlb::CreateStreamBitmap(const std::string& storageName, int size, KtDwg* drawing, KtDbSymbol* definition,
                               int index)
{
    const char* stream = size == eImageSmall ? "Small" : size == eImageColor ? "Color" : nullptr;
    if (!stream || !m_tree)
        return false;
    // Without the definition at hand, symbol index is read into a drawing of
    // its own.
    std::unique_ptr<KtDwg> own;
    if (!drawing || !definition) {
        own = std::make_unique<KtDwg>();
        if (!own->Create())
            return false;
        // A preview is made without a word: a symbol that does not read
        // gets the stock picture.
        definition = LoadOwn(own.get(), index, eOpQuiet);
        if (!definition)
            return false;
        drawing = own.get();
    }
    // Nothing to draw leaves the stream empty.
    const std::vector<uint8_t> bytes = KtSlbDrawPreview(*drawing, *definition, size);
    return m_tree->WriteStream({storageName, kBitmapsStorage, stream}, bytes) == PfStorageStatus::Ok;
}

KtStatus KtSlb::WriteSymbolStorage(const std::string& storageName, KtDwg* drawing, KtDbSymbol* definition)
{
    if (storageName.empty())
        return kStatusCantMakeStorage;
    auto* symbols = drawing ? dynamic_cast<KtTbl_SYMBOL*>(drawing->GetSymbolPtr()) : nullptr;
    if (!symbols || !definition || !m_tree)
        return kStatusCantWrite;
    // The definition first, in memory: a failure here touches nothing.
    PfMemFile stream;
    try {
        KtSaveContext save(drawing->EntityHost(), &stream, 0);
        symbols->SaveSymbol_CAD3D(save, definition);
        save.Flush();
    } catch (const std::exception&) {
        return kStatusCantWrite;
    }
    // Built under a name of its own, then put in place.
    std::string work;
    bool isStorage = false;
    for (int n = 0; work.empty() && n < 1000; ++n) {
        const std::string candidate = ".new" + std::to_string(n);
        if (m_tree->Find({candidate}, isStorage) == PfStorageStatus::NotFound)
            work = candidate;
    }
    if (work.empty() || Failed(m_tree->CreateStorage({work})))
        return kStatusCantMakeStorage;
    if (Failed(m_tree->WriteStream({work, kDefinitionStream}, stream.GetData())) ||
        Failed(m_tree->CreateStorage({work, kBitmapsStorage}))) {
        m_tree->Remove({work});
        return kStatusCantWrite;
    }
    // A preview that cannot be made leaves the symbol without it (nothing
    // to draw: an empty stream). The definition is measured once for both.
    KtGeExtent extent;
    const bool measured = definition->GetExtent(extent);
    for (const eImageSize size : {eImageSmall, eImageColor}) {
        const std::vector<uint8_t> bytes =
            measured ? KtSlbDrawPreview(*drawing, *definition, size, extent) : std::vector<uint8_t>();
        m_tree->WriteStream({work, kBitmapsStorage, size == eImageSmall ? "Small" : "Color"}, bytes);
    }
    // The old storage goes aside until the new one has its name, and comes
    // back when it cannot have it.
    std::string stored, aside;
    if (m_tree->Find({storageName}, isStorage, &stored) == PfStorageStatus::Ok) {
        // A stream of that name is no symbol's: it stays.
        if (!isStorage) {
            m_tree->Remove({work});
            return kStatusCantMakeStorage;
        }
        for (int n = 0; aside.empty() && n < 1000; ++n) {
            const std::string candidate = ".old" + std::to_string(n);
            if (m_tree->Find({candidate}, isStorage) == PfStorageStatus::NotFound)
                aside = candidate;
        }
        if (aside.empty() || Failed(m_tree->Rename({stored}, aside))) {
            m_tree->Remove({work});
            return kStatusCantMakeStorage;
        }
    }
    if (Failed(m_tree->Rename({work}, storageName))) {
        m_tree->Remove({work});
        if (!aside.empty())
            m_tree->Rename({aside}, stored);
        return kStatusCantMakeStorage;
    }
    if (!aside.empty())
        m_tree->Remove({aside});
    return KT_STATUS_OK;
}

void KtSlb::FillEntry(int index, KtDbSymbol* definition, bool keepUserFlags)
{
    SetField(index, kNameOffset, kNameSize, definition->Name());
    SetField(index, kDescriptionOffset, kDescriptionSize, definition->SymbolDescription());
    SetField(index, kTypeOffset, kTypeSize, definition->SymbolType());
    uint32_t flags = keepUserFlags ? (RawFlags(index) & kUserFlags) : 0;
    const KtDbList* list2d = definition->GetEntList(kSymList2D);
    const KtDbList* list3d = definition->GetEntList(kSymList3D);
    if (!list2d || list2d->IsEmpty())
        flags |= kFlagNo2DGeometry;
    if (list3d && !list3d->IsEmpty())
        flags |= kFlag3DGeometry;
    SetFlagsField(index, flags);
    int32_t objectId = definition->ObjectID();
    if (objectId == -1)
        if (KtSlbPlannerLink* link = KtSlbGetPlannerLink())
            objectId = link->LookupObjectID(Name(index), m_path.Text());
    SetObjectIdField(index, objectId);
}

KtStatus KtSlb::AddSymbol(KtDwg* drawing, KtDbSymbol* definition, bool ask)
{
    if (!definition)
        return kStatusCantWrite;
    if (m_ver1 && CAD_MsgIsErr(kMsgErrorBox, Convert()))
        return kStatusOldLibrary;
    if (!Lock())
        return kStatusCantWrite;
    if (m_readOnly) {
        Unlock();
        return kStatusReadOnly;
    }
    const std::string name = definition->Name();
    // Looked up as the entry would hold it: a name longer than its field, or
    // with characters the field cannot hold, meets its own earlier entry.
    int existing = FindSymbol(definition->ObjectID());
    if (existing < 0)
        existing = FindName(AsStoredName(name));
    if (existing >= 0) {
        if (ask &&
            CAD_MsgBox(nullptr, 0, kAskYesNoCancel, int(kIdsSymbolAlreadyExistsInLibraryDoYou), name.c_str(),
                       m_path.Text().c_str()) != KT_IDYES) {
            Unlock();
            return kStatusDuplicate;
        }
        // The new definition takes the old one's place in the directory.
        std::string storage = Storage(existing);
        if (!IsOwnStorageName(storage))
            storage = MakeStorageName(name.c_str());
        if (KtStatus status = WriteSymbolStorage(storage, drawing, definition); status != KT_STATUS_OK) {
            Unlock();
            return status;
        }
        SetField(existing, kStorageOffset, kStorageSize, storage);
        FillEntry(existing, definition, false);
        m_dirty = true;
        return Unlock() ? KT_STATUS_OK : kStatusCantWrite;
    }
    const std::string storage = MakeStorageName(name.c_str());
    if (KtStatus status = WriteSymbolStorage(storage, drawing, definition); status != KT_STATUS_OK) {
        Unlock();
        return status;
    }
    if (m_count >= KtSlbVer1::kMaxSymbols || !AllocIndex(1)) {
        m_tree->Remove({storage});
        Unlock();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantAllocateDirectoryForLibrary), m_path.Text().c_str());
    }
    const int index = m_count;
    std::memset(EntryData(index), 0, kEntrySize);
    SetField(index, kStorageOffset, kStorageSize, storage);
    FillEntry(index, definition, false);
    ++m_count;
    m_dirty = true;
    return Unlock() ? KT_STATUS_OK : kStatusCantWrite;
}

bool KtSlb::ReplaceSymbol(KtDwg* drawing, int index, KtDbSymbol* definition)
{
    if (!definition)
        return false;
    if (m_ver1 && CAD_MsgIsErr(kMsgErrorBox, Convert()))
        return false;
    if (!Lock())
        return false;
    if (!IsIndexValid(index) || m_readOnly) {
        Unlock();
        return false;
    }
    std::string storage = Storage(index);
    if (!IsOwnStorageName(storage))
        storage = MakeStorageName(definition->Name().c_str());
    if (storage.empty() || WriteSymbolStorage(storage, drawing, definition) != KT_STATUS_OK) {
        Unlock();
        return false;
    }
    SetField(index, kStorageOffset, kStorageSize, storage);
    FillEntry(index, definition, true);
    m_dirty = true;
    return Unlock();
}

KtStatus KtSlb::DeleteSymbol(int index, bool backup)
{
    if (m_ver1 && CAD_MsgIsErr(kMsgErrorBox, Convert()))
        return kStatusOldLibrary;
    if (!Lock())
        return kStatusCantWrite;
    if (!IsIndexValid(index)) {
        Unlock();
        return kStatusNotFound;
    }
    if (m_readOnly) {
        Unlock();
        return kStatusReadOnly;
    }
    if (backup) {
        if (PfTextCodec::CompareNoCase(m_path.Extension(true), ".BAK") == 0) {
            Unlock();
            return CAD_MsgReport(kMsgErrorBox, int(kIdsCannotDeleteFromABAKFile));
        }
        const std::string system = SystemPath(m_path.Text());
        if (!CopyFileReplacing(system, SystemPath(WithExtension(m_path.Text(), "BAK")))) {
            Unlock();
            return CAD_MsgReport(kMsgErrorBox, int(kIdsUnableToCreateBackup));
        }
    }
    const std::string storage = Storage(index);
    // A storage another entry still names stays, and so does a stream the
    // entry names (the root's own "Version", say).
    bool isStorage = false;
    if (!storage.empty() && StorageUsers(storage) == 1 && m_tree->Find({storage}, isStorage) == PfStorageStatus::Ok &&
        isStorage) {
        const PfStorageStatus removed = m_tree->Remove({storage});
        if (removed != PfStorageStatus::Ok && removed != PfStorageStatus::NotFound) {
            const std::string name = Name(index);
            Unlock();
            return CAD_MsgReport(kMsgErrorBox, int(kIdsUnableToDeleteSymbol), name.c_str());
        }
    }
    uint8_t* at = EntryData(index);
    std::memmove(at, at + kEntrySize, static_cast<size_t>(m_count - index - 1) * kEntrySize);
    --m_count;
    std::memset(EntryData(m_count), 0, kEntrySize);
    m_dirty = true;
    return Unlock() ? KT_STATUS_OK : kStatusCantWrite;
}

KtDbSymbol* KtSlb::LoadOwn(KtDwg* drawing, int index, eOpFlags flags)
{
    if (m_lockCount > 0 && m_tree) {
        std::unique_ptr<KtSlbStorage> storage;
        if (SymbolStorage(index, storage) != KT_STATUS_OK)
            return nullptr;
        return LoadSymbol(drawing, index, flags, storage.get());
    }
    return LoadSymbol(drawing, index, flags, nullptr);
}

template <class Change>
bool KtSlb::ChangeDefinition(int index, Change change)
{
    KtDwg work;
    if (!work.Create())
        return false;
    KtDbSymbol* definition = LoadOwn(&work, index);
    if (!definition)
        return false;
    change(*definition);
    return ReplaceSymbol(&work, index, definition);
}

bool KtSlb::SetName(int index, const char* name, bool ask)
{
    if (!IsIndexValid(index) || !name)
        return false;
    if (ask && FindName(AsStoredName(name)) >= 0 &&
        CAD_MsgBox(nullptr, 0, kAskYesNoInfo, int(kIdsASymbolAlreadyExistsInThisLibrary), name) != KT_IDYES)
        return false;
    return ChangeDefinition(index, [name](KtDbSymbol& definition) { definition.SetName(name); });
}

bool KtSlb::SetFlags(int index, unsigned long flags)
{
    // A first-format library keeps its directory in memory only: a change
    // to it would be lost, so it is converted first.
    if (m_ver1 && IsIndexValid(index) && (static_cast<uint32_t>(flags) & fValidFlags) != Flags(index) &&
        CAD_MsgIsErr(kMsgErrorBox, Convert()))
        return false;
    if (!Lock())
        return false;
    if (!IsIndexValid(index)) {
        Unlock();
        return false;
    }
    const uint32_t value = static_cast<uint32_t>(flags) & fValidFlags;
    if (value != Flags(index)) {
        if (m_readOnly) {
            Unlock();
            return false;
        }
        SetFlagsField(index, value);
        m_dirty = true;
    }
    return Unlock();
}

bool KtSlb::SetObjectID(int index, int objectId)
{
    if (!Lock())
        return false;
    if (!IsIndexValid(index) || m_ver1) {
        Unlock();
        return false;
    }
    if (ObjectID(index) == objectId) {
        Unlock();
        return true;
    }
    if (m_readOnly) {
        Unlock();
        return false;
    }
    SetObjectIdField(index, objectId);
    m_dirty = true;
    if (!Unlock())
        return false;
    return ChangeDefinition(index, [objectId](KtDbSymbol& definition) { definition.SetObjectID(objectId); });
}

KtStatus KtSlb::SymbolStorage(int index, std::unique_ptr<KtSlbStorage>& out)
{
    out.reset();
    if (m_ver1 && CAD_MsgIsErr(kMsgErrorBox, Convert()))
        return kStatusNotFound;
    if (m_lockCount <= 0 || (!m_tree && !m_readFile))
        return kStatusNotLocked;
    const std::string storage = Storage(index);
    if (m_readFile) {
        PfStorage held;
        if (storage.empty() || Failed(m_readFile->Root().OpenStorage(storage, held)))
            return CAD_MsgReport(kMsgErrorBox, int(kIdsCantFindSymbolInLibrary), Name(index).c_str());
        out = std::make_unique<HeldFileStorage>(std::move(held));
        return KT_STATUS_OK;
    }
    bool isStorage = false;
    if (storage.empty() || m_tree->Find({storage}, isStorage) != PfStorageStatus::Ok || !isStorage)
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantFindSymbolInLibrary), Name(index).c_str());
    out = std::make_unique<TreeStorage>(*m_tree, storage);
    return KT_STATUS_OK;
}

// ---- Previews ----------------------------------------------------------------------------------

namespace {

constexpr uint64_t kMaxPreviewBytes = 1u << 20;

const char* PreviewStreamName(HvSlb::eImageSize size)
{
    return size == HvSlb::eImageSmall ? "Small" : size == HvSlb::eImageColor ? "Color" : nullptr;
}

} // namespace

// While a list of previews is filled, the lock that its first missing
// preview takes lasts until the list is done, so that the file is written
// once for all the previews made.
class KtSlb::PreviewBatch {
public:
    explicit PreviewBatch(KtSlb& slb) : m_slb(slb), m_outer(slb.m_previewBatch) { slb.m_previewBatch = true; }
    ~PreviewBatch()
    {
        if (m_outer)
            return;
        m_slb.m_previewBatch = false;
        if (m_slb.m_batchLocked) {
            m_slb.m_batchLocked = false;
            // A preview that cannot be stored is made again next time.
            m_slb.Unlock();
        }
    }
    PreviewBatch(const PreviewBatch&) = delete;
    PreviewBatch& operator=(const PreviewBatch&) = delete;

private:
    KtSlb& m_slb;
    bool m_outer;
};

bool KtSlb::ImageList(eImageSize size, PfImageList& list)
{
    PreviewBatch batch(*this);
    return HvSlb::ImageList(size, list);
}

bool KtSlb::AddToImageList(eImageSize size, PfImageList& list, const HvIntArray& objectIDs)
{
    PreviewBatch batch(*this);
    return HvSlb::AddToImageList(size, list, objectIDs);
}

bool KtSlb::HeldPreview(eImageSize size, int index, PfImage& image)
{
    const char* stream = PreviewStreamName(size);
    if (!m_tree || !stream || !IsIndexValid(index))
        return false;
    const std::string storage = Storage(index);
    std::vector<uint8_t> bytes;
    return !storage.empty() &&
           m_tree->ReadStream({storage, kBitmapsStorage, stream}, bytes, kMaxPreviewBytes) == PfStorageStatus::Ok &&
           image.LoadBmp(bytes) == PfBmpStatus::Ok;
}

void KtSlb::MarkLostObject(int index, PfImage& image)
{
    const int32_t objectId = ObjectID(index);
    if (KtSlbPlannerLink* link = KtSlbGetPlannerLink(); link && objectId != -1 && !link->IsObjectValid(objectId))
        KtSlbMarkInvalidObject(image);
}

bool KtSlb::Image(eImageSize size, int index, PfImage& image)
{
    bool stored = false;
    if (!PlainImage(size, index, image, &stored))
        return false;
    if (stored)
        MarkLostObject(index, image);
    return true;
}

bool KtSlb::PlainImage(eImageSize size, int index, PfImage& image, bool* stored)
{
    if (stored)
        *stored = false;
    // The file this object holds locked is read through the lock: opened
    // anew it would refuse the reader.
    if (m_tree ? HeldPreview(size, index, image) : HvSlb::Image(size, index, image)) {
        if (stored)
            *stored = true;
        return true;
    }
    const char* stream = PreviewStreamName(size);
    if (!stream)
        return false;
    const bool keepLock = m_previewBatch && !m_batchLocked && m_lockCount == 0;
    if (!IsIndexValid(index) || !Lock())
        return false;
    // Made now, in the file, for the next time.
    bool loaded = false;
    const std::string storage = Storage(index);
    bool isStorage = false;
    if (m_tree && !storage.empty() && m_tree->Find({storage}, isStorage) == PfStorageStatus::Ok && isStorage) {
        if (m_tree->Find({storage, kBitmapsStorage}, isStorage) == PfStorageStatus::NotFound)
            m_tree->CreateStorage({storage, kBitmapsStorage});
        std::vector<uint8_t> bytes;
        loaded = CreateStreamBitmap(storage, size, nullptr, nullptr, index) &&
                 m_tree->ReadStream({storage, kBitmapsStorage, stream}, bytes, kMaxPreviewBytes) ==
                     PfStorageStatus::Ok &&
                 image.LoadBmp(bytes) == PfBmpStatus::Ok;
    }
    if (keepLock)
        m_batchLocked = true;
    else
        Unlock();
    if (!loaded)
        image = KtSlbStockPicture(size == eImageColor ? kSlbStockColor : kSlbStockSmall);
    return true;
}

bool KtSlb::Bitmap(int size, PfImage& strip, const HvIntArray& indexes, int limit, bool unused)
{
    (void)unused;
    int cells = GetCount();
    if (limit != INT_MIN && limit < cells)
        cells = limit < 0 ? 0 : limit;
    if (indexes.GetCount() < cells)
        return false;
    {
        // The strip reads the file itself, so a library held locked (also by
        // this object) cannot give one.
        PfCompoundFile file;
        if (file.Open(SystemPath(m_path.Text())) != PfStorageStatus::Ok) {
            CAD_MsgReport(kMsgErrorBox, int(kIdsCantOpenLibrary), std::string(m_path.Text()).c_str());
            return false;
        }
    }
    const eImageSize cellSize = size == eImageColor ? eImageColor : eImageSmall;
    const int c = static_cast<int>(cellSize);
    strip = PfImage(c * cells, c, PfRgba::Opaque(192, 192, 192));
    // The cells show the previews as stored, without the lost-object mark:
    // a list takes the strip's bottom-left pixel for the colour it shows
    // transparent. Missing ones are made under one lock, as for a list.
    PreviewBatch batch(*this);
    for (int j = 0; j < cells; ++j) {
        PfImage cell;
        if (!PlainImage(cellSize, indexes[j], cell, nullptr))
            return false;
        for (int y = 0; y < c && y < cell.Height(); ++y)
            for (int x = 0; x < c && x < cell.Width(); ++x)
                strip.SetPixel(c * j + x, y, cell.Pixel(x, y));
    }
    return true;
}

// ---- Older layouts -----------------------------------------------------------------------------

KtStatus KtSlb::UpdateDirectory(const std::string& path)
{
    const std::string system = SystemPath(path);
    ReleaseHeldFiles(PfFileStatus::Of(system));
    PfCompoundFileWriter tree;
    if (Failed(tree.Lock(system, PfLockMode::Existing)))
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantOpenLibrary), path.c_str());
    std::vector<uint8_t> version, directory;
    const uint64_t limit = PfCompoundFile::kMaxFileSize;
    if (Failed(tree.ReadStream({kVersionStream}, version, limit)) || version.size() < 2 ||
        Failed(tree.ReadStream({kDirectoryStream}, directory, limit))) {
        tree.Abandon();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantReadDirectoryInLibrary), path.c_str());
    }
    const uint16_t stored = PfGetLe16(version.data());
    std::vector<uint8_t> entries;
    int count = 0;
    if ((stored != kVersion512 && stored != kVersion513) ||
        !ConvertOldDirectory(directory, stored, entries, count)) {
        tree.Abandon();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantReadDirectoryInLibrary), path.c_str());
    }
    if (KtSlbPlannerLink* link = KtSlbGetPlannerLink())
        for (int k = 0; k < count; ++k) {
            uint8_t* entry = entries.data() + static_cast<size_t>(k) * kEntrySize;
            KtSlbPutLe32(entry + kObjectIdOffset,
                      static_cast<uint32_t>(link->LookupObjectID(FieldText(entry, kNameOffset, kNameSize), path)));
        }
    if (Failed(tree.WriteStream({kDirectoryStream}, entries))) {
        tree.Abandon();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), path.c_str());
    }
    for (int k = 0; k < count; ++k) {
        const std::string storage = FieldText(entries.data() + static_cast<size_t>(k) * kEntrySize, kStorageOffset,
                                              kStorageSize);
        bool isStorage = false;
        if (storage.empty() || tree.Find({storage}, isStorage) != PfStorageStatus::Ok || !isStorage) {
            tree.Abandon();
            return kStatusCantMakeStorage;
        }
        if (tree.Find({storage, kBitmapsStorage}, isStorage) != PfStorageStatus::Ok || !isStorage) {
            tree.Abandon();
            return kStatusCantWrite;
        }
        for (const char* old : {"Medium", "Large"}) {
            const PfStorageStatus removed = tree.Remove({storage, kBitmapsStorage, old});
            if (removed != PfStorageStatus::Ok && removed != PfStorageStatus::NotFound) {
                tree.Abandon();
                return kStatusCantWrite;
            }
        }
    }
    // Without the new version record the file would read as the old layout
    // with new entries: the whole upgrade is dropped instead.
    if (!WriteVersionStream(tree)) {
        tree.Abandon();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), path.c_str());
    }
    if (Failed(tree.Unlock()))
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantCreateSymbolLibrary), path.c_str());
    return KT_STATUS_OK;
}

// ---- Version-1 libraries ----------------------------------------------------------------------

KtStatus KtSlb::Ver1Open(const char* path)
{
    const std::string text = path ? path : "";
    std::vector<uint8_t> entries;
    int count = 0;
    switch (KtSlbVer1::Scan(SystemPath(text), entries, count)) {
    case KtSlbVer1::eOk: break;
    case KtSlbVer1::eCantOpen: return CAD_MsgReport(kMsgErrorBox, int(kIdsCantOpenLibrary), text.c_str());
    case KtSlbVer1::eNoMemory:
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantAllocateDirectoryForLibrary), text.c_str());
    }
    FreeIndex();
    if (count > 0 && !AllocIndex(count))
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantAllocateDirectoryForLibrary), text.c_str());
    if (count > 0)
        std::memcpy(m_index.data(), entries.data(), entries.size());
    m_count = count;
    m_path = HvFile(text);
    m_isOpen = true;
    m_version = kVersion1;
    m_ver1 = true;
    m_lockCount = 0;
    m_dirty = false;
    RecordStatus();
    return KT_STATUS_OK;
}

KtStatus KtSlb::Ver1ReadSymbol(KtDwg* drawing, const char* name, eOpFlags flags, KtDbSymbol** out)
{
    (void)drawing;
    (void)flags;
    if (out)
        *out = nullptr;
    const std::string wanted = name ? name : "";
    if (!m_ver1 || !Lock())
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantReadVersion10SymbolLibrary), m_path.Text().c_str());
    int index = -1;
    if (!IsSymbol(wanted.c_str(), &index)) {
        Unlock();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsUnableToFindSymbolInLibraryFile), wanted.c_str());
    }
    KtSlbVer1::File file;
    if (!file.Open(SystemPath(m_path.Text()))) {
        Unlock();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantReadVersion10SymbolLibrary), m_path.Text().c_str());
    }
    KtSlbVer1::Record header;
    const bool found = file.ReadHeader(static_cast<uint32_t>(ObjectID(index)), header) &&
                       header.tag == KtSlbVer1::kTagHeader;
    file.Close();
    Unlock();
    // The records of the first format need its own drawing reader, which this
    // program does not have: the symbol cannot be read.
    (void)found;
    return CAD_MsgReport(kMsgErrorBox, int(kIdsUnableToFindSymbolInLibraryFile), wanted.c_str());
}

KtStatus KtSlb::Convert()
{
    if (!m_ver1)
        return kStatusAlreadyNew;
    const std::string path = m_path.Text();
    if (CAD_MsgBox(nullptr, 0, kAskOkCancel, int(kIdsDoYouWantToUpdateToA), path.c_str()) != KT_IDOK)
        return kStatusConvertCancelled;
    if (m_readOnly)
        return kStatusConvertReadOnly;
    const std::string backupName = WithExtension(path, "SL1");
    const std::string workName = WithExtension(path, "SLx");
    if (HvFile::IsExisting(backupName.c_str()) &&
        CAD_MsgBox(nullptr, 0, kAskOkCancel, int(kIdsBackupFileAlreadyExistsOverwrite), backupName.c_str()) != KT_IDOK)
        return kStatusConvertCancelled;
    // A file that is not a library of the first format, or one in which no
    // symbol could be found, would become an empty library: it is kept.
    if (!IsValid(path) || GetCount() == 0)
        return kStatusConvertError;
    const std::string workSystem = SystemPath(workName);
    auto dropWork = [&] { ::unlink(workSystem.c_str()); };
    {
        // A work file left by an earlier attempt is ours to replace.
        dropWork();
        KtSlb target;
        KtStatus status = target.Create(workName.c_str());
        if (CAD_MsgIsErr(kMsgErrorBox, status))
            return CAD_MsgGetLastErr();
        KtDwg work;
        if (!work.Create()) {
            target.Close();
            dropWork();
            return kStatusConvertError;
        }
        if (!Lock() || !target.Lock()) {
            if (m_lockCount > 0)
                Unlock();
            target.Close();
            dropWork();
            return kStatusConvertError;
        }
        bool ok = true;
        for (int i = 0; ok && i < GetCount(); ++i) {
            KtDbSymbol* definition = nullptr;
            // A symbol that cannot be read stops the conversion: no library
            // loses a symbol to it.
            ok = Ver1ReadSymbol(&work, Name(i).c_str(), eOpNone, &definition) == KT_STATUS_OK && definition &&
                 target.AddSymbol(&work, definition, false) == KT_STATUS_OK;
        }
        ok = target.Unlock() && ok;
        Unlock();
        target.Close();
        if (!ok) {
            dropWork();
            return kStatusConvertError;
        }
    }
    const int locks = m_lockCount;
    while (m_lockCount > 0)
        Unlock();
    // The old file is kept beside as a copy; the new one takes its name in
    // one rename, so the name always names a whole library.
    const std::string system = SystemPath(path);
    if (!CopyFileReplacing(system, SystemPath(backupName)) || ::rename(workSystem.c_str(), system.c_str()) != 0) {
        dropWork();
        return kStatusFileError;
    }
    KtSlbRO::Close();
    m_ver1 = false;
    if (!Open(HvFile(path), false))
        return kStatusFileError;
    for (int k = 0; k < locks; ++k)
        if (!Lock())
            return kStatusFileError;
    return KT_STATUS_OK;
}
