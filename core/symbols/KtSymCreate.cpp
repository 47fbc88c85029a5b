/*
 * Turns the selected entities into a symbol definition and, if asked, stores it in a symbol
 * library. The wizard path checks the name and the library, gathers facts for the page decisions
 * and ends in KtSymCreateAfterWizard; AddSymbolToSLB fills the same state from its arguments
 * instead. Both lead to KtCmd_SymbolCreateGetXYZ::Create, directly for a computed base point or
 * through OnInputDone for a picked one. The shared KtSymCreateState carries the open library, the
 * entered fields and the SymbolName to restore, so the name and library must be set up before
 * Create runs.
 */
#include "core/symbols/KtSymCreate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtSet.h"
#include "core/edit/CAD_User.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/records/KtGeInsert.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr unsigned kAskYesNoCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNoCancel;
// Counts the consecutive settings that start at kSymbolLibrary1; KtSymCreatePutRecentLibrary reads
// and rewrites exactly this many.
constexpr int kRecentLibraries = 8;
// The layer value of an entity inside a definition: the insert's layer.
constexpr int32_t kLayerOfInsert = int32_t(0x80000000u);
// Groups and definitions nest at most this deep in a drawing.
constexpr int kMaxDepth = 64;

// Both pointers are null until KtSymCreateSetAppCalls installs them, so each call through them is
// preceded by a null test.
KtSymCreateAppCalls g_appCalls;

// The result includes the dot. A dot in a folder name doesn't count: "a.b/User" gives an empty
// text, while "User." gives ".", a case KtSymCreateCheckLibrary handles separately.
std::string Extension(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// The path under the name the file has: the file system layer finds a
// file whose name differs only in case (an extension ".SLB" for ".slb"),
// and that file is the library, spelled as it is.
std::string AsSpelledOnDisk(const std::string& path)
{
    // Only the last element is taken from the system path; the folder part stays as the caller
    // wrote it. When nothing exists there, the path comes back unchanged, which leaves the name of
    // a library yet to be created alone.
    const std::string system = HvFile::ToSystemPath(path);
    struct stat st {};
    if (::lstat(system.c_str(), &st) != 0)
        return path;
    const size_t slash = system.rfind('/');
    const size_t given = path.find_last_of("\\/");
    return (given == std::string::npos ? std::string() : path.substr(0, given + 1))
        + (slash == std::string::npos ? system : system.substr(slash + 1));
}

// Tells whether entity is, or holds at some depth, an insert that leads to target. An insert is
// judged by its definition, directly or through Reaches; other entities are searched through their
// member list. The depth limit ends the recursion with false.
bool InsertReaches(KtDbEntity& entity, const KtDbSymbol* target, int depth)
{
    if (depth > kMaxDepth)
        return false;
    if (auto* insert = dynamic_cast<KtDbInsert*>(&entity)) {
        const KtDbSymbol* definition = insert->GetDefinition();
        return definition && (definition == target || definition->Reaches(target));
    }
    if (KtDbList* members = entity.GetEntList(0))
        for (KtDbEntity* member : *members)
            if (member && InsertReaches(*member, target, depth + 1))
                return true;
    return false;
}

// Set 0 is the selection. A drawing without sets or without that set gives an empty vector, so
// callers need no null checks of their own.
std::vector<KtDbEntity*> SelectedEntities(KtDwg& drawing)
{
    KtSets* sets = KtDwgGetSets(&drawing);
    KtSet* selection = sets ? sets->GetSet(0) : nullptr;
    return selection ? selection->Entities() : std::vector<KtDbEntity*>();
}

} // namespace

// Clears what belongs to one symbol. The base-point method, the library choice and path,
// askReplace and the extra fields are left as the previous run set them.
void KtSymCreateState::BeginRun()
{
    type.clear();
    description.clear();
    hyperlink.clear();
    replaceExisting = false;
    finished = false;
    useExistingAutoFields = false;
    backFromLibraryPage = kSymCreatePageAutoFields;
    backFromReminderPage = kSymCreatePageAutoFields;
}

// Can be called repeatedly: the pointer is reset after Close, so a second call finds nothing to
// do. Several paths rely on this, since End and the functions that call Create directly both close
// the library.
void KtSymCreateState::CloseLibrary()
{
    if (library) {
        library->Close();
        library.reset();
    }
}

KtSymCreateState& KtSymCreate()
{
    static KtSymCreateState state;
    return state;
}

// Returns the calls installed before, so that a caller can put them back later.
KtSymCreateAppCalls KtSymCreateSetAppCalls(KtSymCreateAppCalls calls)
{
    const KtSymCreateAppCalls before = g_appCalls;
    g_appCalls = calls;
    return before;
}

// ---- Page flow --------------------------------------------------------------------------

namespace {

// Library page, reminder page or the end, remembering the page for Back.
int AfterExisting(int from, const KtSymCreateFacts& facts, KtSymCreateState& state)
{
    // The library question comes before the reminder. The reminder isn't lost by this, because
    // KtSymCreateNextPage tests the base-point method again when it leaves the library page.
    if (state.saveInLibrary && facts.libraryHasName) {
        state.backFromLibraryPage = from;
        return kSymCreatePageInLibrary;
    }
    if (state.basepointMethod == kSymBasepointSelect) {
        state.backFromReminderPage = from;
        return kSymCreatePageReminder;
    }
    return kSymCreateFinish;
}

} // namespace

// Longest route: the name exists without 2D entities, its fields differ, the library holds the
// name and the base point is to be picked. The pages are then 2013, 2014, 2016, 2017, 2018, 2019
// and finish, with 2017 noted as the way back from 2018, and 2018 as the way back from 2019.
int KtSymCreateNextPage(int page, const KtSymCreateFacts& facts, KtSymCreateState& state)
{
    switch (page) {
    case kSymCreatePageName: return kSymCreatePageAutoFields;
    case kSymCreatePageAutoFields:
        if (facts.nameInDrawing)
            return facts.drawingHas2D ? kSymCreatePageInDrawing : kSymCreatePageOnly3D;
        return AfterExisting(kSymCreatePageAutoFields, facts, state);
    case kSymCreatePageInDrawing:
        // This flag makes Create look up the old definition and replace it. No other page sets it;
        // the 3D-only route leaves it as it is.
        state.replaceExisting = true;
        return AfterExisting(kSymCreatePageInDrawing, facts, state);
    case kSymCreatePageOnly3D:
        if (facts.autoFieldsDiffer)
            return kSymCreatePageCompare;
        return AfterExisting(kSymCreatePageOnly3D, facts, state);
    case kSymCreatePageCompare: return AfterExisting(kSymCreatePageCompare, facts, state);
    case kSymCreatePageInLibrary:
        if (state.basepointMethod == kSymBasepointSelect) {
            state.backFromReminderPage = kSymCreatePageInLibrary;
            return kSymCreatePageReminder;
        }
        return kSymCreateFinish;
    default: return kSymCreateFinish;
    }
}

// The library and reminder pages can be reached from several pages, so their way back is the one
// KtSymCreateNextPage recorded; the other pages have a fixed one.
int KtSymCreateBackPage(int page, const KtSymCreateState& state)
{
    switch (page) {
    case kSymCreatePageAutoFields: return kSymCreatePageName;
    case kSymCreatePageInDrawing: return kSymCreatePageAutoFields;
    case kSymCreatePageOnly3D: return kSymCreatePageName;
    case kSymCreatePageCompare: return kSymCreatePageOnly3D;
    case kSymCreatePageInLibrary: return state.backFromLibraryPage;
    case kSymCreatePageReminder: return state.backFromReminderPage;
    default: return kSymCreatePageName;
    }
}

// Repeats the conditions of KtSymCreateNextPage without changing the state, so that it can be
// asked at any time. A new branch there that leads on from the fields, in-drawing, compare or
// library page needs its counterpart here, or the button would disagree with the step it takes.
bool KtSymCreateOffersNext(int page, const KtSymCreateFacts& facts, const KtSymCreateState& state)
{
    const bool select = state.basepointMethod == kSymBasepointSelect;
    switch (page) {
    case kSymCreatePageName: return true;
    case kSymCreatePageAutoFields: return select || facts.nameInDrawing || (state.saveInLibrary && facts.libraryHasName);
    case kSymCreatePageInDrawing:
    case kSymCreatePageCompare: return (state.saveInLibrary && facts.libraryHasName) || select;
    case kSymCreatePageOnly3D: return true;
    case kSymCreatePageInLibrary: return select;
    default: return false;
    }
}

KtSymCreateFacts KtSymCreateFactsOf(KtDwg& drawing, const std::string& name, const KtSymCreateState& state)
{
    KtSymCreateFacts facts;
    // A name that finds nothing, or something other than a symbol, leaves the three drawing facts
    // false.
    if (auto* existing = dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(name.c_str()))) {
        facts.nameInDrawing = true;
        const KtDbList* plan = existing->GetEntList(kSymList2D);
        facts.drawingHas2D = plan && !plan->IsEmpty();
        // Compares with what the user entered, so the facts have to be gathered again after type,
        // description or hyperlink change. The extra fields in state.fields take no part.
        facts.autoFieldsDiffer = existing->SymbolType() != state.type
            || existing->SymbolDescription() != state.description || existing->GetHyperlink() != state.hyperlink;
    }
    // Needs the library opened by KtSymCreateCheckLibrary; without an open one the name counts as
    // absent from it.
    if (state.saveInLibrary && state.library && state.library->IsOpen())
        facts.libraryHasName = state.library->IsExisting(name.c_str());
    return facts;
}

// ---- Checks -----------------------------------------------------------------------------

int KtSymCreateCheckName(KtDwg& drawing, const std::string& typed, std::string& name)
{
    // The cleaned name is handed back even when the check then refuses it.
    name = KtSymCutChars(KtSymTrim(typed), kSymNameChars);
    if (name.empty())
        return int(kIdsSymbolNameRequired);
    auto* existing = dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(name.c_str()));
    // Protects against a definition that contains itself. With no entities in the current list of
    // the existing definition, or with no such definition, the search is skipped.
    if (existing && existing->EntityCount(1, kSymListCurrent) > 0)
        for (KtDbEntity* entity : SelectedEntities(drawing))
            if (InsertReaches(*entity, existing, 0))
                return int(kIdsASymbolCannotContainAnInstanceOf);
    return 0;
}

bool KtSymCreateCheckLibrary(const std::string& typed, KtSymCreateState& state, bool ask)
{
    // The previous library is closed first, so after any failure below state.library is empty,
    // while state.libraryPath still holds the earlier path.
    state.CloseLibrary();
    auto refuse = [] {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsSymbolLibraryNameIsNeededToSave));
        return false;
    };
    std::string path = KtSymTrim(typed);
    if (path.empty())
        return refuse();
    // A name alone goes into the libraries' folder.
    if (path.find_first_of("\\/") == std::string::npos) {
        char buffer[4096] = {};
        // A name too long for the buffer skips the folder step and goes on as typed. One byte is
        // always left for the terminating zero.
        if (path.size() < sizeof buffer) {
            std::copy(path.begin(), path.end(), buffer);
            if (CAD_FileAddDefaultFolder(kFileKindSymbolLibrary, buffer, sizeof buffer) == KT_STATUS_OK)
                path = buffer;
            else if (const std::string folder = KtIni::GetString(kPathSymbol); !folder.empty())
                path = folder + (folder.back() == '/' ? "" : "/") + path; // no file kinds installed
        }
    }
    // The extension is the format's own in lower case: on this file system
    // ".SLB" would make a second library beside "User.slb".
    if (Extension(path).empty() || Extension(path) == ".")
        path = (Extension(path) == "." ? path.substr(0, path.size() - 1) : path) + ".slb";
    // Runs after the extension was completed: "User" and "User." have both become "User.slb" by
    // now, while "User.txt" is refused. The comparison ignores case, so "User.SLB" passes.
    if (PfTextCodec::CompareNoCase(Extension(path), ".slb") != 0)
        return refuse();
    // Has to follow the extension step, as the lookup needs the full file name. From here on the
    // messages, the opening and state.libraryPath all use this spelling.
    path = AsSpelledOnDisk(path);
    const std::string system = HvFile::ToSystemPath(path);
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted as a library.
    if (::stat(system.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return refuse();
        // Two separate hindrances: the file permissions of this user, and the read-only state that
        // HvFile reports.
        if (::access(system.c_str(), W_OK) != 0 || HvFile::IsReadOnly(path.c_str())) {
            CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCannotSaveSymbolToLibraryThisLibrary), path.c_str());
            return false;
        }
    } else {
        if (::lstat(system.c_str(), &st) == 0)
            return refuse(); // a link to nothing
        // With ask false a missing library is created without a question. No and Cancel are
        // treated alike.
        if (ask
            && CAD_MsgBox(nullptr, 0, kAskYesNoCancel, int(kIdsSymbolLibraryDoesNotExistOKTo), path.c_str())
                != KT_IDYES)
            return refuse();
        if (!KtSlb::CreateEmpty(path.c_str()))
            return false;
    }
    // Opened in a local pointer and moved into the state only on success, so the state never holds
    // a library that failed to open.
    auto library = std::make_unique<KtSlb>();
    if (!library->Open(HvFile(path.c_str()), false))
        return false;
    state.library = std::move(library);
    state.libraryPath = path;
    return true;
}

// Entities without an extent, or with an empty one, are passed over. The result is therefore also
// false when entities are selected but none of them has an extent.
bool KtSymCreateSelectionExtent(KtDwg& drawing, KtGeExtent& extent)
{
    extent.SetToEmpty();
    bool any = false;
    for (KtDbEntity* entity : SelectedEntities(drawing)) {
        KtGeExtent one;
        if (entity->GetExtent(one) && !one.IsEmpty()) {
            extent += one;
            any = true;
        }
    }
    return any;
}

void KtSymCreatePutRecentLibrary(const std::string& path)
{
    // All old entries are read before the first one is written, since both loops use the same
    // settings. With B, A, C stored and A given, the list becomes A, B, C.
    std::vector<std::string> recent{path};
    for (int i = 0; i < kRecentLibraries; ++i) {
        const std::string entry = KtIni::GetString(kSymbolLibrary1 + i);
        // Drops the old place of path, so it isn't listed twice. The comparison is exact, so two
        // spellings of one file count as two entries.
        if (!entry.empty() && entry != path)
            recent.push_back(entry);
    }
    // Fixes the length at 8 either way: a short list is padded with empty texts, and the ninth
    // entry, present when 8 others were stored, falls off.
    recent.resize(kRecentLibraries);
    for (int i = 0; i < kRecentLibraries; ++i)
        KtIni::SetString(kSymbolLibrary1 + i, recent[size_t(i)].c_str(), true);
}

// ---- The base-point command -------------------------------------------------------------

int KtCmd_SymbolCreateGetXYZ::Init(unsigned wParam, long lParam)
{
    // Clears the result of an earlier run, which End reads to decide whether the old SymbolName
    // comes back.
    created = 0;
    return KtCmd_GetXYZ::Init(wParam, lParam);
}

// Finishes the picked-point path: a run that made no definition gets its earlier SymbolName back,
// and the library opened for this run is closed. Code that calls Create directly does both itself.
void KtCmd_SymbolCreateGetXYZ::End(unsigned wParam, long lParam)
{
    KtSymCreateState& state = KtSymCreate();
    if (!created && m_dwg)
        m_dwg->SetCurrentSymbolFromEntity(state.savedName, -1);
    if (state.saveInLibrary)
        state.CloseLibrary();
    KtCmd_GetXYZ::End(wParam, lParam);
}

int KtCmd_SymbolCreateGetXYZ::OnInputDone(CADGET* request)
{
    if (!m_dwg || !request)
        return 0;
    // The result of Create isn't returned; it stays in created, where End and Created() find it.
    Create(*m_dwg, request->firstPoint);
    return 0;
}

// Opens a definition, fills it with moved copies of the selection, closes it, swaps it for the old
// one if asked, and then stores it in the library. False means that no definition was made
// current; created is then left alone. The library step can't turn the result into false.
bool KtCmd_SymbolCreateGetXYZ::Create(KtDwg& drawing, const KtGePoint3d& base)
{
    KtSymCreateState& state = KtSymCreate();
    const std::vector<KtDbEntity*> selected = SelectedEntities(drawing);
    if (selected.empty())
        return false;
    // The name comes from the drawing's SymbolName variable, not from the state, so callers have
    // to set that variable first.
    const std::string name = drawing.Variables().SymbolName.text;
    KtDwgAddDrawing add(drawing);
    // Found before the new definition is begun under the same name. It stays null without
    // replaceExisting, and then the replacement step below is skipped.
    KtDbSymbol* old = state.replaceExisting ? dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(name.c_str())) : nullptr;
    KtGeSymbol record;
    record.m_name = name;
    record.m_type = state.type;
    record.m_description = state.description;
    std::string hyperlink = state.hyperlink;
    // Type, description and hyperlink come from the existing definition here. Only the local
    // values change; what the user entered stays in the state.
    if (state.useExistingAutoFields)
        if (auto* existing = dynamic_cast<KtDbSymbol*>(drawing.FindSymbol(name.c_str()))) {
            record.m_type = existing->SymbolType();
            record.m_description = existing->SymbolDescription();
            hyperlink = existing->GetHyperlink();
        }
    // The extra element keeps the array non-empty when there are no fields; fields.count leaves it
    // out. The exchange structure points into this vector, so it must live until the definition
    // has been begun.
    std::vector<KtDbFieldExchangeItem> items(state.fields.size() + 1);
    for (size_t i = 0; i < state.fields.size(); ++i) {
        items[i].id = state.fields[i].id;
        const std::string text = KtSymCutChars(state.fields[i].text, kSymFieldValueChars);
        // The text is limited twice, first in characters and then in bytes, because a character
        // can take several bytes. The last byte of the buffer is never written by this copy.
        std::copy_n(text.c_str(), std::min(text.size(), KtDbFieldExchangeItem::kTextBytes - 1), items[i].text);
    }
    KtDbFieldsExchange fields;
    fields.values = items.data();
    fields.count = uint32_t(state.fields.size());
    fields.hyperlink = hyperlink;
    KtDbSymbol* definition = nullptr;
    if (CAD_MsgIsErr(kMsgErrorBox,
            CAD_EntBeginSymbol(&add, &record, &fields, &definition, old ? 1 : 0, kSymListCurrent))
        || !definition)
        return false;
    definition->SetHyperlink(hyperlink);
    CAD_MsgDispatch(KtMsgKind_Info << 8, int(kIdsCreatingSymbol));
    // Moves the base point to the origin of the definition: with base (10, 5, 0), a point at (12,
    // 5, 0) ends up at (2, 0, 0).
    const AcGeMatrix3d toBase = AcGeMatrix3d::translation(AcGeVector3d(-base.x, -base.y, -base.z));
    bool ok = true;
    for (KtDbEntity* entity : selected) {
        // Works on copies, so the selected entities keep their place and layer in the drawing.
        std::unique_ptr<KtDbEntity> copy = entity->Copy();
        if (!copy) {
            ok = false;
            break;
        }
        copy->TransformBy(KtGeMatrix3d(toBase));
        copy->SetLayer(kLayerOfInsert);
        // The open definition's list owns it from here.
        if (copy.release()->AddToDwg(drawing.EntityHost(), nullptr, KtDbEntity::kAddNoUndo) < 0) {
            ok = false;
            break;
        }
    }
    // Also runs after a failed copy, so that the definition begun above doesn't stay open in the
    // drawing.
    CAD_EntEndSymbol(&add);
    // The replacement waits until the new definition is complete and closed. It's skipped after a
    // failure, without an old definition, and when both pointers name the same object.
    if (ok && old && old != definition) {
        ok = !CAD_MsgIsErr(kMsgErrorBox, CAD_EntReplaceSymbol(&add, name.c_str(), definition, old));
        if (ok && g_appCalls.postCommand)
            g_appCalls.postCommand(kViewCmdUCS);
    }
    if (!ok)
        return false;
    // Reached only when the drawing holds the finished definition, which AddSymbol takes as its
    // source.
    if (state.saveInLibrary && state.library && state.library->IsOpen()) {
        const KtStatus status = state.library->AddSymbol(&drawing, definition, state.askReplace);
        if (status == KT_STATUS_OK) {
            KtSymCreatePutRecentLibrary(state.libraryPath);
            // The application hears of the change only after the library accepted the symbol. A
            // duplicate status passes without a message, and other failures show one; in all these
            // cases the new symbol stays in the drawing and Create succeeds.
            if (g_appCalls.symbolLibraryChanged)
                g_appCalls.symbolLibraryChanged(state.libraryPath.c_str());
        } else if (status != KtSlb::kStatusDuplicate) {
            CAD_MsgIsErr(kMsgErrorBox, status);
        }
    }
    drawing.SetCurrentSymbolFromEntity(name, -1);
    // Keeps End from putting the earlier SymbolName back.
    created = 1;
    return true;
}

// ---- After the wizard, and the macro form -------------------------------------------------

bool KtSymCreateAfterWizard(KtDwg& drawing, KtView* view)
{
    KtSymCreateState& state = KtSymCreate();
    if (!state.finished)
        return false;
    KtGeExtent extent;
    // The result can be ignored: with nothing selected the extent stays empty, but Create returns
    // false before it uses the base point.
    KtSymCreateSelectionExtent(drawing, extent);
    auto command = std::make_unique<KtCmd_SymbolCreateGetXYZ>();
    command->SetDwg(&drawing);
    switch (state.basepointMethod) {
    case kSymBasepointLowerLeft:
    case kSymBasepointCentre: {
        // The centre lies at height 0 here: an extent from (0, 0, 0) to (10, 4, 6) gives (5, 2,
        // 0). AddSymbolToSLB uses the middle height instead and gets (5, 2, 3).
        const KtGePoint3d base = state.basepointMethod == kSymBasepointLowerLeft
            ? extent.Min()
            : KtGePoint3d((extent.Min().x + extent.Max().x) / 2, (extent.Min().y + extent.Max().y) / 2, 0);
        const bool made = command->Create(drawing, base);
        if (!made)
            drawing.SetCurrentSymbolFromEntity(state.savedName, -1);
        // The command never passes through End on this path, so the library is closed here.
        state.CloseLibrary();
        return made;
    }
    case kSymBasepointSelect: {
        KtGePoint3d point;
        // release() gives up ownership, so this function doesn't delete the command. The library
        // has to stay open for the pick; End closes it when saveInLibrary is set.
        const KtStatus status = CAD_UserGetXYZ(kCmdIdCreateSymbol, view, command.release(), kIdsEnterBasepoint,
            &point, 1, 11);
        return status == KT_STATUS_OK;
    }
    default: state.CloseLibrary(); return false;
    }
}

bool AddSymbolToSLB(KtDwg& drawing, const char* name, const char* type, const char* description,
    const char* libraryPath, int method, bool replace, KtView* view)
{
    KtSymCreateState& state = KtSymCreate();
    // Null texts count as empty ones, so a null name is refused just like a blank one.
    const std::string symbol = KtSymCutChars(KtSymTrim(name ? name : ""), kSymNameChars);
    if (symbol.empty()) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsSymbolNameRequired));
        return false;
    }
    // A macro's path makes a library only where one may be: a file whose
    // name ends in ".slb" that is absent or a regular file.
    const std::string path = libraryPath ? libraryPath : "";
    const std::string system = HvFile::ToSystemPath(path);
    struct stat st {};
    // lstat also sees a link that leads nowhere. The stat below then fails for it, and the path is
    // refused rather than treated as absent. Unlike the wizard's check, this one adds no folder or
    // extension and asks nothing before creating the file.
    const bool exists = ::lstat(system.c_str(), &st) == 0;
    if (path.empty() || PfTextCodec::CompareNoCase(Extension(path), ".slb") != 0
        || (exists && (::stat(system.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))) {
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsSymbolLibraryNameIsNeededToSave));
        return false;
    }
    // Kept before the variable changes, so that a failed or abandoned run can restore it. Create
    // then reads the new name from the variable.
    state.savedName = drawing.Variables().SymbolName.text;
    drawing.SetCurrentSymbolFromEntity(symbol, -1);
    state.type = KtSymCutChars(type ? type : "", kSymTypeChars);
    state.description = KtSymCutChars(description ? description : "", kSymDescriptionChars);
    state.saveInLibrary = true;
    state.useExistingAutoFields = false;
    // A library left open by an earlier run is closed before the path is replaced, so that library
    // and path go on belonging together.
    state.CloseLibrary();
    state.libraryPath = path;
    if (!exists && !KtSlb::CreateEmpty(path.c_str()))
        return false;
    state.library = std::make_unique<KtSlb>();
    if (!state.library->Open(HvFile(path.c_str()), false)) {
        state.CloseLibrary();
        return false;
    }
    state.askReplace = true;
    // Asking for a replacement has no effect when the name isn't in the drawing.
    state.replaceExisting = replace && drawing.FindSymbol(symbol.c_str()) != nullptr;
    KtGeExtent extent;
    KtSymCreateSelectionExtent(drawing, extent);
    auto command = std::make_unique<KtCmd_SymbolCreateGetXYZ>();
    command->SetDwg(&drawing);
    KtGePoint3d base(0, 0, 0);
    switch (method) {
    case kSymBasepointLowerLeft: base = extent.Min(); break;
    case kSymBasepointCentre:
        base = KtGePoint3d((extent.Min().x + extent.Max().x) / 2, (extent.Min().y + extent.Max().y) / 2,
            (extent.Min().z + extent.Max().z) / 2);
        break;
    case kSymBasepointSelect: {
        KtGePoint3d point;
        // The answer says only that the question was started, and the status isn't looked at. Name
        // and library are left to the command's End, which closes the library because
        // saveInLibrary was set above.
        CAD_UserGetXYZ(kCmdIdCreateSymbol, view, command.release(), kIdsEnterBasepoint, &point, 1, 11);
        return true;
    }
    default: break;
    }
    const bool made = command->Create(drawing, base);
    if (!made)
        drawing.SetCurrentSymbolFromEntity(state.savedName, -1);
    state.CloseLibrary();
    return made;
}
