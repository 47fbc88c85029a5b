/*
 * Reads symbol library files: the directory is loaded into memory as entries of the current
 * layout, and a definition is fetched from its own storage only when asked for. Open finds the
 * version, loads or converts the directory, records the file's state and keeps the compound file
 * open for later reads. ReleaseHeldFiles can take that file away from a reader that stays open,
 * after which each read opens the file for itself. Two lists are shared by the whole program: the
 * directories remembered by file state, and the readers that hold a file.
 */
#include "core/symbols/KtSlbRO.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>

#include "base/hv/HvArray.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtLoad.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbVer1.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/CAD_Msg.h"
#include "geometry/primitives/KtGeExtent.h"
#include "core/symbols/KtSlbBytes.h"
#include "platform/PfByteOrder.h"
#include "platform/PfCompoundFile.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr const char* kVersionStream = "Version";
constexpr const char* kDirectoryStream = "Directory";
constexpr const char* kDefinitionStream = "Halvern2D";

// The older layouts' fields: offset and size, storage size 0 for none.
struct OldLayout {
    int entrySize;
    int nameOffset, nameSize;
    int typeOffset, typeSize;
    int descriptionOffset, descriptionSize;
    int storageOffset, storageSize;
    int flagsOffset;
};
// In layout 512 the flags follow the description directly at 112; layout 513 has a 32-byte storage
// name at 112 and its flags at 144.
constexpr OldLayout kLayout512{120, 0, 32, 32, 16, 48, 64, 0, 0, 112};
constexpr OldLayout kLayout513{152, 0, 32, 32, 16, 48, 64, 112, 32, 144};

// Copies a text field of an old entry into a field of a new one: the bytes
// up to the old field's terminator (or its whole width), cut to what the new
// field holds with its terminator.
void CopyField(const uint8_t* from, int fromSize, uint8_t* to, int toSize)
{
    const void* end = std::memchr(from, 0, static_cast<size_t>(fromSize));
    size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - from) : static_cast<size_t>(fromSize);
    // One byte is kept for the terminator: 32 bytes without a zero, copied into a 32-byte field,
    // keep their first 31.
    if (n > static_cast<size_t>(toSize - 1))
        n = static_cast<size_t>(toSize - 1);
    std::memcpy(to, from, n);
    std::memset(to + n, 0, static_cast<size_t>(toSize) - n);
}

std::string SystemPath(const std::string& path) { return HvFile::ToSystemPath(path); }

// A storage held by the reader: the symbol's storage in a file opened here.
class FileStorage : public KtSlbStorage {
public:
    explicit FileStorage(const PfStorage& storage) : m_storage(storage) {}
    bool ReadStream(const char* name, std::vector<uint8_t>& out, uint64_t limit) const override
    {
        PfStream stream;
        return m_storage.OpenStream(name, stream) == PfStorageStatus::Ok &&
               stream.ReadAll(out, limit) == PfStorageStatus::Ok;
    }

private:
    // Only a reference: the PfStorage must outlive this object, as the local one in
    // ReadDefinitionBytes does.
    const PfStorage& m_storage;
};

// The directories of the library files this program last wrote or read for
// writing, by the state of the file they were read from or written into:
// opening such a file again takes its directory from here instead of
// reading the file.
struct KtSlbKnownDirectory {
    // The key of the record. A file whose state differs in what PfFileStatus compares is not
    // matched, and its directory is read from the file again.
    PfFileStatus status;
    uint16_t version = 0;
    int count = 0;
    std::vector<uint8_t> entries;
};
constexpr size_t kKnownDirectories = 8;

std::vector<KtSlbKnownDirectory>& KnownDirectories()
{
    static std::vector<KtSlbKnownDirectory> known;
    return known;
}

// The pointer answered points into the list, so it must not be used after RememberDirectory has
// added or erased a record.
const KtSlbKnownDirectory* FindKnownDirectory(const PfFileStatus& status)
{
    if (!status.exists)
        return nullptr;
    for (const KtSlbKnownDirectory& known : KnownDirectories())
        if (known.status == status)
            return &known;
    return nullptr;
}

} // namespace

KtSlbRO::KtSlbRO() = default;

// A missing file leaves the object closed without a message; Open called directly would show one.
KtSlbRO::KtSlbRO(const std::string& path)
{
    if (HvFile::IsExisting(path.c_str()))
        Open(HvFile(path));
}

namespace {
// The readers holding their files open; all on the user-interface thread.
std::vector<KtSlbRO*>& Holders()
{
    static std::vector<KtSlbRO*> holders;
    return holders;
}
} // namespace

KtSlbRO::~KtSlbRO() { ReleaseHeld(); }

// The earlier file is released first, which keeps the rule that a reader stands in Holders once
// while m_held is set and not at all otherwise. A null file, as Open passes for a version-1
// library, only releases.
void KtSlbRO::Hold(std::unique_ptr<PfCompoundFile> file)
{
    ReleaseHeld();
    if (!file)
        return;
    m_held = std::move(file);
    Holders().push_back(this);
}

// Closes the file but leaves the directory, path and status as they are, so names and flags can
// still be read from memory.
void KtSlbRO::ReleaseHeld()
{
    if (!m_held)
        return;
    m_held.reset();
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

// Hands the open file to the caller without closing it. The reader leaves the list, so
// ReleaseHeldFiles no longer reaches that file and the caller decides when it is closed.
std::unique_ptr<PfCompoundFile> KtSlbRO::TakeHeldFile()
{
    if (!m_held)
        return nullptr;
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    return std::move(m_held);
}

// Makes the readers in this program let go of one file. Files are matched by device and inode, not
// by path, so a reader that opened the same file under another path is found too.
void KtSlbRO::ReleaseHeldFiles(const PfFileStatus& file)
{
    // A copy: releasing changes the list.
    const std::vector<KtSlbRO*> holders = Holders();
    for (KtSlbRO* reader : holders)
        if (reader->m_status.device == file.device && reader->m_status.inode == file.inode)
            reader->ReleaseHeld();
}

// Answers kVersion1 for whatever the probe does not accept as a compound file, so that answer
// alone does not prove a version-1 library. Zero means a compound file whose version could not be
// read. The bytes 02 02 give 0x0202, which is 514.
uint16_t KtSlbRO::ReadFileVersion(const std::string& path)
{
    const std::string system = SystemPath(path);
    const PfStorageStatus probe = PfCompoundFile::Probe(system);
    if (probe != PfStorageStatus::Ok)
        return kVersion1;
    PfCompoundFile file;
    PfStream stream;
    uint8_t bytes[2];
    if (file.Open(system) != PfStorageStatus::Ok ||
        file.Root().OpenStream(kVersionStream, stream) != PfStorageStatus::Ok ||
        stream.ReadAt(0, bytes, sizeof bytes) != PfStorageStatus::Ok)
        return 0;
    return PfGetLe16(bytes);
}

// For a compound file the version number alone decides and the directory is not read. The
// kVersion1 answer also covers files of other kinds, so there the content is checked as well.
bool KtSlbRO::IsValid(const std::string& path)
{
    const uint16_t version = ReadFileVersion(path);
    if (version > kVersion1)
        return true;
    if (version != kVersion1)
        return false;
    return KtSlbVer1::LooksValid(SystemPath(path));
}

// Stores a copy of the directory under m_status, so RecordStatus must have run for the file the
// entries came from. Closed objects, missing files and versions below 514 are not remembered.
void KtSlbRO::RememberDirectory() const
{
    if (!IsOpen() || !m_status.exists || m_version < kVersion514)
        return;
    auto& known = KnownDirectories();
    // A file has one state at a time: what was known of it before is gone.
    std::erase_if(known, [&](const KtSlbKnownDirectory& k) {
        return k.status.device == m_status.device && k.status.inode == m_status.inode;
    });
    // Records are added at the end, so the front one was stored longest ago; with eight held, a
    // ninth file pushes it out. A file stored again moves to the end.
    if (known.size() >= kKnownDirectories)
        known.erase(known.begin());
    KtSlbKnownDirectory made;
    made.status = m_status;
    made.version = m_version;
    made.count = m_count;
    // Only the m_count entries in use are copied, not the spare capacity. The count is widened
    // before the multiplication so that the product is not formed in int.
    made.entries.assign(m_index.begin(), m_index.begin() + static_cast<std::ptrdiff_t>(m_count) * kEntrySize);
    known.push_back(std::move(made));
}

// Fills the object from a remembered directory without opening the file. It sets neither m_status,
// m_readOnly nor the held file, so those remain the caller's task. On false the object is as it
// was before the call.
bool KtSlbRO::TakeKnownDirectory(const HvFile& path, const PfFileStatus& status)
{
    const KtSlbKnownDirectory* known = FindKnownDirectory(status);
    if (!known)
        return false;
    std::vector<uint8_t> before;
    // The present index is set aside, not freed, because AllocIndex may fail; the swap back with
    // the old count and capacity then restores it.
    before.swap(m_index);
    const int count = m_count, capacity = m_capacity;
    m_count = m_capacity = 0;
    if (known->count > 0 && !AllocIndex(known->count)) {
        m_index.swap(before);
        m_count = count;
        m_capacity = capacity;
        return false;
    }
    if (known->count > 0)
        std::memcpy(m_index.data(), known->entries.data(), known->entries.size());
    m_count = known->count;
    m_isOpen = true;
    m_path = path;
    m_version = known->version;
    return true;
}

// Works from m_path, so it must run after the path of the newly loaded library has been set.
void KtSlbRO::RecordStatus()
{
    const std::string system = SystemPath(m_path.Text());
    m_status = PfFileStatus::Of(system);
    m_readOnly = PfIsReadOnlyFile(system);
}

bool KtSlbRO::Open(const HvFile& file)
{
    // A failed open leaves the object closed, not on the file it had; the
    // path given may be this object's own.
    const HvFile path = file;
    Close();
    if (!HvFile::IsExisting(path.Text().c_str())) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantOpenLibrary), path.Text().c_str());
        return false;
    }
    // One opening of the file serves the version, the directory and the
    // reads that follow while this object is open.
    const std::string system = SystemPath(path.Text());
    // Taken before the file is opened. If the status recorded after loading differs, the file may
    // have changed during the read, and its directory is not remembered under a state it may not
    // belong to.
    const PfFileStatus before = PfFileStatus::Of(system);
    auto held = std::make_unique<PfCompoundFile>();
    // Stays kVersion1 when the probe rejects the file as a compound file. A compound file whose
    // version stream cannot be read gives 0, which ends the open with a message of its own.
    uint16_t version = kVersion1;
    if (PfCompoundFile::Probe(system) == PfStorageStatus::Ok) {
        PfStream stream;
        uint8_t bytes[2];
        version = held->Open(system) == PfStorageStatus::Ok &&
                          held->Root().OpenStream(kVersionStream, stream) == PfStorageStatus::Ok &&
                          stream.ReadAt(0, bytes, sizeof bytes) == PfStorageStatus::Ok
                      ? PfGetLe16(bytes)
                      : 0;
    }
    if (version == 0) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToReadSymbolLibraryVersion), path.Text().c_str());
        return false;
    }
    bool loaded = false;
    if (version == kVersion1) {
        // The scan reads a version-1 file by its path, so no compound file is kept; the null
        // pointer later tells Hold that there is nothing to hold.
        held.reset();
        std::vector<uint8_t> entries;
        int count = 0;
        if (KtSlbVer1::Scan(system, entries, count) == KtSlbVer1::eOk) {
            FreeIndex();
            if (count == 0 || AllocIndex(count)) {
                if (count > 0)
                    std::memcpy(m_index.data(), entries.data(), entries.size());
                m_count = count;
                m_isOpen = true;
                m_path = path;
                m_version = kVersion1;
                loaded = true;
            }
        }
    } else {
        loaded = LoadDirectory(path, version, held.get());
    }
    if (!loaded) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantOpenLibrary), path.Text().c_str());
        return false;
    }
    RecordStatus();
    // A writer of this program opening the file as it is now needs not read
    // it again.
    if (m_status == before)
        RememberDirectory();
    // Comes after RecordStatus because ReleaseHeldFiles recognises a reader by the device and
    // inode in m_status.
    Hold(std::move(held));
    return true;
}

// Loads the directory of a compound file, through the given file when it is open, else through one
// opened for this call. Versions 512 and 513 have their own entry sizes; 514 and each higher
// number are read in the current layout. The caller shows the message on failure.
bool KtSlbRO::LoadDirectory(const HvFile& path, uint16_t version, const PfCompoundFile* file)
{
    // 257 to 511 name no layout this program knows.
    if (version <= kVersion1 || (version < kVersion514 && version != kVersion512 && version != kVersion513))
        return false;
    PfCompoundFile own;
    if (!file || !file->IsOpen()) {
        if (own.Open(SystemPath(path.Text())) != PfStorageStatus::Ok)
            return false;
        file = &own;
    }
    // Whatever the layout, a directory that would not fit its entries in
    // memory is refused before it is read.
    const int entrySize = version == kVersion512 ? kEntrySize512 : version == kVersion513 ? kEntrySize513 : kEntrySize;
    // Allows as many entries as keep count * kEntrySize within int, measured in the file's own
    // entry size, plus a partial entry at the end. With 120-byte entries that tail may be up to
    // 119 bytes long.
    const uint64_t limit =
        static_cast<uint64_t>(INT_MAX / kEntrySize) * static_cast<uint64_t>(entrySize) + static_cast<uint64_t>(entrySize - 1);
    PfStream stream;
    std::vector<uint8_t> bytes;
    if (file->Root().OpenStream(kDirectoryStream, stream) != PfStorageStatus::Ok ||
        stream.ReadAll(bytes, limit) != PfStorageStatus::Ok)
        return false;
    std::vector<uint8_t> converted;
    int count = 0;
    // After this branch, bytes holds current-layout entries for each version, so the copy below
    // needs to know one entry size only.
    if (entrySize != kEntrySize) {
        if (!ConvertOldDirectory(bytes, version, converted, count))
            return false;
        bytes.swap(converted);
    } else {
        // A trailing partial entry is ignored.
        count = static_cast<int>(bytes.size() / kEntrySize);
    }
    // The old index is given up only after reading and conversion have succeeded; a refused
    // directory returns before this point.
    FreeIndex();
    if (count > 0 && !AllocIndex(count))
        return false;
    if (count > 0)
        std::memcpy(m_index.data(), bytes.data(), static_cast<size_t>(count) * kEntrySize);
    m_count = count;
    m_isOpen = true;
    m_path = path;
    // Keeps the number found in the file. After a 512 or 513 directory was converted it still
    // tells the file's layout, although m_index holds entries in the current one.
    m_version = version;
    return true;
}

// Rewrites entries of layout 512 or 513 in the current layout, in memory only. The order is kept,
// so a symbol's index stays the same. The count is set only on success.
bool KtSlbRO::ConvertOldDirectory(const std::vector<uint8_t>& bytes, uint16_t version, std::vector<uint8_t>& entries,
                                  int& count)
{
    const OldLayout* layout = version == kVersion512 ? &kLayout512 : version == kVersion513 ? &kLayout513 : nullptr;
    if (!layout)
        return false;
    // The division drops a partial entry at the end: 250 bytes of 120-byte entries give 2 entries,
    // and the last 10 bytes are ignored.
    const size_t n = bytes.size() / static_cast<size_t>(layout->entrySize);
    if (n > static_cast<size_t>(INT_MAX / kEntrySize))
        return false;
    try {
        entries.assign(n * kEntrySize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t k = 0; k < n; ++k) {
        const uint8_t* from = bytes.data() + k * static_cast<size_t>(layout->entrySize);
        uint8_t* to = entries.data() + k * kEntrySize;
        CopyField(from + layout->nameOffset, layout->nameSize, to + kNameOffset, kNameSize);
        CopyField(from + layout->typeOffset, layout->typeSize, to + kTypeOffset, kTypeSize);
        CopyField(from + layout->descriptionOffset, layout->descriptionSize, to + kDescriptionOffset,
                  kDescriptionSize);
        // Layout 512 has no storage field, so the symbol's name serves as its storage name;
        // ReadDefinitionBytes then looks for a storage of that name.
        if (layout->storageSize > 0)
            CopyField(from + layout->storageOffset, layout->storageSize, to + kStorageOffset, kStorageSize);
        else
            CopyField(from + layout->nameOffset, layout->nameSize, to + kStorageOffset, kStorageSize);
        KtSlbPutLe32(to + kFlagsOffset, PfGetLe32(from + layout->flagsOffset) & fValidFlags);
        // All bits set reads back as -1, meaning no object id. ReadSymbol then asks the planner
        // link if the definition has no id of its own either.
        KtSlbPutLe32(to + kObjectIdOffset, 0xFFFFFFFFu);
    }
    count = static_cast<int>(n);
    return true;
}

// Releases the file before the status is cleared, since the status identifies the file while it is
// held. Remembered directories stay, so a later open can still use them.
bool KtSlbRO::Close()
{
    ReleaseHeld();
    HvSlb::Close();
    m_status = PfFileStatus{};
    m_readOnly = false;
    return true;
}

// Unsorted, position i in the list is symbol index i; after sorting, positions no longer serve as
// indexes.
int KtSlbRO::Names(HvStringArray& names, bool sort) const
{
    names.RemoveAll();
    for (int i = 0; i < GetCount(); ++i)
        names.Add(Name(i));
    if (sort && names.GetCount() > 0)
        names.Sort();
    return names.GetCount();
}

// Adds one type per symbol and filters no repeats here.
int KtSlbRO::Types(HvStringArray& types, bool sort) const
{
    types.RemoveAll();
    for (int i = 0; i < GetCount(); ++i)
        types.Add(Type(i));
    if (sort && types.GetCount() > 0)
        types.Sort();
    return types.GetCount();
}

std::string KtSlbRO::Name(int index) const
{
    return IsIndexValid(index) ? FieldText(EntryData(index), kNameOffset, kNameSize) : std::string();
}

std::string KtSlbRO::Type(int index) const
{
    return IsIndexValid(index) ? FieldText(EntryData(index), kTypeOffset, kTypeSize) : std::string();
}

std::string KtSlbRO::Description(int index) const
{
    return IsIndexValid(index) ? FieldText(EntryData(index), kDescriptionOffset, kDescriptionSize) : std::string();
}

std::string KtSlbRO::Storage(int index) const
{
    return IsIndexValid(index) ? FieldText(EntryData(index), kStorageOffset, kStorageSize) : std::string();
}

// Gives the bits as stored, and 0 for an invalid index, which cannot be told from a symbol with no
// flags set.
uint32_t KtSlbRO::RawFlags(int index) const
{
    return IsIndexValid(index) ? PfGetLe32(EntryData(index) + kFlagsOffset) : 0;
}

uint32_t KtSlbRO::Flags(int index) const { return RawFlags(index) & fValidFlags; }

bool KtSlbRO::IsSymbol(const char* name, int* index) const
{
    if (!IsOpen() || !name)
        return false;
    const int found = FindSymbol(name);
    if (found < 0)
        return false;
    if (index)
        *index = found;
    return true;
}

// The index is not checked, so the caller must pass a valid one. The field is cleared first and
// takes at most size - 1 bytes, so it ends in a zero byte and keeps nothing of a longer old text:
// a 32-byte field takes 31 bytes.
void KtSlbRO::SetField(int index, int offset, int size, const std::string& utf8)
{
    uint8_t* field = EntryData(index) + offset;
    std::memset(field, 0, static_cast<size_t>(size));
    // Each character becomes one byte: cutting the encoded text never splits
    // a character.
    const std::string bytes = PfTextCodec::Utf8ToWindows1252(utf8);
    const size_t n = std::min(bytes.size(), static_cast<size_t>(size - 1));
    std::memcpy(field, bytes.data(), n);
}

// Bits outside fValidFlags are dropped on writing, so they do not reach the entry. As in SetField,
// the index must be valid.
void KtSlbRO::SetFlagsField(int index, uint32_t flags)
{
    KtSlbPutLe32(EntryData(index) + kFlagsOffset, flags & fValidFlags);
}

void KtSlbRO::SetObjectIdField(int index, int32_t objectId)
{
    KtSlbPutLe32(EntryData(index) + kObjectIdOffset, static_cast<uint32_t>(objectId));
}

// Gets the undecoded bytes of one definition, from the storage the caller passes or else from the
// library file. A stream that cannot be read within kMaxDefinitionBytes is answered as a symbol
// not found.
KtStatus KtSlbRO::ReadDefinitionBytes(int index, const KtSlbStorage* storage, std::vector<uint8_t>& bytes,
                                      bool quiet)
{
    const std::string name = Name(index);
    const auto notFound = [&] {
        return quiet ? KtStatusMake(kIdsCantFindSymbolInLibrary, kMsgErrorBox)
                     : CAD_MsgReport(kMsgErrorBox, int(kIdsCantFindSymbolInLibrary), name.c_str());
    };
    if (storage) {
        if (!storage->ReadStream(kDefinitionStream, bytes, kMaxDefinitionBytes))
            return notFound();
        return KT_STATUS_OK;
    }
    // The file this object holds open since Open, else one opened for this
    // read alone.
    std::unique_ptr<PfCompoundFile> opened;
    const PfCompoundFile* root = m_held.get();
    if (!root) {
        if (KtStatus status = RootStorage(opened); status != KT_STATUS_OK)
            return status;
        root = opened.get();
    }
    PfStorage symbol;
    const std::string storageName = Storage(index);
    // An entry without a storage name is refused here and not looked up in the file.
    bool read = !storageName.empty() && root->Root().OpenStorage(storageName, symbol) == PfStorageStatus::Ok;
    if (read) {
        FileStorage held(symbol);
        read = held.ReadStream(kDefinitionStream, bytes, kMaxDefinitionBytes);
    }
    // Closes only a file opened for this read; with a held file, opened is null and nothing
    // happens. The bytes are already copied out, so they do not depend on the file.
    ReleaseRootStorage(opened);
    if (!read)
        return notFound();
    return KT_STATUS_OK;
}

KtStatus KtSlbRO::RootStorage(std::unique_ptr<PfCompoundFile>& root)
{
    root = std::make_unique<PfCompoundFile>();
    if (root->Open(SystemPath(m_path.Text())) != PfStorageStatus::Ok) {
        root.reset();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantOpenLibrary), m_path.Text().c_str());
    }
    return KT_STATUS_OK;
}

KtStatus KtSlbRO::ReleaseRootStorage(std::unique_ptr<PfCompoundFile>& root)
{
    root.reset();
    return KT_STATUS_OK;
}

// Reads the bytes of a definition, has the drawing's symbol table build the symbol from them, and
// fills in a missing object id. On failure *out is null, since it is cleared first and set only at
// the end. With eOpQuiet an unreadable definition gives the same status without a message.
KtStatus KtSlbRO::ReadSymbol(KtDwg* drawing, int index, eOpFlags flags, const KtSlbStorage* storage,
                             KtDbSymbol** out)
{
    if (out)
        *out = nullptr;
    // Cleared before the first return, so a failed read does not leave the answer of an earlier
    // symbol behind.
    m_symbolUpdated = false;
    if (!IsIndexValid(index))
        return kStatusNotFound;
    std::vector<uint8_t> bytes;
    if (KtStatus status = ReadDefinitionBytes(index, storage, bytes, (flags & eOpQuiet) != 0);
        status != KT_STATUS_OK)
        return status;

    KtDbSymbol* definition = nullptr;
    // Without a drawing or a symbol table the definition stays null, and the call ends with the
    // unable-to-read status below.
    auto* symbols = drawing ? dynamic_cast<KtTbl_SYMBOL*>(drawing->GetSymbolPtr()) : nullptr;
    if (symbols) {
        try {
            PfMemFile file(std::move(bytes));
            KtLoad load(drawing->EntityHost(), &file, (flags & eOpReadSymbols) ? KtLoad::kLoadReadSymbols : 0);
            definition = symbols->LoadSymbol_CAD3D(load);
            // Must be asked while load still exists; it is destroyed at the end of this block.
            m_symbolUpdated = definition && load.SymbolUpdated();
        } catch (const std::exception&) {
            definition = nullptr;
        }
    }
    // The id in the definition wins, then the one in the directory entry, then the planner's
    // answer for the name. With -1 in the definition and 4711 in the entry, the symbol gets 4711
    // and the planner is not asked. If none has one, the id stays -1.
    if (definition && definition->ObjectID() == -1) {
        const int32_t stored = ObjectID(index);
        if (stored != -1) {
            definition->SetObjectID(stored);
        } else if (KtSlbPlannerLink* link = KtSlbGetPlannerLink()) {
            const int found = link->LookupObjectID(definition->Name(), m_path.Text());
            if (found != -1)
                definition->SetObjectID(found);
        }
    }
    if (!definition)
        return (flags & eOpQuiet)
                   ? KtStatusMake(kIdsUnableToReadSymbolFromLibraryFile, kMsgErrorBox)
                   : CAD_MsgReport(kMsgErrorBox, int(kIdsUnableToReadSymbolFromLibraryFile), Name(index).c_str());
    if (out)
        *out = definition;
    return KT_STATUS_OK;
}

// Reduces the outcome to a pointer: null stands for each kind of failure, so a caller that needs
// the reason must use ReadSymbol.
KtDbSymbol* KtSlbRO::LoadSymbol(KtDwg* drawing, int index, eOpFlags flags, const KtSlbStorage* storage)
{
    KtDbSymbol* definition = nullptr;
    return ReadSymbol(drawing, index, flags, storage, &definition) == KT_STATUS_OK ? definition : nullptr;
}

// Has to load the whole definition into the drawing to measure it. False means that it could not
// be loaded or that it has no extent.
bool KtSlbRO::GetExtent(KtDwg* drawing, int index, KtGeExtent& extent, eOpFlags flags, const KtSlbStorage* storage)
{
    KtDbSymbol* definition = LoadSymbol(drawing, index, flags, storage);
    return definition && definition->GetExtent(extent);
}

// Copies one symbol into a library open for writing. The lock is taken before the duplicate check
// and kept until the symbol is added, so both see the same directory. Each return after a
// successful Lock needs its Unlock, as the locks nest; a caller copying many symbols can hold one
// lock around them all.
KtStatus KtSlbRO::CopySymbol(int index, KtSlb& target, bool warn)
{
    if (!target.Lock())
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantOpenLibrary), target.FileName().Text().c_str());
    const std::string name = Name(index);
    // AddSymbol would replace a symbol with the same object id or name, so the check comes first
    // and the target's symbol stays. Without warn, OK can therefore also mean that nothing was
    // copied.
    if (target.FindSymbol(ObjectID(index)) >= 0 || target.FindName(name) >= 0) {
        target.Unlock();
        if (warn)
            return CAD_MsgReport(kMsgErrorBox, int(kIdsDuplicateSymbolNameFoundIEAlready), name.c_str());
        return KT_STATUS_OK;
    }
    // A temporary drawing receives the definition, so the user's drawing is not touched. It lasts
    // until the function returns, by which time AddSymbol is done with the definition.
    KtDwg work;
    if (!work.Create()) {
        target.Unlock();
        return CAD_MsgReport(kMsgErrorBox, int(kIdsCantMoveASymbolOutOfA), name.c_str());
    }
    KtDbSymbol* definition = nullptr;
    KtStatus status = ReadSymbol(&work, index, eOpNone, nullptr, &definition);
    if (definition) {
        status = target.AddSymbol(&work, definition, true);
        CAD_MsgIsErr(kMsgErrorBox, status);
    }
    target.Unlock();
    return status;
}

// Puts the library in bits 16 to 27 and index + 1 in the low 16 bits. Library 3 with index 7 gives
// 0x00030008. Index -1, no symbol, leaves the low bits 0; with library 0 the result is 0, the same
// value as for refused arguments.
int32_t KtSlbRO::Pack(int library, int index)
{
    // Outside these, the value would run into the flag bits or wrap into
    // another symbol.
    if (library < 0 || library > 0xFFF || index < -1 || index >= 0xFFFF)
        return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(library) << 16) | static_cast<uint32_t>(index + 1));
}

// Reverses Pack and also gives the three top bits, which Pack leaves clear. 0x80030008 gives
// library 3, index 7 and bit31 true; 0 gives library 0 and index -1. Null pointers skip the parts
// not wanted, and bit 28 is ignored.
int KtSlbRO::Unpack(int32_t reference, int* library, bool* bit31, bool* bit30, bool* bit29)
{
    const uint32_t value = static_cast<uint32_t>(reference);
    if (library)
        *library = static_cast<int>((value >> 16) & 0xFFFu);
    if (bit31)
        *bit31 = (value & 0x80000000u) != 0;
    if (bit30)
        *bit30 = (value & 0x40000000u) != 0;
    if (bit29)
        *bit29 = (value & 0x20000000u) != 0;
    return static_cast<int>(value & 0xFFFFu) - 1;
}
