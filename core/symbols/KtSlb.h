#pragma once
// The writer of symbol library files: creates empty libraries, opens
// libraries for writing (upgrading the older directory layouts in place and
// converting version-1 files on the way), adds, replaces, deletes and
// renames symbols, and stores their flags and catalogue object ids.
//
// The lock is a nesting counter. The first Lock takes the file's exclusive
// advisory lock and holds its tree; every change stays in memory, and the
// last Unlock of a changed library writes the whole file once into a
// temporary beside it and renames it over the old one, so a library is
// always either as it was or as it is after the change, even when the
// program is killed. Callers that make many changes hold one lock around
// them. Another program's write (a different file, size or time) is seen at
// the next Lock, which then reads the directory again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/symbols/KtSlbRO.h"

class HvIntArray;
class KtDbSymbol;
class KtDwg;
class PfImage;
class PfImageList;
class PfCompoundFile;
class PfCompoundFileWriter;
namespace KtSlbVer1 {
class File;
}

// What the symbol library asks of the planner layer (the landscape
// program installs it; none installed: a program without one).
class KtSlbPlannerLink {
public:
    virtual ~KtSlbPlannerLink() = default;
    // The catalogue object id for a symbol name of the library at path; -1
    // when none.
    virtual int LookupObjectID(const std::string& name, const std::string& libraryPath) = 0;
    // Whether the planner's object index knows the object (with the
    // catalogue check).
    virtual bool IsObjectValid(int objectId) = 0;
};
// Installs the link (null: none); answers the one before.
KtSlbPlannerLink* KtSlbSetPlannerLink(KtSlbPlannerLink* link);
KtSlbPlannerLink* KtSlbGetPlannerLink();

class KtSlb : public KtSlbRO {
public:
    // The statuses this class answers unshown (message id in the upper half).
    static constexpr KtStatus kStatusCantMakeStorage = 0x25EE9820;   // 9710
    static constexpr KtStatus kStatusOldLibrary = 0x25F49820;        // 9716
    static constexpr KtStatus kStatusDuplicate = 0x25F59820;         // 9717
    static constexpr KtStatus kStatusAlreadyNew = 0x25FA1610;        // 9722
    static constexpr KtStatus kStatusConvertCancelled = 0x25FB1610;  // 9723
    static constexpr KtStatus kStatusConvertReadOnly = 0x25FC1610;   // 9724
    static constexpr KtStatus kStatusConvertError = 0x25FD9820;      // 9725
    static constexpr KtStatus kStatusReadOnly = 0x26039820;          // 9731
    static constexpr KtStatus kStatusCloseLocked = 0x26049820;       // 9732
    static constexpr KtStatus kStatusCantWrite = 0x26059820;         // 9733
    static constexpr KtStatus kStatusNotLocked = 0x26069820;         // 9734
    // A file operation failed; no message of its own.
    static constexpr KtStatus kStatusFileError = 0x9820;

    KtSlb();
    // Opens an existing file as KtSlbRO does: no upgrade, no conversion.
    explicit KtSlb(const std::string& path);
    // A locked library is unlocked once whole, so its changes are written.
    ~KtSlb() override;
    KtSlb(const KtSlb&) = delete;
    KtSlb& operator=(const KtSlb&) = delete;

    // Creates an empty library at path; never replaces a file (9696 shown).
    static bool CreateEmpty(const char* path);

    // Opens a library for writing: the older directories are upgraded in
    // place (asked first with ask), a version-1 file is converted. The
    // version the file had before the open upgraded it goes to versionBefore
    // when given. A file as this program last wrote or read it (the same
    // file, size and time) is not read again: its directory is taken from
    // that time.
    bool Open(const HvFile& path, bool ask, uint16_t* versionBefore = nullptr);
    // False while locked.
    bool Close();

    bool Lock();
    bool Unlock();
    int LockCount() const { return m_lockCount; }
    bool IsDirty() const { return m_dirty; }

    // Adds a definition of the drawing; a symbol with its object id or name
    // is replaced in place (asked first with ask). OK or a status.
    KtStatus AddSymbol(KtDwg* drawing, KtDbSymbol* definition, bool ask);
    // Writes a new definition and previews for symbol index under its
    // storage name; the symbol keeps its index.
    bool ReplaceSymbol(KtDwg* drawing, int index, KtDbSymbol* definition);
    // Deletes symbol index, with a ".BAK" copy of the library first when
    // backup is set.
    KtStatus DeleteSymbol(int index, bool backup);
    bool SetName(int index, const char* name, bool ask);
    bool SetFlags(int index, unsigned long flags);
    bool SetObjectID(int index, int objectId);

    // The preview of symbol index, made first when it is missing; a stock
    // picture when none can be had.
    bool Image(eImageSize size, int index, PfImage& image) override;
    // The previews of the listed symbols side by side in one picture of
    // (cell × k) × cell pixels, k the count (or limit when it is not
    // INT_MIN); the last argument has no effect.
    bool Bitmap(int size, PfImage& strip, const HvIntArray& indexes, int limit, bool unused);
    // The lists of previews of the base library; the previews missing from
    // the file are made under one lock, and the file is written once at the
    // end, not once for each.
    bool ImageList(eImageSize size, PfImageList& list);
    bool AddToImageList(eImageSize size, PfImageList& list, const HvIntArray& objectIDs);

    // The first entry whose name equals name, not regarding case (as
    // FindSymbol(name)); -1 when none.
    int FindName(const std::string& name) const;

    // The storage name a symbol of that name gets: its printable ASCII
    // characters except . / \ : ! (31 at most), made unique in the
    // directory (not regarding case) with a 4-character counter.
    std::string MakeStorageName(const char* name) const;
    // Whether an entry of the directory has that storage name (case ignored).
    bool IsStorageName(const char* storage) const;

    // Reads one symbol of a version-1 library by name into the drawing.
    KtStatus Ver1ReadSymbol(KtDwg* drawing, const char* name, eOpFlags flags, KtDbSymbol** out);

protected:
    KtStatus Create(const char* path);
    // Writes the "Version" stream (514 and the banner) into the held tree.
    bool WriteVersionStream(PfCompoundFileWriter& tree);
    // The directory upgrade of a version-512 or 513 library.
    KtStatus UpdateDirectory(const std::string& path);
    // The directory scan of a version-1 library.
    KtStatus Ver1Open(const char* path);
    // Converts a version-1 library into a new compound file; the old file
    // stays beside it with the extension ".SL1".
    KtStatus Convert();
    // The storage of symbol index of a locked library (9734 when unlocked).
    KtStatus SymbolStorage(int index, std::unique_ptr<KtSlbStorage>& out);
    // Makes one preview stream of size 23 or 35 in the symbol's "Bitmaps"
    // storage: of the given definition, or with either null of symbol index
    // read from the library.
    bool CreateStreamBitmap(const std::string& storageName, int size, KtDwg* drawing, KtDbSymbol* definition,
                            int index);

    // The tree held while locked (null otherwise).
    PfCompoundFileWriter* HeldTree() const { return m_tree.get(); }

public:
    // The banner of the "Version" stream: 58 characters, two zero bytes.
    static const char kBanner[];

private:
    // Reads the directory again when another program wrote the file since
    // this object last saw it; false when it no longer opens.
    bool ReloadIfChanged();
    // Writes the definition and its previews into a new storage and puts it
    // in place of the storage of that name (made when absent) only once all
    // of it is written: a failure leaves the old storage as it was. No name
    // (none could be made) is kStatusCantMakeStorage.
    KtStatus WriteSymbolStorage(const std::string& storageName, KtDwg* drawing, KtDbSymbol* definition);
    // The entry's texts, 3D and empty-2D flags and object id from the
    // definition; the other flags are kept when keepUserFlags, else cleared.
    void FillEntry(int index, KtDbSymbol* definition, bool keepUserFlags);
    // How many entries name that storage (case ignored).
    int StorageUsers(const std::string& storage) const;
    // Whether a new definition of the one entry naming that storage may be
    // written under its name.
    bool IsOwnStorageName(const std::string& storage) const;
    // Reads symbol index into the drawing, through the held tree when locked.
    KtDbSymbol* LoadOwn(KtDwg* drawing, int index, eOpFlags flags = eOpNone);
    // Reads symbol index into a drawing of its own, lets change alter the
    // definition and writes it back in its place.
    template <class Change>
    bool ChangeDefinition(int index, Change change);
    // The locked tree's storage: a name taken by an entry or by a child of
    // the root (also those the directory does not name).
    bool IsNameTaken(const std::string& name) const;
    // The stored preview of symbol index read through the held lock.
    bool HeldPreview(eImageSize size, int index, PfImage& image);
    // Marks the preview of a symbol whose catalogue object the planner no
    // longer knows.
    void MarkLostObject(int index, PfImage& image);
    // The preview read or made, without the lost-object mark; stored tells
    // whether it was read as the file held it.
    bool PlainImage(eImageSize size, int index, PfImage& image, bool* stored);
    class PreviewBatch;
    // The case-blind keys of the entries' names and storages, made once for
    // the directory as it stands and again only when it changed.
    void UpdateKeys() const;

    mutable std::vector<uint8_t> m_keyedEntries;
    mutable std::vector<std::u32string> m_nameKeys;
    mutable std::vector<std::u32string> m_storageKeys;

    int m_lockCount = 0;
    bool m_dirty = false;
    bool m_lockFailed = false;  // the outermost Lock failed: every write fails
    std::unique_ptr<PfCompoundFileWriter> m_tree; // the held file while locked
    // While a list of previews is filled: the first missing preview takes a
    // lock that lasts until the list is done.
    bool m_previewBatch = false;
    bool m_batchLocked = false;
    // A read-only file is held for reading only: it can be read through the
    // lock, and every change to it fails.
    std::unique_ptr<PfCompoundFile> m_readFile;
    // A version-1 library: its directory in memory only; the file held
    // while locked.
    bool m_ver1 = false;
    std::unique_ptr<KtSlbVer1::File> m_ver1File;
};
