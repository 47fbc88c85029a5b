/*
 * Carries out the explorer's commands on selected symbols: loading them into a drawing, copying
 * them to a library, deleting them, importing a drawing file as a symbol, and changing flags and
 * fields. A KtSymExpSource carries the names and where they live: tab 0 means a library file, tab
 * 1 an open drawing, and most operations branch on it first. Names are resolved to an index or a
 * definition inside the loops, and a name that is not found is generally passed over. What the
 * caller has to update afterwards is collected in KtSymExpOutcome, whose flags are only ever
 * raised here. Batches of deletions, flag changes and field edits in a library run between Lock
 * and Unlock, and the answer of Unlock tells whether they were written.
 */
#include "core/symbols/KtSymExpOps.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

#include "base/hv/HvFile.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbRO.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/CAD_Msg.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The message kind is shifted up by 8 bits so that it shares one word with the box flag and the
// button set. Callers must compare the answer with the KT_ID value they need, since the button
// sets differ in what they can return.
constexpr unsigned kAskYesNo = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNo;
constexpr unsigned kAskYesNoCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNoCancel;
constexpr unsigned kAskOkCancel = CADMSG_BOX | (KtMsgKind_Error << 8) | KtMsgButtons_OkCancel;
// A drawing file to import is read whole; one beyond this is no drawing
// this program wrote.
constexpr std::uintmax_t kMaxImportBytes = 512ull << 20;

std::string Message(unsigned id)
{
    // Zero-filled, so the result is a terminated, empty string even if the call below writes
    // nothing.
    char text[512] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

bool IsReadOnlyFile(const std::string& path)
{
    // A missing file does not count as read-only, which lets callers report it as not found
    // instead of as write-protected.
    return HvFile::IsExisting(path.c_str()) && HvFile::IsReadOnly(path.c_str());
}

bool SameCurrent(const std::string& path)
{
    // An empty path never matches; without this test it would equal an unset current library. The
    // comparison is by bytes, so "Trees.slb" and "trees.slb" differ here.
    return !path.empty() && path == KtSymExpCurrentLibrary();
}

bool SameCurrentNoCase(const std::string& path)
{
    // The wider test, under which "Trees.slb" and "trees.slb" match. It decides only whether a
    // copy reports libraryChanged, while currentLibraryModified goes by the exact comparison.
    return !path.empty() && PfTextCodec::CompareNoCase(path, KtSymExpCurrentLibrary()) == 0;
}

// The library's ".BAK" copy beside it, written whole before it replaces an
// older one.
bool MakeBackup(const std::string& library)
{
    const std::string from = HvFile::ToSystemPath(library);
    const size_t name = library.find_last_of("\\/");
    const size_t dot = library.find_last_of('.');
    // A dot counts as the start of an extension only after the last separator. "parts/oak.slb"
    // becomes "parts/oak.BAK", while in "v1.2/oak" the dot belongs to the folder, so the result is
    // "v1.2/oak.BAK" and not "v1.BAK".
    const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name);
    const std::string to = HvFile::ToSystemPath((hasExtension ? library.substr(0, dot) : library) + ".BAK");
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    struct stat st {};
    // The copy takes over the library's permission bits; 0644 serves only when they cannot be
    // read.
    const mode_t mode = ::stat(from.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    PfAtomicFile out(to, mode);
    if (!out.IsOpen())
        return false;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        // The last block is usually short and puts the stream into a failed state, yet its bytes
        // count, so gcount decides and not the stream state. A file of 100000 bytes arrives as
        // 65536 and then 34464.
        const std::streamsize got = in.gcount();
        if (got > 0 && !out.Write(buffer.data(), size_t(got)))
            return false;
    }
    // Reaching the end of the file also sets the fail bit, so only bad() tells a real read error
    // apart. Commit comes last and is skipped after such an error, so an incomplete copy does not
    // take the place of an older backup.
    return !in.bad() && out.Commit();
}

// A symbol of the source library read into a drawing of its own and
// written over entry index of the destination: the entry keeps its index,
// flags and object id. False (the old symbol kept) when it is not written.
bool ReplaceInPlace(KtSlbRO& source, int sourceIndex, KtSlb& destination, int index)
{
    // The definition read below lives in this drawing, so the drawing has to last until
    // ReplaceSymbol has returned.
    KtDwg work;
    if (!work.Create())
        return false;
    KtDbSymbol* definition = nullptr;
    if (CAD_MsgIsErr(kMsgErrorBox, source.ReadSymbol(&work, sourceIndex, KtSlbRO::eOpNone, nullptr, &definition))
        || !definition)
        return false;
    // Taken before the replacement, because afterwards the entry may carry another id and the old
    // one could no longer be asked for.
    const int32_t objectId = destination.ObjectID(index);
    if (!destination.ReplaceSymbol(&work, index, definition))
        return false;
    if (destination.ObjectID(index) != objectId)
        destination.SetObjectID(index, objectId);
    return true;
}

// The counterpart of ReplaceInPlace for a definition that already lives in an open drawing, so no
// reading step and no work drawing are needed. It keeps the entry's object id in the same way.
bool ReplaceDrawingSymbolInPlace(KtDwg& drawing, KtDbSymbol& definition, KtSlb& destination, int index)
{
    const int32_t objectId = destination.ObjectID(index);
    if (!destination.ReplaceSymbol(&drawing, index, &definition))
        return false;
    if (destination.ObjectID(index) != objectId)
        destination.SetObjectID(index, objectId);
    return true;
}

KtDbSymbol* FindDefinition(KtDwg& drawing, const std::string& name)
{
    // Gives null both for an unknown name and for something found that is not a KtDbSymbol, so
    // callers need just one test.
    return dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(name.c_str()));
}

} // namespace

std::string KtSymExpCurrentLibrary()
{
    // Asked from the settings at each call and not kept here, so a library made current in the
    // meantime is seen by the next comparison.
    return KtIni::GetString(kDefaultSymbolLibrary);
}

// ---- Loading into a drawing ---------------------------------------------------------------

bool LoadSelSymsToDrawing(const KtSymExpSource& source, KtDwg& target, KtSymExpOutcome& outcome)
{
    // The symbols are already in the target, so this counts as success although the outcome stays
    // untouched.
    if (source.tab == 1 && source.drawing == &target)
        return true;
    KtSlbRO library;
    if (source.tab == 0 && (source.library.empty() || !library.Open(HvFile(source.library.c_str()))))
        return false;
    // Becomes true with the first symbol that arrives. A run in which all names were declined or
    // not found therefore answers false.
    bool loaded = false;
    for (const std::string& name : source.names) {
        if (target.FindSymbol(name.c_str())) {
            const int answer = CAD_MsgBox(nullptr, 0, kAskYesNoCancel, int(kIdsSymbolAlreadyExistsInCurrentDrawingOK),
                name.c_str());
            // Cancel ends the whole run with false, but symbols loaded before it stay in the
            // target and dataChanged stays set. Any answer other than Yes or Cancel skips just
            // this symbol.
            if (answer == KT_IDCANCEL)
                return false;
            if (answer != KT_IDYES)
                continue;
        }
        if (source.tab == 1) {
            KtDbSymbol* definition = source.drawing ? FindDefinition(*source.drawing, name) : nullptr;
            auto* from = source.drawing ? dynamic_cast<KtTbl_SYMBOL*>(source.drawing->GetSymbolPtr()) : nullptr;
            auto* to = dynamic_cast<KtTbl_SYMBOL*>(target.GetSymbolPtr());
            if (!definition || !from || !to)
                continue;
            // The definition travels between the two drawings through memory: it is saved with the
            // source drawing's host and then read back with the target's host, so the target gets
            // objects of its own. A failed load skips the symbol; an exception ends the run.
            try {
                KtMemFile file;
                {
                    // The inner block ends the save context before the bytes are fetched, and the
                    // explicit Flush pushes out what it still buffers.
                    KtSaveContext save(source.drawing->EntityHost(), &file, 0);
                    from->SaveSymbol_CAD3D(save, definition);
                    save.Flush();
                }
                KtMemFile again(file.GetData());
                KtLoad load(target.EntityHost(), &again, KtLoad::kLoadReadSymbols);
                if (!to->LoadSymbol_CAD3D(load))
                    continue;
            } catch (const std::exception&) {
                return false;
            }
        } else {
            int index = -1;
            if (!library.IsSymbol(name.c_str(), &index))
                continue;
            KtDbSymbol* definition = nullptr;
            // A read error is shown and ends the loop, but the symbols loaded so far still make
            // the result true.
            if (CAD_MsgIsErr(kMsgErrorBox,
                    library.ReadSymbol(&target, index, KtSlbRO::eOpReadSymbols, nullptr, &definition)))
                break;
        }
        outcome.dataChanged = true;
        loaded = true;
    }
    return loaded;
}

// ---- Copying into a library ---------------------------------------------------------------

bool CopySelSymsToLibrary(const KtSymExpSource& source, const std::string& destination, KtSymExpOutcome& outcome)
{
    // The checks run before the target is opened, and read-only comes first so that a
    // write-protected library gets its own message. A true result means that the copying was
    // started, not that each symbol arrived.
    if (IsReadOnlyFile(destination)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToModifyItIsMarkedAs), destination.c_str());
        return false;
    }
    const bool sourceMissing = source.tab == 0 && !HvFile::IsExisting(source.library.c_str());
    if (destination.empty() || !HvFile::IsExisting(destination.c_str()) || sourceMissing) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToLocateTheCurrentSymbolLibrary));
        return false;
    }
    // Opened as it is: a library of the first format is converted only
    // when the first copy asks to, and refuses the copies otherwise.
    KtSlb target(destination);
    if (!target.IsOpen())
        return false;
    bool backedUp = false;
    // Only a clear Yes replaces; any other answer leaves the library's symbol as it is and moves
    // on to the next name.
    auto askReplace = [&](const std::string& name) {
        return CAD_MsgBox(nullptr, 0, kAskYesNo, int(kIdsSymbolAlreadyExistsInLibraryDoYou), name.c_str(),
                   destination.c_str())
            == KT_IDYES;
    };
    if (source.tab == 0) {
        KtSlb from;
        if (!from.Open(HvFile(source.library.c_str()), false)) {
            target.Close();
            return false;
        }
        for (const std::string& name : source.names) {
            int sourceIndex = -1;
            if (!from.IsSymbol(name.c_str(), &sourceIndex))
                continue;
            int existing = -1;
            if (target.IsSymbol(name.c_str(), &existing)) {
                if (!askReplace(name))
                    continue;
                // The backup is made just before the first replacement. A run that only adds
                // symbols makes none, and later replacements do not overwrite it with a library
                // that is already partly changed. If it fails, nothing is replaced and the loop
                // ends.
                if (!backedUp && !MakeBackup(destination)) {
                    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToCreateBackup));
                    break;
                }
                backedUp = true;
                if (!ReplaceInPlace(from, sourceIndex, target, existing)) {
                    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToWriteSymbolToLibrary), name.c_str(),
                        destination.c_str());
                    break;
                }
                continue;
            }
            // The copy shows what stopped it; an old library stops them all.
            const KtStatus status = from.CopySymbol(sourceIndex, target, true);
            // Only this status ends the loop, because it concerns the target library as a whole
            // and would come back for each further name. Other failures concern one symbol, and
            // the next one is still tried.
            if (status != KT_STATUS_OK && CAD_MsgStatusId(status) == kIdsCannotCompleteOperationOnOldSymbol)
                break;
        }
        from.Close();
        target.Close();
        if (SameCurrent(destination))
            outcome.currentLibraryModified = true;
    } else {
        if (!source.drawing) {
            target.Close();
            return false;
        }
        for (const std::string& name : source.names) {
            KtDbSymbol* definition = FindDefinition(*source.drawing, name);
            if (!definition)
                continue;
            int existing = -1;
            if (target.IsSymbol(name.c_str(), &existing)) {
                if (!askReplace(name))
                    continue;
                if (!backedUp && !MakeBackup(destination)) {
                    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToCreateBackup));
                    break;
                }
                backedUp = true;
                if (!ReplaceDrawingSymbolInPlace(*source.drawing, *definition, target, existing)) {
                    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToWriteSymbolToLibrary), name.c_str(),
                        destination.c_str());
                    break;
                }
                continue;
            }
            const KtStatus status = target.AddSymbol(source.drawing, definition, true);
            // Unlike the copy between libraries, any status reported as an error here ends the
            // loop.
            if (CAD_MsgIsErr(kMsgWarning, status))
                break;
        }
        target.Close();
    }
    if (SameCurrentNoCase(destination))
        outcome.libraryChanged = true;
    return true;
}

// ---- Deleting -------------------------------------------------------------------------------

void DeleteDrawingSymbol(KtDwg& drawing, const std::string& name)
{
    // The selection is emptied first so that it holds none of the inserts about to be deleted.
    drawing.ClearSelection();
    if (KtDbList* list = drawing.GetListMain()) {
        // The inserts are gathered first and deleted in a second loop, since deleting while
        // walking the list could invalidate the iterator. Only inserts directly in the main list
        // are found; those inside other symbols are not touched.
        std::vector<KtDbEntity*> doomed;
        for (KtDbEntity* entity : *list) {
            auto* insert = dynamic_cast<KtDbInsert*>(entity);
            if (insert && insert->Name() == name)
                doomed.push_back(entity);
        }
        for (KtDbEntity* entity : doomed)
            entity->Delete(0);
    }
    // The definition goes after its inserts, because a symbol still in use is refused.
    if (KtDbSymbol* definition = FindDefinition(drawing, name)) {
        KtDwgAddDrawing add(drawing);
        // One still used inside another symbol stays, and says so.
        CAD_MsgIsErr(0x20, CAD_EntDeleteSymbol(&add, definition, 1));
    }
}

bool DeleteSelSyms(const KtSymExpSource& source, KtSymExpOutcome& outcome)
{
    if (source.names.empty())
        return false;
    // One symbol is asked for by name, several by their number: with three names selected the
    // second message receives 3.
    const int answer = source.names.size() == 1
        ? CAD_MsgBox(nullptr, 0, kAskYesNo, int(kIdsDoYouReallyWantToDeleteThe9648), source.names.front().c_str())
        : CAD_MsgBox(nullptr, 0, kAskYesNo, int(kIdsDoYouReallyWantToDeleteThe9649), int(source.names.size()));
    if (answer != KT_IDYES)
        return false;
    if (source.tab == 1) {
        if (!source.drawing)
            return false;
        for (const std::string& name : source.names)
            DeleteDrawingSymbol(*source.drawing, name);
        outcome.dataChanged = true;
        outcome.refreshList = true;
        return true;
    }
    if (IsReadOnlyFile(source.library)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToModifyItIsMarkedAs), source.library.c_str());
        return false;
    }
    KtSlb library;
    if (!library.Open(HvFile(source.library.c_str()), false))
        return false;
    // One backup of the library as it was before the operation; every
    // change is then written once, when the lock ends.
    if (!MakeBackup(source.library)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToCreateBackup));
        library.Close();
        return false;
    }
    // From here on each path has to reach Unlock, which is why the loop below leaves with break
    // and not with return.
    if (!library.Lock()) {
        library.Close();
        return false;
    }
    for (const std::string& name : source.names) {
        // The index is looked up anew for each name, because an earlier deletion may have moved
        // the entries behind it.
        int index = -1;
        if (!library.IsSymbol(name.c_str(), &index))
            continue;
        // After an error the remaining names are left alone, but the deletions already made are
        // still written by Unlock.
        if (CAD_MsgIsErr(kMsgErrorBox, library.DeleteSymbol(index, false)))
            break;
        outcome.libraryChanged = true;
    }
    const bool written = library.Unlock();
    library.Close();
    // A library that cannot be written keeps what it held (the full disk).
    if (!written)
        CAD_MsgIsErr(kMsgErrorBox, KtSlb::kStatusCantWrite);
    if (SameCurrent(source.library))
        outcome.currentLibraryModified = true;
    outcome.refreshList = true;
    return true;
}

// ---- Importing a drawing file ---------------------------------------------------------------

bool MakeSymbolFromDrawing(KtDwg& drawing, const std::string& name)
{
    KtDbList* list = drawing.GetListMain();
    if (!list)
        return false;
    // A snapshot of the list taken before the definition is begun, so that nothing added to the
    // drawing from then on can become part of the walk.
    std::vector<KtDbEntity*> entities;
    for (KtDbEntity* entity : *list)
        entities.push_back(entity);
    KtDwgAddDrawing add(drawing);
    KtGeSymbol record;
    record.m_name = name;
    KtDbSymbol* definition = nullptr;
    if (CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, kSymList2D) != KT_STATUS_OK || !definition)
        return false;
    bool ok = true;
    for (KtDbEntity* entity : entities) {
        std::unique_ptr<KtDbEntity> copy = entity->Copy();
        if (!copy) {
            ok = false;
            break;
        }
        // The definition's list owns it from here.
        copy.release()->AddToDwg(drawing.EntityHost(), definition->GetEntList(kSymList2D), KtDbEntity::kAddNoUndo);
    }
    CAD_EntEndSymbol(&add);
    return ok;
}

bool WriteSymbolToLibrary(KtDwg& drawing, const std::string& name, const std::string& library)
{
    KtDbSymbol* definition = FindDefinition(drawing, name);
    if (!definition) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantWriteSymbolWhichDoesNotExist), name.c_str());
        return false;
    }
    KtSlb target;
    if (!target.Open(HvFile(library.c_str()), false))
        return false;
    // The status is kept across Close, so the library is closed on success and failure alike
    // before the caller learns the result.
    const KtStatus status = target.AddSymbol(&drawing, definition, true);
    target.Close();
    return status == KT_STATUS_OK;
}

bool ImportSymbolFile(const std::string& library, const std::string& drawingFile, KtSymExpOutcome& outcome)
{
    if (IsReadOnlyFile(library)) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToModifyItIsMarkedAs), library.c_str());
        return false;
    }
    const std::string system = HvFile::ToSystemPath(drawingFile);
    struct stat st {};
    // Type and size are checked before a byte is read, because the whole file goes into memory. A
    // folder or device is refused as well, and a file of exactly 512 MiB is still accepted.
    if (::stat(system.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || std::uintmax_t(st.st_size) > kMaxImportBytes) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToReadSymbolFromLibraryFile), drawingFile.c_str());
        return false;
    }
    std::ifstream in(system, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KtDwg drawing;
    if (!drawing.Create())
        return false;
    bool read = false;
    try {
        KtMemFile file(std::move(bytes));
        KtLoad load(drawing.EntityHost(), &file, 0);
        read = drawing.Load_CAD3D(load);
    } catch (const std::exception&) {
        // An exception from a damaged file is treated like an ordinary failed load, so the same
        // message below covers both.
        read = false;
    }
    // The symbol's name is the file's title.
    const size_t slash = drawingFile.find_last_of("\\/");
    // Folder and last extension are removed: "parts/oak.old.dwg" gives "oak.old". A name whose
    // only dot comes first, such as ".oak", is kept whole, since cutting there would leave
    // nothing. The length limit is applied last.
    std::string name = slash == std::string::npos ? drawingFile : drawingFile.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    name = KtSymCutChars(name, kSymNameChars);
    if (!read || name.empty()) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToReadSymbolFromLibraryFile), drawingFile.c_str());
        return false;
    }
    bool written = false;
    if (MakeSymbolFromDrawing(drawing, name)) {
        written = WriteSymbolToLibrary(drawing, name, library);
        if (!written)
            CAD_MsgBox(nullptr, 0, kMsgWarning | CADMSG_BOX, int(kIdsUnableToWriteSymbolToLibraryFile), name.c_str());
    }
    outcome.libraryChanged = true;
    outcome.refreshList = true;
    if (SameCurrent(library))
        outcome.currentLibraryModified = true;
    return written;
}

// ---- Library flags --------------------------------------------------------------------------

KtSymExpFlagStates KtSymExpReadFlags(const KtSlbRO& library, const std::vector<std::string>& names)
{
    // The three flags start as true and are narrowed with AND, so each stays true only if all
    // symbols found have it. With two symbols that both have SLBF_AUTOEXPLODE and only one
    // SLBF_EDITDB, autoExplode is true and editDb false.
    KtSymExpFlagStates states{true, true, true, false};
    for (const std::string& name : names) {
        int index = -1;
        if (!library.IsSymbol(name.c_str(), &index))
            continue;
        const uint32_t flags = library.Flags(index);
        states.any = true;
        states.autoExplode = states.autoExplode && (flags & SLBF_AUTOEXPLODE);
        states.drawInsert = states.drawInsert && (flags & SLBF_DRAWINSERT);
        states.editDb = states.editDb && (flags & SLBF_EDITDB);
    }
    // Without a single symbol found the starting values would still read true, so they are taken
    // back.
    if (!states.any)
        states.autoExplode = states.drawInsert = states.editDb = false;
    return states;
}

bool KtSymExpChangeFlag(KtSlb& library, const std::vector<std::string>& names, uint32_t flag, bool allSet)
{
    if (!library.IsOpen() || library.Version() <= KtSlbRO::kVersion1)
        return false;
    if (!library.Lock())
        return false;
    bool changed = false;
    for (const std::string& name : names) {
        int index = -1;
        if (!library.IsSymbol(name.c_str(), &index))
            continue;
        const uint32_t flags = library.Flags(index);
        // With allSet the flag is cleared, otherwise set, and other bits are kept: for flag 4,
        // flags 5 become 1 when clearing, and flags 1 become 5 when setting. SetFlags stands left
        // of the || so that it runs for each symbol, even once changed is true.
        changed = library.SetFlags(index, allSet ? (flags & ~flag) : (flags | flag)) || changed;
    }
    // Unlock stands first so that the lock ends even when nothing changed. The result is true only
    // if something changed and was also written.
    return library.Unlock() && changed;
}

// ---- Field editing --------------------------------------------------------------------------

KtSymExpFieldEdit::KtSymExpFieldEdit() = default;
KtSymExpFieldEdit::~KtSymExpFieldEdit()
{
    // The library opened by Begin stays open for the whole edit, because Apply writes through the
    // same object; it is closed here.
    if (m_library)
        m_library->Close();
}

// Prepares the record to be edited, and must succeed before Apply is called. Symbols of a library
// are read into a private work drawing, those of a drawing are used where they are; m_target
// points to whichever applies, and later code tells the cases apart by whether m_library is set.
bool KtSymExpFieldEdit::Begin(const KtSymExpSource& source)
{
    m_source = source;
    if (source.names.empty())
        return false;
    m_single = source.names.size() == 1;
    m_record = KtSymRecord();
    if (source.tab == 0) {
        if (IsReadOnlyFile(source.library)) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToModifyItIsMarkedAs), source.library.c_str());
            return false;
        }
        m_work = std::make_unique<KtDwg>();
        if (!m_work->Create())
            return false;
        m_library = std::make_unique<KtSlb>();
        if (!m_library->Open(HvFile(source.library.c_str()), false))
            return false;
        m_target = m_work.get();
    } else {
        m_target = source.drawing;
        if (!m_target)
            return false;
    }
    bool first = true;
    for (const std::string& name : source.names) {
        if (m_library) {
            int index = -1;
            if (m_library->IsSymbol(name.c_str(), &index)) {
                KtDbSymbol* read = nullptr;
                CAD_MsgIsErr(kMsgErrorBox, m_library->ReadSymbol(m_target, index, KtSlbRO::eOpNone, nullptr, &read));
            }
        }
        KtDbSymbol* definition = FindDefinition(*m_target, name);
        const std::string type = definition ? definition->SymbolType() : std::string();
        const std::string description = definition ? definition->SymbolDescription() : std::string();
        if (first) {
            m_record.name = m_single ? name : Message(kIdsMultipleItemsSelected);
            m_record.type = type;
            m_record.description = description;
        } else {
            // A text survives only if all symbols share it. The types "Tree", "Tree", "Shrub" end
            // as empty, and once emptied a text stays empty, whatever follows.
            if (m_record.type != type)
                m_record.type.clear();
            if (m_record.description != description)
                m_record.description.clear();
        }
        if (definition) {
            const KtSymFieldList fields = KtSymFieldsOf(definition->Fields());
            if (first) {
                m_record.fields = fields;
                m_record.hyperlink = definition->GetHyperlink();
            } else {
                MergeSymFields(m_record.fields, m_record.hyperlink, fields, definition->GetHyperlink());
            }
        }
        first = false;
    }
    // Filling in the record must not count as editing, so the change marks are cleared last; Apply
    // does nothing unless one is set afterwards.
    m_record.ClearChanges();
    return true;
}

void KtSymExpFieldEdit::Apply(KtSymExpOutcome& outcome)
{
    if (!m_record.AnyChange())
        return;
    if (m_library)
        ApplyToLibrary(outcome);
    else
        ApplyToDrawing(outcome);
}

void KtSymExpFieldEdit::ApplyToLibrary(KtSymExpOutcome& outcome)
{
    KtSlb& library = *m_library;
    if (library.Version() <= KtSlbRO::kVersion1)
        return;
    if (!library.Lock())
        return;
    const std::string path = m_source.library;
    for (const std::string& name : m_source.names) {
        int index = -1;
        if (!library.IsSymbol(name.c_str(), &index))
            continue;
        int replaced = -1;
        // Only a single symbol can be renamed. A change of case alone, such as "Oak" to "oak", is
        // no clash with another symbol, so the library is not searched for it.
        if (m_single && m_record.nameChanged && PfTextCodec::CompareNoCase(m_record.name, name) != 0) {
            int other = -1;
            if (library.IsSymbol(m_record.name.c_str(), &other)) {
                if (CAD_MsgBox(nullptr, 0, kAskYesNo, int(kIdsSymbolAlreadyExistsInLibraryDoYou),
                        m_record.name.c_str(), path.c_str())
                    != KT_IDYES)
                    continue;
                // Only remembered here; the other symbol is deleted further down, once the edited
                // one has been written.
                replaced = other;
                outcome.refreshList = true;
            }
        }
        KtDbSymbol* definition = FindDefinition(*m_target, name);
        if (!definition)
            continue;
        KtSymFieldList fields = m_record.fields;
        std::string hyperlink = m_record.hyperlink;
        // With several symbols the record holds merged values, so each one starts from its own
        // fields and receives only the edits. With a single symbol the record's fields are taken
        // as they stand.
        if (!m_single) {
            fields = KtSymFieldsOf(definition->Fields());
            hyperlink = definition->GetHyperlink();
            if (m_record.fieldsChanged || m_record.hyperlinkChanged)
                ApplySymFields(fields, hyperlink, m_record.fields, m_record.hyperlink, m_record.hyperlinkChanged);
        }
        KtGeSymbol texts;
        // The name is taken from the record only for a single symbol, since with several it holds
        // a display text. Type and description are taken over for all symbols, but only if edited,
        // so a text emptied by the merge does not erase differing values.
        texts.m_name = m_record.nameChanged && m_single ? m_record.name : definition->Name();
        texts.m_type = m_record.typeChanged ? m_record.type : definition->SymbolType();
        texts.m_description = m_record.descriptionChanged ? m_record.description : definition->SymbolDescription();
        // The other symbol of the new name is not in the work drawing
        // unless it was read with the selection; it is replaced in the
        // library, never renamed into.
        if (definition->SetSYM(texts) != KT_STATUS_OK) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsUnableToWriteSymbolToLibrary), name.c_str(), path.c_str());
            break;
        }
        KtSymSetFields(*definition, fields, hyperlink);
        const int32_t objectId = library.ObjectID(index);
        if (!library.ReplaceSymbol(m_target, index, definition)) {
            // Cancel ends the loop, OK goes on with the next symbol. Either way the symbols
            // already replaced are still written by Unlock.
            if (CAD_MsgBox(nullptr, 0, kAskOkCancel, int(kIdsUnableToWriteSymbolToLibrary), name.c_str(), path.c_str())
                == KT_IDCANCEL)
                break;
            continue;
        }
        if (library.ObjectID(index) != objectId)
            library.SetObjectID(index, objectId);
        // Deleted only after the replacement succeeded, so a failed write does not cost the other
        // symbol, and after the last use of index, which the deletion may shift. The comparison
        // keeps the entry just written from being deleted.
        if (replaced >= 0 && replaced != index)
            CAD_MsgIsErr(kMsgErrorBox, library.DeleteSymbol(replaced, false));
        outcome.libraryChanged = true;
        outcome.dataChanged = true;
    }
    if (!library.Unlock())
        CAD_MsgIsErr(kMsgErrorBox, KtSlb::kStatusCantWrite);
    if (SameCurrent(path))
        outcome.currentLibraryModified = true;
}

void KtSymExpFieldEdit::ApplyToDrawing(KtSymExpOutcome& outcome)
{
    KtDwg& drawing = *m_target;
    for (const std::string& name : m_source.names) {
        // In a drawing a name already taken is refused, whereas in a library the user may choose
        // to replace the other symbol.
        if (m_single && m_record.nameChanged && m_record.name != name && drawing.FindSymbol(m_record.name.c_str())) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsSymbolNameStillUsedInAnotherSymbol));
            continue;
        }
        KtDbSymbol* definition = FindDefinition(drawing, name);
        if (!definition)
            continue;
        KtSymFieldList fields = m_record.fields;
        std::string hyperlink = m_record.hyperlink;
        if (!m_single) {
            fields = KtSymFieldsOf(definition->Fields());
            hyperlink = definition->GetHyperlink();
            if (m_record.fieldsChanged || m_record.hyperlinkChanged)
                ApplySymFields(fields, hyperlink, m_record.fields, m_record.hyperlink, m_record.hyperlinkChanged);
        }
        KtGeSymbol texts;
        texts.m_name = m_record.nameChanged && m_single ? m_record.name : definition->Name();
        texts.m_type = m_record.typeChanged ? m_record.type : definition->SymbolType();
        texts.m_description = m_record.descriptionChanged ? m_record.description : definition->SymbolDescription();
        // A definition that refuses the new texts is skipped before its fields are touched, so it
        // is not left half edited.
        if (definition->SetSYM(texts) != KT_STATUS_OK)
            continue;
        KtSymSetFields(*definition, fields, hyperlink);
        // The definition was changed directly in the open drawing, so the drawing has to be marked
        // as modified here.
        if (KtDbDrawing* host = drawing.EntityHost())
            host->SetDrawingModifiedFlag(true);
        outcome.dataChanged = true;
    }
}
