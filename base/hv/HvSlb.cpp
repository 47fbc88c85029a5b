/*
 * Loads the directory stream of a compound file into a table of fixed-size entries and answers
 * lookups by index, object ID or name from that table alone. Open closes the file once the table
 * is read, so a preview opens it again through the remembered path. Image follows the storage name
 * in an entry to a stored bitmap, and the image list methods call it for one entry after another
 * inside a PreviewBatch, so that they share one open file. The table's bytes, m_count and
 * m_capacity describe the same memory and must change together.
 */
#include "base/hv/HvSlb.h"

#include <climits>
#include <sys/stat.h>
#include <cstring>
#include <new>

#include "base/hv/HvArray.h"
#include "platform/PfByteOrder.h"
#include "platform/PfCompoundFile.h"
#include "platform/PfImage.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr const char *kVersionStream = "Version";
constexpr const char *kDirectoryStream = "Directory";
constexpr const char *kBitmapsStorage = "Bitmaps";

// A stored preview is a 4-bit bitmap file of under 1 KB; anything far larger
// is not a preview.
constexpr uint64_t kMaxPreviewBytes = 1u << 20;

// The background of every preview; transparent in image lists.
constexpr PfRgba kMaskColour = PfRgba::Opaque(192, 192, 192);

// The cast makes a stored 0xFFFFFFFF read as -1, the ID that FindSymbol refuses to look for.
int32_t Le32(const uint8_t *p) { return static_cast<int32_t>(PfGetLe32(p)); }

// Any other size gives null, which Image must test before it opens a stream by this name.
const char *PreviewStream(HvSlb::eImageSize size)
{
    switch (size) {
    case HvSlb::eImageSmall: return "Small";
    case HvSlb::eImageColor: return "Color";
    }
    return nullptr;
}

} // namespace

// Keeps the library file open for the previews of one image list, and closes
// it when the list is done.
class HvSlb::PreviewBatch {
public:
    // m_outer takes the old flag before the body sets it. A nested batch therefore sees true and
    // leaves the file to the outer one.
    explicit PreviewBatch(HvSlb& slb) : m_slb(slb), m_outer(slb.m_batchActive) { slb.m_batchActive = true; }
    ~PreviewBatch()
    {
        if (m_outer)
            return;
        m_slb.m_batchActive = false;
        m_slb.m_batchFile.reset();
    }
    PreviewBatch(const PreviewBatch&) = delete;
    PreviewBatch& operator=(const PreviewBatch&) = delete;

private:
    // Held by reference, so the library has to outlive the batch.
    HvSlb& m_slb;
    bool m_outer;
};

HvSlb::HvSlb() = default;

// Only the used entries are copied: 20 entries in room for 32 give a copy with room for 20. The
// batch state is not taken over, so a copy opens a file of its own.
HvSlb::HvSlb(const HvSlb& other)
    : m_path(other.m_path), m_isOpen(other.m_isOpen), m_version(other.m_version),
      m_index(other.m_index.begin(), other.m_index.begin() + static_cast<std::ptrdiff_t>(other.m_count) * kEntrySize),
      m_count(other.m_count), m_capacity(other.m_count)
{
}

// The table is allocated in the temporary, so running out of memory there leaves this library as
// it was.
HvSlb& HvSlb::operator=(const HvSlb& other)
{
    if (this != &other) {
        HvSlb copy(other);
        m_path = copy.m_path;
        m_isOpen = copy.m_isOpen;
        m_version = copy.m_version;
        m_index.swap(copy.m_index);
        m_count = copy.m_count;
        m_capacity = copy.m_capacity;
    }
    return *this;
}

HvSlb::~HvSlb()
{
    if (m_isOpen)
        Close();
}

// A null path is treated as an empty one. The version is the first two bytes of its stream, low
// byte first: 4, 1 reads as 260.
unsigned short HvSlb::ReadVersion(const char *path)
{
    const std::string systemPath = HvFile::ToSystemPath(path ? path : "");
    // Only a file the compound-file test cannot even look at (missing,
    // unreadable, a folder or a device rather than a file) reads as 256; a
    // readable file that is not a compound file fails to open below and reads
    // as 0.
    struct stat st {};
    if (::stat(systemPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 256;
    const PfStorageStatus probe = PfCompoundFile::Probe(systemPath);
    if (probe != PfStorageStatus::Ok && probe != PfStorageStatus::NotCompoundFile)
        return 256;
    PfCompoundFile file;
    PfStream stream;
    uint8_t bytes[2];
    if (file.Open(systemPath) != PfStorageStatus::Ok ||
        file.Root().OpenStream(kVersionStream, stream) != PfStorageStatus::Ok ||
        stream.ReadAt(0, bytes, sizeof bytes) != PfStorageStatus::Ok)
        return 0;
    return PfGetLe16(bytes);
}

// The present table and path stay in place until the new directory has been read in full, so a
// failed open does not lose the library already loaded.
bool HvSlb::Open(const HvFile& path)
{
    PfCompoundFile file;
    PfStream stream;
    if (file.Open(HvFile::ToSystemPath(path.Text())) != PfStorageStatus::Ok ||
        file.Root().OpenStream(kDirectoryStream, stream) != PfStorageStatus::Ok)
        return false;
    // The stream's size must stay below 4 GiB, and its entries must fit the
    // count.
    std::vector<uint8_t> bytes;
    // The largest whole number of entries whose bytes an int can count, plus a partial entry of at
    // most kEntrySize - 1 bytes. This keeps n below within int.
    const uint64_t limit = static_cast<uint64_t>(INT_MAX / kEntrySize) * kEntrySize + kEntrySize - 1;
    if (stream.ReadAll(bytes, limit < 0xFFFFFFFFull ? limit : 0xFFFFFFFFull) != PfStorageStatus::Ok)
        return false;
    stream.Close();
    file.Close();

    // A trailing partial entry is ignored.
    const int n = static_cast<int>(bytes.size() / kEntrySize);
    std::vector<uint8_t> previous;
    // The old table is set aside and the counts zeroed because AllocIndex adds to m_count and
    // keeps existing bytes. If it fails, all three are put back.
    previous.swap(m_index);
    const int previousCount = m_count, previousCapacity = m_capacity;
    m_count = m_capacity = 0;
    // An empty directory is a valid library with count 0; there is nothing to allocate or copy.
    if (n > 0) {
        if (!AllocIndex(n)) {
            m_index.swap(previous);
            m_count = previousCount;
            m_capacity = previousCapacity;
            return false;
        }
        std::memcpy(m_index.data(), bytes.data(), static_cast<size_t>(n) * kEntrySize);
    }
    m_count = n;
    m_isOpen = true;
    m_path = path;
    return true;
}

bool HvSlb::Close()
{
    FreeIndex();
    m_version = 0;
    m_isOpen = false;
    m_path = HvFile();
    return true;
}

// An index outside the table gives 0, so a caller that must tell this from a stored 0 checks the
// index first.
int HvSlb::ObjectID(int index) const
{
    if (!IsIndexValid(index))
        return 0;
    return Le32(EntryData(index) + kObjectIdOffset);
}

// Replaces what ids held. Position i belongs to entry i, and repeated IDs are kept.
int HvSlb::ObjectIDs(HvIntArray& ids) const
{
    ids.RemoveAll();
    for (int i = 0; i < GetCount(); ++i)
        ids.Add(ObjectID(i));
    return GetCount();
}

// Searches from the front, so the first of several equal IDs wins.
int HvSlb::FindSymbol(int objectID) const
{
    if (objectID == -1)
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (ObjectID(i) == objectID)
            return i;
    return -1;
}

// Each stored name is converted to UTF-8 before the comparison, so name must be UTF-8 too. Case is
// ignored and the first match wins.
int HvSlb::FindSymbol(const char *name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (PfTextCodec::CompareNoCase(FieldText(EntryData(i), kNameOffset, kNameSize), name) == 0)
            return i;
    return -1;
}

// The ID has priority: an entry with this ID is answered even if its name differs, and the name
// counts only when the ID is not found.
int HvSlb::FindSymbol(int objectID, const char *name) const
{
    int index = FindSymbol(objectID);
    return index >= 0 ? index : FindSymbol(name);
}

// Makes room for more entries beyond m_count but leaves m_count alone; the caller raises it after
// filling them.
bool HvSlb::AllocIndex(int more)
{
    if (more < 0 || m_count > INT_MAX - more)
        return false;
    const int64_t wanted = static_cast<int64_t>(m_count) + more;
    if (wanted <= m_capacity)
        return true;
    // Rounds up to a multiple of 16: 10 entries and 7 more need 17 and get 32. The sum is 64-bit,
    // as rounding near INT_MAX would overflow an int.
    const int64_t capacity = (wanted + 15) / 16 * 16;
    if (capacity > INT_MAX / kEntrySize)
        return false;
    try {
        m_index.resize(static_cast<size_t>(capacity) * kEntrySize, 0);
    } catch (const std::bad_alloc&) {
        // A failed resize leaves the vector unchanged, so the old m_capacity still holds.
        return false;
    }
    m_capacity = static_cast<int>(capacity);
    return true;
}

void HvSlb::FreeIndex()
{
    // Swapping with an empty vector gives the memory back, where clear would keep it.
    std::vector<uint8_t>().swap(m_index);
    m_count = 0;
    m_capacity = 0;
}

// A field filled to its last byte has no terminator and is taken whole; the search stops at size,
// so it does not run into the next field.
std::string HvSlb::FieldText(const uint8_t *entry, int offset, int size)
{
    const auto *field = reinterpret_cast<const char *>(entry + offset);
    const void *end = std::memchr(field, 0, static_cast<size_t>(size));
    const size_t length = end ? static_cast<size_t>(static_cast<const char *>(end) - field)
                              : static_cast<size_t>(size);
    return PfTextCodec::Windows1252ToUtf8(std::string_view(field, length));
}

bool HvSlb::Image(eImageSize size, int index, PfImage& image)
{
    const char *streamName = PreviewStream(size);
    if (!streamName || !IsIndexValid(index))
        return false;
    const std::string storageName = FieldText(EntryData(index), kStorageOffset, kStorageSize);
    if (storageName.empty())
        return false;

    // Declared before the storages and the stream, so that it is destroyed after them.
    PfCompoundFile own;
    PfCompoundFile* file = &own;
    if (m_batchActive) {
        if (!m_batchFile)
            m_batchFile = std::make_unique<PfCompoundFile>();
        file = m_batchFile.get();
    }
    // In a batch the first preview opens the file and later ones find it open. Outside a batch
    // each call opens its own.
    if (!file->IsOpen() && file->Open(HvFile::ToSystemPath(m_path.Text())) != PfStorageStatus::Ok)
        return false;

    PfStorage symbol, bitmaps;
    PfStream stream;
    std::vector<uint8_t> bytes;
    if (file->Root().OpenStorage(storageName, symbol) == PfStorageStatus::Ok &&
        symbol.OpenStorage(kBitmapsStorage, bitmaps) == PfStorageStatus::Ok &&
        bitmaps.OpenStream(streamName, stream) == PfStorageStatus::Ok &&
        stream.ReadAll(bytes, kMaxPreviewBytes) == PfStorageStatus::Ok && image.LoadBmp(bytes) == PfBmpStatus::Ok)
        return true;
    // A derived library may now make the missing preview, which needs the
    // file to itself: let go of it until the next preview.
    stream.Close();
    bitmaps.Close();
    symbol.Close();
    // In a batch this closes the shared file but keeps its object, and the next preview opens it
    // again.
    file->Close();
    return false;
}

PfImage HvSlb::StockImage(eImageSize size)
{
    // A framed, crossed-out square on the preview background: "no picture".
    const int n = size == eImageSmall ? 23 : 35;
    PfImage image(n, n, kMaskColour);
    const PfRgba frame = PfRgba::Opaque(128, 128, 128);
    const PfRgba cross = PfRgba::Opaque(0, 0, 0);
    // For n = 23 the frame runs from 2 to 20. The second diagonal uses n - 1 - i, from (2, 20) to
    // (20, 2), so both diagonals end in the frame's corners.
    const int lo = 2, hi = n - 3;
    for (int i = lo; i <= hi; ++i) {
        image.SetPixel(i, lo, frame);
        image.SetPixel(i, hi, frame);
        image.SetPixel(lo, i, frame);
        image.SetPixel(hi, i, frame);
        image.SetPixel(i, i, cross);
        image.SetPixel(i, n - 1 - i, cross);
    }
    return image;
}

bool HvSlb::ImageList(eImageSize size, PfImageList& list)
{
    PreviewBatch batch(*this);
    list.DeleteImageList();
    list.Create(size, size, GetCount(), 1);
    for (int i = 0; i < GetCount(); ++i) {
        PfImage image;
        // A missing preview is replaced rather than skipped, which keeps image i paired with entry
        // i.
        if (!Image(size, i, image))
            image = StockImage(size);
        list.Add(image, kMaskColour);
    }
    return true;
}

// Appends to the list without clearing it. Unknown IDs are skipped, so list positions need not
// match objectIDs. A missing preview ends the call with false, and images added before it stay.
bool HvSlb::AddToImageList(eImageSize size, PfImageList& list, const HvIntArray& objectIDs)
{
    PreviewBatch batch(*this);
    for (int id : objectIDs) {
        const int index = FindSymbol(id);
        if (index < 0)
            continue;
        PfImage image;
        if (!Image(size, index, image) || list.Add(image, kMaskColour) < 0)
            return false;
    }
    return true;
}

HvString HvSlb::GetStorageError(long result)
{
    struct Text {
        uint32_t code;
        const char *text;
    };
    static const Text kTexts[] = {
        {0x00000000u, "S_OK: The stream was successfully opened."},
        {0x8000000Au, "E_PENDING: Asynchronous Storage only: Part or all of the stream data is currently "
                      "unavailable. For more information, see IFillLockBytes and Asynchronous Storage."},
        {0x80030001u, "STG_E_INVALIDFUNCTION: The specified combination of flags in the grfMode parameter is not "
                      "supported; for example, when this method is called without the STGM_SHARE_EXCLUSIVE flag."},
        {0x80030002u, "STG_E_FILENOTFOUND: The stream with specified name does not exist."},
        {0x80030004u, "STG_E_TOOMANYOPENFILES: The stream was not opened because there are too many open files."},
        {0x80030005u, "STG_E_ACCESSDENIED: Not enough permissions to open stream."},
        {0x80030008u, "STG_E_INSUFFICIENTMEMORY: The stream was not opened due to a lack of memory."},
        {0x80030009u, "STG_E_INVALIDPOINTER: The pointer specified for the stream object was not valid."},
        {0x80030057u, "STG_E_INVALIDPARAMETER: One of the parameters was not valid."},
        {0x800300FCu, "STG_E_INVALIDNAME: Invalid value for pwcsName."},
        {0x800300FFu, "STG_E_INVALIDFLAG: The value specified for the grfMode parameter is not a valid STGM "
                      "Constants value."},
        {0x80030102u, "STG_E_REVERTED: The storage object has been invalidated by a revert operation above it in "
                      "the transaction tree."},
    };
    // Cutting to 32 bits makes a code match whether long holds it as positive or sign-extended:
    // -2147287038 becomes 0x80030002.
    const uint32_t code = static_cast<uint32_t>(result);
    for (const Text& t : kTexts)
        if (t.code == code)
            return HvString(std::string(t.text));
    // Going through int32_t prints the same negative number for any width of long: 0x80030003
    // shows as -2147287037.
    return HvString("STG_E_?: Unknown storage error %ld", static_cast<long>(static_cast<int32_t>(code)));
}
