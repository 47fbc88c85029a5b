#pragma once
// The read side of symbol library files (".slb"): a compound file with a
// "Version" stream, a "Directory" stream of fixed-size entries and one
// storage per symbol holding its preview bitmaps. HvSlb reads the version,
// keeps the directory in memory, finds symbols by name or catalogue object id
// and fills image lists with the previews. It never writes to the file; the
// drawing core's library classes derive from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "base/hv/HvString.h"

class HvIntArray;
class PfCompoundFile;
class PfImage;
class PfImageList;

class HvSlb {
public:
    // Preview sizes; the values are the pictures' width and height in pixels.
    enum eImageSize : int {
        eImageSmall = 23, // stream "Small"
        eImageColor = 35, // stream "Color"
    };

    static constexpr unsigned short kVersionCurrent = 514;
    // Bits of an entry's flag word that readers and writers keep.
    static constexpr uint32_t fValidFlags = 0x0C00000F;

    // The directory entry as stored: 200 bytes, fields at these offsets.
    // Texts are single-byte Windows-1252, zero-terminated inside their field.
    static constexpr int kEntrySize = 200;
    static constexpr int kNameOffset = 0, kNameSize = 64;
    static constexpr int kTypeOffset = 64, kTypeSize = 32;
    static constexpr int kDescriptionOffset = 96, kDescriptionSize = 64;
    static constexpr int kStorageOffset = 160, kStorageSize = 32;
    static constexpr int kFlagsOffset = 192;    // u32
    static constexpr int kObjectIdOffset = 196; // i32, -1 when not linked

    HvSlb();
    HvSlb(const HvSlb& other);
    HvSlb& operator=(const HvSlb& other);
    virtual ~HvSlb();

    // The format version of the library at path (the stored form): 256 when
    // the file cannot be examined at all (missing, unreadable, not a file but
    // a folder or a device), 0 when it is
    // not a compound file, cannot be opened as one, or its "Version" stream
    // is missing or shorter than 2 bytes, else the stream's first 16-bit
    // number.
    static unsigned short ReadVersion(const char *path);

    // Loads the directory of the library at path; true when it is then open
    // with that path. On failure the object is as it was.
    bool Open(const HvFile& path);
    // Frees the directory and clears the version, the open mark and the path.
    bool Close();

    bool IsOpen() const { return m_isOpen; }
    int GetCount() const { return m_isOpen ? m_count : 0; }
    HvFile FileName() const { return m_path; }
    bool IsIndexValid(int index) const { return index >= 0 && index < GetCount(); }

    // The entry's catalogue object id; 0 for an invalid index.
    int ObjectID(int index) const;
    // Empties ids, appends every entry's object id in order; the count.
    int ObjectIDs(HvIntArray& ids) const;

    // Index of the first entry with objectID; -1 for objectID -1, a closed
    // library or no match.
    int FindSymbol(int objectID) const;
    // Index of the first entry whose name (UTF-8 here) equals name without
    // regard to case; -1 for a null name, a closed library or no match.
    int FindSymbol(const char *name) const;
    // By object id first, then by name.
    int FindSymbol(int objectID, const char *name) const;

    // Rebuilds list with one size × size image per entry, in directory order:
    // the entry's preview, or the stock picture when it has none. Light grey
    // RGB(192,192,192) becomes transparent. Always true.
    bool ImageList(eImageSize size, PfImageList& list);
    // Appends the previews of the entries with the listed object ids (ids no
    // entry has are skipped); false as soon as one preview cannot be loaded,
    // keeping those added before.
    bool AddToImageList(eImageSize size, PfImageList& list, const HvIntArray& objectIDs);

    // The text for a structured-storage result code. Only the low 32 bits of
    // result count, as the code's own width.
    static HvString GetStorageError(long result);

protected:
    // Makes room for more entries beyond the count; the capacity grows to the
    // count plus more, rounded up to a multiple of 16 entries, zero-filled.
    // False when memory runs out (the directory is then unchanged).
    bool AllocIndex(int more);
    // Frees the directory; count and capacity become 0.
    void FreeIndex();

    // Loads the preview of the entry at index from the file; false for an
    // invalid index, an unknown size or any failure (also an empty stream).
    virtual bool Image(eImageSize size, int index, PfImage& image);

    // The stock picture for a symbol without preview: 23 × 23 for the small
    // size, 35 × 35 for any other.
    static PfImage StockImage(eImageSize size);

    // The entry at index (valid or not: the caller checks), and a text field
    // of it converted to UTF-8. A text field is read up to its terminator,
    // and never beyond its own width when the terminator is missing.
    uint8_t *EntryData(int index) { return m_index.data() + static_cast<size_t>(index) * kEntrySize; }
    const uint8_t *EntryData(int index) const
    {
        return m_index.data() + static_cast<size_t>(index) * kEntrySize;
    }
    static std::string FieldText(const uint8_t *entry, int offset, int size);

    HvFile m_path;                // empty when closed
    bool m_isOpen = false;
    uint16_t m_version = 0;       // set by derived classes to the version they read
    std::vector<uint8_t> m_index; // m_capacity entries of kEntrySize bytes
    int m_count = 0;
    int m_capacity = 0;

private:
    // While an image list is filled, the file stays open between previews:
    // opening it for each one would read its whole directory every time.
    class PreviewBatch;
    bool m_batchActive = false;
    std::unique_ptr<PfCompoundFile> m_batchFile;
};
