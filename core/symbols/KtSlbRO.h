#pragma once
// Read access to one symbol library file (".slb"): the directory in memory,
// the questions about its symbols, and reading a symbol definition into a
// drawing. Objects are short-lived: opened on a path for one task, closed
// again. KtSlb, the writer, derives from it.
//
// The file: a compound file with a "Version" stream (u16 version, then a
// 60-byte banner), a "Directory" stream of fixed-size entries and one
// storage per symbol ("Halvern2D": the definition; "Bitmaps": the previews
// "Small" and "Color"). The current directory entry is 200 bytes (HvSlb);
// the two older layouts (versions 512 and 513: 120 and 152 bytes) are read
// into 200-byte entries in memory, never taken for them. A version-1 library
// is a flat file of tagged records, not a compound file; its directory is
// made in memory by the writer's scan and never written back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/HvSlb.h"
#include "core/util/KtStatus.h"
#include "platform/PfCompoundFileWriter.h"

class HvStringArray;
class KtDbSymbol;
class KtDwg;
class KtGeExtent;
class KtSlb;
class PfCompoundFile;
class PfStorage;

// A symbol's storage as a caller already holds it (the writer while it holds
// the library locked): its streams by name.
class KtSlbStorage {
public:
    virtual ~KtSlbStorage() = default;
    // The named stream's bytes (at most limit); false when it is missing,
    // larger or unreadable.
    virtual bool ReadStream(const char* name, std::vector<uint8_t>& out, uint64_t limit) const = 0;
};

class KtSlbRO : public HvSlb {
public:
    // Bits of the symbol reads.
    enum eOpFlags : unsigned {
        eOpNone = 0,
        eOpReadSymbols = 1, // the native reader loads with its flag 8 (stored definitions of existing names)
        eOpQuiet = 0x100,   // a symbol that cannot be read is answered, not shown (previews made on the way)
    };

    // Versions as the file gives them.
    static constexpr uint16_t kVersion512 = 512;
    static constexpr uint16_t kVersion513 = 513;
    static constexpr uint16_t kVersion514 = 514;
    static constexpr uint16_t kVersion1 = 256; // a flat file of the first format; never stored
    // The entry sizes of the two older directory layouts.
    static constexpr int kEntrySize512 = 120;
    static constexpr int kEntrySize513 = 152;
    static constexpr int kVersionStreamSize = 62;
    // A stored definition is far smaller; anything larger is refused unread.
    static constexpr uint64_t kMaxDefinitionBytes = 64ull << 20;

    // The statuses this class answers.
    static constexpr KtStatus kStatusNotFound = 0x21E31610;

    KtSlbRO();
    // Opens the library when the file exists; otherwise the object stays
    // closed and nothing is shown.
    explicit KtSlbRO(const std::string& path);
    ~KtSlbRO() override;

    // Opens the library read-only and loads its directory; a message box and
    // false when it cannot (9711 missing or unreadable, 9726 version).
    bool Open(const HvFile& path);
    // Frees the directory; always true.
    bool Close();
    uint16_t Version() const { return IsOpen() ? m_version : 0; }

    bool IsExisting(const char* name) const { return FindSymbol(name) >= 0; }
    // Nothing to do for a reader; KtSlb has its own.
    bool Lock() { return true; }
    bool Unlock() { return true; }

    // Empties names, appends every entry's name (type) in directory order,
    // sorted when asked; the count.
    int Names(HvStringArray& names, bool sort) const;
    int Descriptions(HvStringArray& names, bool sort) const { return Names(names, sort); }
    int Types(HvStringArray& types, bool sort) const;

    // An entry's fields (UTF-8); empty for an index outside the directory.
    std::string Name(int index) const;
    std::string Type(int index) const;
    std::string Description(int index) const;
    std::string Storage(int index) const;
    // The entry's flags masked with fValidFlags; 0 outside the directory.
    uint32_t Flags(int index) const;

    // The first entry whose name equals name, not regarding case; its index
    // through index when not null.
    bool IsSymbol(const char* name, int* index) const;

    // ReadSymbol; the definition, or null.
    KtDbSymbol* LoadSymbol(KtDwg* drawing, int index, eOpFlags flags, const KtSlbStorage* storage = nullptr);
    // Reads definition index into the drawing's symbol table. storage: the
    // symbol's storage when the caller holds it; null opens the file.
    KtStatus ReadSymbol(KtDwg* drawing, int index, eOpFlags flags, const KtSlbStorage* storage, KtDbSymbol** out);
    // Whether the drawing's version update changed the definition that the
    // last ReadSymbol read (false after a read that gave none).
    bool SymbolUpdated() const { return m_symbolUpdated; }
    // ReadSymbol, then the definition's extent; false when either fails.
    bool GetExtent(KtDwg* drawing, int index, KtGeExtent& extent, eOpFlags flags,
                   const KtSlbStorage* storage = nullptr);
    // Copies symbol index into target unless target has it (by object id,
    // then name): 9717 when warn, OK otherwise.
    KtStatus CopySymbol(int index, KtSlb& target, bool warn);

    // The validity test of a library file: a version above 256, or a
    // version-1 file whose first record is a drawing header followed by a
    // symbol record.
    static bool IsValid(const std::string& path);
    // The version of a library file: 256 for a readable file that is not a
    // compound file, 0 when the compound file or its "Version" stream cannot
    // be read, else the stream's first 16 bits.
    static uint16_t ReadFileVersion(const std::string& path);

    // The packed symbol reference: bits 0-15 index + 1, bits 16-27 the
    // library, bits 29-31 the caller's flags.
    static int32_t Pack(int library, int index);
    static int Unpack(int32_t reference, int* library, bool* bit31, bool* bit30, bool* bit29);

    // Every reader of this program that holds the file open lets go of it:
    // a writer of the same file is about to lock it.
    static void ReleaseHeldFiles(const PfFileStatus& file);
    // The file an open of this object holds, handed to a reader that goes
    // on reading it after this object closes (the lists' pictures read when
    // the program is idle); null when none is held. Definitions read later
    // through this object open the file for each read.
    std::unique_ptr<PfCompoundFile> TakeHeldFile();

    // The file's status recorded when the library was opened (or last
    // written by this object), and whether it could not be written then.
    const PfFileStatus& FileStatus() const { return m_status; }
    bool IsReadOnly() const { return m_readOnly; }

protected:
    bool IsValid() const { return IsOpen() || IsValid(m_path.Text()); }

    // The library file opened for reading, its root storage through
    // root->Root(); 9711 shown (and root empty) when it will not open, also
    // while a writer holds it.
    KtStatus RootStorage(std::unique_ptr<PfCompoundFile>& root);
    // Lets go of it; always OK.
    KtStatus ReleaseRootStorage(std::unique_ptr<PfCompoundFile>& root);

    // Loads the directory of the file at path (through file when it is
    // open) in whatever layout its version stores (514 and above, 513, 512),
    // converting the older entries into 200-byte entries in memory; sets
    // m_version. False when it cannot be read. A version-1 file is not read
    // here.
    bool LoadDirectory(const HvFile& path, uint16_t version, const PfCompoundFile* file = nullptr);

    // Reads the definition bytes of entry index from the file (9704 shown,
    // unless quiet, when its storage or stream is missing; 9711 when the
    // file will not open). Through storage when given.
    KtStatus ReadDefinitionBytes(int index, const KtSlbStorage* storage, std::vector<uint8_t>& bytes,
                                 bool quiet = false);

    // Field writers for the entries in memory (Windows-1252, cut to the
    // field and terminated; characters it lacks become "?").
    void SetField(int index, int offset, int size, const std::string& utf8);
    void SetFlagsField(int index, uint32_t flags);
    void SetObjectIdField(int index, int32_t objectId);
    uint32_t RawFlags(int index) const;

    // Converts the entries of an older directory into 200-byte entries:
    // name, type, description, storage (the name for version 512), flags
    // masked; object id -1. False for another version.
    static bool ConvertOldDirectory(const std::vector<uint8_t>& bytes, uint16_t version,
                                    std::vector<uint8_t>& entries, int& count);

    // Records the file's status and read-only state now.
    void RecordStatus();
    // Remembers the directory as the file at the recorded status holds it,
    // for the next opening of the file in that state (this program's own
    // write or read of it).
    void RememberDirectory() const;
    // Takes the directory remembered for the file at path in that state;
    // false (and nothing changed) when none is.
    bool TakeKnownDirectory(const HvFile& path, const PfFileStatus& status);

    PfFileStatus m_status;
    bool m_readOnly = false;
    // The file a read-only open keeps open (readers' lock) until Close, so
    // that reading its symbols needs no second opening. A writer of this
    // program lets go of it before it locks the file (ReleaseHeldFiles).
    void Hold(std::unique_ptr<PfCompoundFile> file);
    void ReleaseHeld();
    std::unique_ptr<PfCompoundFile> m_held;
    bool m_symbolUpdated = false;
};
